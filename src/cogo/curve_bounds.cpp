// Bounding the pieces of a spline by sampling, and the tests against those bounds.
#include "cogo/curve_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cogo/arc.hpp"

namespace {

constexpr double samples_per_vertex = 7;

// Allows for what the curve does between the samples.
constexpr double band_margin = 1.1;

piece_bounds gx_te_cogo_curve_bounds(const spline_piece& piece, double step) {
    piece_bounds bounds = {{0, 0}, piece.chord, 0, 0};
    const bounded_piece frame = {piece.start, piece.end, piece.chord, bounds};
    const auto take_in = [&](const st_coord& p) {
        bounds.band = {std::max(bounds.band.left, frame.level_of(p)), std::min(bounds.band.right, frame.level_of(p))};
        bounds.farthest = std::max(bounds.farthest, frame.along_of(p));
        bounds.nearest = std::min(bounds.nearest, frame.along_of(p));
    };
    for (double distance = step; distance < piece.chord; distance += step) take_in(piece.at(distance));
    // The points that hits are found on; without them a piece shorter than the step would pass for straight.
    for (const st_coord& p : walk_along(piece)) take_in(p);

    bounds.band = {band_margin * bounds.band.left, band_margin * bounds.band.right};
    bounds.reach = std::sqrt(std::max(bounds.band.left, -bounds.band.right));
    return bounds;
}

bool runs_one_way(double first, double second, double third) {
    return (first <= second && second <= third) || (first >= second && second >= third);
}

// A point in a piece's band, by its sideways level and its parameter along the chord.
struct band_point {
    double level, parameter;
};

st_coord place_of(const bounded_piece& piece, band_point p) {
    const vector_2d chord = piece.end - piece.start;
    return piece.start + (p.parameter * chord - p.level / square(piece.chord) * right_normal(chord));
}

// The two bands overlap in a parallelogram. These are its corners that lie farthest apart along b, and so along a.
std::pair<band_point, band_point> overlap_extremes(const bounded_piece& a, const bounded_piece& b) {
    const double slant = cross(a.end - a.start, b.end - b.start);
    if (std::fabs(slant) < te_cogo_epsilon) return {{0, 0}, {0, 1}};
    // The stretch of the line at one level of b that lies in a's band.
    const auto stretch_at = [&](double level) -> std::pair<double, double> {
        const double start_level = a.level_of(place_of(b, {level, 0}));
        return std::minmax({(a.bounds.band.left - start_level) / slant, (a.bounds.band.right - start_level) / slant});
    };
    const auto [left, right] = b.bounds.band;
    const auto on_left = stretch_at(left), on_right = stretch_at(right);
    if (on_left.first < on_right.first) return {{left, on_left.first}, {right, on_right.second}};
    return {{right, on_right.first}, {left, on_left.second}};
}

}  // namespace

piece_walk walk_along(const spline_piece& piece) {
    piece_walk points;
    points.front() = piece.start;
    for (uint32_t k = 1; k < steps_per_walk; ++k) points[k] = piece.at(k * (piece.chord / steps_per_walk));
    points.back() = piece.end;
    return points;
}

bool bounded_piece::spans(double one, double other) const {
    return !(one < bounds.nearest && other < bounds.nearest) && !(one > bounds.farthest && other > bounds.farthest);
}

box2d bounded_piece::box() const {
    // At a hairpin the piece runs on past its vertex while hardly leaving the chord's line.
    const double overshoot = std::max(bounds.farthest - chord, -bounds.nearest);
    return widened(box_of(start, end), bounds.reach + overshoot);
}

int gx_te_cogo_curve_prepare(gx_te_cogo_curve& curve, gx_te_cogo_curve_work& work, const double* tol) {
    if (curve.count < min_spline_vertices) return GX_TE_COGO_BAD_ARG;
    if (curve.tangent_mode == GX_TE_COGO_TAN_NONE &&
        same_fuzzy_point(curve.points[0], curve.points[curve.count - 1], work_tolerance_of(tol))) {
        curve.tangent_mode = GX_TE_COGO_TAN_CLOSED;
    }
    if (!solve_spline(curve, work.spline) || !work.bounds.resize_uninitialised(work.spline.piece_count())) {
        gx_te_cogo_curve_work_free(work);
        return GX_TE_COGO_NO_MEMORY;
    }
    const double step = work.spline.length / (samples_per_vertex * curve.count);
    for (size_t i = 0; i < work.bounds.size(); ++i) work.bounds[i] = gx_te_cogo_curve_bounds({work.spline, i}, step);
    return GX_TE_COGO_OK;
}

bool gx_te_cogo_curve_piece_vec_test(const bounded_piece& piece, const st_coord& a, const st_coord& b) {
    if (!boxes_meet(box_of(a, b), piece.box())) return false;
    const auto [left, right] = piece.bounds.band;
    const double level_a = piece.level_of(a), level_b = piece.level_of(b);
    if (std::min(level_a, level_b) > left || std::max(level_a, level_b) < right) return false;

    const double slant = cross(piece.end - piece.start, b - a);
    if (std::fabs(slant) < te_cogo_epsilon) return piece.spans(piece.along_of(a), piece.along_of(b));
    const auto along_at = [&](double level) {
        return piece.along_of(a + std::clamp((level - level_a) / slant, -te_cogo_epsilon, 1.0) * (b - a));
    };
    return piece.spans(along_at(left), along_at(right));
}

bool gx_te_cogo_curve_piece_cir_test(const bounded_piece& piece, const gx_te_cogo_circle& circle) {
    const st_coord centre = centre_of(circle);
    if (!boxes_meet(widened(box_of(centre), circle.radius), piece.box())) return false;
    const auto [left, right] = piece.bounds.band;
    const double level = piece.level_of(centre), radius_level = circle.radius * piece.chord;
    if (level > left + radius_level || level < right - radius_level) return false;

    // The circle is widest within the band at the band's level nearest to its centre.
    const double beyond_band = (level - std::clamp(level, right, left)) / piece.chord;
    const double squared_half_width = square(circle.radius) - square(beyond_band);
    if (squared_half_width <= te_cogo_epsilon) return true;
    const double along = piece.along_of(centre), half_width = std::sqrt(squared_half_width);
    return piece.spans(along - half_width, along + half_width);
}

bool gx_te_cogo_curve_piece_pair_test(const bounded_piece& a, const bounded_piece& b) {
    if (&a.end == &b.start) {
        if (runs_one_way(a.start.x, a.end.x, b.end.x) && runs_one_way(a.start.y, a.end.y, b.end.y)) return false;
    } else if (!boxes_meet(a.box(), b.box())) {
        return false;
    }
    const auto [first, second] = overlap_extremes(a, b);
    return a.spans(a.along_of(place_of(b, first)), a.along_of(place_of(b, second))) &&
           b.spans(first.parameter * b.chord, second.parameter * b.chord);
}
