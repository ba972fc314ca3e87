// Displacements in the plane, and the angles that go with them.
//
// Subtracting two points gives a vector; adding a vector to a point gives a new point, which has no z.
#pragma once

#include <cmath>

#include "runtime/numeric.hpp"
#include "vxgeo/coord.h"

struct vector_2d {
    double x, y;
};

inline vector_2d operator-(const st_coord& to, const st_coord& from) { return {to.x - from.x, to.y - from.y}; }
inline st_coord operator+(const st_coord& p, vector_2d v) { return {p.x + v.x, p.y + v.y, VXGEO_ZNULL}; }
inline vector_2d operator+(vector_2d a, vector_2d b) { return {a.x + b.x, a.y + b.y}; }
inline vector_2d operator-(vector_2d a, vector_2d b) { return {a.x - b.x, a.y - b.y}; }
inline vector_2d operator*(double factor, vector_2d v) { return {factor * v.x, factor * v.y}; }
inline vector_2d operator/(vector_2d v, double divisor) { return {v.x / divisor, v.y / divisor}; }

inline double dot(vector_2d a, vector_2d b) { return a.x * b.x + a.y * b.y; }

// Positive when b points to the left of a.
inline double cross(vector_2d a, vector_2d b) { return a.x * b.y - a.y * b.x; }

inline double squared_norm(vector_2d v) { return dot(v, v); }
inline double norm(vector_2d v) { return std::sqrt(squared_norm(v)); }

// v turned a quarter turn clockwise.
inline vector_2d right_normal(vector_2d v) { return {v.y, -v.x}; }

inline constexpr double full_turn_degrees = 360;
inline constexpr double degrees_per_radian = 57.29577951308232;
inline constexpr double radians_per_degree = 0.017453292519943295;

// Angles are in radians, counter-clockwise from +x.
inline double heading_of(vector_2d v) { return std::atan2(v.y, v.x); }
inline vector_2d unit_vector_at(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The angle of p about a centre, in (0, 2 pi]: due east is a full turn.
inline double angle_about(const st_coord& centre, const st_coord& p) { return heading_of(centre - p) + pi; }

// The same direction within one turn from 0; `turn` is two_pi or full_turn_degrees.
inline double within_one_turn(double angle, double turn) {
    const double rest = std::fmod(angle, turn);
    return rest < 0 ? rest + turn : rest;
}
