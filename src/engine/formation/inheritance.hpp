// Completing the parents of each chain for the overlay operators. Noding tells a chain only which inputs run along
// it; here it also learns which polygons lie over it, and is deleted when its parents show that it is no part of the
// result. Both operations answer 0 without memory or when the host cancels.
#pragma once

#include "engine/core/chain.hpp"

// The whole step: compacts, inherits from regions and at nodes, and deletes. Does nothing for a single input.
int gx_te_leaving_chain_inherit_parents(nlst* chains, gx_te_rules& rules);

// Gives each chain of a compacted list the parents of the regions that cover it. Operators that want only what is not
// covered delete it instead.
int gx_te_leaving_chain_inherit_regions(const gx_te_rules& rules, nlst* chains);

// Gives each chain that noding has left without an owner the inputs whose polygons meet along it from either side.
// Compacts the list first when there is such a chain.
int gx_te_leaving_chain_inherit_shared_edges(gx_te_rules& rules, nlst* chains);
