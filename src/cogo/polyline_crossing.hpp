// The polyline drivers that only the library calls. Statuses and first_only are as in vxgeo/te_cogo.h.
#pragma once

#include <span>

#include "cogo/tolerance.hpp"
#include "vxgeo/te_cogo.h"

// Where the infinite line through two points (operand A) meets a polyline, in the polyline's order.
// On the line, a hit's distance is the unsigned one from `first`.
int gx_te_cogo_int_lin_poly(const st_coord* first, const st_coord* second, const gx_te_cogo_polyline* line,
                            gx_te_cogo_intr* result, int first_only, const double* tol);

// gx_te_cogo_poly_cross on a point array. In a closed line the first and the last segment are neighbours.
int gx_te_cogo_seg_cross_sweep(std::span<const st_coord> points, gx_te_cogo_intr* result, bool first_only, bool closed,
                               double tol);

// Whether a polyline crosses, touches or doubles back on itself: FOUND, NONE or NO_MEMORY.
// Close to linear in the number of points; a short line allocates nothing.
int find_self_crossing(std::span<const st_coord> points, double tol = default_work_tolerance);
