// Operations on sets of faces. Each walks the rings concerned once more and looks across their chains.
#include "engine/formation/face_sets.hpp"

#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/core/region_parents.hpp"
#include "engine/formation/ring_walk.hpp"
#include "engine/formation/surface_output.hpp"

namespace {

// False comes only from a failed push; a ring that needs no visit counts as success. The bit is
// read but not set here, so the stack can hold repeats.
bool push_unvisited(int32_t ring, const uint8_t* visited, gx_te_que& stack) {
    return ring <= no_poly || bit_is_set(visited, ring) || gx_te_que_push(gx_te_que_node_int(ring), stack);
}

}  // namespace

void gx_te_surface_drop_holes(nlst* polygons) {
    if (count_of(polygons) == 0) return;
    // The uncovered faces are linked through hole_list, starting in the sentinel record
    // sliver_head_poly. They are only flagged, not removed, so ids stay valid row numbers.
    for (int32_t id = poly_at(polygons, sliver_head_poly).hole_list; id != no_poly;) {
        gx_te_poly& face = poly_at(polygons, id);
        face.discard = true;
        id = face.hole_list;
    }
}

void gx_te_surface_free_cutter_lists(nlst* polygons) {
    for (gx_te_poly& face : polys_of(polygons)) discard_list(face.cutter_list);
}

int gx_te_surface_check_cutter_topology(gx_te_poly& face, nlst* chains, const gx_te_rules& rules) {
    if (rules.primary != GX_TE_DIFFERENCE || face.cutter) return 1;
    return walk_ring(face, chains, [&](const gx_te_walk_item& step) {
        if (is_first_operand_line(*step.chain)) face.status = ring_status::open;
        return true;
    });
}

int gx_te_surface_collect_cutter_edge(const gx_te_poly& face, region_mode mode, region_index& regions) {
    if (face.discard) return 1;
    gx_te_walk_item start{};
    // Only the start chain receives parents, and side_facing picks the list, since the face may
    // lie on either side.
    return ring_start(face, regions.chains(), start) &&
           gx_te_parents_overlay_transfer(*start.chain, mode, side_facing(*start.chain, face), regions);
}

int gx_te_surface_clear_cutter_parents(const gx_te_poly& face, nlst* chains) {
    bool kept_one = false;
    return walk_ring(face, chains, [&](const gx_te_walk_item& step) {
        const bool has_parents = gx_te_parents_count(*step.chain, step.side()) > 0;
        // std::exchange yields the old value, so the first step with parents keeps its list. Steps
        // without parents never reach it: with 0, 2 and 1 parents along the walk, the 2 stay and
        // the 1 is freed.
        if (has_parents && std::exchange(kept_one, true)) gx_te_parents_list_init(*step.chain, step.side());
        return true;
    });
}

int gx_te_expand(const gx_te_poly& face, nlst* chains, const uint8_t* visited, gx_te_que& stack) {
    return walk_ring(face, chains, [&](const gx_te_walk_item& step) {
        // One of the two ids is the face's own, so its bit must be set beforehand or the face goes
        // back on the stack.
        return push_unvisited(step.chain->polyl, visited, stack) && push_unvisited(step.chain->polyr, visited, stack);
    });
}

int gx_te_expand_step(gx_te_que_node node, nlst* polygons, nlst* chains, const uint8_t* visited, gx_te_que& stack,
                      gx_te_que& group) {
    const gx_te_poly& face = poly_at(polygons, node.id);
    if (face.discard || face.area < 0) return 1;
    return gx_te_expand(face, chains, visited, stack) && gx_te_que_push(node, group) &&
           for_each_own_hole(face, polygons, [&](const gx_te_poly& hole) {
               return hole.discard || push_unvisited(hole.id, visited, stack);
           });
}

int gx_te_expand_chains(const gx_te_poly& ring, nlst* chains, const gx_te_rules& rules, uint8_t* bits) {
    if (ring.discard) return 1;
    const bool counts_twice = is_closed(ring) || !is_one_of(rules.primary, GX_TE_DISSOLVE, GX_TE_BUFFER,
                                                            GX_TE_BUFFER_ALL, GX_TE_BUFFER_SPLIT);
    return walk_ring(ring, chains, [&](const gx_te_walk_item& step) {
        const int32_t id = step.chain->id;
        // With 10 rows, chain 3 sets bit 3 at its first meeting and bit 13 at its second. The bits
        // need room for twice the row count, and no chain may be added while a group is being
        // marked, as the offset would shift.
        set_bit(bits, counts_twice && bit_is_set(bits, id) ? id + row_count(chains) : id);
        return true;
    });
}

int gx_te_expand_chains_set(const gx_te_poly& face, nlst* polygons, nlst* chains, const gx_te_rules& rules,
                            uint8_t* bits) {
    const auto mark = [&](const gx_te_poly& ring) { return gx_te_expand_chains(ring, chains, rules, bits); };
    // Discarded holes need no test here, because gx_te_expand_chains passes over them.
    return face.discard || (mark(face) && for_each_own_hole(face, polygons, mark));
}

int gx_te_surface_filter_islands(nlst* polygons, nlst* chains, const gx_te_rules& rules) {
    if (rules.primary != GX_TE_SYMMETRIC_DIFFERENCE || count_of(polygons) == 0 || count_of(chains) == 0) return 1;
    parent_list parents;
    const auto close_if_filled = [&](gx_te_poly& hole) {
        // The list is reused, so the previous hole's parents must go before the count is taken.
        parents.clear();
        return gx_te_build_collect_parents(hole, chains, parents.slot(), parent_choice::boundary, rules) &&
               (parents.size() != 1 || gx_te_surface_drop_island_hole(hole, polygons, chains));
    };
    for (const gx_te_poly& face : polys_of(polygons).subspan(outside_poly)) {
        if (!announce_progress(rules)) return 0;
        // The sentinel records carry the discard flag and drop out here, as does a filler
        // discarded with an earlier hole.
        if (face.discard || !is_closed(face) || !(face.area > 0)) continue;
        if (!for_each_hole(face, polygons, close_if_filled)) return 0;
    }
    return 1;
}

int gx_te_surface_drop_island_hole(gx_te_poly& hole, nlst* polygons, nlst* chains) {
    gx_te_walk_item start{};
    if (!ring_start(hole, chains, start)) return 0;
    const int32_t filler_id = start.other_face();
    // The start chain names the only candidate. Neither a sentinel nor the hole itself can be the
    // filler.
    bool is_filled = filler_id >= first_walked_poly && filler_id != hole.id;
    const bool walked = walk_from(start, chains, [&](const gx_te_walk_item& step) {
        // One step with another neighbour or unequal parent counts settles it: neighbours 7, 7, 9
        // leave the hole alone.
        is_filled &= step.other_face() == filler_id && count_of(step.chain->left) == count_of(step.chain->right);
        return true;
    });
    // A broken walk answers 0, an unfilled hole 1 with both records untouched.
    if (!walked || !is_filled) return walked;

    // A face that touches the filler's ring from within is no hole of it, yet the filler does not fill the hole alone.
    gx_te_poly& filler = poly_at(polygons, filler_id);
    if (!is_closed(filler) || filler.island_list != no_poly) return 1;
    bool is_alone = true;
    if (!walk_ring(filler, chains, [&](const gx_te_walk_item& step) {
            is_alone &= step.other_face() == hole.id;
            return true;
        })) {
        return 0;
    }
    if (is_alone) filler.discard = hole.discard = true;
    return 1;
}
