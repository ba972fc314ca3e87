// The model stores a direction as a second point at distance 1: a spline's tangents, a point's or a geometry's
// orientation. These go between that form and an angle in radians.
#pragma once

#include "geometry/views.hpp"

// 0 when the two points are too near to give a direction.
inline double bearing_towards(const st_coord& from, const st_coord& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    return std::fabs(dx) <= model_tolerance && std::fabs(dy) <= model_tolerance ? 0 : std::atan2(dy, dx);
}

inline st_coord unit_step_from(const st_coord& from, double angle) {
    return {from.x + std::cos(angle), from.y + std::sin(angle), VXGEO_ZNULL};
}
