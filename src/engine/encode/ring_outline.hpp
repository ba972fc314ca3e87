// The raw outline of a ring: every segment moved sideways, and the moved segments joined at each vertex.
//
//         . - -----            -------+                 ----------+
//       '   +------            -----+ |                 ------+  /
//      |    |                  mitre| |                 ... --|-+   fold
//      arc: they open apart    they cross               they are too short to cross
//
// The outline may cross itself, but it winds clockwise round just the points that the moved ring encloses, so
// outline_loops.hpp can read the true boundary from it. That only holds because no segment is ever left out or
// shortened by guesswork.
#pragma once

#include "engine/encode/encoding.hpp"

// Both distances are positive. When they differ, the zone about a point is an ellipse.
struct outline_offset {
    double x, y;
    bool inward;
};

// Fills `outline` with a closed line about a closed clockwise ring, with arcs as fine as the settings ask. It stays
// empty for a ring that is a single point, or too narrow for an inward offset. Answers 0 without memory.
int gx_te_buffer_polygon(std::span<const st_coord> ring, const outline_offset& offset, const gx_te_buffer& settings,
                         point_buffer& outline);
