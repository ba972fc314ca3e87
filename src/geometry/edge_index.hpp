// The record that a prepared state keeps for a polygon. The state owns it; the predicates fill and search it.
#pragma once

#include "cogo/box_index.hpp"
#include "cogo/vector_2d.hpp"
#include "vxgeo/geometry.h"

// A segment in the plane. It holds its own ends, because the vertex lists they come from are reversed and rebuilt.
struct plane_edge {
    vector_2d from, to;
};

// One ring or curve: edges `first` to `end` - 1, each of which starts where the one before it ends.
struct edge_part {
    uint32_t first, end;
    box2d bounds;
};

// The segments of one polygon or line, ring by ring or curve by curve.
struct pred_polygon_edge_index {
    scratch_list<plane_edge> edges;
    scratch_list<edge_part, 1> parts;  // a polygon's exterior first
    box2d envelope = empty_box;
    uint64_t queries = 0;  // made or announced so far

    // Of the edges, in their order, and of the parts. To be used once the first is not empty, which it stays until the
    // queries are enough to pay for it.
    box_index tree, part_tree;
};

// Releases the index that a slot holds, if any, and leaves the slot empty.
inline void clear_slot(vxgeo_so_slot& slot) {
    if (slot.kind == VXGEO_POLYGON && slot.data) {
        std::destroy_at(static_cast<pred_polygon_edge_index*>(slot.data));
        gx_free(slot.data);
    }
    slot = {};
}
