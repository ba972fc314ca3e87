// Small questions about single coordinates and rectangles, asked in every layer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "runtime/numeric.hpp"
#include "vxgeo/coord.h"

inline constexpr st_coord unset_coord{VXGEO_CNULL, VXGEO_CNULL, VXGEO_ZNULL};

// The x and y of a point side by side, for loops over many vertices that treat both alike.
using plane_pair = double __attribute__((vector_size(2 * sizeof(double))));

constexpr bool has_z(const st_coord& p) { return p.z > VXGEO_ZNULL; }
constexpr bool is_unset(const st_coord& p) { return p.x <= VXGEO_CNULL; }

// Exact equality in the plane.
constexpr bool same_xy(const st_coord& a, const st_coord& b) { return a.x == b.x && a.y == b.y; }

// Whether the points hold the same bits, z included, one for one.
inline bool same_bytes(std::span<const st_coord> a, std::span<const st_coord> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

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

// The rectangle of two points, without z.
constexpr mer mer_of(const st_coord& a, const st_coord& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), VXGEO_ZNULL, std::max(a.x, b.x), std::max(a.y, b.y), VXGEO_ZNULL};
}

// Widens a rectangle, its z range included, to hold a point. A NaN in the point is ignored.
constexpr void extend_mer(mer& m, const st_coord& p) {
    m = {std::min(m.xmin, p.x), std::min(m.ymin, p.y), std::min(m.zmin, p.z),
         std::max(m.xmax, p.x), std::max(m.ymax, p.y), std::max(m.zmax, p.z)};
}
