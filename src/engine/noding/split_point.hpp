// Where a chain is to be cut, or to get a new vertex.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/noding/kernel.hpp"

struct gx_te_intersection {
    gx_te_coord vertex;  // the point, with the tolerance that a vertex made of it gets
    int32_t segment;     // the vertex that starts the point's segment
    double distance;     // from that vertex; 0 means that the point is the vertex
    double tangent;      // on a CURVE, the spline's direction there
};

using split_points = scratch_list<gx_te_intersection>;

// A split point that was only noted down.
struct gx_te_split_record {
    gx_te_chain* chain;  // not owned; good while nothing is inserted into the chain list
    int32_t position;    // its place among the chain's vertices, were the points noted with it all inserted
    gx_te_intersection point;
};

// How near to an end of its chain a hit must be to count as lying at that end.
enum class end_tolerance {
    of_vertex,  // within the end's own tolerance, as after projection
    of_run,     // within the run's tolerance but at least 1e-8, as after crossing
};

// Appends the split point that a hit makes on one operand, unless the hit is not on it or lies exactly at an end.
// A vertex that the kernel placed the hit on is moved to the hit. 0 for a position beyond the chain, or without memory.
int gx_te_intersect_check_tol(gx_te_chain& chain, operand_side side, double tol, end_tolerance mode,
                              const gx_te_cogo_intr_item& hit, split_points& points);

// The same for all hits; for a chain that was crossed with itself, at both positions of each.
int gx_te_intersect_check_intr(gx_te_chain& chain, const hit_list& hits, operand_side side, split_points& points,
                               double tol, end_tolerance mode);

// Drops repeated points of a segment and sorts the rest along the chain.
void gx_te_split_intr_sort(split_points& points, double tol);
