// Taking the lines out of a surface run. Chains that come from line inputs are formed and output at once, in a list
// of their own, so that the face walk meets only the edges of polygons. An edge that a line runs along stays, and
// only loses the line from among its parents.
#pragma once

#include "engine/core/chain.hpp"

// Compacts the list, outputs the lines that the operator keeps and marks all lines deleted. 0 when a step failed or
// the host cancelled.
int gx_te_leaving_chain_linear_dissolve(nlst* chains, gx_te_rules& rules);

// What a chain's parents say about it. All false for a region or a chain that is not live.
struct parent_kinds {
    bool no_pid;   // a line or a point input has a share in it
    bool surface;  // it is an edge of a polygon
    bool spike;    // it is a spike of one
};
parent_kinds gx_te_leaving_parent_kinds(const gx_te_chain& chain);

// Removes from a live chain without pid the parents that are only lines, and unflags those that are polygons too.
void gx_te_leaving_drop_linear_parents(gx_te_chain& chain);

// A NODE chain by its position.
struct gx_te_node_point {
    st_coord point;
    int32_t index;  // the chain's row
};

// Exactly by x and y, then by row. Answers -1, 0 or 1.
int gx_te_node_point_compare(const gx_te_node_point& a, const gx_te_node_point& b);
