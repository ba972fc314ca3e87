// Directions, points set off along and beside a line, parallel segments, and the angle at a vertex.
//
//                 a --------along------> . . . b
//                                       | side (positive to the right)
//                                      out
#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"

namespace {

// Places both ends of a segment with `place(end, other end, sign of the side, out)`.
template <class Place>
int place_both_ends(const st_coord seg[2], st_coord out[2], bool unmoved, const double* tol, Place place,
                    const char* operation) {
    if (!engine_kit_report.given({{"seg", seg}, {"out", out}}, operation)) return GX_TE_COGO_BAD_ARG;
    // Results gather in locals and reach `out` only when both ends have succeeded. So `out` may be
    // `seg` itself, and a failure leaves it untouched.
    st_coord first = seg[0], second = seg[1];
    if (!unmoved) {
        // Coinciding ends are refused only when something has to move, because they give no
        // direction. An unmoved segment is copied whatever its length.
        if (same_fuzzy_point(seg[0], seg[1], work_tolerance_of(tol))) return GX_TE_COGO_BAD_ARG;
        // Seen from the far end, the same side is the left one.
        if (place(seg[0], seg[1], 1.0, first) != GX_TE_COGO_OK ||
            place(seg[1], seg[0], -1.0, second) != GX_TE_COGO_OK) {
            return GX_TE_COGO_BAD_ARG;
        }
    }
    out[0] = first;
    out[1] = second;
    return GX_TE_COGO_OK;
}

// The default argument is evaluated at the call, so a null pointer is reported under the name of
// the public function that called this one.
int move_segment(const st_coord seg[2], double offset, double extend, st_coord out[2], bool unmoved, const double* tol,
                 const char* operation = __builtin_FUNCTION()) {
    const auto place = [=](const st_coord& a, const st_coord& b, double sign, st_coord& p) {
        // Extending is a negative move along the line, away from the other end. For (0,0) to
        // (10,0) with offset 2 and extend 3, the ends become (-3,-2) and (13,-2). The null
        // tolerance means that the caller's `tol` governs only the unmoved test and the test for
        // coinciding ends.
        return gx_te_cogo_lin_offset(&a, &b, -extend, sign * offset, &p, nullptr);
    };
    return place_both_ends(seg, out, unmoved, tol, place, operation);
}

}  // namespace

int gx_te_cogo_dir_vec(const st_coord* a, const st_coord* b, double* ux, double* uy, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"ux", ux}, {"uy", uy}})) return GX_TE_COGO_BAD_ARG;
    const auto direction = direction_between(*a, *b, tol);
    // The outputs are not written when the points give no direction.
    if (!direction) return GX_TE_COGO_NONE;
    *ux = direction->x;
    *uy = direction->y;
    return GX_TE_COGO_OK;
}

int gx_te_cogo_lin_offset(const st_coord* a, const st_coord* b, double along, double side, st_coord* out,
                          const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // Magnitudes are added so that opposite signs cannot cancel: 5 along and -5 beside is a real
    // move. This test precedes the direction, so a negligible move succeeds even when a and b
    // coincide.
    if (std::fabs(along) + std::fabs(side) < work_tolerance_of(tol)) {
        *out = *a;
        return GX_TE_COGO_OK;
    }
    const auto direction = direction_between(*a, *b, tol);
    if (!direction) return GX_TE_COGO_NONE;
    *out = *a + along * *direction + side * right_normal(*direction);
    return GX_TE_COGO_OK;
}

int gx_te_cogo_lin_offset_scale(const st_coord* a, const st_coord* b, double along_x, double along_y, double side_x,
                                double side_y, st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    const double tolerance = work_tolerance_of(tol);
    // One axis with a negligible move is enough to return a, however large the factors of the
    // other axis are.
    if (std::fabs(along_x) + std::fabs(side_x) < tolerance || std::fabs(along_y) + std::fabs(side_y) < tolerance) {
        *out = *a;
        return GX_TE_COGO_OK;
    }
    const auto u = direction_between(*a, *b, tol);
    if (!u) return GX_TE_COGO_NONE;
    // Each component is scaled by the factors of its own axis, and (u.y, -u.x) is the right
    // normal. With u = (0.6, 0.8), no move along, side_x 10 and side_y 5, the aim lies (8, -3)
    // from a. The sides keep their signs here, while the ellipse below takes their magnitudes.
    const st_coord aim = *a + vector_2d{along_x * u->x, along_y * u->y} + vector_2d{side_x * u->y, -side_y * u->x};
    gx_te_cogo_proj_pt_ellipse(&aim, a, out, std::fabs(side_x), std::fabs(side_y), nullptr);
    return GX_TE_COGO_OK;
}

int gx_te_cogo_pts_along_lin(const st_coord* a, const st_coord* b, double step, int32_t count, st_coord* out,
                             const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // `out` must have room for `count` points.
    if (count <= 0 || is_below_tolerance(step, tol)) return GX_TE_COGO_BAD_ARG;
    const auto direction = direction_between(*a, *b, tol);
    if (!direction) return GX_TE_COGO_NONE;
    // A copy, because `out` may overlap a and the first write would then shift the later points.
    const st_coord origin = *a;
    double distance = 0;
    for (int32_t k = 0; k < count; ++k) {
        // The first point lies one step from a, and b gives only the direction, not a limit. From
        // (0,0) towards (10,0), step 4 and count 3 give x = 4, 8 and 12.
        distance += step;
        out[k] = origin + distance * *direction;
    }
    return GX_TE_COGO_OK;
}

int gx_te_cogo_pts_along_lin_scale(const st_coord* a, const st_coord* b, double d1, double d2, int32_t count,
                                   st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    if (is_below_tolerance(d1, tol) || is_below_tolerance(d2, tol)) return GX_TE_COGO_BAD_ARG;
    // Both distances must pass the test above, but the larger one alone sets the spacing: 2 and 5
    // give steps of 5. The count is checked by the callee.
    return gx_te_cogo_pts_along_lin(a, b, std::max(d1, d2), count, out, tol);
}

int gx_te_cogo_parallel_line(const st_coord seg[2], double offset, double extend, st_coord out[2], const double* tol) {
    // An offset below the tolerance returns the segment unchanged, and `extend` then has no
    // effect.
    return move_segment(seg, offset, extend, out, is_below_tolerance(offset, tol), tol);
}

int gx_te_cogo_extend_line(const st_coord seg[2], double length, st_coord out[2], const double* tol) {
    return move_segment(seg, 0, length, out, is_below_tolerance(length, tol), tol);
}

int gx_te_cogo_parallel_line_scale(const st_coord seg[2], double side_x, double side_y, double extend_x,
                                   double extend_y, st_coord out[2], const double* tol) {
    // One side factor below the tolerance is enough to copy the segment unchanged, extensions
    // included.
    const bool unmoved = is_below_tolerance(side_x, tol) || is_below_tolerance(side_y, tol);
    const auto place = [=](const st_coord& a, const st_coord& b, double sign, st_coord& p) {
        return gx_te_cogo_lin_offset_scale(&a, &b, -extend_x, -extend_y, sign * side_x, sign * side_y, &p, nullptr);
    };
    return place_both_ends(seg, out, unmoved, tol, place, __func__);
}

int gx_te_cogo_angle_3pts(const st_coord* first, const st_coord* middle, const st_coord* last, double* degrees,
                          const double* tol) {
    if (!engine_kit_report.given({{"first", first}, {"middle", middle}, {"last", last}, {"degrees", degrees}})) {
        return GX_TE_COGO_BAD_ARG;
    }
    // A middle point that coincides with a neighbour leaves one of the two vectors without a
    // direction.
    if (is_at_either_end(*middle, *first, *last, work_tolerance_of(tol))) return GX_TE_COGO_BAD_ARG;
    const vector_2d arriving = *middle - *first, leaving = *last - *middle;
    // The turn is 0 straight on and positive to the left, so adding half a turn gives the angle on
    // the right of the path. For (0,0), (1,0), (1,1) the turn is 90 and the result 270; with
    // (1,-1) as the last point it is -90 and 90.
    const double left_turn = std::atan2(cross(arriving, leaving), dot(arriving, leaving)) * degrees_per_radian;
    *degrees = within_one_turn(left_turn + full_turn_degrees / 2, full_turn_degrees);
    return GX_TE_COGO_OK;
}
