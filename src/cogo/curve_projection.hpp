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

    // After OK from prepare. The last few points are remembered with their feet, since a curve that is held against
    // many neighbours is mostly asked about the same few ends again.
    gx_te_cogo_intr_item project(const st_coord& p) const;

private:
    struct remembered_foot {
        st_coord point;
        gx_te_cogo_intr_item foot;
    };
    static constexpr uint32_t feet_remembered = 8;

    bool densify();
    size_t nearest_segment(const st_coord& p) const;
    gx_te_cogo_intr_item gx_te_cogo_curve_proj_dense(const st_coord& p) const;
    gx_te_cogo_intr_item foot_of(const st_coord& p) const;  // what project() answers, found afresh
    double length_between(size_t first_row, size_t last_row) const;

    working_curve curve_;
    owned_list<st_coord> dense_;
    scratch_list<uint32_t> vertex_rows_;  // where each vertex of the curve lies in dense_
    box_index segments_;
    double tolerance_ = 0;
    // Answers kept, not state: each foot is the one that foot_of() gives for its point.
    mutable remembered_foot remembered_[feet_remembered];
    mutable uint32_t remembered_count_ = 0;  // the oldest is overwritten next once all are in use
};
