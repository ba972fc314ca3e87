// Where a chain is to be cut, or to get a new vertex.
#pragma once

#include "engine/core/chain.hpp"
#include "runtime/list.hpp"

struct gx_te_intersection {
    gx_te_coord vertex;  // the point, with the tolerance that a vertex made of it gets
    int32_t segment;     // the vertex that starts the point's segment; after insertion, the point's own vertex
    double distance;     // from that vertex; 0 means that the point is the vertex
    int32_t previous;    // after insertion, the vertex of the split point before
    double tangent;      // on a CURVE, the spline's direction there
};

using split_points = scratch_list<gx_te_intersection>;

// A split point that was only noted down.
struct gx_te_split_record {
    gx_te_chain* chain;  // not owned; good while nothing is inserted into the chain list
    int32_t position;    // its place among the chain's vertices, were the points noted with it all inserted
    gx_te_intersection point;
};
