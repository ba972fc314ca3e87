// When two points are the same point: the engine kit's fuzzy equality and the fixed kit's coincidence.
#pragma once

#include <algorithm>
#include <cmath>

#include "cogo/coord.hpp"
#include "cogo/vector_2d.hpp"

// What a null tolerance pointer stands for.
inline constexpr double default_work_tolerance = 1e-8;

// The least tolerance of fuzzy equality, and the slack that it adds to every tolerance.
inline constexpr double fuzzy_floor = 1e-10;

// The engine kit takes cross products and squared lengths below this for zero, and forgives this much in a
// segment parameter.
inline constexpr double te_cogo_epsilon = 1e-16;

// The same for the fixed kit.
inline constexpr double cogo_epsilon = 1e-20;

// Points coincide below this squared distance: the first double above 1e-20, so that 1e-10 apart still coincides.
inline constexpr double coincidence_limit = 1.0000000000000001e-20;

inline double work_tolerance_of(const double* tol) { return tol ? *tol : default_work_tolerance; }

inline double squared_tolerance_of(const double* tol) { return square(work_tolerance_of(tol)); }

inline bool is_below_tolerance(double length, const double* tol) { return std::fabs(length) < work_tolerance_of(tol); }

// Whether two points this far apart are the same fuzzy point.
inline bool is_fuzzy_zero(double distance, double tol) { return distance - std::max(tol, fuzzy_floor) <= fuzzy_floor; }

// gx_te_same_fuzzy_point, inline. Nearly all pairs differ in x or in y by enough to spare the square root.
inline bool same_fuzzy_point(const st_coord& p, const st_coord& q, double tol) {
    return is_fuzzy_zero(std::max(std::fabs(p.x - q.x), std::fabs(p.y - q.y)), tol) &&
           is_fuzzy_zero(distance_2d(p, q), tol);
}

// gx_te_same_fuzzy_point_3D, inline.
inline bool same_fuzzy_point_3d(const st_coord& p, const st_coord& q, double tol) {
    return has_z(p) && has_z(q) ? is_fuzzy_zero(distance_3d(p, q), tol) : same_fuzzy_point(p, q, tol);
}

// gx_cogo_verify_tolerance, inline.
inline bool points_coincide(const st_coord& p, const st_coord& q) {
    const double dz = has_z(p) && has_z(q) ? p.z - q.z : 0;
    return squared_distance(p, q) + square(dz) < coincidence_limit;
}

// How far rounding may leave a computed point off a circle. Far from the origin this exceeds the fixed tolerances.
inline double circle_rounding_error(const st_coord& centre, double radius) {
    constexpr double relative_error = 1e-14;
    return relative_error * std::max({std::fabs(centre.x), std::fabs(centre.y), radius});
}
