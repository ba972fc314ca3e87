// The step between noding and formation. It settles which chains the operator keeps and whose they are, compacts the
// chain list, and links the ends that leave each node in counter-clockwise order.
#pragma once

#include "engine/core/chain.hpp"

// Afterwards every chain's id is its row and its face marks are unset; where the run needs them, `el` and `lr` are set.
// Lines among surfaces may have been output already. 0 when a step failed or the host cancelled.
int gx_te_leaving(nlst* chains, gx_te_rules& rules);

// For a builder that has deleted chains after a walk, to walk what is left: removes them, keeps the parents and the
// regions, and links the ends anew. 0 when a step failed or the host cancelled.
int gx_te_leaving_again(nlst* chains, gx_te_rules& rules);
