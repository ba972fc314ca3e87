// Linear formation: turning the noded chains of a run into line features.
//
// A builder, chosen by the operator, decides which chains are output and which of them share a feature. All of these
// answer 1, or 0 after a report or when a callback stops the run; features handed over before stay delivered.
#pragma once

#include "engine/core/region_query.hpp"

// Runs the operator's builder; `quiet` leaves out the announcement. Lone nodes are settled on the way.
int gx_te_linear_ff(nlst* chains, gx_te_rules& rules, bool quiet);

// Every chain: each on its own, all together, or grouped by leading parent (JOIN: by side id).
int gx_te_general_l_ff(nlst* chains, gx_te_rules& rules);
// The first operand's chains, by where they lie relative to the cutters.
int gx_te_cutter_l_ff(nlst* chains, gx_te_rules& rules);
// The chains that enough inputs, or an odd number of them, have in common.
int gx_te_intersect_l_ff(nlst* chains, gx_te_rules& rules);
// The chains along which inputs meet without lying inside each other.
int gx_te_adjacent_l_ff(nlst* chains, gx_te_rules& rules);
// The rings, and the points at which an odd number of an input's lines end. Reorders the chains.
int gx_te_boundary_l_ff(nlst* chains, gx_te_rules& rules);
// One feature for each connected set of chains. Needs the links round the nodes.
int gx_te_contiguous_l_ff(nlst* chains, gx_te_rules& rules);
// One feature for each run of chains between junctions. Needs the links round the nodes.
int gx_te_branch_l_ff(nlst* chains, gx_te_rules& rules);

// Moves the cursor, a row, on to the next live line that is not taken yet, or past the last row. A line is taken once
// its bit is set or, without bits, once both its face marks are. The nodes on the way go to gx_te_walk_nodes.
int gx_te_linear_next_chain(region_index& regions, const uint8_t* taken, gx_te_rules& rules, int32_t& cursor);
