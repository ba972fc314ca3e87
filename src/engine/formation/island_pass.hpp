// The even-odd rule for runs whose parents do not tell holes from land: from the outside inwards, every face is given
// the number of holes that lie round it, and those at an odd depth are discarded.
//
// All operations answer 0 without memory or after reporting a broken ring.
#pragma once

#include "engine/core/face.hpp"
#include "engine/formation/que.hpp"

// The rings still to be looked at, and a bit for each ring that has ever been among them.
struct island_search {
    nlst* polygons;
    nlst* chains;
    owned<uint8_t[]> visited;
    gx_te_que pending;
};

// The whole pass, once the holes are assigned. A face that is never reached keeps its state.
int gx_te_island_pass(nlst* polygons, nlst* chains);

// Starts the search with the faces just inside each closed top-level ring, at depth 0.
int gx_te_island_process_que(island_search& search);

// Goes on from one ring: from a face to its neighbours and, one level deeper, to its holes; from a hole to the face
// that fills it, if a single one does.
int gx_te_island_process_node(gx_te_que_node node, island_search& search);

// Replaces `found` by the unvisited rings across the ring's chains, each once.
int gx_te_island_expand_polygon_1(const gx_te_poly& ring, int32_t depth, const island_search& search, gx_te_que& found);
// Makes all those rings pending.
int gx_te_island_expand_polygon_2(const gx_te_poly& ring, int32_t depth, island_search& search);

void gx_te_island_discard_odd(gx_te_que_node node, nlst* polygons);
