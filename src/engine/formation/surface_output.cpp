// From a face record to primitives. A ring is walked again from its start chain, and each chain that is let through
// becomes a curve in the direction of the walk.
#include "engine/formation/surface_output.hpp"

#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/face_attributes.hpp"
#include "engine/formation/ring_walk.hpp"
#include "engine/formation/spike_surface.hpp"
#include "runtime/sort.hpp"

namespace {

using step_list = scratch_list<gx_te_walk_item>;

bool forms_no_surfaces(const gx_te_rules& rules) {
    return is_one_of(rules.topology, GX_TE_TOPOLOGY_NODE, GX_TE_TOPOLOGY_LINEAR);
}

bool drops_spikes(const gx_te_rules& rules) {
    return rules.topology == GX_TE_TOPOLOGY_SURFACE &&
           is_one_of(rules.secondary, GX_TE_SECONDARY_INCURSION, GX_TE_SECONDARY_EXCURSION);
}

bool drops_open_faces(const gx_te_rules& rules) {
    return is_one_of(rules.secondary, GX_TE_SECONDARY_DISCARD, GX_TE_SECONDARY_EXCURSION);
}

// The operators that keep only some of an open ring's chains.
bool takes_away(const gx_te_rules& rules) {
    return is_cutting(rules.primary) || is_one_of(rules.primary, GX_TE_DIFFERENCE, GX_TE_SYMMETRIC_DIFFERENCE);
}

bool is_too_small(const gx_te_poly& ring, const gx_te_rules& rules) {
    return is_closed(ring) && std::fabs(ring.area) < rules.tol.min_area;
}

// Visits the holes that are not discarded, and unlinks all, so that none is output twice.
template <class Visit>
bool consume_holes(const gx_te_poly& face, nlst* polygons, Visit visit) {
    return for_each_own_hole(face, polygons, [&](gx_te_poly& hole) {
        hole.island_list = no_poly;
        return hole.discard || visit(hole);
    });
}

// False when the hole is open in a way that opens its face.
bool settle_hole(gx_te_poly& hole, const gx_te_rules& rules) {
    if (hole.discard) return true;
    if (is_closed(hole)) {
        // A ring that runs out and back along the same chains encloses nothing and takes nothing from the face.
        hole.discard = is_too_small(hole, rules) || hole.area == 0;
    } else if (rules.nested == 1 || rules.secondary == GX_TE_SECONDARY_EXCURSION) {
        hole.discard = true;
    } else if (rules.secondary == GX_TE_SECONDARY_INCURSION) {
        hole.discard = rules.dissolve == 1;
    } else {
        return false;
    }
    return true;
}

// ---- Which chains of a ring are output

// Under the operators that take away, whether the chain is part of what is left.
bool is_left_over(const gx_te_chain& chain, const gx_te_poly& ring, const gx_te_rules& rules) {
    if (rules.primary != GX_TE_SYMMETRIC_DIFFERENCE) return !is_second_operand(chain.lookup);
    return gx_te_parents_count(chain, side_facing(chain, ring)) % 2 == 1;
}

bool drop_second_passes(step_list& steps) {
    scratch_list<gx_te_walk_item*> passes;
    for (gx_te_walk_item& step : steps) {
        if (is_two_sided(*step.chain) && !passes.append(&step)) return false;
    }
    sort_stably(passes, [](const gx_te_walk_item* a, const gx_te_walk_item* b) { return a->chain < b->chain; });
    for (uint32_t i = 1; i < passes.size(); ++i) {
        if (passes[i]->chain == passes[i - 1]->chain) passes[i]->chain = nullptr;
    }
    steps.remove_where([](const gx_te_walk_item& step) { return !step.chain; });
    return true;
}

// What the chains of a walked ring become: loose curves, each once, or the rings of a polygon.
enum class ring_use { curves, polygon };

bool choose_steps(const gx_te_poly& ring, const gx_te_rules& rules, ring_use use, step_list& steps) {
    if (is_closed(ring) && rules.topology == GX_TE_TOPOLOGY_SURFACE) {
        if (ring.Spike && drops_spikes(rules) && rules.dissolve != 0) {
            steps.remove_where([](const gx_te_walk_item& step) { return is_two_sided(*step.chain); });
        }
        return true;
    }
    if (takes_away(rules)) {
        steps.remove_where([&](const gx_te_walk_item& step) { return !is_left_over(*step.chain, ring, rules); });
        if (rules.topology != GX_TE_TOPOLOGY_SURFACE) {
            // Passing as a cutter's from now on keeps the chain out of the ring on its other side.
            for (const gx_te_walk_item& step : steps) step.chain->lookup = 0;
        }
    }
    if (use == ring_use::curves) return drop_second_passes(steps);
    // A chain that the ring runs out and back along bounds nothing, and keeping one pass of it would break the ring.
    steps.remove_where([](const gx_te_walk_item& step) { return is_two_sided(*step.chain); });
    return true;
}

// With `simple`, also tells whether the ring of the curves, should it close, cannot cross or touch itself.
bool walk_ring_curves(const gx_te_poly& ring, nlst*& curves, nlst* chains, gx_te_rules& rules, bool join, ring_use use,
                      bool* simple = nullptr) {
    if (ring.discard) return true;
    step_list steps;
    if (!walk_ring(ring, chains, [&](const gx_te_walk_item& step) { return steps.append(step); }) ||
        !choose_steps(ring, rules, use, steps)) {
        return false;
    }
    if (simple) *simple = passes_each_node_once(steps.span(), rules);
    if (steps.empty()) return true;
    // The first chain goes last, so that a line which the walk began in the middle of can still be joined up.
    std::rotate(steps.begin(), steps.begin() + 1, steps.end());
    // The rest of the ring mostly joins on to the first curve, which then has room for it from the start.
    uint64_t room = 0;
    if (join) {
        for (const gx_te_walk_item& step : steps.span().subspan(1)) room += count_of(step.chain->coords);
    }
    return std::ranges::all_of(steps, [&](const gx_te_walk_item& step) {
        const bool first = &step == steps.begin();
        return gx_te_add_new_curve_to_list(*step.chain, curves, step.reversed(), rules, join, first ? room : 0);
    });
}

// ---- Rings as output

bool output_loose_curves(const gx_te_poly& ring, spatialobject& output, nlst* chains, gx_te_rules& rules, bool join) {
    curve_list curves;
    return gx_te_output_walk_curves(ring, curves.slot(), chains, rules, join) && move_curves_into(output, curves.get());
}

bool output_open_hole(const gx_te_poly& hole, spatialobject& output, nlst* chains, gx_te_rules& rules) {
    if (rules.secondary == GX_TE_SECONDARY_EXCURSION) return true;
    const uint32_t before = count_of(output.primitives);
    if (!output_loose_curves(hole, output, chains, rules, rules.reconnect_lines == 1)) return false;
    if (count_of(output.primitives) > before) count_output(rules, GX_TE_COUNT_OPEN_SURFACES);
    return true;
}

// ---- Parents

// Gathers the parents of one ring, chain by chain.
class ring_parents {
public:
    ring_parents(const gx_te_poly& ring, parent_choice choice, const gx_te_rules& rules)
        : ring_(ring), choice_(choice), common_only_(rules.primary == GX_TE_INTERSECT) {}

    bool visit(const gx_te_chain& chain) {
        const chain_side side = side_facing(chain, ring_);
        if (choice_ == parent_choice::both_sides) return take(chain, chain_side::both);
        if (choice_ == parent_choice::boundary) return !is_chosen_as_boundary(chain) || take(chain, side);
        if (!is_second_operand(chain.lookup)) return take(chain, side);
        met_cutter_ = true;
        cutter_covers_ |= gx_te_parents_count(chain, side) > 0;
        return true;
    }

    // Appends the result to the list, uncompressed, or empties the list where the choice says so.
    bool add_to(nlst*& parents) {
        if (common_only_ && gx_te_parents_count_flagged(found_.get(), GX_TE_PARENT_LINEAR) == 0) {
            gx_te_parents_drop_flagged(found_.get(), GX_TE_PARENT_BOUNDARY);
        }
        if ((choice_ == parent_choice::target_unless_cutter_covers && cutter_covers_) ||
            (choice_ == parent_choice::target_unless_cutter_is_bare && met_cutter_ && !cutter_covers_)) {
            keep_first(parents, 0);
            return true;
        }
        if (parents) return gx_te_merge_parents_lists(parents, found_.get());
        parents = found_.release();
        return true;
    }

private:
    bool is_chosen_as_boundary(const gx_te_chain& chain) {
        if (is_two_sided(chain)) return !met_boundary_;
        if (!std::exchange(met_boundary_, true)) discard_list(found_.slot());
        return true;
    }

    bool take(const gx_te_chain& chain, chain_side side) {
        return common_only_ ? gx_te_collect_parents_intersect(chain, found_.slot(), side, true)
                            : gx_te_collect_parents(chain, found_.slot(), side, false);
    }

    const gx_te_poly& ring_;
    const parent_choice choice_;
    const bool common_only_;
    parent_list found_;
    bool met_boundary_ = false;
    bool met_cutter_ = false;
    bool cutter_covers_ = false;
};

bool add_ring_parents(const gx_te_poly& ring, nlst* chains, nlst*& parents, parent_choice choice,
                      const gx_te_rules& rules) {
    if (ring.discard) return true;
    ring_parents gathered(ring, choice, rules);
    return walk_ring(ring, chains,
                     [&](const gx_te_walk_item& step) {
                         return is_speck_on(*step.chain, ring) || gathered.visit(*step.chain);
                     }) &&
           gathered.add_to(parents);
}

}  // namespace

int gx_te_output_surfaces(gx_te_poly& face, nlst* polygons, nlst* chains, output_feature& feature) {
    if (face.discard) return 1;
    gx_te_rules& rules = feature.rules();
    spatialobject& output = feature.geometry();
    parent_list parents;
    if (!gx_te_surface_collect_parents(face, polygons, chains, parents.slot(), parent_choice::boundary, rules) ||
        !feature.add_parents(parents.get())) {
        return 0;
    }

    gx_te_output_form_surf_check(polygons, true, face, rules);
    if (face.discard) return 1;
    if (is_closed(face)) return gx_te_output_form_surf(face, feature, chains, polygons);
    if (drops_open_faces(rules)) return 1;
    if (!is_one_of(rules.secondary, GX_TE_SECONDARY_NONE, GX_TE_SECONDARY_INCURSION, GX_TE_SECONDARY_LINEAR)) {
        return host_tolerates(rules, GX_TE_ERROR_BAD_SECONDARY);
    }
    output.assembled = rules.topology != GX_TE_TOPOLOGY_SURFACE;
    if (rules.secondary == GX_TE_SECONDARY_NONE) return gx_te_output_form_surf(face, feature, chains, polygons);
    return gx_te_output_form_curve(face, output, polygons, chains, rules, rules.reconnect_lines == 1);
}

void gx_te_output_form_surf_check(nlst* polygons, bool count, gx_te_poly& face, gx_te_rules& rules) {
    if (face.discard) return;
    if (forms_no_surfaces(rules)) {
        rules.secondary = GX_TE_SECONDARY_LINEAR;
        face.status = ring_status::open;
        return;
    }
    face.discard = is_too_small(face, rules);
    if (face.discard) return;

    const bool is_flat_overlap = rules.primary == GX_TE_INTERSECT && face.area == 0;
    if (is_flat_overlap || !for_each_own_hole(face, polygons, [&](auto& hole) { return settle_hole(hole, rules); })) {
        face.status = ring_status::open;
    }
    if (is_closed(face)) {
        if (count) count_output(rules, GX_TE_COUNT_SURFACES);
        return;
    }
    if (count && !drops_open_faces(rules)) count_output(rules, GX_TE_COUNT_OPEN_SURFACES);
    if (takes_away(rules) && face.inside == no_poly) face.island_list = no_poly;
}

int gx_te_output_form_surf(gx_te_poly& face, output_feature& feature, nlst* chains, nlst* polygons) {
    if (face.discard) return 1;
    gx_te_rules& rules = feature.rules();
    if (!forms_no_surfaces(rules)) return gx_te_output_form_poly(face, feature, polygons, chains);
    face.status = ring_status::open;
    feature.geometry().assembled = 1;
    return gx_te_output_form_curve(face, feature.geometry(), polygons, chains, rules, true);
}

int gx_te_output_form_poly(gx_te_poly& face, output_feature& feature, nlst* polygons, nlst* chains) {
    if (face.discard) return 1;
    gx_te_rules& rules = feature.rules();
    spatialobject& output = feature.geometry();
    const bool join = rules.reconnect_lines == 1;
    owned_polygon polygon;
    bool has_spikes = face.Spike, simple_exterior = false;
    const auto add_hole = [&](const gx_te_poly& hole) {
        if (!is_closed(hole)) return output_open_hole(hole, output, chains, rules);
        has_spikes |= hole.Spike;
        owned_path ring;
        return walk_ring_curves(hole, ring->curves, chains, rules, join, ring_use::polygon) &&
               (!ring->curves || move_into(polygon->interiors, ring));
    };
    // A top-level ring pruned to its dangles, or a lone line, may be selected but bounds nothing.
    if ((is_face(face) &&
         !walk_ring_curves(face, polygon->exterior.curves, chains, rules, join, ring_use::polygon, &simple_exterior)) ||
        !consume_holes(face, polygons, add_hole)) {
        return 0;
    }
    if (!polygon->exterior.curves) return 1;
    // Without the chains that an open face passes twice, its ring may have come apart into an outline and holes.
    if ((has_spikes && drops_spikes(rules)) || !is_closed(face)) {
        return gx_te_output_validate_spike_surface(polygon, output, rules);
    }
    // Only a closed face without spikes taken out keeps every step of its walk in its exterior.
    const nlst* const exterior = polygon->exterior.curves;
    return move_into(output, polygon) && (!simple_exterior || feature.note_simple_exterior(exterior));
}

int gx_te_output_form_curve(gx_te_poly& face, spatialobject& output, nlst* polygons, nlst* chains, gx_te_rules& rules,
                            bool join) {
    if (face.discard) return 1;
    return output_loose_curves(face, output, chains, rules, join) &&
           consume_holes(face, polygons, [&](const gx_te_poly& hole) {
               return is_closed(hole) || output_loose_curves(hole, output, chains, rules, join);
           });
}

int gx_te_output_walk_curves(const gx_te_poly& ring, nlst*& curves, nlst* chains, gx_te_rules& rules, bool join) {
    return walk_ring_curves(ring, curves, chains, rules, join, ring_use::curves);
}

int gx_te_build_open_linears_collect(const gx_te_poly& ring, nlst* chains, uint8_t* bits, bool toggle) {
    return ring.discard || walk_ring(ring, chains, [&](const gx_te_walk_item& step) {
               const int32_t id = step.chain->id;
               (toggle && bit_is_set(bits, id) ? clear_bit : set_bit)(bits, id);
               return true;
           });
}

int gx_te_build_collect_parents(const gx_te_poly& ring, nlst* chains, nlst*& parents, parent_choice choice,
                                const gx_te_rules& rules) {
    if (!add_ring_parents(ring, chains, parents, choice, rules)) return 0;
    gx_te_parents_compress(parents);
    return 1;
}

int gx_te_surface_collect_parents(const gx_te_poly& face, nlst* polygons, nlst* chains, nlst*& parents,
                                  parent_choice choice, const gx_te_rules& rules) {
    const auto add = [&](const gx_te_poly& ring) { return add_ring_parents(ring, chains, parents, choice, rules); };
    if (!add(face) || !for_each_own_hole(face, polygons, add)) return 0;
    gx_te_parents_compress(parents);
    return 1;
}
