// The boundary of all that a closed line winds round clockwise, as loops that do not cross.
//
//       ------>---+--->--+                 ------>---+
//            1    |  2  /       becomes              |
//                 | ---                              |
//                 v     0 outside                    v
//
// The winding number on the line's left changes by one at each crossing, and the stretches where it is 0 are the
// boundary. Which segments cross is decided exactly, as if the vertices were nudged into general position, so
// touching and overlapping segments cannot upset the count.
#pragma once

#include "engine/encode/encoding.hpp"

class outline_loops {
public:
    // The line repeats its first point. It is used up: a line that crosses nowhere becomes the one loop without being
    // copied. False without memory.
    [[nodiscard]] bool trace(point_buffer& line);

    uint32_t size() const { return ends_.size(); }
    // A closed loop with the enclosed area on its right: clockwise round a part, counter-clockwise round a gap.
    // Where the line touches itself, so may the loop.
    std::span<st_coord> operator[](uint32_t k) {
        const uint32_t start = k == 0 ? 0 : ends_[k - 1];
        return points_.span().subspan(start, ends_[k] - start);
    }

    // Whether the line was the one loop and kept clear of itself: no two of its segments, but neighbours at their
    // common vertex, come within a few times the working tolerance of each other. Encoding such a loop unchanged
    // would find no meeting of the loop with itself.
    bool keeps_clear() const { return keeps_clear_; }

private:
    point_buffer points_;
    scratch_list<uint32_t> ends_;
    bool keeps_clear_ = false;
};
