// Where the points that a run computes are put.
//
// A run far from the origin works in a frame near its inputs and moves its results back at the end, where the
// doubles are coarser than in the frame. A point that the run computes (a crossing, a foot, a point where two nodes
// meet) may then round across a nearby edge on the way out. A framed run can therefore ask for every such point to be
// put on the doubles where it will land as soon as it is made: what follows in the run sees the point as it will be
// handed out, and moving the results back changes none of them. Those doubles are exact in the frame, since its
// origin is a multiple of their spacing. Outside such a run the offset is zero and points stay as computed.
#pragma once

#include "cogo/vector_2d.hpp"

// The offset from the frame of the run in progress on this thread to where its computed points land; zero unless
// the run asked for one.
vector_2d landing_offset();

// Adds the offset of a frame to the landing offset for as long as it lives; a zero offset leaves it as it is.
class [[nodiscard]] scoped_landing {
public:
    explicit scoped_landing(const vector_2d& frame_origin);
    scoped_landing(const scoped_landing&) = delete;
    scoped_landing& operator=(const scoped_landing&) = delete;
    ~scoped_landing();

private:
    vector_2d previous_;
};

// The point moved to the nearest of the doubles where it lands, as seen in the frame. Taking the offset off again
// rounds nothing, as those doubles are multiples of a spacing that divides the offset.
inline st_coord on_landing_grid(st_coord point) {
    const vector_2d offset = landing_offset();
    point.x = (point.x + offset.x) - offset.x;
    point.y = (point.y + offset.y) - offset.y;
    return point;
}
