// Which way three points turn, free of rounding error.
#pragma once

#include <cmath>
#include <limits>

#include "vxgeo/coord.h"

// exact_turn without its quick test.
int exact_turn_by_expansion(const st_coord& a, const st_coord& b, const st_coord& c);

// 1 when the path a, b, c turns left, -1 when it turns right, 0 when the points are collinear. Exact as long as no
// product of two coordinates overflows or underflows.
inline int exact_turn(const st_coord& a, const st_coord& b, const st_coord& c) {
    constexpr double relative_error = 2 * std::numeric_limits<double>::epsilon();
    const double left = (b.x - a.x) * (c.y - a.y), right = (b.y - a.y) * (c.x - a.x);
    if (std::fabs(left - right) > relative_error * (std::fabs(left) + std::fabs(right))) return left > right ? 1 : -1;
    return exact_turn_by_expansion(a, b, c);
}
