// The fixed kit's spline as a list of points, evenly spaced by chord length.
#include <algorithm>
#include <cmath>

#include "cogo/kit_report.hpp"
#include "cogo/two_point_curve.hpp"
#include "vxgeo/cogo.h"

namespace {

// Builds a new list of points along the spline through the given ones, with optional end tangents.
// Adjacent repeats are dropped first, and a list that then has fewer than two vertices, or two and
// no tangent, is returned as it is. Two vertices with a tangent get a middle one, found by running
// trial curves through the same densifier that makes the final list. A null result means a refused
// argument or a failed step.
constexpr uint32_t min_setting = 2;

// A tangent point this near to its vertex, in x and in y, gives no direction.
constexpr double min_tangent_offset = 1e-10;

// This kit holds end tangents in single precision, and the points of stored curves depend on that.
struct gx_cogo_curve_tangents {
    int32_t mode;
    float start, end;
};

// Rounds to float. Tangents that were estimated in double precision must pass through here too
// before the spline is solved.
gx_cogo_curve_tangents tangents_of(const gx_te_cogo_curve& curve) {
    return {curve.tangent_mode, static_cast<float>(curve.start_tangent), static_cast<float>(curve.end_tangent)};
}

gx_te_cogo_curve curve_through(std::span<st_coord> points, gx_cogo_curve_tangents tangents) {
    return {points.data(), static_cast<int32_t>(points.size()), tangents.start, tangents.end, tangents.mode};
}

float angle_towards(const st_coord& vertex, const st_coord& tangent_point) {
    const vector_2d offset = tangent_point - vertex;
    if (std::fabs(offset.x) <= min_tangent_offset && std::fabs(offset.y) <= min_tangent_offset) return 0;
    return static_cast<float>(heading_of(offset));
}

gx_cogo_curve_tangents tangent_angles(const st_curve_tangents* given, std::span<const st_coord> points) {
    // A mode that gives neither end becomes NONE, so later steps need to test for that one value
    // only.
    if (!given || !(gives_start_tangent(given->mode) || gives_end_tangent(given->mode))) {
        return {GX_TE_COGO_TAN_NONE, 0, 0};
    }
    return {given->mode, gives_start_tangent(given->mode) ? angle_towards(points.front(), given->start) : 0,
            gives_end_tangent(given->mode) ? angle_towards(points.back(), given->end) : 0};
}

// Appends the spline through three or more points; the last point of a closed one becomes a copy of the first.
bool gx_cogo_curve_densify(std::span<st_coord> points, gx_cogo_curve_tangents tangents, uint32_t setting,
                           owned_list<st_coord>& out) {
    // The record points into `points`, so the change to the last point below also reaches the
    // solver.
    gx_te_cogo_curve curve = curve_through(points, tangents);
    // Coinciding ends close the curve only when no tangent was given; with a tangent it stays
    // open.
    if (tangents.mode == GX_TE_COGO_TAN_NONE && points_coincide(points.front(), points.back())) {
        points.back() = points.front();
        curve.tangent_mode = GX_TE_COGO_TAN_CLOSED;
    } else {
        estimate_end_tangents(curve);
        curve = curve_through(points, tangents_of(curve));
        curve.tangent_mode = GX_TE_COGO_TAN_BOTH;
    }
    tension_spline spline;
    // The divisor counts vertices, not pieces: length 90 with 3 vertices and setting 11 gives a
    // spacing of 90 / (3 * 10) = 3. A setting of 1 would divide by zero.
    return solve_spline(curve, spline) &&
           gx_cogo_curve_emit(spline, spline.length / (curve.count * (setting - 1.0)), out);
}

bool copy_without_repeats(std::span<const st_coord> points, owned_list<st_coord>& kept) {
    if (!kept.reserve(points.size())) return false;
    for (const st_coord& p : points) {
        // The square is compared, so the limit on the distance itself is the square root of
        // cogo_epsilon. Comparing with the last point kept lets a run of tiny steps add up until
        // it counts.
        const bool repeats = !kept.empty() && squared_distance(p, kept.back()) < cogo_epsilon;
        if (!repeats && !kept.append(p)) return false;
    }
    return true;
}

bool insert_middle_vertex(owned_list<st_coord>& vertices, gx_cogo_curve_tangents tangents) {
    const auto densify = [](const gx_te_cogo_curve& trial, owned_list<st_coord>& points) {
        return gx_cogo_curve_densify({trial.points, min_spline_vertices}, tangents_of(trial), trial_spline_setting,
                                     points);
    };
    const auto middle = middle_vertex_from_tangents(curve_through(vertices.span(), tangents), densify);
    // Start, end becomes start, end, end; the middle vertex then overwrites the second, which
    // keeps the end in last place.
    if (!middle || !vertices.append(vertices.back())) return false;
    vertices[1] = *middle;
    return true;
}

}  // namespace

nlst* gx_cogo_curve(const nlst* points, const st_curve_tangents* tangents, uint32_t k) {
    if (!model_kit_report.given({{"points", points}, {"tangents", tangents}})) return nullptr;
    owned_list<st_coord> vertices;
    if (!copy_without_repeats(elements<st_coord>(points), vertices)) return nullptr;
    if (vertices.size() < 2) return vertices.release();

    const gx_cogo_curve_tangents angles = tangent_angles(tangents, vertices.span());
    if (vertices.size() == 2) {
        if (angles.mode == GX_TE_COGO_TAN_NONE) return vertices.release();
        if (!insert_middle_vertex(vertices, angles)) return nullptr;
    }
    owned_list<st_coord> dense;
    // Raising the setting to 2 keeps the divisor of the spacing above zero.
    return gx_cogo_curve_densify(vertices.span(), angles, std::max(k, min_setting), dense) ? dense.release() : nullptr;
}
