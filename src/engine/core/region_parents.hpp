// Giving a chain the parents of the input polygons that cover it. Both operations answer 0 without memory.
#pragma once

#include "engine/core/parents.hpp"
#include "engine/core/region_query.hpp"

// Appends to the side the parents of the first region that the chain is found inside, if there is one.
int gx_te_parents_overlay_transfer(gx_te_chain& chain, region_mode mode, chain_side side, region_index& regions);

// Appends to the side the parents of the regions that the query, which is run for this chain, finds it inside or
// along, and compresses the chain's lists. A source that reaches a side only by way of its boundary is flagged so.
int gx_te_parents_inherit_transfer(gx_te_chain& chain, chain_side side, gx_te_overlay_query query,
                                   region_index& regions);
