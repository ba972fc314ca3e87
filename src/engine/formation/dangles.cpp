/*
 * Turns open or spiky top-level rings of negative area into open faces made of their dangles: one
 * function picks the rings and rewrites their records, the other walks a ring's chains and relinks
 * them through a queue.
 */
#include "engine/formation/dangles.hpp"

#include "engine/formation/que.hpp"
#include "engine/formation/ring_walk.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_islands"};

}  // namespace

int gx_te_prune_dangles(nlst* polygons, nlst* chains) {
    if (count_of(polygons) == 0) return 1;
    return for_each_hole(poly_at(polygons, outside_poly), polygons, [&](gx_te_poly& ring) {
        if (ring.inside != outside_poly) return report.engine_fault("gx_te_prune_dangles");
        if (ring.discard || (is_closed(ring) && !ring.Spike)) return true;
        ring.island_list = no_poly;
        // A ring of area zero or more loses its sibling link but keeps its chains.
        if (!(ring.area < 0)) return true;

        int32_t first = no_row;
        if (!gx_te_prune_poly(ring, chains, first)) return false;
        ring.status = ring_status::open;
        ring.area = -ring.area;
        ring.start_chain = first;
        ring.discard = first == no_row;
        return true;
    });
}

int gx_te_prune_poly(const gx_te_poly& ring, nlst* chains, int32_t& first) {
    gx_te_que dangles;
    const bool walked = walk_ring(ring, chains, [&](const gx_te_walk_item& step) {
        gx_te_chain& chain = *step.chain;
        if (is_two_sided(chain) && !is_folded_edge(chain)) {
            // Marks the chain, so that the walk's second pass neither queues it again nor clears
            // its other side.
            chain.polyl = no_poly;
            return gx_te_que_push(gx_te_que_node_int(chain.id), dangles);
        }
        const bool met_before = chain.polyl == no_poly;
        if (!met_before) step.face() = no_poly;
        return true;
    });
    if (!walked) return 0;

    // Read before the loop empties the queue, since the last chain links back to it: popped as 4,
    // 7, 9, the chains get lr -7, -9, -4.
    first = dangles.empty() ? no_row : gx_te_que_first(dangles)->id;
    while (const std::optional<gx_te_que_node> dangle = gx_te_que_pop(dangles)) {
        const gx_te_que_node* const next = gx_te_que_first(dangles);
        chain_at(chains, dangle->id).lr = -(next ? next->id : first);
    }
    return 1;
}
