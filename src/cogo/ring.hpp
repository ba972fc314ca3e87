// Rings as point arrays that repeat their first point: signed area, centroid and the point-in-ring test.
#pragma once

#include <cstddef>
#include <span>

#include "cogo/segment_runs.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/te_cogo.h"

// A triangle and its repeated first point.
inline constexpr size_t min_ring_points = 4;

// A point this near to a ring, in x and in y, lies on it.
inline constexpr double ring_boundary_slack = 1e-10;

// Twice the area, positive for a clockwise ring. No closing edge is added; 0 for no points.
double clockwise_doubled_area(std::span<const st_coord> ring);

// OK with the centroid of the ring's area. NONE when it has no area, and BAD_ARG when it has fewer than four points
// or does not close, leave `out` alone. The envelope is not read.
int gx_te_cogo_poly_centroid(const gx_te_cogo_polyline* ring, st_coord* out, const double* tol);

// How an edge meets the horizontal line through a point.
enum class edge_passage { none, left, right, through_point };

// The per-edge step of the point-in-ring test, for callers that pick the edges from an index. Only edges that
// reach within ring_boundary_slack of p's height answer anything but `none`.
edge_passage passage_of_edge(const st_coord& p, const st_coord& from, const st_coord& to);

// gx_cogo_pt_inside_poly with the last point taken to be the first, whatever it holds.
bool ring_covers_point(std::span<const st_coord> ring, const st_coord& p);
// The same, given the runs of the ring's segments as far as they are known.
bool ring_covers_point(std::span<const st_coord> ring, const segment_runs& runs, const st_coord& p);
