// Merging two chains that describe the same primitive: one survives with the parents of both, the other is DELETED.
// Where edges of one polygon input run both ways along the merged chain, as the two edges of a tip narrower than the
// tolerance do, they cancel, and the survivor keeps no border of that input.
// Each operation answers 1, or 0 after a report.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/core/rules.hpp"

// Tests one pair and merges it when identical. A null `tol` means the vertices' own tolerances. Chains with the
// same id, such as the pieces of one cut, are never duplicates.
int gx_te_duplicates_prim(gx_te_chain& a, gx_te_chain& b, const double* tol, const gx_te_rules& rules, bool& same);

// `a` survives, unless only `b` is an adjuster. Nothing happens unless both are OK.
int gx_te_duplicates_merge_chains(gx_te_chain& a, gx_te_chain& b);

// The same with the survivor fixed, for a victim that is no more than a point on it.
int merge_chain_into(gx_te_chain& survivor, gx_te_chain& victim);
