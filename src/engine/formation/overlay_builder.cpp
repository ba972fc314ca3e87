// The surface builder of the operators that go by how many inputs cover a place.
//
// For an intersection, inheritance has left only the chains that all inputs share. The faces that every input covers
// are output as polygons, and the chains that border none of them as curves.
//
// Where the polygons of one input share an edge, common faces lie on both sides of it. When the rules ask for a
// dissolved result, such edges are deleted and what is left is walked once more, which gives the merged faces:
//
//     +-----+-----+        +-----------+
//     |  A1 | A2  |   ->   |           |      the edge between A1 and A2, inside B,
//     +-----+-----+        +-----------+      borders the common area on both sides
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/face_sets.hpp"
#include "engine/formation/leaving.hpp"
#include "engine/formation/ring_walk.hpp"
#include "engine/formation/surface_builders.hpp"
#include "engine/formation/surface_formation.hpp"
#include "engine/formation/surface_output.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_poly_ff"};

class intersection_builder {
public:
    intersection_builder(nlst* chains, polygon_list& polygons, gx_te_rules& rules)
        : chains_(chains), rings_(polygons), polygons_(polygons.get()), rules_(rules), feature_(rules) {}

    bool run() {
        if (rules_.dissolve == 1) {
            bool merged = false;
            if (!delete_inner_borders(merged)) return false;
            if (merged) return form_merged_faces();
        }
        for (gx_te_poly& ring : polys_of(polygons_)) {
            if (!announce_progress(rules_)) return false;
            if (ring.discard) continue;
            const bool added = is_common_face(ring) ? add_area(ring) : borders_common_face(ring.id) || add_lines(ring);
            if (!added) return false;
        }
        return hand_over_unless_empty(feature_);
    }

private:
    bool is_common_face(const gx_te_poly& ring) const {
        return is_face(ring) && static_cast<uint32_t>(ring.n_parents) == rules_.stats.features;
    }

    // Whether the ring is the exterior or a hole of such a face.
    bool borders_common_face(int32_t id) const {
        const gx_te_poly& ring = poly_at(polygons_, id);
        return is_common_face(ring) || is_common_face(poly_at(polygons_, ring.inside));
    }

    bool add_area(gx_te_poly& face) {
        close_face(face, polygons_);
        const auto count = [&](const gx_te_poly& ring) { return ring.discard || count_inner_borders(ring); };
        return count(face) && for_each_hole(face, polygons_, count) &&
               gx_te_output_surfaces(face, polygons_, chains_, feature_);
    }

    // Deletes the chains with common faces on both sides, and the frame of the walk; `merged` tells whether there
    // were any.
    bool delete_inner_borders(bool& merged) {
        const owned<uint8_t[]> inner = gx_te_bitmap_alloc(row_count(chains_));
        if (!inner) return report.engine_memory();
        const auto mark = [&](const gx_te_poly& ring) {
            return ring.discard || walk_ring(ring, chains_, [&](const gx_te_walk_item& step) {
                       if (!borders_common_face(step.other_face())) return true;
                       set_bit(inner.get(), static_cast<uint32_t>(step.chain->id));
                       merged = true;
                       return true;
                   });
        };
        for (gx_te_poly& ring : polys_of(polygons_)) {
            if (!announce_progress(rules_)) return false;
            if (ring.discard || !is_common_face(ring)) continue;
            close_face(ring, polygons_);
            if (!mark(ring) || !for_each_hole(ring, polygons_, mark)) return false;
        }
        if (!merged) return true;
        for (gx_te_chain& chain : chains_after_sentinel(chains_)) {
            if (bit_is_set(inner.get(), static_cast<uint32_t>(chain.id))) chain.status = chain_status::deleted;
        }
        chains_of(chains_).back().status = chain_status::deleted;
        return true;
    }

    // One more walk is enough. Should it still find a common face on both sides of a chain, the count of inner
    // borders tells the caller.
    bool form_merged_faces() {
        rings_.discard();
        polygons_ = nullptr;
        const uint32_t dissolve = std::exchange(rules_.dissolve, 0);
        const bool formed = gx_te_leaving_again(chains_, rules_) && gx_te_poly_ff(chains_, rules_, true);
        rules_.dissolve = dissolve;
        return formed;
    }

    bool count_inner_borders(const gx_te_poly& ring) {
        return walk_ring(ring, chains_, [&](const gx_te_walk_item& step) {
            if (borders_common_face(step.other_face())) count_output(rules_, GX_TE_COUNT_INNER_BORDERS);
            return true;
        });
    }

    bool add_lines(const gx_te_poly& ring) {
        if (is_one_of(rules_.secondary, GX_TE_SECONDARY_DISCARD, GX_TE_SECONDARY_EXCURSION)) return true;
        scratch_list<gx_te_walk_item> pieces;
        bool touches_area = false;
        const bool walked = walk_ring(ring, chains_, [&](const gx_te_walk_item& step) {
            if (!borders_common_face(step.other_face())) return is_folded_edge(*step.chain) || pieces.append(step);
            touches_area = true;
            return true;
        });
        if (!walked) return false;
        // Callers rely on an area coming out alone, without the lines that hang on its outside.
        const bool hangs_on_area = touches_area && ring.area < 0;
        return pieces.empty() || hangs_on_area || add_new_pieces(pieces.span());
    }

    bool add_new_pieces(std::span<const gx_te_walk_item> pieces) {
        if (!taken_ && !(taken_ = gx_te_bitmap_alloc(row_count(chains_)))) return report.engine_memory();
        curve_list curves;
        for (const gx_te_walk_item& piece : pieces) {
            const uint32_t bit = static_cast<uint32_t>(piece.chain->id);
            if (bit_is_set(taken_.get(), bit)) continue;
            set_bit(taken_.get(), bit);
            if (!feature_.add_parents_of(*piece.chain) ||
                !gx_te_add_new_curve_to_list(*piece.chain, curves.slot(), piece.reversed(), rules_,
                                             rules_.reconnect_lines == 1)) {
                return false;
            }
        }
        if (curves.empty()) return true;
        count_output(rules_, GX_TE_COUNT_OPEN_SURFACES);
        feature_.geometry().assembled = 0;
        return move_curves_into(feature_.geometry(), curves.get());
    }

    nlst* chains_;
    polygon_list& rings_;
    nlst* polygons_;
    gx_te_rules& rules_;
    output_feature feature_;
    owned<uint8_t[]> taken_;  // the chains already output as curves
};

bool output_odd_faces(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    close_slit_faces(polygons, rules);
    if (!gx_te_surface_filter_islands(polygons.get(), chains, rules)) return false;
    group_list groups;
    parent_list parents;
    for (const gx_te_poly& face : polygons) {
        if (!announce_progress(rules)) return false;
        if (face.discard || face.area < 0 || (is_closed(face) && !is_selectable(face))) continue;
        parents.clear();
        const parent_choice choice = is_closed(face) ? parent_choice::boundary : parent_choice::both_sides;
        if (!gx_te_surface_collect_parents(face, polygons.get(), chains, parents.slot(), choice, rules)) return false;
        // Only the inputs that cover the face count: not a polygon that has collapsed into a spike along the face's
        // edge, which is a parent of both its sides and covers neither, nor one that only borders the face.
        if (is_closed(face)) remove_where<gx_te_parent>(parents.get(), std::not_fn(covers_its_side));
        gx_te_parent_most_common(parents.get());
        const bool wanted = is_closed(face) ? parents.size() % 2 == 1 : !parents.empty();
        if (wanted && !groups.append(group_of_first_parent(parents.get(), face.id))) return false;
    }
    return gx_te_surf_build_preserve(polygons.get(), chains, rules, groups);
}

}  // namespace

int gx_te_surf_build_overlay(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    if (polygons.empty()) return 1;
    return rules.primary == GX_TE_SYMMETRIC_DIFFERENCE ? output_odd_faces(chains, polygons, rules)
                                                       : intersection_builder(chains, polygons, rules).run();
}
