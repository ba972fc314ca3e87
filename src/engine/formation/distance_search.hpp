// Finding the nearest or the farthest two segments that belong to different inputs, without trying every pair.
//
// The inputs are halved again and again, and each half is searched against the other through two box indexes. Of equal
// pairs the one is taken that a plain loop over inputs and then segments would meet first.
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
};

// An input's segments are one stretch of the list of all segments.
struct gx_te_distance_input {
    const gx_te_chain* chain;  // the last of its chains
    uint32_t chain_count;
    uint32_t first_segment;
    uint32_t end_segment;
};

// Rows in the list of segments, `a` of the earlier input, and how far apart they are.
struct segment_pair {
    uint32_t a, b;
    double value;
};

// A Space says where the segments are. It has
//     box2d box(row)            the segment's box in some plane
//     double measure(a, b)      never less than the gap between their boxes
//     double reach(measure)     for the farthest pair: how far apart the boxes of so distant a pair reach at least
template <class Space>
class pair_search {
public:
    pair_search(std::span<const input_segment> segments, const Space& space, bool farthest)
        : segments_(segments), space_(space), farthest_(farthest) {}

    // False without memory.
    [[nodiscard]] bool search(std::span<const gx_te_distance_input> inputs) {
        if (inputs.size() < 2) return true;
        const auto earlier = inputs.first(inputs.size() / 2), later = inputs.subspan(inputs.size() / 2);
        return search(earlier) && search(later) && search_between(earlier, later);
    }

    // Empty when no two segments could be measured.
    const std::optional<segment_pair>& best() const { return best_; }

private:
    // The segments of some neighbouring inputs.
    struct half {
        uint32_t first;
        box_index index;
    };

    bool load(std::span<const gx_te_distance_input> inputs, half& side) const {
        constexpr uint32_t few_chains = 8;
        const bool is_one_line = inputs.size() == 1 && inputs.front().chain_count <= few_chains;
        side.first = inputs.front().first_segment;
        return side.index.build(inputs.back().end_segment - side.first,
                                is_one_line ? box_layout::sequential : box_layout::scattered_unless_in_order,
                                [&](uint32_t row) { return space_.box(side.first + row); });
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

    void find_nearest(const half& a, const half& b) {
        const auto measure = [&](uint32_t i, uint32_t j) { return offer(a.first + i, b.first + j); };
        if (a.index.least_distance(b.index, best_ ? best_->value : infinity, measure) > 0) return;
        // The search stops at any contact, which need not be the first.
        a.index.for_each_meeting_pair(b.index, [&](uint32_t i, uint32_t j) {
            measure(i, j);
            return true;
        });
    }

    // Coarse rounds come first: they find a long distance early, which then rules out most of the last round.
    void find_farthest(const half& a, const half& b) {
        for (const uint32_t stride : {4096u, 64u, 1u}) {
            for (uint32_t i = 0; i < a.index.size(); i += stride) {
                const box2d from = space_.box(a.first + i);
                b.index.for_each_passing([&](const box2d& to) { return squared_span(from, to) >= squared_reach_; },
                                         [&](uint32_t j) {
                                             offer(a.first + i, b.first + j);
                                             if (best_) squared_reach_ = square(space_.reach(best_->value));
                                             return true;
                                         });
            }
        }
    }

    static double squared_span(const box2d& a, const box2d& b) {
        return square(std::max(a.xmax - b.xmin, b.xmax - a.xmin)) + square(std::max(a.ymax - b.ymin, b.ymax - a.ymin));
    }

    // Measures a pair and keeps it if it is the best so far.
    double offer(uint32_t a, uint32_t b) {
        const segment_pair pair{a, b, space_.measure(a, b)};
        if (std::isnan(pair.value)) return infinity;
        if (!best_ || rank(pair) < rank(*best_)) best_ = pair;
        return pair.value;
    }

    auto rank(const segment_pair& pair) const {
        return std::tuple(farthest_ ? -pair.value : pair.value, segments_[pair.a].input, segments_[pair.b].input,
                          pair.a, pair.b);
    }

    std::span<const input_segment> segments_;
    const Space& space_;
    const bool farthest_;
    std::optional<segment_pair> best_;
    double squared_reach_ = 0;
};
