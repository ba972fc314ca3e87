// Area, orientation, centroid and inside of a ring. All of them work relative to a nearby point, so that large map
// coordinates cost no precision.
#include "cogo/ring.hpp"

#include <cmath>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/tolerance.hpp"
#include "runtime/report.hpp"

namespace {

constexpr double slack = ring_boundary_slack;

bool is_nil(double offset) { return std::fabs(offset) <= slack; }

// Whether an edge, given relative to a point and reaching into the point's column and row, touches the point.
bool touches_origin(vector_2d from, vector_2d to) {
    if ((is_nil(from.x) && is_nil(to.x)) || (is_nil(from.y) && is_nil(to.y))) return true;
    const bool straddles = (from.x < 0 && to.x > 0) || (from.x > 0 && to.x < 0);
    return straddles && is_nil(from.y - (to.y - from.y) * from.x / (to.x - from.x));
}

// True of nearly every edge, so it is decided first and from y alone.
bool lies_above_or_below(double from_y, double to_y) {
    return (from_y > slack && to_y > slack) || (from_y < -slack && to_y < -slack);
}

edge_passage passage_at_origin(vector_2d from, vector_2d to) {
    if ((is_nil(from.x) && is_nil(from.y)) || (is_nil(to.x) && is_nil(to.y))) return edge_passage::through_point;
    const bool changes_side = (from.y > 0) != (to.y > 0);
    if (from.x <= -slack && to.x <= -slack) return changes_side ? edge_passage::left : edge_passage::none;
    if (from.x >= slack && to.x >= slack) return changes_side ? edge_passage::right : edge_passage::none;
    if (touches_origin(from, to)) return edge_passage::through_point;
    if (!changes_side) return edge_passage::none;
    const double crossing_x = from.x - (to.x - from.x) * from.y / (to.y - from.y);
    if (is_nil(crossing_x)) return edge_passage::through_point;
    return crossing_x < 0 ? edge_passage::left : edge_passage::right;
}

}  // namespace

double clockwise_doubled_area(std::span<const st_coord> ring) {
    double sum = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        sum += (ring[i].x - ring[i - 1].x) * ((ring[i].y - ring[0].y) + (ring[i - 1].y - ring[0].y));
    }
    return sum;
}

int gx_te_cogo_poly_clockwise(const st_coord* pts, int32_t n) {
    if (n > 0 && !engine_kit_report.given({{"pts", pts}})) return 0;
    return clockwise_doubled_area(counted_span(pts, n)) >= 0;
}

int gx_cogo_poly_clockwise(const nlst* list) {
    if (!model_kit_report.given({{"list", list}})) return 0;
    return clockwise_doubled_area(elements<st_coord>(list)) >= 0;
}

int gx_te_cogo_list_clockwise(const nlst* list) { return gx_cogo_poly_clockwise(list); }

int gx_cogo_poly_area(const nlst* ring, double* area) {
    if (!model_kit_report.given({{"lst", ring}, {"area", area}})) return 0;
    const std::span<const st_coord> points = elements<st_coord>(ring);
    if (points.size() < min_ring_points) return model_kit_report.bad_argument("lst");
    if (!points_coincide(points.front(), points.back())) return 0;
    *area = std::fabs(clockwise_doubled_area(points)) / 2;
    return 1;
}

int gx_te_cogo_poly_centroid(const gx_te_cogo_polyline* ring, st_coord* out, const double* tol) {
    const std::span<const st_coord> points = points_of(*ring);
    if (points.size() < min_ring_points || !same_fuzzy_point(points.front(), points.back(), work_tolerance_of(tol))) {
        return GX_TE_COGO_BAD_ARG;
    }

    // A fan of triangles from the first point, each weighted by its doubled area.
    const st_coord apex = points.front();
    vector_2d moment = {0, 0};
    double doubled_area = 0;
    for (size_t k = 2; k + 1 < points.size(); ++k) {
        const vector_2d first = points[k - 1] - apex, second = points[k] - apex;
        const double weight = cross(first, second);
        moment = moment + weight * (first + second);
        doubled_area += weight;
    }
    if (std::fabs(doubled_area) < te_cogo_epsilon) return GX_TE_COGO_NONE;
    *out = apex + moment / (3 * doubled_area);
    return GX_TE_COGO_OK;
}

edge_passage passage_of_edge(const st_coord& p, const st_coord& from, const st_coord& to) {
    return lies_above_or_below(from.y - p.y, to.y - p.y) ? edge_passage::none : passage_at_origin(from - p, to - p);
}

bool ring_covers_point(std::span<const st_coord> ring, const st_coord& p) { return ring_covers_point(ring, {}, p); }

bool ring_covers_point(std::span<const st_coord> ring, const segment_runs& runs, const st_coord& p) {
    if (ring.size() < min_ring_points) return false;
    bool odd_left = false, odd_right = false;
    const auto takes_in = [&](const st_coord& from, const st_coord& to) {
        const edge_passage passage = passage_of_edge(p, from, to);
        odd_left ^= passage == edge_passage::left;
        odd_right ^= passage == edge_passage::right;
        return passage != edge_passage::through_point;
    };
    // The edge from the last point but one back to the first stands for the last edge.
    const size_t last = ring.size() - 2;
    if (!takes_in(ring[last], ring.front())) return true;
    // A run whose box keeps above or below p holds only edges that lie so.
    const auto keeps_off = [&](const box2d& box) { return lies_above_or_below(box.ymin - p.y, box.ymax - p.y); };
    const bool passed =
        runs.visit(ring.size() - 1, last, keeps_off, [&](size_t k) { return takes_in(ring[k], ring[k + 1]); });
    return !passed || (odd_left && odd_right);
}

int gx_cogo_pt_inside_poly(const st_coord* p, const nlst* ring) {
    if (!model_kit_report.given({{"p", p}, {"ring", ring}})) return 0;
    const std::span<const st_coord> points = elements<st_coord>(ring);
    return !points.empty() && same_xy(points.front(), points.back()) && ring_covers_point(points, *p);
}
