// Large polygons of an intersection, given up for their part near where the results can be.
//
// An intersection lies within the box of every input, so each input matters only within the common box of the others:
// its window, grown by a margin far beyond every tolerance. A polygon none of whose segments meets the window shapes
// nothing there; all it tells is whether the window is inside it. So it becomes the window's rectangle when it holds
// the window and goes when it does not, and its large rings are never encoded, noded or walked. One that does reach
// the window is cut to a frame round the window and the segments that meet it (see ring_cutter), which stay whole, so
// that every crossing with the other inputs is found on the same segments as in the whole polygon.
//
//     +------------------------------+
//     |  ring          +----+        |      no segment meets the window w, and the ring holds it:
//     |                | w  |        |      the polygon becomes w's rectangle
//     |                +----+        |
//     +------------------------------+
#pragma once

#include <optional>

#include "cogo/box_index.hpp"
#include "geometry/records.hpp"
#include "vxgeo/engine.h"

struct result_window {
    box2d box;      // the common box of the other inputs, grown by the margin
    double margin;  // far beyond every tolerance of the run
    // Whether an input that has nothing within the window may go: so it may when there is one other, and the result
    // is then empty all the same; among more, the others would count as all the inputs.
    bool may_vanish;
};

// The windows of the inputs of a run whose results lie where all of its inputs are, each worked out when it is first
// asked for; the geometries need not be prepared. A run of another kind, or one that frees its inputs as it goes, has
// none, and neither has an input beside one without vertices.
class result_windows {
public:
    result_windows(std::span<gx_te_pack> packs, const gx_te_rules& rules);

    // Null when there is none. The pointer is good until the next call.
    const result_window* window_of(size_t row);

private:
    // The common box of the others, grown: from their envelopes as they are, or from what they hold.
    std::optional<result_window> window_from(size_t row, bool from_envelopes);
    // From the envelope of an input that was prepared just now, else from its vertices.
    const box2d& box_of_pack(size_t row, bool prepared);

    std::span<gx_te_pack> packs_;
    const gx_te_rules& rules_;
    bool applies_ = false;
    scratch_list<box2d> boxes_;  // unknown ones are NaN
    result_window last_{};
};

// Whether the geometry has a polygon with enough vertices to be worth a window: a cheap look that needs no preparation.
bool may_give_way(const spatialobject& geometry);

// A prepared copy of the geometry in which each polygon that gives way to the window has its part within a frame round
// the window instead: a polygon of many vertices whose envelope reaches beyond the window, and of which the window
// sees so little that its part there is worth making. That is the window's rectangle or, where the window allows,
// nothing when none of its segments meets the window; else its exterior cut to a frame round the window and the
// segments that meet it, which stay whole. One that crosses itself there, or leaves the cut in doubt, stays whole.
// `changed` tells whether any polygon gave way; when none did, there is no copy. False after a report when memory ran
// out.
[[nodiscard]] bool copy_within_window(const spatialobject& geometry, const result_window& window, owned_geometry& copy,
                                      bool& changed);
