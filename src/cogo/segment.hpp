// Straight segments: the inline forms of the tests that every sweep runs per pair, and z along a segment.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "cogo/tolerance.hpp"
#include "vxgeo/te_cogo.h"

// gx_te_cogo_dir_vec, inline. It is the length, not its square, that must reach the squared tolerance.
inline std::optional<vector_2d> direction_between(const st_coord& a, const st_coord& b, const double* tol) {
    const double length = distance_2d(a, b);
    if (length < squared_tolerance_of(tol) || length == 0) return std::nullopt;
    return (b - a) / length;
}

// ---- Nearest points ----

inline st_coord halfway(const st_coord& a, const st_coord& b) { return a + 0.5 * (b - a); }

// Where along a-b (0 at a, 1 at b) the perpendicular from p lands. a and b must differ.
inline double foot_parameter(const st_coord& a, const st_coord& b, const st_coord& p) {
    return -dot(a - p, b - a) / squared_norm(b - a);
}

struct segment_foot {
    st_coord point;
    double distance;
};

// gx_te_cogo_dist_pt_vec, inline.
inline segment_foot foot_on_segment(const st_coord& a, const st_coord& b, const st_coord& p) {
    if (squared_norm(b - a) < te_cogo_epsilon) return {p, distance_2d(a, p)};
    const st_coord foot = a + std::clamp(foot_parameter(a, b, p), 0.0, 1.0) * (b - a);
    return {foot, distance_2d(p, foot)};
}

// ---- Crossings ----

// Moves a parameter that lies outside [0, 1] towards it by at most `slack`.
inline double nudged_towards_segment(double parameter, double slack) {
    if (parameter < 0) return std::min(parameter + slack, 0.0);
    return parameter > 1 ? std::max(parameter - slack, 1.0) : parameter;
}

inline bool is_on_segment(double parameter) { return parameter >= 0 && parameter <= 1; }

// The end of a segment on the side of a parameter.
inline const st_coord& nearer_end(const st_coord& start, const st_coord& end, double parameter) {
    return parameter >= 0.5 ? end : start;
}

// When `point` is the same fuzzy point as the nearer end, moves it and its parameter onto that end.
inline bool snap_to_nearer_end(const st_coord& start, const st_coord& end, double tol, st_coord& point,
                               double& parameter) {
    const st_coord& nearer = nearer_end(start, end, parameter);
    if (!same_fuzzy_point(point, nearer, tol)) return false;
    point = nearer;
    parameter = parameter >= 0.5 ? 1 : 0;
    return true;
}

inline bool is_at_either_end(const st_coord& p, const st_coord& start, const st_coord& end, double tol) {
    return same_fuzzy_point(p, start, tol) || same_fuzzy_point(p, end, tol);
}

// The end of A that lies nearer to an end of B; a0 on a tie.
inline const st_coord& end_nearest_to_ends(const st_coord& a0, const st_coord& a1, const st_coord& b0,
                                           const st_coord& b1) {
    const auto gap = [&](const st_coord& p) { return std::min(distance_2d(p, b0), distance_2d(p, b1)); };
    return gap(a0) > gap(a1) ? a1 : a0;
}

// For two segments on one line but for rounding, both parameters of their crossing are noise, and can name a point of
// A that is nowhere near B.
inline bool is_phantom_crossing(vector_2d along_a, const st_coord& b0, const st_coord& b1, const st_coord& point,
                                double tol) {
    constexpr double least_trusted_slope = 1e-6;
    const vector_2d along_b = b1 - b0;
    if (std::fabs(cross(along_a, along_b)) > least_trusted_slope * std::fabs(dot(along_a, along_b))) return false;
    const double rounding = circle_rounding_error(point, norm(along_a) + norm(along_b));
    return !is_fuzzy_zero(foot_on_segment(b0, b1, point).distance, tol + rounding);
}

enum class segment_meeting { apart, parallel, hit };

// gx_te_cogo_int_vec_vec, inline; shared_ends is GX_TE_COGO_SHARED_ENDS_*. `point` is meaningful only on a hit.
inline segment_meeting meet_segments(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1,
                                     st_coord& point, double tol, int shared_ends = GX_TE_COGO_SHARED_ENDS_HIT) {
    const vector_2d along_a = a1 - a0, along_b = b1 - b0, between = b0 - a0;
    const double determinant = cross(along_b, along_a);
    if (std::fabs(determinant) < te_cogo_epsilon) return segment_meeting::parallel;

    double on_a = nudged_towards_segment(cross(along_b, between) / determinant, te_cogo_epsilon);
    double on_b = nudged_towards_segment(cross(along_a, between) / determinant, te_cogo_epsilon);
    point = a0 + on_a * along_a;
    // Snapping comes first, so that a crossing just beyond an end counts as a hit at that end.
    if (!snap_to_nearer_end(a0, a1, tol, point, on_a)) snap_to_nearer_end(b0, b1, tol, point, on_b);
    if (!is_on_segment(on_a) || !is_on_segment(on_b)) return segment_meeting::apart;
    if (is_phantom_crossing(along_a, b0, b1, point, tol)) return segment_meeting::parallel;

    const bool share_an_end = is_at_either_end(a0, b0, b1, tol) || is_at_either_end(a1, b0, b1, tol);
    if (shared_ends != GX_TE_COGO_SHARED_ENDS_MISS) {
        if (share_an_end) point = end_nearest_to_ends(a0, a1, b0, b1);
        return segment_meeting::hit;
    }
    const bool between_two_ends =
        same_fuzzy_point(point, nearer_end(a0, a1, on_a), tol) && is_at_either_end(point, b0, b1, tol);
    return share_an_end || between_two_ends ? segment_meeting::apart : segment_meeting::hit;
}

// The fixed kit's crossing of two segments, with the end of each that lies on its side.
struct exact_crossing {
    st_coord point;
    const st_coord *end_a, *end_b;
};

inline std::optional<exact_crossing> cross_exactly(const st_coord& a0, const st_coord& a1, const st_coord& b0,
                                                   const st_coord& b1) {
    const vector_2d along_a = a1 - a0, along_b = b1 - b0, between = b0 - a0;
    const double determinant = cross(along_b, along_a);
    if (std::fabs(determinant) < cogo_epsilon) return std::nullopt;
    const double on_a = nudged_towards_segment(cross(along_b, between) / determinant, cogo_epsilon);
    const double on_b = nudged_towards_segment(cross(along_a, between) / determinant, cogo_epsilon);
    if (!is_on_segment(on_a) || !is_on_segment(on_b)) return std::nullopt;
    return exact_crossing{a0 + on_a * along_a, &nearer_end(a0, a1, on_a), &nearer_end(b0, b1, on_b)};
}

// gx_cogo_int_vec_vec, inline: the crossing, or the nearer end of either segment where it coincides with one.
inline std::optional<st_coord> crossing_of_segments(const st_coord& a0, const st_coord& a1, const st_coord& b0,
                                                    const st_coord& b1) {
    const auto crossing = cross_exactly(a0, a1, b0, b1);
    if (!crossing) return std::nullopt;
    const auto& [point, end_a, end_b] = *crossing;
    return points_coincide(point, *end_a) ? *end_a : points_coincide(point, *end_b) ? *end_b : point;
}

// Whether the segments meet, shared ends included.
inline bool segments_meet(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1,
                          st_coord& point, double tol) {
    return meet_segments(a0, a1, b0, b1, point, tol) == segment_meeting::hit;
}

// As gx_cogo_int_vec_vec, but 1 only for a crossing that coincides with no end. The point is not snapped.
int gx_cogo_int_vec_vec_proper(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                               st_coord* out);

// ---- Heights. These set p->z and nothing else, and ignore a call with a null pointer. ----

// z of a point on or near a-b, by its distances from the ends; none unless both ends have one.
void gx_te_cogo_interp_z_seg(const st_coord* a, const st_coord* b, st_coord* p);

// z of the crossing of two segments: the mean of the two, or the one that exists.
void gx_te_cogo_interp_z_cross(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                               st_coord* p);

// z of a point on a three-point arc, from the middle point and the nearer end.
void gx_te_cogo_interp_z_arc(const st_coord arc[3], st_coord* p);

// The mean of two points' z; none unless both have one.
inline double mean_z(const st_coord& a, const st_coord& b) {
    return has_z(a) && has_z(b) ? (a.z + b.z) / 2 : VXGEO_ZNULL;
}

// z at a fraction of the way from a to b; none unless both have one.
inline double z_at_fraction(const st_coord& a, const st_coord& b, double fraction) {
    return has_z(a) && has_z(b) ? a.z + fraction * (b.z - a.z) : VXGEO_ZNULL;
}
