// Where a tension spline meets another figure.
//
// The curve is operand A. Its position is a piece of the caller's curve and the distance along that piece. Each
// driver answers FOUND, NONE, NO_MEMORY, or BAD_ARG for a degenerate operand; it overwrites `result` without freeing
// it and leaves it empty unless the answer is FOUND. The curves are not changed.
#pragma once

#include "cogo/curve_refine.hpp"
#include "vxgeo/te_cogo.h"

int gx_te_cogo_int_curve_vec(const gx_te_cogo_curve* curve, const st_coord* start, const st_coord* end,
                             gx_te_cogo_intr* result, const double* tol);

int gx_te_cogo_int_curve_cir(const gx_te_cogo_curve* curve, const gx_te_cogo_circle* circle, gx_te_cogo_intr* result,
                             const double* tol);

int gx_te_cogo_int_curve_arc(const gx_te_cogo_curve* curve, const gx_te_cogo_arc* arc, gx_te_cogo_intr* result,
                             const double* tol);

int gx_te_cogo_int_curve_path(const gx_te_cogo_curve* curve, const gx_te_cogo_polyline* path, gx_te_cogo_intr* result,
                              const double* tol);

int gx_te_cogo_int_curve_curve(const gx_te_cogo_curve* a, const gx_te_cogo_curve* b, gx_te_cogo_intr* result,
                               const double* tol);

// A curve cleaned, solved and bounded once, to be crossed with many others. The curve's vertices must outlive it.
class prepared_curve_crossing {
public:
    // OK, or the failure that gx_te_cogo_int_curve_curve gives for a curve like this one.
    int prepare(const gx_te_cogo_curve& curve, const double* tol);

private:
    friend int gx_te_cogo_int_prepared_curves(const prepared_curve_crossing& a, const prepared_curve_crossing& b,
                                              gx_te_cogo_intr* result, const double* tol);
    curve_operand operand_;
};

// gx_te_cogo_int_curve_curve for two curves after OK from prepare, with the same tolerance. They must be two objects:
// the searches take one object for both operands to be a curve crossing itself.
int gx_te_cogo_int_prepared_curves(const prepared_curve_crossing& a, const prepared_curve_crossing& b,
                                   gx_te_cogo_intr* result, const double* tol);
