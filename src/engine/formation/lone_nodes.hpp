// What becomes of a point that formation meets among lines or faces.
#pragma once

#include "engine/core/region_query.hpp"

// Outputs a live NODE chain as a feature of its own if the operator keeps it, and marks it deleted either way; only
// the stages of BUFFER_ALL leave it for later. Any other chain is left alone.
int gx_te_walk_nodes(gx_te_chain& node, region_index& regions, gx_te_rules& rules);
