// Boxes of runs of a line's segments, which let a search along one height pass over the parts of a long line that
// keep far from it.
//
//     run 0          run 1          run 2
//     o-o-o-...-o    o-o-o-...-o    o-o-...        each run holds `segments_per_run` segments; a run's box holds
//     '---box---'    '---box---'    '-box-'        both ends of every one of them, so neighbouring boxes share a vertex
//
// A search asks each box whether any segment in it could answer, and visits the segments of the other runs in the
// line's order. A box that says no decides only what every segment in it would have said, so that the search gives
// the answer of asking every segment in turn.
#pragma once

#include <span>

#include "cogo/box_index.hpp"

// The runs of one line: the boxes of its segments k * segments_per_run onwards, for k = 0, 1, ... Without boxes, every
// segment is a run's worth of candidates.
struct segment_runs {
    static constexpr uint32_t segments_per_run = 32;

    std::span<const box2d> boxes;

    // Calls visit(k) for the segments k below `end`, segment k running from vertex k to vertex k + 1 of a line of
    // `segments` segments, in order, passing over each run whose box `passed_over` holds to be of no use. The boxes
    // serve only a line of as many segments as they were gathered for; on any other every segment is visited. False
    // when a visit stopped it.
    template <class PassedOver, class Visit>
    bool visit(size_t segments, size_t end, PassedOver passed_over, Visit visit) const {
        const bool usable = boxes.size() == (segments + segments_per_run - 1) / segments_per_run;
        const size_t run_length = usable ? segments_per_run : std::max<size_t>(segments, 1);
        for (size_t run = 0; run * run_length < end; ++run) {
            if (usable && passed_over(boxes[run])) continue;
            const size_t run_end = std::min(end, (run + 1) * run_length);
            for (size_t k = run * run_length; k < run_end; ++k) {
                if (!visit(k)) return false;
            }
        }
        return true;
    }
};

// Gathers the boxes of a line's runs while the line is read vertex by vertex, and the box of all its vertices so far.
// A box leaves out a NaN, so the boxes are handed out only for a line whose every coordinate is finite.
template <class Boxes>
class segment_run_gatherer {
public:
    // Appends to `boxes`, which stay the caller's.
    segment_run_gatherer(Boxes& boxes, const st_coord& first)
        : boxes_(boxes), start_(boxes.size()), run_(first), before_run_(first) {}

    void add(const st_coord& point) {
        run_.add(point);
        if (++segments_ < segment_runs::segments_per_run) return;
        complete_ &= boxes_.append(run_.box());
        before_run_.merge(run_);
        run_ = growing_box(point);
        segments_ = 0;
    }

    // The box of the points added so far: where they are finite, the box that adding them to one growing_box gives.
    box2d box() const {
        growing_box all = before_run_;
        all.merge(run_);
        return all.box();
    }

    // The number of boxes gathered, none when not every coordinate was `finite` or memory ran out; those are removed
    // again.
    uint32_t finish(bool finite) {
        if (segments_ > 0) complete_ &= boxes_.append(run_.box());
        if (!complete_ || !finite) {
            boxes_.keep_first(start_);
            return 0;
        }
        return boxes_.size() - start_;
    }

private:
    Boxes& boxes_;
    uint32_t start_;
    growing_box run_, before_run_;
    uint32_t segments_ = 0;
    bool complete_ = true;
};
