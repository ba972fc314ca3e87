// Small questions about single coordinates and rectangles, asked in every layer.
#pragma once

#include <cmath>

#include "runtime/numeric.hpp"
#include "vxgeo/coord.h"

inline constexpr st_coord unset_coord{VXGEO_CNULL, VXGEO_CNULL, VXGEO_ZNULL};

constexpr bool has_z(const st_coord& p) { return p.z > VXGEO_ZNULL; }
constexpr bool is_unset(const st_coord& p) { return p.x <= VXGEO_CNULL; }

// Exact equality in the plane.
constexpr bool same_xy(const st_coord& a, const st_coord& b) { return a.x == b.x && a.y == b.y; }

constexpr double squared_distance(const st_coord& a, const st_coord& b) {
    return square(a.x - b.x) + square(a.y - b.y);
}
constexpr double squared_distance_3d(const st_coord& a, const st_coord& b) {
    return squared_distance(a, b) + square(a.z - b.z);
}
inline double distance_2d(const st_coord& a, const st_coord& b) { return std::sqrt(squared_distance(a, b)); }
inline double distance_3d(const st_coord& a, const st_coord& b) { return std::sqrt(squared_distance_3d(a, b)); }

// Whether two rectangles share a point in the plane; touching counts.
constexpr bool mers_meet(const mer& a, const mer& b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}
