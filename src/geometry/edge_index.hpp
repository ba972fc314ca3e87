// The record that a prepared state keeps for a polygon. The state owns it; the predicates fill and search it.
#pragma once

#include "cogo/box_index.hpp"
#include "cogo/vector_2d.hpp"
#include "vxgeo/geometry.h"

// A segment in the plane. It holds its own ends, because the vertex lists they come from are reversed and rebuilt.
struct plane_edge {
    vector_2d from, to;
};

// The segments of one polygon or line, ring by ring or curve by curve.
struct pred_polygon_edge_index {
    scratch_list<plane_edge> edges;
    uint32_t exterior_edges = 0;  // how many of the first edges form a polygon's exterior
    uint32_t runs = 0;            // rings or curves
    box2d envelope = empty_box;
    uint64_t queries = 0;  // made or announced so far
    box_index tree;        // empty until the queries are enough to pay for it
};

// Releases the index that a slot holds, if any, and leaves the slot empty.
inline void clear_slot(vxgeo_so_slot& slot) {
    if (slot.kind == VXGEO_POLYGON && slot.data) {
        std::destroy_at(static_cast<pred_polygon_edge_index*>(slot.data));
        gx_free(slot.data);
    }
    slot = {};
}
