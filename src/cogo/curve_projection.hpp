// The point of a tension spline nearest to a given point, found on a dense polyline along the spline.
#pragma once

#include "cogo/box_index.hpp"
#include "cogo/working_curve.hpp"
#include "runtime/list.hpp"

// OK with the nearest point in `item`, and in both of its slots the piece of the caller's curve and the length along
// that piece. NONE for a curve without vertices, BAD_ARG for a degenerate one, or NO_MEMORY.
int gx_te_cogo_proj_pt_curve(const st_coord* p, const gx_te_cogo_curve* curve, gx_te_cogo_intr_item* item,
                             const double* tol);

// The same for many points and one curve, which is solved, densified and indexed only once.
class prepared_curve_projection {
public:
    // OK, or the failure that gx_te_cogo_proj_pt_curve gives. The curve's vertices must outlive this object.
    int prepare(const gx_te_cogo_curve& curve, const double* tol);

    // After OK from prepare.
    gx_te_cogo_intr_item project(const st_coord& p) const;

private:
    bool densify();
    size_t nearest_segment(const st_coord& p) const;
    gx_te_cogo_intr_item gx_te_cogo_curve_proj_dense(const st_coord& p) const;
    double length_between(size_t first_row, size_t last_row) const;

    working_curve curve_;
    owned_list<st_coord> dense_;
    scratch_list<uint32_t> vertex_rows_;  // where each vertex of the curve lies in dense_
    box_index segments_;
    double tolerance_ = 0;
};
