// A caller's curve made fit for solving, and the way back from positions on it to positions on the caller's.
//
// Repeated vertices are merged. A curve of just two vertices can be expanded by a middle vertex, since a spline
// needs three; its two pieces then stand for the caller's one.
#pragma once

#include "cogo/intersection.hpp"
#include "runtime/memory.hpp"
#include "vxgeo/te_cogo.h"

class working_curve {
public:
    working_curve() = default;
    working_curve(const working_curve&) = delete;
    working_curve& operator=(const working_curve&) = delete;

    // Takes the curve without its repeated vertices; the curve's own are borrowed when none repeats. False without
    // memory.
    [[nodiscard]] bool load(const gx_te_cogo_curve& curve, const double* tol);

    // Gives a curve of two vertices its middle one: OK, BAD_ARG for any other curve, or NO_MEMORY.
    int gx_te_cogo_curve_expand(const double* tol);

    // Marks a curve without given tangents as closed when its ends are exactly equal.
    void close_if_ends_equal();

    bool is_expanded() const { return record.points == expanded_; }

    // A position with an expanded curve's two pieces joined again; the first is taken to be this long.
    line_position joined(line_position position, double first_piece_length) const;

    // For each distinct vertex the last of the caller's that was merged into it; null when none was merged.
    const int32_t* vertex_map() const { return map_.get(); }

    // The distinct vertex into which one of the caller's was merged.
    int32_t distinct_vertex(int32_t vertex) const;

    gx_te_cogo_curve record = {};

private:
    int32_t distinct_count_ = 0;
    owned<st_coord[]> distinct_;
    owned<int32_t[]> map_;
    st_coord expanded_[3] = {};
};
