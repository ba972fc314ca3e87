// Finding the nearest or the farthest two segments that belong to different inputs, without trying every pair.
//
// The inputs are halved again and again, and each half is searched against the other through two box indexes. An
// index holds one box for each run of a few consecutive segments, not one for each segment: a long ring or a heap of
// short lines then needs an eighth of the boxes, and a run's segments are read from the chains themselves. Of equal
// pairs the one is taken that a plain loop over inputs and then segments would meet first.
#pragma once

#include <array>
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

// Consecutive segments of one input: a stretch of a long chain, or several short chains whole. A chain of one vertex
// counts as one segment that starts and ends at it.
struct measured_run {
    static constexpr uint32_t most_segments = 8;

    const gx_te_chain* const* chain;  // the chain of the first segment, in a list of the input's chains
    uint32_t first_vertex;            // where the first segment starts in that chain
    uint32_t first_row;               // the row of the first segment
    uint32_t count;                   // segments
    uint32_t input;
};

// Visits the segments of a run, read from its chains, in order.
template <class Visit>
void for_each_segment(const measured_run& run, Visit visit) {
    uint32_t vertex = run.first_vertex, done = 0;
    for (const gx_te_chain* const* chain = run.chain; done < run.count; ++chain, vertex = 0) {
        const std::span<const gx_te_coord> vertices = coords_of(**chain);
        const uint32_t step = vertices.size() > 1 ? 1 : 0;
        const auto end = static_cast<uint32_t>(std::min<size_t>(vertices.size() - step, vertex + run.count - done));
        for (; vertex < end; ++vertex, ++done) {
            visit(input_segment{&vertices[vertex], &vertices[vertex + step], run.input, run.first_row + done});
        }
    }
}

// The segments of a run, for a caller that goes through them again and again.
class run_segments {
public:
    explicit run_segments(const measured_run& run) {
        for_each_segment(run, [&](const input_segment& segment) { items[count++] = segment; });
    }

    const input_segment* begin() const { return items.data(); }
    const input_segment* end() const { return items.data() + count; }

private:
    std::array<input_segment, measured_run::most_segments> items;
    uint32_t count = 0;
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
        for_each_segment(run, [&](const input_segment& segment) { all = united(all, space_.box(segment)); });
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

    // Measures the pairs of two runs whose segments' boxes pass the test, as the index would if it held the segments
    // themselves; answers the least of them, or infinity.
    template <class Passes>
    double offer_passing(const measured_run& a, const measured_run& b, Passes passes) {
        double least_here = infinity;
        const run_segments others(b);
        for_each_segment(a, [&](const input_segment& from) {
            const box2d from_box = space_.box(from);
            for (const input_segment& to : others) {
                if (passes(from_box, space_.box(to))) least_here = std::min(least_here, offer(from, to));
            }
        });
        return least_here;
    }

    void find_nearest(const half& a, const half& b) {
        const auto within_least = [&](const box2d& from, const box2d& to) {
            return std::sqrt(squared_gap(from, to)) <= least();
        };
        const auto measure = [&](uint32_t i, uint32_t j) {
            return offer_passing(runs_[a.run_row(i)], runs_[b.run_row(j)], within_least);
        };
        if (a.index.least_distance(b.index, least(), measure) > 0) return;
        // The search stops at any contact, which need not be the first.
        a.index.for_each_meeting_pair(b.index, [&](uint32_t i, uint32_t j) {
            offer_passing(runs_[a.run_row(i)], runs_[b.run_row(j)], boxes_meet);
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
                for_each_segment(runs_[a.run_row(row)], [&](const input_segment& from) {
                    if ((from.row - base) % stride != 0) return;
                    const box2d from_box = space_.box(from);
                    b.index.for_each_passing([&](const box2d& to) { return reaches(from_box, to); },
                                             [&](uint32_t j) {
                                                 offer_far(from, from_box, runs_[b.run_row(j)], reaches);
                                                 return true;
                                             });
                });
            }
        }
    }

    template <class Reaches>
    void offer_far(const input_segment& from, const box2d& from_box, const measured_run& run, Reaches reaches) {
        for_each_segment(run, [&](const input_segment& to) {
            if (!reaches(from_box, space_.box(to))) return;
            offer(from, to);
            if (best_) squared_reach_ = square(space_.reach(best_->value));
        });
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
