// Forming the surfaces of a run: walk the faces, put the holes into them, and let the operator's builder choose.
#pragma once

#include "engine/core/chain.hpp"

// Forms and outputs the surfaces of a chain list that has been through gx_te_leaving, and uses the list up. A quiet
// run announces no stages. 0 when a step failed or the host cancelled.
int gx_te_poly_ff(nlst* chains, gx_te_rules& rules, bool quiet);
