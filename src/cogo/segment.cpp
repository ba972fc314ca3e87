// Crossings of lines and segments, nearest points on them, and z along them.
#include "cogo/segment.hpp"

#include <optional>

#include "cogo/kit_report.hpp"
#include "vxgeo/cogo.h"

namespace {

// The test for zero holds when the tolerance itself is zero.
bool is_too_short(vector_2d along, const double* tol) {
    return squared_norm(along) < squared_tolerance_of(tol) || squared_norm(along) == 0;
}

// Shares the rise by the distances from p to both ends, so a p beside the segment gets a z as
// well. With z 10 and 20 at the ends, and p 3 from a and 1 from b, the result is 10 + 3 * 10 / 4 =
// 17.5. VXGEO_ZNULL if either end has no z.
double z_on_segment(const st_coord& a, const st_coord& b, const st_coord& p) {
    if (!has_z(a) || !has_z(b)) return VXGEO_ZNULL;
    if (a.z == b.z || same_fuzzy_point(p, a, fuzzy_floor)) return a.z;
    if (same_fuzzy_point(p, b, fuzzy_floor)) return b.z;
    const double from_a = distance_2d(a, p), to_b = distance_2d(p, b);
    return a.z + from_a * (b.z - a.z) / (to_b + from_a);
}

}  // namespace

int gx_te_cogo_int_lin_lin(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                           st_coord* out) {
    if (!engine_kit_report.given({{"a0", a0}, {"a1", a1}, {"b0", b0}, {"b1", b1}, {"out", out}})) return 0;
    // Finds the parameter along a at which b's line is met, with no limit on it, since both lines
    // are infinite. For a from (0, 0) to (2, 0) and b from (3, -1) to (3, 1) it is 1.5, which
    // gives (3, 0).
    const vector_2d along_a = *a1 - *a0, along_b = *b1 - *b0;
    const double determinant = cross(along_b, along_a);
    // The determinant grows with both lengths, so very short vectors can count as parallel too.
    // `out` is then left alone.
    if (std::fabs(determinant) < te_cogo_epsilon) return 0;
    *out = *a0 + cross(along_b, *b0 - *a0) / determinant * along_a;
    return 1;
}

int gx_te_cogo_int_lin_vec(const st_coord* l0, const st_coord* l1, const st_coord* s0, const st_coord* s1,
                           st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"l0", l0}, {"l1", l1}, {"s0", s0}, {"s1", s1}, {"out", out}})) return 0;
    const vector_2d along_line = *l1 - *l0, along_segment = *s1 - *s0;
    const double determinant = cross(along_segment, along_line);
    if (std::fabs(determinant) < squared_tolerance_of(tol)) return 0;
    // The parameter runs along the segment, not the line, so the range test limits the hit to the
    // segment. The nudge has to come before that test to have a say in which hits are accepted.
    double parameter = nudged_towards_segment(cross(along_line, *s0 - *l0) / determinant, te_cogo_epsilon);
    if (!is_on_segment(parameter)) return 0;
    // Kept in a local because the snap still reads both ends; `out` may therefore be one of the
    // input points.
    st_coord point = *s0 + parameter * along_segment;
    snap_to_nearer_end(*s0, *s1, work_tolerance_of(tol), point, parameter);
    *out = point;
    return 1;
}

int gx_te_cogo_int_vec_vec(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                           st_coord* out, int mode, const double* tol, int* parallel) {
    if (!engine_kit_report.given({{"a0", a0}, {"a1", a1}, {"b0", b0}, {"b1", b1}, {"out", out}})) return 0;
    st_coord point = {};
    const segment_meeting meeting = meet_segments(*a0, *a1, *b0, *b1, point, work_tolerance_of(tol), mode);
    // A result of 0 covers both parallel segments and a plain miss; only this flag tells them
    // apart.
    if (parallel) *parallel = meeting == segment_meeting::parallel;
    // Written on a miss as well, as long as the segments are not parallel, so the result must be
    // checked before `out` is used.
    if (meeting != segment_meeting::parallel) *out = point;
    return meeting == segment_meeting::hit;
}

int gx_cogo_int_vec_vec(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1, st_coord* out) {
    if (!model_kit_report.given({{"a0", a0}, {"a1", a1}, {"b0", b0}, {"b1", b1}, {"out", out}})) return 0;
    const std::optional<st_coord> crossing = crossing_of_segments(*a0, *a1, *b0, *b1);
    if (crossing) *out = *crossing;
    return crossing.has_value();
}

int gx_cogo_int_vec_vec_proper(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                               st_coord* out) {
    // The pointers are not checked, so all five must be valid.
    const auto crossing = cross_exactly(*a0, *a1, *b0, *b1);
    if (!crossing) return 0;
    *out = crossing->point;
    // Meeting at one of the ends that cross_exactly reports is not a proper crossing. `out`
    // already holds the point by then, even when the result is 0.
    return !points_coincide(*out, *crossing->end_a) && !points_coincide(*out, *crossing->end_b);
}

int gx_te_cogo_int_horizont_vec(const st_coord* a, const st_coord* b, const st_coord* p, const double* tol) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"p", p}})) return 0;
    const double tolerance = work_tolerance_of(tol);
    if (is_at_either_end(*p, *a, *b, tolerance)) return GX_TE_COGO_RAY_AT_END;
    // A level edge is handled apart, as the formula below divides by the difference in y. The ray
    // runs from p towards growing x, so p crosses from before the edge, lies on it within its x
    // range, and misses beyond it.
    if (std::fabs(b->y - a->y) <= te_cogo_epsilon) {
        if (std::fabs(a->y - p->y) >= tolerance || p->x > std::max(a->x, b->x)) return GX_TE_COGO_RAY_MISSES;
        return p->x < std::min(a->x, b->x) ? GX_TE_COGO_RAY_CROSSES : GX_TE_COGO_RAY_ON;
    }
    // The edge's line is extended past its ends, so the answer speaks of the edge itself only when
    // p's height lies between them. For (0, 0) to (4, 4) and p at (1, 2), line_x is 2 and the ray
    // crosses.
    const double line_x = a->x + (b->x - a->x) * (p->y - a->y) / (b->y - a->y);
    if (std::fabs(line_x - p->x) < tolerance) return GX_TE_COGO_RAY_ON;
    return p->x < line_x ? GX_TE_COGO_RAY_CROSSES : GX_TE_COGO_RAY_MISSES;
}

double gx_te_cogo_dist_pt_vec(const st_coord* a, const st_coord* b, const st_coord* p, st_coord* foot) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"p", p}})) return 0;
    const segment_foot nearest = foot_on_segment(*a, *b, *p);
    if (foot) *foot = nearest.point;
    return nearest.distance;
}

double gx_cogo_dist_pt_vec(const st_coord* p, const st_coord* a, const st_coord* b) {
    if (!model_kit_report.given({{"p", p}, {"a", a}, {"b", b}})) return 0;
    const vector_2d along = *b - *a;
    // The bound applies to the squared length. Anything shorter is taken as the point a, which
    // keeps a vanishing length out of the foot's parameter.
    if (squared_norm(along) < cogo_epsilon) return distance_2d(*a, *p);
    return norm(*a - *p + std::clamp(foot_parameter(*a, *b, *p), 0.0, 1.0) * along);
}

double gx_cogo_dist_pt_vec_3d(const st_coord* p, const st_coord* a, const st_coord* b) {
    if (!model_kit_report.given({{"p", p}, {"a", a}, {"b", b}})) return 0;
    // z counts like x and y and is not tested for VXGEO_ZNULL, so all three points need a real
    // one. For a vertical segment from (0, 0, 0) to (0, 0, 10) and p at (3, 4, 5), the parameter
    // is 0.5 and the distance 5.
    const vector_2d along = *b - *a, to_start = *a - *p;
    const double rise = b->z - a->z, start_height = a->z - p->z;
    const double squared_length = squared_norm(along) + rise * rise;
    if (squared_length < cogo_epsilon) return distance_3d(*a, *p);
    const double parameter = std::clamp(-(dot(to_start, along) + start_height * rise) / squared_length, 0.0, 1.0);
    const double foot_height = start_height + parameter * rise;
    return std::sqrt(squared_norm(to_start + parameter * along) + foot_height * foot_height);
}

void gx_te_cogo_proj_pt_lin(const st_coord* p, const st_coord* a, const st_coord* b, st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"p", p}, {"a", a}, {"b", b}, {"out", out}})) return;
    *out = is_too_short(*b - *a, tol) ? *a : *a + foot_parameter(*a, *b, *p) * (*b - *a);
}

void gx_te_cogo_proj_pt_vec(const st_coord* p, const st_coord* a, const st_coord* b, st_coord* out, const double* tol) {
    // The clamp is the difference from gx_te_cogo_proj_pt_lin: for a segment from (0, 0) to (4, 0)
    // and p at (6, 3), this gives (4, 0), the other (6, 0).
    if (!engine_kit_report.given({{"p", p}, {"a", a}, {"b", b}, {"out", out}})) return;
    *out = is_too_short(*b - *a, tol) ? *a : *a + std::clamp(foot_parameter(*a, *b, *p), 0.0, 1.0) * (*b - *a);
}

void gx_te_cogo_interp_z_seg(const st_coord* a, const st_coord* b, st_coord* p) {
    if (a && b && p) p->z = z_on_segment(*a, *b, *p);
}

void gx_te_cogo_interp_z_cross(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                               st_coord* p) {
    if (!a0 || !a1 || !b0 || !b1 || !p) return;
    const double z_a = z_on_segment(*a0, *a1, *p), z_b = z_on_segment(*b0, *b1, *p);
    // Two known values are averaged, so 10 and 14 give 12. Otherwise the larger is the known one,
    // as VXGEO_ZNULL lies below any known z; with neither known it stays VXGEO_ZNULL.
    p->z = z_a > VXGEO_ZNULL && z_b > VXGEO_ZNULL ? (z_a + z_b) / 2 : std::max(z_a, z_b);
}

void gx_te_cogo_interp_z_arc(const st_coord arc[3], st_coord* p) {
    if (!arc || !p) return;
    const st_coord &start = arc[0], &middle = arc[1], &end = arc[2];
    // Three equal values are copied as they are, unset ones included.
    if (start.z == middle.z && middle.z == end.z) {
        p->z = start.z;
    } else if (!has_z(start) || !has_z(middle) || !has_z(end)) {
        // One missing z rules out the halves. If only the middle lacks it, the chord from start to
        // end still gives a value.
        p->z = z_on_segment(start, end, *p);
    } else if (distance_2d(start, *p) <= distance_2d(end, *p)) {
        // The arc is treated as two chords that meet at the middle point, and p belongs to the one
        // whose outer end is nearer. A tie goes to the first.
        p->z = z_on_segment(start, middle, *p);
    } else {
        p->z = z_on_segment(middle, end, *p);
    }
}
