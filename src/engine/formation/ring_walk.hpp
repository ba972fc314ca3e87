// Following a ring from chain to chain. Arriving at a node, a walk leaves by the next chain end counter-clockwise, so
// the face it traces always lies on its right:
//
//          |                      ^
//          |  face          face  |
//     o----+---->  .  .  .  ------+        a chain walked along its direction has the face as `polyr`,
//          ^                               one walked against it as `polyl`
#pragma once

#include "engine/core/face.hpp"
#include "engine/core/parents.hpp"

enum class walk_direction : int32_t {
    along = 0,    // from the first vertex to the last; goes on by `lr`
    against = 1,  // from the last vertex to the first; goes on by `el`
};

// One step of a walk.
struct gx_te_walk_item {
    walk_direction direction;
    gx_te_chain* chain;

    bool reversed() const { return direction == walk_direction::against; }
    // The link that leads to this step: the chain end at which it begins.
    int32_t code() const { return reversed() ? chain->id : -chain->id; }
    // The side of the chain on which the walked ring lies, and the face marks of that side and the other.
    chain_side side() const { return reversed() ? chain_side::left : chain_side::right; }
    int32_t& face() const { return reversed() ? chain->polyl : chain->polyr; }
    int32_t other_face() const { return reversed() ? chain->polyr : chain->polyl; }
};

// Whether one ring passes the chain on both sides: a dangle or a bridge.
constexpr bool is_two_sided(const gx_te_chain& chain) { return chain.polyl == chain.polyr; }

// Whether the chain is edges of a polygon folded onto each other, and no line: a dangle made of it bounds no area and
// is no part of a linear result.
inline bool is_folded_edge(const gx_te_chain& chain) {
    const auto count = [&](uint32_t flags) {
        return gx_te_parents_count_flagged(chain.left, flags) + gx_te_parents_count_flagged(chain.right, flags);
    };
    return count(GX_TE_PARENT_SPIKE) > 0 && count(GX_TE_PARENT_LINEAR) == 0;
}

// The side of the chain that belongs to the ring; the right one when both do.
constexpr chain_side side_facing(const gx_te_chain& chain, const gx_te_poly& ring) {
    return chain.polyr == ring.id ? chain_side::right : chain_side::left;
}

// Whether a closed ring of these steps passes no node twice, along straight chains only, each on one side. Where the
// run has cut its chains at every crossing, their own too, they meet only at their ends, and such a ring cannot cross
// or touch itself.
bool passes_each_node_once(std::span<const gx_te_walk_item> steps, const gx_te_rules& rules);

// The step after the current one, or `done` when the link that follows is the start code. A link that is unset or
// leads to no live chain is reported and answers 0.
int gx_te_walk_chain(nlst* chains, const gx_te_walk_item& current, int32_t start_code, gx_te_walk_item& next,
                     bool& done);

// The first step of a recorded ring. False, after a report, when its start chain does not border on it.
[[nodiscard]] bool ring_start(const gx_te_poly& ring, nlst* chains, gx_te_walk_item& start);

// Calls visit(const gx_te_walk_item&) for each step of the walk that begins with `start`. False when the visitor
// answered false or, after a report, when the ring is broken.
template <class Visit>
[[nodiscard]] bool walk_from(gx_te_walk_item start, nlst* chains, Visit visit) {
    const int32_t start_code = start.code();
    bool done = false;
    for (gx_te_walk_item step = start; !done;) {
        const gx_te_walk_item current = step;
        if (!visit(current) || !gx_te_walk_chain(chains, current, start_code, step, done)) return false;
    }
    return true;
}

// The same for a recorded ring, from its start chain.
template <class Visit>
[[nodiscard]] bool walk_ring(const gx_te_poly& ring, nlst* chains, Visit visit) {
    gx_te_walk_item start{};
    return ring_start(ring, chains, start) && walk_from(start, chains, visit);
}
