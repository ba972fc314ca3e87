// Where a polyline meets another polyline, a line, a circle, an arc or itself.
//
// Results are defined by a sweep from west to east over the segments' boxes: it orders the hits, and of two segments
// the one it reaches first wins a snap. The pairs themselves come from the box index, in any order, so that lines
// running north and south stay cheap; only the hits are sorted.
#include "cogo/polyline_crossing.hpp"

#include <optional>
#include <tuple>

#include "cogo/close_segments.hpp"
#include "cogo/intersection.hpp"
#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"
#include "runtime/sort.hpp"

namespace {

gx_te_segment segment_of(std::span<const st_coord> points, size_t k, int32_t side) {
    return make_segment(points[k], points[k + 1], static_cast<int32_t>(k), side);
}

// A segment's place in the sweep.
struct sweep_rank {
    double xmin, ymin;
    int32_t side, index;

    auto operator<=>(const sweep_rank&) const = default;
};

sweep_rank rank_of(const gx_te_segment& s) { return {s.box.xmin, s.box.ymin, s.side, s.index}; }

// Calls test(s, t) with the segment that the sweep reaches first as s.
template <class Test>
bool in_sweep_order(const gx_te_segment& one, const gx_te_segment& other, Test test) {
    return rank_of(other) < rank_of(one) ? test(other, one) : test(one, other);
}

class hit_list {
public:
    hit_list(bool first_only, double tol) : first_only_(first_only), tolerance_(tol) {}

    // Records a hit of s and t, which may be one record; false when the search is over.
    bool add(const gx_te_segment& s, const gx_te_segment& t, const st_coord& point) {
        status_ = GX_TE_COGO_FOUND;
        if (first_only_) return false;
        ranked_hit hit = {rank_of(s), rank_of(t), make_intr_item(point, {}, {})};
        gx_te_cogo_intr_item_indexes(&s, &t, &hit.item, &tolerance_);
        if (!hits_.append(hit)) status_ = GX_TE_COGO_NO_MEMORY;
        return status_ == GX_TE_COGO_FOUND;
    }

    void run_out_of_memory() { status_ = GX_TE_COGO_NO_MEMORY; }

    int deliver_in_sweep_order(gx_te_cogo_intr* result) {
        sort_stably(hits_, [](const ranked_hit& a, const ranked_hit& b) {
            return std::tie(a.first, a.second) < std::tie(b.first, b.second);
        });
        return deliver(result);
    }

    // The driver's status.
    int deliver(gx_te_cogo_intr* result) const {
        if (first_only_ || status_ != GX_TE_COGO_FOUND) return status_;
        scratch_list<gx_te_cogo_intr_item> items;
        for (const ranked_hit& hit : hits_) {
            if (!items.append(hit.item)) return GX_TE_COGO_NO_MEMORY;
        }
        return store_intr_items(*result, items.span(), items.size());
    }

private:
    struct ranked_hit {
        sweep_rank first, second;
        gx_te_cogo_intr_item item;
    };

    bool first_only_;
    double tolerance_;
    int status_ = GX_TE_COGO_NONE;
    scratch_list<ranked_hit> hits_;
};

// A driver that stops at the first hit never writes its record, so only that one may be given none.
bool can_answer(const gx_te_cogo_intr* result, int first_only, const char* driver) {
    return first_only || engine_kit_report.given({{"result", result}}, driver);
}

// The segments of one operand that reach into a window, indexed.
class windowed_segments {
public:
    windowed_segments(const gx_te_cogo_polyline& line, int32_t side) : points_(points_of(line)), side_(side) {}

    bool select(const box2d& window) {
        for (uint32_t k = 0; k + 1 < points_.size(); ++k) {
            if (boxes_meet(box_at(k), window) && !selected_.append(k)) return false;
        }
        return index.build(selected_.size(), box_layout::sequential,
                           [this](uint32_t row) { return box_at(selected_[row]); });
    }

    gx_te_segment operator[](uint32_t row) const { return segment_of(points_, selected_[row], side_); }

    box_index index;

private:
    box2d box_at(uint32_t k) const { return box_of(points_[k], points_[k + 1]); }

    std::span<const st_coord> points_;
    int32_t side_;
    scratch_list<uint32_t> selected_;
};

// The driver for a circle or an arc, given the figure's rectangle and its test against a segment.
template <class Figure>
int meet_round_figure(const gx_te_cogo_polyline* line, const Figure* figure,
                      int (*write_box)(const Figure*, mer*, const double*),
                      int (*meet)(const st_coord*, const st_coord*, const Figure*, st_coord*, const double*),
                      gx_te_cogo_intr* result, int first_only, const double* tol, const char* driver) {
    if (!engine_kit_report.given({{"line", line}, {"figure", figure}}, driver) ||
        !can_answer(result, first_only, driver)) {
        return GX_TE_COGO_BAD_ARG;
    }
    mer window;
    if (write_box(figure, &window, nullptr) != GX_TE_COGO_OK || !mers_meet(window, line->envelope)) {
        return GX_TE_COGO_NONE;
    }

    const std::span<const st_coord> points = points_of(*line);
    hit_list hits(first_only, work_tolerance_of(tol));
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const gx_te_segment s = segment_of(points, k, segment_side_a);
        if (!mers_meet(s.box, window)) continue;
        st_coord found[2];
        for (const st_coord& point : counted_span(found, meet(s.start, s.end, figure, found, nullptr))) {
            if (!hits.add(s, s, point)) return hits.deliver(result);
        }
    }
    return hits.deliver_in_sweep_order(result);
}

// ---- A line against itself ----

// The foot of a vertex that lies nearer to a segment than the tolerance.
std::optional<st_coord> touch_on(const gx_te_segment& segment, const st_coord& vertex, double tol) {
    const segment_foot foot = foot_on_segment(*segment.start, *segment.end, vertex);
    if (foot.distance < tol) return foot.point;
    return std::nullopt;
}

// Neighbours share a vertex by right. They are a hit only when the far end of one comes back onto the other.
std::optional<st_coord> fold_back(const gx_te_segment& s, const gx_te_segment& t, bool t_follows, double tol) {
    if (const auto point = touch_on(s, t_follows ? *t.end : *t.start, tol)) return point;
    return touch_on(t, t_follows ? *s.start : *s.end, tol);
}

// Any other two segments are a hit when they cross, or run along each other from a common vertex.
std::optional<st_coord> crossing_or_overlap(const gx_te_segment& s, const gx_te_segment& t, double tol) {
    st_coord point;
    if (segments_meet(*s.start, *s.end, *t.start, *t.end, point, tol)) return point;
    if (is_at_either_end(*t.start, *s.start, *s.end, tol)) return touch_on(s, *t.end, tol);
    if (is_at_either_end(*t.end, *s.start, *s.end, tol)) return touch_on(s, *t.start, tol);
    return std::nullopt;
}

class self_crossing_search {
public:
    self_crossing_search(std::span<const st_coord> points, bool closed, double tol, hit_list& hits)
        : points_(points),
          last_(static_cast<uint32_t>(points.size() - 2)),
          closed_(closed),
          tolerance_(tol),
          hits_(hits) {}

    void run() {
        // The closing vertex is shared only within the tolerance, so those two boxes need not meet.
        if (closed_ && !test_pair(0, last_)) return;
        const pair_search search =
            for_each_close_segment_pair(points_, tolerance_, [this](uint32_t low, uint32_t high) {
                return (closed_ && low == 0 && high == last_) || test_pair(low, high);
            });
        if (search == pair_search::out_of_memory) hits_.run_out_of_memory();
    }

private:
    bool follows(const gx_te_segment& later, const gx_te_segment& earlier) const {
        return later.start == earlier.end ||
               (closed_ && later.start == &points_.front() && earlier.end == &points_.back());
    }

    bool test_pair(uint32_t low, uint32_t high) {
        const auto test = [this](const gx_te_segment& s, const gx_te_segment& t) {
            if (t.box.xmin > s.box.xmax) return true;
            const auto point = follows(t, s) || follows(s, t) ? fold_back(s, t, follows(t, s), tolerance_)
                                                              : crossing_or_overlap(s, t, tolerance_);
            return !point || hits_.add(s, t, *point);
        };
        return in_sweep_order(segment_of(points_, low, segment_side_a), segment_of(points_, high, segment_side_a),
                              test);
    }

    std::span<const st_coord> points_;
    uint32_t last_;  // segment
    bool closed_;
    double tolerance_;
    hit_list& hits_;
};

int search_self_crossings(std::span<const st_coord> points, gx_te_cogo_intr* result, bool first_only, double tol) {
    const bool closed = !points.empty() && same_fuzzy_point(points.front(), points.back(), tol);
    return gx_te_cogo_seg_cross_sweep(points, result, first_only, closed, tol);
}

}  // namespace

int gx_te_cogo_int_poly_poly(const gx_te_cogo_polyline* a, const gx_te_cogo_polyline* b, gx_te_cogo_intr* result,
                             int shared_ends, int first_only, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}}) || !can_answer(result, first_only, __func__)) {
        return GX_TE_COGO_BAD_ARG;
    }
    mer overlap;
    if (gx_te_cogo_mer_overlap(&a->envelope, &b->envelope, &overlap) == GX_TE_COGO_MER_DISJOINT) return GX_TE_COGO_NONE;
    windowed_segments of_a(*a, segment_side_a), of_b(*b, segment_side_b);
    if (!of_a.select(box_of(overlap)) || !of_b.select(box_of(overlap))) return GX_TE_COGO_NO_MEMORY;

    const double tolerance = work_tolerance_of(tol);
    hit_list hits(first_only, tolerance);
    const auto test = [&](const gx_te_segment& s, const gx_te_segment& t) {
        st_coord point;
        return meet_segments(*s.start, *s.end, *t.start, *t.end, point, tolerance, shared_ends) !=
                   segment_meeting::hit ||
               hits.add(s, t, point);
    };
    of_a.index.for_each_meeting_pair(
        of_b.index, [&](uint32_t row_a, uint32_t row_b) { return in_sweep_order(of_a[row_a], of_b[row_b], test); });
    return hits.deliver_in_sweep_order(result);
}

int gx_te_cogo_int_vec_poly(const st_coord* start, const st_coord* end, const gx_te_cogo_polyline* line,
                            gx_te_cogo_intr* result, int first_only, const double* tol) {
    if (!engine_kit_report.given({{"start", start}, {"end", end}})) return GX_TE_COGO_BAD_ARG;
    const st_coord ends[] = {*start, *end};
    const gx_te_cogo_polyline segment = polyline_over(ends);
    return gx_te_cogo_int_poly_poly(&segment, line, result, GX_TE_COGO_SHARED_ENDS_HIT, first_only, tol);
}

int gx_te_cogo_int_lin_poly(const st_coord* first, const st_coord* second, const gx_te_cogo_polyline* line,
                            gx_te_cogo_intr* result, int first_only, const double* tol) {
    if (!engine_kit_report.given({{"line", line}, {"first", first}, {"second", second}}) ||
        !can_answer(result, first_only, __func__)) {
        return GX_TE_COGO_BAD_ARG;
    }
    const gx_te_segment straight = make_segment(*first, *second, 0, segment_side_a);
    const std::span<const st_coord> points = points_of(*line);
    hit_list hits(first_only, work_tolerance_of(tol));
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        st_coord point;
        if (!gx_te_cogo_int_lin_vec(first, second, &points[k], &points[k + 1], &point, tol)) continue;
        if (!hits.add(straight, segment_of(points, k, segment_side_b), point)) break;
    }
    return hits.deliver(result);
}

int gx_te_cogo_int_poly_circle(const gx_te_cogo_polyline* line, const gx_te_cogo_circle* circle,
                               gx_te_cogo_intr* result, int first_only, const double* tol) {
    return meet_round_figure(line, circle, gx_te_cogo_cir_mer, gx_te_cogo_int_vec_cir, result, first_only, tol,
                             __func__);
}

int gx_te_cogo_int_poly_arc(const gx_te_cogo_polyline* line, const gx_te_cogo_arc* arc, gx_te_cogo_intr* result,
                            int first_only, const double* tol) {
    return meet_round_figure(line, arc, gx_te_cogo_arc_mer, gx_te_cogo_int_vec_arc, result, first_only, tol, __func__);
}

int gx_te_cogo_seg_cross_sweep(std::span<const st_coord> points, gx_te_cogo_intr* result, bool first_only, bool closed,
                               double tol) {
    if (!can_answer(result, first_only, __func__)) return GX_TE_COGO_BAD_ARG;
    if (points.size() < 3) return GX_TE_COGO_NONE;
    hit_list hits(first_only, tol);
    self_crossing_search(points, closed, tol, hits).run();
    return hits.deliver_in_sweep_order(result);
}

int find_self_crossing(std::span<const st_coord> points, double tol) {
    return search_self_crossings(points, nullptr, true, tol);
}

int gx_te_cogo_poly_cross(const gx_te_cogo_polyline* line, gx_te_cogo_intr* result, int first_only, const double* tol) {
    if (!engine_kit_report.given({{"line", line}})) return GX_TE_COGO_BAD_ARG;
    return search_self_crossings(points_of(*line), result, first_only, work_tolerance_of(tol));
}

int gx_te_cogo_poly_cross_list(const nlst* list, gx_te_cogo_intr* result, int first_only, const double* tol) {
    if (!engine_kit_report.given({{"list", list}})) return GX_TE_COGO_BAD_ARG;
    if (count_of(list) < 2) return GX_TE_COGO_NONE;
    return search_self_crossings(elements<st_coord>(list), result, first_only, work_tolerance_of(tol));
}
