// Circles and arcs: what the kits share, and what only the library itself calls.
#pragma once

#include <cmath>
#include <optional>

#include "cogo/tolerance.hpp"
#include "runtime/list.hpp"
#include "vxgeo/te_cogo.h"

inline st_coord centre_of(const gx_te_cogo_circle& circle) { return {circle.cx, circle.cy, circle.cz}; }

inline bool is_degenerate_circle(const gx_te_cogo_circle& circle, const double* tol) {
    return circle.radius < work_tolerance_of(tol);
}

// The circle through three points; nothing when twice their triangle's area is below `min_doubled_area`.
std::optional<gx_te_cogo_circle> circle_through(const st_coord& p0, const st_coord& p1, const st_coord& p2,
                                                double min_doubled_area);

// Positive when the path p0, p1, p2 turns left.
inline double turn_at(const st_coord& p0, const st_coord& p1, const st_coord& p2) { return cross(p1 - p0, p2 - p1); }

// The signed angle from one direction to another, turning the given way: less than a full turn, negative when
// clockwise.
inline double sweep_between(double from, double to, bool counter_clockwise) {
    return counter_clockwise ? within_one_turn(to - from, two_pi) : -within_one_turn(from - to, two_pi);
}

// OK with the rectangle of a three-point arc. NONE for collinear points and BAD_ARG for a radius below the
// tolerance leave `out` alone.
int gx_te_cogo_arc3_mer(const st_coord arc[3], mer* out, const double* tol);

// The arguments of gx_te_cogo_ellipse.
struct ellipse_stroke {
    st_coord centre, start, end, ref;
    double rx, ry;
    uint32_t points;
    int mode;
    const double* tol;
};

// Appends the points that gx_te_cogo_ellipse answers, so that many strokes can share one list. False without memory.
bool append_ellipse_stroke(const ellipse_stroke& figure, scratch_list<st_coord>& points);
