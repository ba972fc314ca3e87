// The counter-clockwise order of the chain ends round each node, stored in the chains as the links `el` and `lr`.
//
//              2
//              ^          four chains whose first vertices meet:
//        3 <---o---> 1    el(1) = -2, el(2) = -3, el(3) = -4, el(4) = -1
//              v          and each far end, being alone, follows itself: lr(i) = +i
//              4
#pragma once

#include "engine/core/chain.hpp"

// An end's direction is compared exactly, from the node as it stands once snapped: first by the quadrant it leaves
// into, counting counter-clockwise from +x, and within one quadrant by the turn from one direction to the other.
struct gx_te_node_end {
    double x, y;
    double toward_x, toward_y;  // the first point of the chain's course that lies away from the node
    gx_te_coord* vertex;        // inside the chain's own list
    int32_t code;               // +id at the chain's last vertex, -id at its first
};

// Sets `el` and `lr` of every live chain of a compacted list, first making ends within the tolerance equal.
int gx_te_leaving_chain_set_el_lr(nlst* chains, const gx_te_rules& rules, double tol);

// Appends both ends of a live path, line, arc or curve; one too short to have a direction becomes invalid instead.
int gx_te_leaving_form_node_list(gx_te_chain& chain, scratch_list<gx_te_node_end>& ends);

// Snaps and sorts the ends, and links each to the next one round its node. 0 when the host cancels.
int gx_te_leaving_set_el_lr(std::span<gx_te_node_end> ends, nlst* chains, const gx_te_rules& rules, double tol);

// Exactly by x, y and the direction in which the end leaves that point. Answers -1, 0 or 1.
int gx_te_node_end_compare(const gx_te_node_end& a, const gx_te_node_end& b);
