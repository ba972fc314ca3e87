// The pairs of a polyline's own segments that may touch.
//
// Where a line keeps heading east, or north, west or south, no segment comes back to any but its neighbours. Such
// stretches make up most of most lines, and only pairs from different stretches have to be searched for.
//
// Upright boxes suit the short segments of most lines. Those of long slanted ones all overlap, however well the
// segments keep apart. So when the box index offers many pairs for each segment, every run of segments that it opens
// also gets a rectangle along its own direction, and two runs whose rectangles are apart are passed over:
//
//     .---------.
//     |    / / /|             / /   / /
//     |  / / /  |    ->     / /   / /
//     |/ / /    |         / /   / /
//     '---------'
#pragma once

#include <optional>

#include "cogo/box_index.hpp"
#include "cogo/vector_2d.hpp"

struct slanted_box {
    st_coord origin;
    vector_2d axis;  // of length 1
    box2d extent;    // from the origin: x along the axis, y to its left
};

// Encloses the points, of which there is at least one. The axis runs from the first to the one farthest from it.
template <class Point>
slanted_box slanted_box_of(std::span<const Point> points) {
    slanted_box box{points.front(), {0, 0}, empty_box};
    for (const st_coord& p : points) {
        if (squared_norm(p - box.origin) > squared_norm(box.axis)) box.axis = p - box.origin;
    }
    box.axis = std::isnormal(squared_norm(box.axis)) ? box.axis / norm(box.axis) : vector_2d{1, 0};
    for (const st_coord& p : points) {
        const double x = dot(box.axis, p - box.origin), y = cross(box.axis, p - box.origin);
        box.extent = united(box.extent, {x, y, x, y});
    }
    return box;
}

// Whether the boxes are surely too far apart for segments in them to meet within that tolerance.
bool keep_apart(const slanted_box& a, const slanted_box& b, double tol);

// Cuts a line into stretches that keep a heading, and gives each segment the number of its stretch.
template <class Point>
void number_stretches(std::span<const Point> line, std::span<uint32_t> stretch_of) {
    uint32_t stretch = 0, common_headings = ~0u;
    for (size_t k = 0; k < stretch_of.size(); ++k) {
        const st_coord &from = line[k], &to = line[k + 1];
        const uint32_t headings = uint32_t{to.x > from.x} + 2 * uint32_t{to.x < from.x} + 4 * uint32_t{to.y > from.y} +
                                  8 * uint32_t{to.y < from.y};
        common_headings &= headings;
        if (common_headings == 0) {
            ++stretch;
            common_headings = headings;
        }
        stretch_of[k] = stretch;
    }
}

// visit(lower segment, higher segment), in no particular order, for the segments whose boxes meet; those that do not
// come within `tol` of each other may be left out. `segments` is the line's sequential index. False when a visit
// answered so.
template <class Point, class Visit>
bool for_each_close_segment_pair(std::span<const Point> line, const box_index& segments, double tol, Visit visit) {
    constexpr uint64_t usual_pairs_per_segment = 16;
    uint64_t pairs_until_slanting = usual_pairs_per_segment * segments.size();
    scratch_list<std::optional<slanted_box>, 1> boxes;  // by run; without memory for them the search is only slower

    const auto box_round = [&](box_index::row_run run) -> const slanted_box& {
        if (!boxes[run.id]) boxes[run.id] = slanted_box_of(line.subspan(run.first, run.count + 1));
        return *boxes[run.id];
    };
    scratch_list<uint32_t> stretch_of;  // by segment; likewise
    if (stretch_of.resize_uninitialised(segments.size())) number_stretches(line, stretch_of.span());
    const auto in_one_stretch = [&](box_index::row_run a, box_index::row_run b) {
        const uint32_t first = std::min(a.first, b.first), end = std::max(a.first + a.count, b.first + b.count);
        return !stretch_of.empty() && stretch_of[first] == stretch_of[end - 1];
    };

    for (uint32_t k = 1; k < segments.size(); ++k) {
        if (!visit(k - 1, k)) return false;
    }
    return segments.for_each_meeting_pair_unless(
        [&](box_index::row_run a, box_index::row_run b) {
            return in_one_stretch(a, b) ||
                   (!boxes.empty() && a.id != b.id && keep_apart(box_round(a), box_round(b), tol));
        },
        [&](uint32_t low, uint32_t high) {
            if (high == low + 1) return true;
            if (--pairs_until_slanting == 0) static_cast<void>(boxes.resize(segments.run_count()));
            return visit(low, high);
        });
}
