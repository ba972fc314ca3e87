// Pooling parents where points and chain ends meet. A point input takes over, or gives up to, whatever ends at it;
// and where inputs only touch, with no piece in common, a new NODE stands for the place of contact.
#pragma once

#include "engine/core/chain.hpp"

// A NODE, or one end of a chain.
struct gx_te_inherit_node {
    double x, y;
    gx_te_coord* vertex;  // inside the chain's own list
    int32_t index;        // the chain's row
    uint32_t count;       // its distinct parents; for INTERSECT, without those that only border it
    bool is_chain_end;
};

// Does nothing for a single input. New NODE chains are appended, and get their ids at the next compaction. 0 without
// memory or when the host cancels.
int gx_te_leaving_chain_inherit_nodes(nlst* chains, const gx_te_rules& rules);

// Appends the records of every live chain that has ends; a closed one has a single record.
int gx_te_leaving_chain_inherit_nodes_list(nlst* chains, scratch_list<gx_te_inherit_node>& records,
                                           const gx_te_rules& rules);

// Exactly by x and y, then NODEs before chain ends. Answers -1, 0 or 1.
int gx_te_inherit_node_compare(const gx_te_inherit_node& a, const gx_te_inherit_node& b);
