// The directions of a tension spline at its vertices.
#pragma once

#include "cogo/spline.hpp"
#include "cogo/working_curve.hpp"

// gx_te_cogo_curve_tan for many vertices of one curve, which is solved only once.
class prepared_curve_tangents {
public:
    // OK, NONE for fewer than two distinct vertices, or NO_MEMORY. The curve's vertices must outlive this object.
    int prepare(const gx_te_cogo_curve& curve, const double* tol);

    // After OK from prepare: OK with the direction at one of the caller's vertices, or BAD_ARG for any other index.
    int angle_at(int32_t vertex, double& angle) const;

    // Gives the caller's record the tangents and the mode that were worked out for it, unless they belong to a
    // changed copy.
    void store_estimates(gx_te_cogo_curve& curve) const;

private:
    double gx_te_cogo_curve_vertex_tan(int32_t vertex) const;

    working_curve curve_;
    tension_spline spline_;
    int32_t given_count_ = 0;
    double tolerance_ = 0;
};
