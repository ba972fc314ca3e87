// Distances between plain inputs, measured without a full run.
#pragma once

#include "vxgeo/engine.h"

// For a run of the primary DISTANCE whose inputs are plain (see encode/plain_inputs.hpp), measures them as
// gx_te_func_abstract would: the same distance in the statistics and the same two points handed to the output, in the
// same frame. The points come without parents; the other statistics and a fresh preparation of the inputs are left
// out, since such a run is asked only for its distance, and no event is announced, so no callback can cancel it.
// `measured` tells whether that was done; when it was not, nothing was. Answers 0 when the measure failed.
int gx_te_func_distance_of_plain_inputs(nlst* packs, gx_te_rules& rules, bool& measured);
