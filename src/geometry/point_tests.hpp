// The point tests that only the library uses; the others are in vxgeo/primitive.h.
#pragma once

#include <span>

#include "cogo/segment_runs.hpp"
#include "geometry/views.hpp"
#include "vxgeo/primitive.h"

// Whether the point lies on the segment within 1e-10 measured along y, or along x when the segment is vertical.
bool vxgeo_touch_coord_segment(const st_coord& point, const st_coord& a, const st_coord& b);

// Whether the point lies within that tolerance of the segment's span in x: the first half of that test, and the one
// that most segments of a long line fail.
inline bool within_touching_span(const st_coord& point, const st_coord& a, const st_coord& b) {
    return point.x >= std::min(a.x, b.x) - model_tolerance && point.x <= std::max(a.x, b.x) + model_tolerance;
}

// Whether the point lies, in that sense, on a segment between neighbouring vertices.
bool touches_vertex_run(const st_coord& point, std::span<const st_coord> vertices);

// vxgeo_inside_coord_polygon, given the runs of the segments of the exterior and then of each hole, as many of them as
// are known: the runs only spare reading the parts of a ring that keep far from the point.
int inside_coord_polygon(const st_coord& point, st_polygon& polygon, std::span<const segment_runs> rings, int& where);
