// A quick look at two chains before the kernels take them. Most neighbours pass each other by or share an end, and the
// kernels would go through them twice to find nothing that cuts.
#pragma once

#include "engine/core/chain.hpp"

// True only when both are short lines or paths that stay well beyond every tolerance from each other, except at ends
// which they share exactly. `tol` is the run's same-point tolerance.
bool surely_meet_at_ends_only(const gx_te_chain& a, const gx_te_chain& b, double tol);
