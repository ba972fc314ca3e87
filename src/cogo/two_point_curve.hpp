// The middle vertex that lets a curve of two vertices bend towards its given tangents.
//
// The far vertex is mirrored to a phantom beyond the near one, so that a spline through all three passes the near
// one in the given direction. An early point of that trial spline becomes the middle vertex.
//
//          other . - ~ - . pivot . - ~ - . phantom
//                           ---> tangent
//
// The two kits densify the trial spline differently, so each has its own middle vertex; stored results rely on that.
#pragma once

#include <array>
#include <optional>

#include "cogo/segment.hpp"
#include "cogo/spline.hpp"

// The densify setting of a trial spline.
inline constexpr int32_t trial_spline_setting = 7;

// The mirror image of `other` across the line through the pivot that is perpendicular to the angle.
inline st_coord gx_cogo_curve_phantom(const st_coord& pivot, const st_coord& other, double angle) {
    st_coord phantom =
        pivot + distance_2d(pivot, other) * unit_vector_at(angle + pi - (heading_of(other - pivot) - angle));
    phantom.z = mean_z(pivot, other);
    return phantom;
}

// The middle vertex, without z, of a two-vertex curve with at least one given tangent. `densify(trial, points)`
// appends the points of a three-vertex curve, or answers false, and then there is no middle vertex.
template <class Densify>
std::optional<st_coord> middle_vertex_from_tangents(const gx_te_cogo_curve& curve, Densify densify) {
    const st_coord origin = {0, 0, VXGEO_ZNULL}, end = origin + (curve.points[1] - curve.points[0]);
    const auto try_from = [&](const st_coord& from, double from_angle, const st_coord& pivot,
                              double pivot_angle) -> std::optional<vector_2d> {
        std::array vertices = {from, pivot, gx_cogo_curve_phantom(pivot, from, pivot_angle)};
        const int32_t mode = curve.tangent_mode == GX_TE_COGO_TAN_BOTH ? GX_TE_COGO_TAN_START : GX_TE_COGO_TAN_NONE;
        owned_list<st_coord> points;
        if (!densify(gx_te_cogo_curve{vertices.data(), min_spline_vertices, from_angle, 0, mode}, points)) {
            return std::nullopt;
        }
        return points[1] - origin;
    };
    const auto forwards = [&] { return try_from(origin, curve.start_tangent, end, curve.end_tangent); };
    const auto backwards = [&] { return try_from(end, curve.end_tangent + pi, origin, curve.start_tangent + pi); };

    const auto offset = gives_end_tangent(curve.tangent_mode) ? forwards() : backwards();
    if (!offset) return std::nullopt;
    if (curve.tangent_mode != GX_TE_COGO_TAN_BOTH) return curve.points[0] + *offset;
    const auto other_offset = backwards();
    if (!other_offset) return std::nullopt;
    return curve.points[0] + (*offset + *other_offset) / 2;
}
