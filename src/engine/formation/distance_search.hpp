// Finding the nearest or the farthest two segments that belong to different inputs, without trying every pair.
//
// The inputs are halved again and again, and each half is searched against the other through two box indexes. An
// index holds one box for each run of a few consecutive segments of a chain, not one for each segment: a long ring
// then needs an eighth of the boxes, and a run's segments are read from the chain itself. Of equal pairs the one is
// taken that a plain loop over inputs and then segments would meet first.
#pragma once

#include <optional>
#include <tuple>

#include "cogo/box_index.hpp"
#include "engine/core/chain.hpp"

// Borrows its ends from a chain. A single point has the same object at both.
struct input_segment {
    const st_coord* start;
    const st_coord* end;
    uint32_t input;  // row in the list of inputs
    uint32_t row;    // among all segments, which follow the inputs and their chains in order
};

// Consecutive segments of one chain, or the lone point of a chain of one vertex.
struct measured_run {
    static constexpr uint32_t most_segments = 8;

    const gx_te_coord* first;  // the start of the first segment
    uint32_t first_row;        // the row of the first segment
    uint32_t count;            // segments
    uint32_t step;             // from one segment's start to the next: 0 for a point
    uint32_t input;

    input_segment segment(uint32_t k) const {
        const gx_te_coord* start = first + size_t{k} * step;
        return {start, start + step, input, first_row + k};
    }
};

// An input's segments are one stretch of the list of all runs.
struct gx_te_distance_input {
    const gx_te_chain* chain;  // the last of its chains
    uint32_t chain_count;
    uint32_t first_run;
    uint32_t end_run;
    uint32_t segment_count;
};

// Two segments, `a` of the earlier input, and how far apart they are.
struct segment_pair {
    input_segment a, b;
    double value;
};

// A Space says where the segments are. It has
//     box2d box(segment)        the segment's box in some plane
//     double measure(a, b)      never less than the gap between their boxes
//     double reach(measure)     for the farthest pair: how far apart the boxes of so distant a pair reach at least
template <class Space>
class pair_search {
public:
    pair_search(std::span<const measured_run> runs, const Space& space, bool farthest)
        : runs_(runs), space_(space), farthest_(farthest) {}

    // False without memory.
    [[nodiscard]] bool search(std::span<const gx_te_distance_input> inputs) {
        if (inputs.size() < 2) return true;
        const auto earlier = inputs.first(inputs.size() / 2), later = inputs.subspan(inputs.size() / 2);
        return search(earlier) && search(later) && search_between(earlier, later);
    }

    // Empty when no two segments could be measured.
    const std::optional<segment_pair>& best() const { return best_; }

private:
    // The runs of some neighbouring inputs.
    struct half {
        uint32_t first;
        box_index index;

        // The row among all runs of a row of the index.
        uint32_t run_row(uint32_t row) const { return first + row; }
    };

    box2d box_of_run(const measured_run& run) const {
        box2d all = empty_box;
        for (uint32_t k = 0; k < run.count; ++k) all = united(all, space_.box(run.segment(k)));
        return all;
    }

    bool load(std::span<const gx_te_distance_input> inputs, half& side) const {
        constexpr uint32_t few_chains = 8;
        const bool is_one_line = inputs.size() == 1 && inputs.front().chain_count <= few_chains;
        side.first = inputs.front().first_run;
        return side.index.build(inputs.back().end_run - side.first,
                                is_one_line ? box_layout::sequential : box_layout::scattered_unless_in_order,
                                [&](uint32_t row) { return box_of_run(runs_[side.run_row(row)]); });
    }

    bool search_between(std::span<const gx_te_distance_input> earlier, std::span<const gx_te_distance_input> later) {
        half a, b;
        if (!load(earlier, a) || !load(later, b)) return false;
        if (farthest_) {
            find_farthest(a, b);
        } else {
            find_nearest(a, b);
        }
        return true;
    }

    double least() const { return best_ ? best_->value : infinity; }

    // Measures the pairs of two runs whose boxes lie no farther apart than the least distance so far, as the index
    // would if it held the segments themselves; answers the least of them, or infinity.
    double offer_near(const measured_run& a, const measured_run& b) {
        double least_here = infinity;
        for (uint32_t i = 0; i < a.count; ++i) {
            const input_segment from = a.segment(i);
            const box2d from_box = space_.box(from);
            for (uint32_t j = 0; j < b.count; ++j) {
                const input_segment to = b.segment(j);
                if (!(std::sqrt(squared_gap(from_box, space_.box(to))) <= least())) continue;
                least_here = std::min(least_here, offer(from, to));
            }
        }
        return least_here;
    }

    // The pairs of two runs whose boxes meet.
    void offer_meeting(const measured_run& a, const measured_run& b) {
        for (uint32_t i = 0; i < a.count; ++i) {
            const box2d from_box = space_.box(a.segment(i));
            for (uint32_t j = 0; j < b.count; ++j) {
                if (boxes_meet(from_box, space_.box(b.segment(j)))) offer(a.segment(i), b.segment(j));
            }
        }
    }

    void find_nearest(const half& a, const half& b) {
        const auto measure = [&](uint32_t i, uint32_t j) {
            return offer_near(runs_[a.run_row(i)], runs_[b.run_row(j)]);
        };
        if (a.index.least_distance(b.index, least(), measure) > 0) return;
        // The search stops at any contact, which need not be the first.
        a.index.for_each_meeting_pair(b.index, [&](uint32_t i, uint32_t j) {
            offer_meeting(runs_[a.run_row(i)], runs_[b.run_row(j)]);
            return true;
        });
    }

    // Coarse rounds come first: they find a long distance early, which then rules out most of the last round. The
    // rounds take every stride-th segment of the earlier half.
    void find_farthest(const half& a, const half& b) {
        const uint32_t base = runs_[a.first].first_row;
        const auto reaches = [&](const box2d& from, const box2d& to) {
            return squared_span(from, to) >= squared_reach_;
        };
        for (const uint32_t stride : {4096u, 64u, 1u}) {
            for (uint32_t row = 0; row < a.index.size(); ++row) {
                const measured_run& run = runs_[a.run_row(row)];
                for (uint32_t k = (stride - (run.first_row - base) % stride) % stride; k < run.count; k += stride) {
                    const input_segment from = run.segment(k);
                    const box2d from_box = space_.box(from);
                    b.index.for_each_passing([&](const box2d& to) { return reaches(from_box, to); },
                                             [&](uint32_t j) {
                                                 offer_far(from, from_box, runs_[b.run_row(j)], reaches);
                                                 return true;
                                             });
                }
            }
        }
    }

    template <class Reaches>
    void offer_far(const input_segment& from, const box2d& from_box, const measured_run& to, Reaches reaches) {
        for (uint32_t m = 0; m < to.count; ++m) {
            if (!reaches(from_box, space_.box(to.segment(m)))) continue;
            offer(from, to.segment(m));
            if (best_) squared_reach_ = square(space_.reach(best_->value));
        }
    }

    static double squared_span(const box2d& a, const box2d& b) {
        return square(std::max(a.xmax - b.xmin, b.xmax - a.xmin)) + square(std::max(a.ymax - b.ymin, b.ymax - a.ymin));
    }

    // Measures a pair and keeps it if it is the best so far.
    double offer(const input_segment& a, const input_segment& b) {
        const segment_pair pair{a, b, space_.measure(a, b)};
        if (std::isnan(pair.value)) return infinity;
        if (!best_ || rank(pair) < rank(*best_)) best_ = pair;
        return pair.value;
    }

    auto rank(const segment_pair& pair) const {
        return std::tuple(farthest_ ? -pair.value : pair.value, pair.a.input, pair.b.input, pair.a.row, pair.b.row);
    }

    std::span<const measured_run> runs_;
    const Space& space_;
    const bool farthest_;
    std::optional<segment_pair> best_;
    double squared_reach_ = 0;
};
