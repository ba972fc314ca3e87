/*
 * Spreads a nesting depth over the rings from the outside inwards and discards faces by its
 * parity. The search is seeded across the closed outermost rings, then takes pending rings one by
 * one; crossing a chain keeps the depth, entering a hole adds one. A bit for each ring, set before
 * the ring is queued, lets it be queued only once and so ends the search. The `inside` and
 * `island_list` links must be complete beforehand.
 */
#include "engine/formation/island_pass.hpp"

#include "engine/formation/ring_walk.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_islands"};

bool is_visited(int32_t id, const island_search& search) {
    return bit_is_set(search.visited.get(), static_cast<uint32_t>(id));
}

void mark_visited(int32_t id, island_search& search) { set_bit(search.visited.get(), static_cast<uint32_t>(id)); }

// A ring keeps the depth at which it was first reached; meeting it again counts as success and
// changes nothing.
bool visit(int32_t id, int32_t depth, island_search& search) {
    if (is_visited(id, search)) return true;
    mark_visited(id, search);
    return gx_te_que_push(gx_te_que_node_pair(id, depth), search.pending);
}

}  // namespace

int gx_te_island_pass(nlst* polygons, nlst* chains) {
    if (!has_chains(chains) || count_of(polygons) == 0) return 1;
    island_search search{polygons, chains, gx_te_bitmap_alloc(static_cast<int32_t>(count_of(polygons)))};
    if (!search.visited || !gx_te_island_process_que(search)) return 0;
    while (const std::optional<gx_te_que_node> node = gx_te_que_pop(search.pending)) {
        // Expansion comes before the discard, since a discarded ring is not expanded. A face at
        // depth 1 thus still passes the search on to its holes, whose filling at depth 2 is kept.
        if (!gx_te_island_process_node(*node, search)) return 0;
        gx_te_island_discard_odd(*node, polygons);
    }
    return 1;
}

int gx_te_island_process_que(island_search& search) {
    return for_each_hole(poly_at(search.polygons, outside_poly), search.polygons, [&](const gx_te_poly& ring) -> bool {
        if (ring.inside != outside_poly) return report.engine_fault("gx_te_island_process_que");
        if (ring.discard || !is_closed(ring) || ring.area >= 0) return true;
        // Marked without being queued, so that the faces inside do not lead the search back out
        // through this ring.
        mark_visited(ring.id, search);
        return gx_te_island_expand_polygon_2(ring, 0, search);
    });
}

int gx_te_island_process_node(gx_te_que_node node, island_search& search) {
    const gx_te_poly& ring = poly_at(search.polygons, node.id);
    if (ring.discard) return 1;
    if (is_negative(ring)) {
        gx_te_que fillers;
        // With no filler or several, the search ends here without an error, and those rings are
        // not queued from this hole.
        return gx_te_island_expand_polygon_1(ring, node.depth, search, fillers) &&
               (fillers.size() != 1 || visit(fillers.front().id, node.depth, search));
    }
    return gx_te_island_expand_polygon_2(ring, node.depth, search) &&
           for_each_hole(ring, search.polygons,
                         [&](const gx_te_poly& hole) { return visit(hole.id, node.depth + 1, search); });
}

int gx_te_island_expand_polygon_1(const gx_te_poly& ring, int32_t depth, const island_search& search,
                                  gx_te_que& found) {
    gx_te_que_init(found);
    const bool walked = walk_ring(ring, search.chains, [&](const gx_te_walk_item& step) {
        return is_visited(step.other_face(), search) ||
               gx_te_que_push(gx_te_que_node_pair(step.other_face(), depth), found);
    });
    // A neighbour along three chains is found three times. Sorting brings equal entries together
    // for std::unique, so that a size of 1 means one distinct ring.
    sort_stably(found, [](const auto& a, const auto& b) { return gx_te_que_pair_compare(a, b) < 0; });
    const auto same = [](const auto& a, const auto& b) { return gx_te_que_pair_compare(a, b) == 0; };
    found.keep_first(static_cast<size_t>(std::unique(found.begin(), found.end(), same) - found.begin()));
    return walked;
}

int gx_te_island_expand_polygon_2(const gx_te_poly& ring, int32_t depth, island_search& search) {
    return walk_ring(ring, search.chains,
                     [&](const gx_te_walk_item& step) { return visit(step.other_face(), depth, search); });
}

void gx_te_island_discard_odd(gx_te_que_node node, nlst* polygons) {
    gx_te_poly& ring = poly_at(polygons, node.id);
    // Only rings of positive area are discarded; a hole's own ring at depth 1 stays as it is.
    if (node.depth % 2 == 1 && ring.area > 0) ring.discard = true;
}
