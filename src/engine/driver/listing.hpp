// Listings of chains and faces on standard output, to be called from a debugger or a test. Each answers 1, or 0 after
// a report for a null argument or a broken ring or link.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/core/face.hpp"

// Unless `full`, only the first and last vertex and no parents.
int gx_te_debug_list_chain(const gx_te_chain* chain, bool full);
// The chains in link order, with a warning for each whose id is not its row.
int gx_te_debug_list_chain_order(nlst* chains, bool full);

int gx_te_debug_list_poly(const gx_te_poly* ring);
// The ring and, unless it is discarded, the chains along it.
int gx_te_debug_list_poly_chain(const gx_te_poly* ring, nlst* chains);
