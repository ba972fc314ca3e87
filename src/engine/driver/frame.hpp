// A run far from the origin works in a frame near its inputs.
//
// Far out, a double's rounding step reaches the scale of the tolerances (2e-9 at 1.5e7, 2.4e-7 at 1.3e9), and a
// point computed halfway along a segment may land on either side of it. So a run whose inputs lie far off for their
// size subtracts one origin from every input coordinate, works near zero, and adds the origin back to every result.
// The origin is, on each axis, the inputs' end nearest zero cut down to a multiple of a power of two at least as
// large as their extent: the subtraction is then exact for every vertex, so the frame changes where arithmetic
// rounds and nothing else.
#pragma once

#include "vxgeo/engine.h"

using run_stages = bool (*)(nlst* packs, gx_te_rules& rules);

// Runs the stages over the packs as they are, or over copies moved into a frame near them, with the work extent moved
// alike and each result moved back before an output callback sees it. The callbacks see a framed run's results only
// once all of them are known to meet where they land as they met in the frame; otherwise the stages run again over the
// packs as they are, and where that gives a new kind of result, once more in the frame with the points they compute
// put where they land; where that does not serve either, or where the run frees its inputs, it fails with a report.
// Answers what the stages answer, or 0 after a report when there is no memory for the copies.
bool run_in_frame(nlst* packs, gx_te_rules& rules, run_stages stages);
