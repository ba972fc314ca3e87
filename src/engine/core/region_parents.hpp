// Giving a chain the parents of the input polygons that cover it. Both operations answer 0 without memory.
#pragma once

#include "engine/core/parents.hpp"
#include "engine/core/region_query.hpp"

// Appends to the side the parents of the first region that the chain is found inside, if there is one.
int gx_te_parents_overlay_transfer(gx_te_chain& chain, region_mode mode, chain_side side, region_index& regions);

// Appends to the side the parents of the regions that the query, which is run for this chain, finds it inside or
// along, and compresses the chain's lists. A source that reaches a side only by way of its boundary is flagged so; of
// a ring that the chain runs along, only the side that the ring lies on is covered.
int gx_te_parents_inherit_transfer(gx_te_chain& chain, chain_side side, gx_te_overlay_query query,
                                   region_index& regions);

// Appends to both sides, as covering them, each input that has a polygon on either side of the chain, the edge of
// both running along it; what is on a side already is left alone. Noding cannot tell two such edges of one input from
// the two edges of a tip that has collapsed along the chain, which cover neither side, but the input's own rings can.
int gx_te_parents_inherit_shared_edges(gx_te_chain& chain, region_index& regions);
