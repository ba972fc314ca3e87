// The pairs of a polyline's own segments that may touch.
//
// Where a line keeps heading east, or north, west or south, no segment comes back to any but its neighbours: along
// that axis its vertices strictly rise or fall, so the boxes of two segments that are not neighbours are apart. Such
// stretches make up most of most lines, so the index holds a box for each stretch, not for each segment, and only
// pairs from different stretches are searched for. Within a stretch the segments that reach a span of its axis lie
// next to each other and are found by halving.
//
// Upright boxes suit the short segments of most lines. Those of long slanted ones all overlap, however well the
// segments keep apart. So when the index offers many pairs for each segment, every run of stretches that it opens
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

// Segments `first` to `end` - 1 of a line, which all share a heading. When there are two or more, the vertices from
// `first` to `end` strictly rise (or strictly fall) in x, or else in y. A segment that heads nowhere, being a point or
// having a NaN, is a stretch of its own.
struct heading_stretch {
    box2d box;
    uint32_t first, end;
    bool along_x, rising;
};

// The segments `first` to `end` - 1 of one stretch.
struct segment_span {
    uint32_t first, end;
};

// Where a search along a stretch starts: at either end of the segments it is given, or by halving them.
enum class search_start { first, middle, last };

// How a search for pairs ended.
enum class pair_search { finished, stopped_by_visit, out_of_memory };

// A line cut into stretches that keep a heading, with their boxes indexed.
template <class Point>
class line_stretches {
public:
    explicit line_stretches(std::span<const Point> line) : line_(line) {}

    // Cuts the line, and on the way calls fold(k - 1, k) for the neighbours that may fold back onto each other: where
    // the line turns by more than a right angle, or either segment is no longer than twice the tolerance. Past any
    // other corner the line gets further from each segment's far end.
    template <class Fold>
    [[nodiscard]] pair_search build(double tol, Fold& fold) {
        const pair_search cut = cut_folding(square(2 * tol), fold);
        if (cut != pair_search::finished) return cut;
        return index_.build(stretches_.size(), box_layout::sequential,
                            [this](uint32_t row) { return stretches_[row].box; })
                   ? pair_search::finished
                   : pair_search::out_of_memory;
    }

    uint32_t segment_count() const { return line_.size() < 2 ? 0 : static_cast<uint32_t>(line_.size() - 1); }
    const heading_stretch& operator[](uint32_t row) const { return stretches_[row]; }
    const box_index& index() const { return index_; }
    std::span<const Point> line() const { return line_; }

    box2d box_of_segment(uint32_t k) const { return box_of(line_[k], line_[k + 1]); }

    // Of the segments in `within`, which lie in one stretch, those whose boxes reach from `low` to `high` along the
    // stretch's axis; all of them for a stretch of one segment. The search starts at the end of `within` that lies
    // nearer to them, when the caller knows which.
    segment_span reaching(const heading_stretch& stretch, segment_span within, double low, double high,
                          search_start start = search_start::middle) const {
        if (stretch.end - stretch.first == 1) return within;
        const double st_coord::*const axis = stretch.along_x ? &st_coord::x : &st_coord::y;
        const auto at = [&](uint32_t vertex) { return static_cast<const st_coord&>(line_[vertex]).*axis; };
        if (stretch.rising) {
            const uint32_t first = first_where(within, start, [&](uint32_t k) { return at(k + 1) >= low; });
            return {first, first_where({first, within.end}, start, [&](uint32_t k) { return at(k) > high; })};
        }
        const uint32_t first = first_where(within, start, [&](uint32_t k) { return at(k + 1) <= high; });
        return {first, first_where({first, within.end}, start, [&](uint32_t k) { return at(k) < low; })};
    }

    segment_span reaching(const heading_stretch& stretch, segment_span within, const box2d& box,
                          search_start start = search_start::middle) const {
        return stretch.along_x ? reaching(stretch, within, box.xmin, box.xmax, start)
                               : reaching(stretch, within, box.ymin, box.ymax, start);
    }

private:
    // The first segment of the span for which `past` holds, when it holds for every segment after one it holds for;
    // the span's end when there is none.
    template <class Past>
    static uint32_t first_where(segment_span span, search_start start, Past past) {
        if (start == search_start::first) {
            // Strides that double from the first segment find the place within a few cache lines of it.
            for (uint32_t stride = 1; stride <= span.end - span.first; stride *= 2) {
                const uint32_t probe = span.first + stride - 1;
                if (past(probe)) return halved_first_where({span.first, probe}, past);
                span.first = probe + 1;
            }
        } else if (start == search_start::last) {
            for (uint32_t stride = 1; stride <= span.end - span.first; stride *= 2) {
                const uint32_t probe = span.end - stride;
                if (!past(probe)) return halved_first_where({probe + 1, span.end}, past);
                span.end = probe;
            }
        }
        return halved_first_where(span, past);
    }

    // Each halving keeps the upper part without a branch, since which part it keeps cannot be foreseen.
    template <class Past>
    static uint32_t halved_first_where(segment_span span, Past past) {
        uint32_t first = span.first, count = span.end - span.first;
        while (count > 1) {
            const uint32_t half = count / 2;
            first += past(first + half - 1) ? 0 : half;
            count -= half;
        }
        return first + uint32_t{count == 1 && !past(first)};
    }

    // A stretch goes on along an axis while each step along it keeps its sense: sense * change > 0 holds only then,
    // and never for a change that is 0 or NaN. x and y go side by side, each sum and product taken as for a
    // vector_2d and each bound as box2d's union takes it, since every vertex of a long line passes through here.
    template <class Fold>
    pair_search cut_folding(double least_squared_length, Fold& fold) {
        const uint32_t count = segment_count();
        if (count == 0) return pair_search::finished;
        const auto xy_at = [this](uint32_t vertex) {
            const st_coord& p = line_[vertex];
            return plane_pair{p.x, p.y};
        };
        const auto sum_of = [](plane_pair pair) { return pair[0] + pair[1]; };
        // +1 or -1 for a strictly rising or falling coordinate, else 0 (for a NaN too).
        const auto senses_of = [](plane_pair change) {
            const plane_pair zero = {0, 0}, one = {1, 1}, rising = change > zero ? one : zero;
            return rising - (change < zero ? one : zero);
        };
        plane_pair from = xy_at(1), arriving = from - xy_at(0), along = senses_of(arriving);
        double arriving_squared = sum_of(arriving * arriving);
        uint32_t first = 0;
        growing_box box(line_[0]);
        box.add(line_[1]);
        const auto finish_at = [&](uint32_t end) {
            return finish({box.box(), first, end, along[0] != 0, along[0] != 0 ? along[0] > 0 : along[1] > 0});
        };
        for (uint32_t k = 1; k < count; ++k) {
            const plane_pair to = xy_at(k + 1), leaving = to - from;
            const double leaving_squared = sum_of(leaving * leaving);
            const bool carries_on =
                sum_of(arriving * leaving) >= 0 && std::min(arriving_squared, leaving_squared) > least_squared_length;
            if (!carries_on && !fold(k - 1, k)) return pair_search::stopped_by_visit;
            from = to;
            arriving = leaving;
            arriving_squared = leaving_squared;

            const plane_pair onward = along * leaving;
            if (onward[0] > 0 || onward[1] > 0) {
                // The stretch holds no NaN, and its box holds the segment's start already.
                along = onward > plane_pair{0, 0} ? along : plane_pair{0, 0};
                box.add(line_[k + 1]);
                continue;
            }
            if (!finish_at(k)) return pair_search::out_of_memory;
            first = k;
            box = growing_box(line_[k]);
            box.add(line_[k + 1]);
            along = senses_of(leaving);
        }
        return finish_at(count) ? pair_search::finished : pair_search::out_of_memory;
    }

    bool finish(const heading_stretch& stretch) { return stretches_.append(stretch); }

    std::span<const Point> line_;
    scratch_list<heading_stretch, 32> stretches_;
    box_index index_;
};

// visit(lower segment, higher segment), in no particular order, for the segments whose boxes meet, but for neighbours
// that carry on past their corner (see line_stretches::build); pairs that do not come within `tol` of each other may
// be left out.
template <class Point, class Visit>
pair_search for_each_close_segment_pair(std::span<const Point> line, double tol, Visit visit) {
    line_stretches<Point> stretches(line);
    if (const pair_search cut = stretches.build(tol, visit); cut != pair_search::finished) return cut;

    const uint32_t segments = stretches.segment_count();
    constexpr uint64_t usual_pairs_per_segment = 16;
    uint64_t pairs_until_slanting = usual_pairs_per_segment * segments;
    scratch_list<std::optional<slanted_box>, 1> boxes;  // by run; without memory for them the search is only slower
    const auto box_round = [&](box_index::row_run run) -> const slanted_box& {
        if (!boxes[run.id]) {
            const uint32_t first = stretches[run.first].first, end = stretches[run.first + run.count - 1].end;
            boxes[run.id] = slanted_box_of(line.subspan(first, end - first + 1));
        }
        return *boxes[run.id];
    };
    const auto visit_segments = [&](uint32_t low, uint32_t high) {
        if (high == low + 1) return true;
        if (--pairs_until_slanting == 0) static_cast<void>(boxes.resize(stretches.index().run_count()));
        return visit(low, high);
    };

    // Of two stretches, the one with fewer segments in the common box is walked. For each of them the other is halved,
    // unless trying every pair costs less.
    constexpr uint64_t pairs_worth_trying = 64;
    const auto visit_stretches = [&](uint32_t low, uint32_t high) {
        const heading_stretch &one = stretches[low], &other = stretches[high];
        const box2d common = common_part(one.box, other.box);
        // Most pairs are neighbours along the line, which meet where the first ends and the second begins.
        segment_span in_one = stretches.reaching(one, {one.first, one.end}, common, search_start::last);
        segment_span in_other = stretches.reaching(other, {other.first, other.end}, common, search_start::first);
        const uint32_t walked = in_one.end - in_one.first, searched = in_other.end - in_other.first;
        const heading_stretch& halved = walked <= searched ? other : one;
        if (walked > searched) std::swap(in_one, in_other);
        const bool halving = uint64_t{walked} * searched > pairs_worth_trying;
        for (uint32_t k = in_one.first; k < in_one.end; ++k) {
            const box2d box = stretches.box_of_segment(k);
            if (!boxes_meet(box, common)) continue;
            const segment_span nearby = halving ? stretches.reaching(halved, in_other, box) : in_other;
            for (uint32_t m = nearby.first; m < nearby.end; ++m) {
                if (boxes_meet(box, stretches.box_of_segment(m)) && !visit_segments(std::min(k, m), std::max(k, m))) {
                    return false;
                }
            }
        }
        return true;
    };
    const bool finished = stretches.index().for_each_meeting_pair_unless(
        [&](box_index::row_run a, box_index::row_run b) {
            return !boxes.empty() && a.id != b.id && keep_apart(box_round(a), box_round(b), tol);
        },
        visit_stretches);
    return finished ? pair_search::finished : pair_search::stopped_by_visit;
}
