// How far rounding may leave a computed point from where it belongs.
//
// At projected map coordinates one step of a double exceeds the default tolerance, so a crossing point is not quite
// on its segments and the crossings of three lines through one point differ. Noding therefore never asks for more
// precision than the coordinates have. Near the origin this is far below every tolerance and changes nothing.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/chain.hpp"

// About ten steps of a double: less than the margin that every chain's mer has.
inline double rounding_at(const st_coord& p) {
    constexpr double relative_error = 1.5e-15;
    return relative_error * std::max(std::fabs(p.x), std::fabs(p.y));
}

// The tolerance of a vertex in effect.
inline double reach_of(const gx_te_coord& vertex) { return std::max(vertex.tol, rounding_at(vertex)); }
