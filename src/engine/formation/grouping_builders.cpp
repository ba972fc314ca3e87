// The surface builders that output faces as they are and differ only in which they take and how they group them.
#include "engine/core/nested_run.hpp"
#include "engine/formation/face_sets.hpp"
#include "engine/formation/leaving.hpp"
#include "engine/formation/linear_formation.hpp"
#include "engine/formation/surface_builders.hpp"
#include "engine/formation/surface_output.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_poly_ff"};

// Only a non-empty GX_TE_JOIN feature with join_dissolve set to 1 goes through the dissolving
// assembly; everything else takes the plain hand-over.
bool hand_over_group(output_feature& feature) {
    gx_te_rules& rules = feature.rules();
    if (feature.empty() || rules.primary != GX_TE_JOIN || rules.join_dissolve != 1) {
        return hand_over_unless_empty(feature);
    }
    const bool delivered = gx_te_assembly_by_dissolve_method(feature.geometry(), feature.parents(), rules);
    // Emptied whether or not the delivery succeeded, because callers fill the same feature again
    // with the next group.
    feature.clear();
    return delivered;
}

// Sends each selectable face one of two ways. Faces that need no grouping go straight into
// feature_; the others leave a record in groups_, which becomes output only after every face has
// been looked at.
class simple_builder {
public:
    simple_builder(nlst* chains, polygon_list& polygons, gx_te_rules& rules)
        : chains_(chains), polygons_(polygons), rules_(rules), feature_(rules) {}

    bool run() {
        // Groups come out before the faces left in feature_, and the first failure stops the rest.
        // An operator that records no group passes the middle step, which answers 1 for an empty
        // list.
        return for_each_selectable(polygons_, rules_, [&](gx_te_poly& face) { return take(face); }) &&
               gx_te_surf_build_preserve(polygons_.get(), chains_, rules_, groups_) && hand_over_group(feature_);
    }

private:
    // True means go on, also for a face that is passed over; false ends the run.
    bool take(gx_te_poly& face) {
        switch (rules_.primary) {
            case GX_TE_SINGLE: return add(face) && hand_over_unless_empty(feature_);
            case GX_TE_UNCLOSED: return is_closed(face) || (add(face) && hand_over_unless_empty(feature_));
            case GX_TE_ALL: return add(face);
            case GX_TE_ALL_PRESERVE: return face.n_parents < 1 || add(face);
            case GX_TE_PRESERVE:
            case GX_TE_OVERLAY_NODES:
                // The most common parent stands first by now and decides the group. A face without
                // parents is left out of the result.
                return collect_parents(face) &&
                       (parents_.empty() || groups_.append(group_of_first_parent(parents_.get(), face.id)));
            case GX_TE_JOIN: return join(face);
            default: return abort_run(rules_, GX_TE_ERROR_BAD_COMBINATION);
        }
    }

    bool join(gx_te_poly& face) {
        // A face under no cutter is dropped when join_drop_unkeyed is 1. Otherwise it goes into
        // the one feature that such faces share, provided that it has a parent.
        if (count_of(face.cutter_list) == 0) {
            return rules_.join_drop_unkeyed == 1 || (collect_parents(face) && (parents_.empty() || add(face)));
        }
        // One record carries the whole cutter list. Its key stays 0 here, as
        // gx_te_surf_build_preserve numbers these records instead of sorting them.
        if (rules_.join_keep_negative_keys == 0) {
            return groups_.append_with_regions({GX_TE_JOIN, 0, face.id}, face.cutter_list);
        }
        // Here each cutter id is a key of its own: a face with cutters 3 and 7 leaves two records,
        // one under each.
        return std::ranges::all_of(elements<int32_t>(face.cutter_list), [&](int32_t pid) {
            return groups_.append({GX_TE_JOIN, pid, face.id});
        });
    }

    bool add(gx_te_poly& face) { return gx_te_output_surfaces(face, polygons_.get(), chains_, feature_); }

    bool collect_parents(const gx_te_poly& face) {
        // The list is a member that serves one face after another, so what the last face left goes
        // first.
        parents_.clear();
        if (!gx_te_surface_collect_parents(face, polygons_.get(), chains_, parents_.slot(), parent_choice::boundary,
                                           rules_)) {
            return false;
        }
        gx_te_parent_most_common(parents_.get());
        return true;
    }

    nlst* chains_;
    polygon_list& polygons_;
    gx_te_rules& rules_;
    output_feature feature_;  // the faces that belong to no group
    group_list groups_;
    parent_list parents_;
};

bool survives_cutters(const gx_te_poly& face, uint32_t primary) {
    // Outside the target nothing survives. Inside it GX_TE_SPLIT keeps every face, GX_TE_ERASE_OUT
    // those with the cutter flag set, and any other operator those with it clear.
    return face.inside_target && (primary == GX_TE_SPLIT || face.cutter == (primary == GX_TE_ERASE_OUT));
}

// Collects the first operand's parents of a face, most common first. One that no edge of that operand borders has to
// take them from the polygon round it.
bool collect_target_parents(const gx_te_poly& face, region_index& regions, const gx_te_rules& rules,
                            parent_list& parents) {
    nlst* const chains = regions.chains();
    const bool only_cutter_parents = is_second_operand(face.lookup_min) && is_second_operand(face.lookup_max);
    // The cutter's parents must go before others are borrowed: a borrowing face is read below with
    // the boundary choice, not the target one, so they could otherwise be counted for the most
    // common parent.
    if (only_cutter_parents && !gx_te_surface_clear_cutter_parents(face, chains)) return false;
    const bool borrows = only_cutter_parents || face.n_parents == 0;
    if (borrows && !gx_te_surface_collect_cutter_edge(face, region_mode::targets, regions)) return false;

    parents.clear();
    const parent_choice choice = borrows ? parent_choice::boundary : parent_choice::target;
    if (!gx_te_build_collect_parents(face, chains, parents.slot(), choice, rules)) return false;
    gx_te_parent_most_common(parents.get());
    return true;
}

// A face that stands alone is keyed by its own id, which no other face shares. Otherwise the key
// stays 0 and the cutter list goes along for the later numbering.
bool group_broken_face(gx_te_poly& face, const gx_te_rules& rules, group_list& groups) {
    const bool stands_alone = rules.mixture == GX_TE_MIXTURE_BY_PRIMITIVE || !face.cutter_list;
    return stands_alone ? groups.append({GX_TE_BREAK, face.id, face.id})
                        : groups.append_with_regions({GX_TE_BREAK, 0, face.id}, face.cutter_list);
}

// Turns the rest of the run into a linear one, for good: the rules are overwritten and unmarked
// chains deleted. Surfaces must therefore have been output before.
bool output_marked_chains(const uint8_t* marked, nlst* chains, gx_te_rules& rules) {
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!announce_progress(rules)) return false;
        // The bitmap is indexed by the present chain ids, so it has to be read before
        // gx_te_leaving assigns new ones.
        if (!bit_is_set(marked, static_cast<uint32_t>(chain.id))) chain.status = chain_status::deleted;
    }
    // Set before gx_te_leaving, which chooses its steps by max_dim and would otherwise treat the
    // chains as borders of surfaces again.
    rules.topology = GX_TE_TOPOLOGY_LINEAR;
    rules.stats.max_dim = GX_TE_TOPOLOGY_LINEAR;
    if (rules.secondary == GX_TE_SECONDARY_LINEAR) rules.primary = GX_TE_ALL;
    return gx_te_leaving(chains, rules) && gx_te_linear_ff(chains, rules, false);
}

}  // namespace

int gx_te_surf_build_simple(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    return simple_builder(chains, polygons, rules).run();
}

int gx_te_build_cutter(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    close_slit_faces(polygons, rules);
    region_index regions(chains);
    group_list groups;
    parent_list parents;
    // The remaining operator keeps only faces without the cutter flag, so it has no cutter to
    // collect.
    const bool names_cutters = is_one_of(rules.primary, GX_TE_SPLIT, GX_TE_ERASE_OUT);
    const bool grouped = for_each_selectable(polygons, rules, [&](gx_te_poly& face) {
        // Written for each selectable face, in both directions, so an earlier discard mark on such
        // a face does not last.
        face.discard = !survives_cutters(face, rules.primary);
        if (face.discard) return true;
        if (!gx_te_surface_check_cutter_topology(face, chains, rules) ||
            !collect_target_parents(face, regions, rules, parents)) {
            return false;
        }
        // The group is fixed from the target's parents first; the cutter's edges are collected
        // afterwards and have no say in it.
        return groups.append_with_regions(group_of_first_parent(parents.get(), face.id), face.cutter_list) &&
               (!names_cutters || gx_te_surface_collect_cutter_edge(face, region_mode::cutters, regions));
    });
    return grouped && gx_te_surf_build_preserve(polygons.get(), chains, rules, groups);
}

int gx_te_build_break(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    if (!has_chains(chains)) return 1;
    const owned<uint8_t[]> open_chains = gx_te_bitmap_alloc(row_count(chains));
    if (!open_chains) return report.engine_memory();
    group_list groups;
    bool has_open_faces = false;
    const bool grouped = for_each_selectable(polygons, rules, [&](gx_te_poly& face) -> bool {
        // Has to come before the next line, which reads the face's discard mark.
        gx_te_output_form_surf_check(polygons.get(), false, face, rules);
        if (face.discard || (face.n_parents < 1 && !rules.convex_hull)) return true;
        if (is_closed(face)) return group_broken_face(face, rules, groups);
        // Open faces give no surface. Three of the modes mark their chains for a second, linear
        // output, two drop the face silently, and for an unknown mode the host decides whether the
        // run goes on.
        switch (rules.secondary) {
            case GX_TE_SECONDARY_DISCARD:
            case GX_TE_SECONDARY_INCURSION:
            case GX_TE_SECONDARY_LINEAR:
                has_open_faces = true;
                return gx_te_build_open_linears_collect(face, chains, open_chains.get(), false);
            case GX_TE_SECONDARY_NONE:
            case GX_TE_SECONDARY_EXCURSION: return true;
            default: return host_tolerates(rules, GX_TE_ERROR_BAD_SECONDARY);
        }
    });
    // The faces still need the chains and rules as they are, so they are output before
    // output_marked_chains changes both.
    if (!grouped || !gx_te_surf_build_preserve(polygons.get(), chains, rules, groups)) return 0;
    polygons.discard();
    return !has_open_faces || output_marked_chains(open_chains.get(), chains, rules);
}

int gx_te_surf_build_preserve(nlst* polygons, nlst* chains, gx_te_rules& rules, group_list& groups) {
    if (groups.empty()) return 1;
    // These records may carry key 0 and a cutter list, so sorting by key would not separate them.
    // A GX_TE_JOIN that keeps negative keys has a real key in each record and is sorted.
    const bool by_cutters = is_cutting(rules.primary) || rules.primary == GX_TE_BREAK ||
                            (rules.primary == GX_TE_JOIN && rules.join_keep_negative_keys == 0);
    if (!by_cutters) {
        sort_stably(groups, gx_te_node_group_compare);
    } else if (!gx_te_node_group_number(groups.span())) {
        return 0;
    }
    // One feature serves all groups in turn, each handed over before the next is begun.
    output_feature feature(rules);
    return for_each_group(groups.span(), [&](std::span<const gx_te_node_group> group) {
        const auto add = [&](const gx_te_node_group& record) {
            return gx_te_output_surfaces(poly_at(polygons, record.index), polygons, chains, feature) != 0;
        };
        return announce_progress(rules) && std::ranges::all_of(group, add) && hand_over_group(feature);
    });
}
