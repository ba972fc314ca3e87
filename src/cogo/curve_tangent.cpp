// An open end has its end tangent. At any other vertex the direction is that of a short chord of the spline.
#include "cogo/curve_tangent.hpp"

#include <algorithm>

#include "cogo/kit_report.hpp"

namespace {

// The short chord reaches this share of the shorter neighbouring piece, but never less than the tolerance.
constexpr double steps_per_piece = 30;
constexpr double tolerances_per_least_reach = 5;

// The vertex must be the start of a piece, so the last one cannot be asked for.
double gx_te_cogo_curve_vertex_angle(const tension_spline& spline, size_t vertex, double tol) {
    const spline_piece after(spline, vertex);
    // Neighbours of 60 and 90 give a reach of 60 / 30 = 2. Vertex 0 has no piece before it and
    // compares its own piece with itself.
    double reach = std::min(after.chord, spline.chords[vertex > 0 ? vertex - 1 : 0]) / steps_per_piece;
    // With a tolerance of 0.001, a reach of 0.0005 becomes 0.005, which keeps the two points of
    // the chord clearly apart.
    if (reach < tol) reach = tolerances_per_least_reach * tol;
    // The first vertex of a closed curve looks forwards only.
    if (vertex == 0) return heading_of(after.at(reach) - after.start);
    const spline_piece before(spline, vertex - 1);
    // The chord runs from just before the vertex to just after it, so both pieces have a say in
    // the direction.
    return heading_of(after.at(reach) - before.at(before.chord - reach));
}

}  // namespace

int prepared_curve_tangents::prepare(const gx_te_cogo_curve& curve, const double* tol) {
    // The caller's count is kept because angle_at checks the caller's indexes, while the loaded
    // curve may have fewer vertices.
    given_count_ = curve.count;
    tolerance_ = work_tolerance_of(tol);
    if (!curve_.load(curve, tol)) return GX_TE_COGO_NO_MEMORY;
    if (curve_.record.count < 2) return GX_TE_COGO_NONE;
    if (curve_.record.count == 2) {
        const int status = curve_.gx_te_cogo_curve_expand(tol);
        // A degenerate curve of two vertices is answered like one with too few.
        if (status != GX_TE_COGO_OK) return status == GX_TE_COGO_BAD_ARG ? GX_TE_COGO_NONE : status;
    }
    curve_.close_if_ends_equal();
    return solve_spline(curve_.record, spline_) ? GX_TE_COGO_OK : GX_TE_COGO_NO_MEMORY;
}

double prepared_curve_tangents::gx_te_cogo_curve_vertex_tan(int32_t vertex) const {
    const gx_te_cogo_curve& curve = curve_.record;
    const bool at_end = vertex == curve.count - 1;
    if (curve.tangent_mode != GX_TE_COGO_TAN_CLOSED) {
        if (vertex == 0) return curve.start_tangent;
        if (at_end) return curve.end_tangent;
    }
    // The last vertex of a closed curve repeats the first and starts no piece, so vertex 0 answers
    // for it.
    return gx_te_cogo_curve_vertex_angle(spline_, at_end ? 0 : static_cast<size_t>(vertex), tolerance_);
}

int prepared_curve_tangents::angle_at(int32_t vertex, double& angle) const {
    if (vertex < 0 || vertex >= given_count_) return GX_TE_COGO_BAD_ARG;
    const int32_t distinct = curve_.distinct_vertex(vertex);
    // Expansion puts a vertex between the two, so the caller's vertex 1 is number 2 in the solved
    // curve.
    angle = gx_te_cogo_curve_vertex_tan(curve_.is_expanded() ? 2 * distinct : distinct);
    return GX_TE_COGO_OK;
}

void prepared_curve_tangents::store_estimates(gx_te_cogo_curve& curve) const {
    // Equal pointers mean that the record still describes the caller's own vertices, so it can be
    // copied whole.
    if (curve_.record.points == curve.points) curve = curve_.record;
}

int gx_te_cogo_curve_tan(gx_te_cogo_curve* curve, int32_t vertex, double* angle, const double* tol) {
    if (!engine_kit_report.given({{"curve", curve}, {"angle", angle}})) return GX_TE_COGO_BAD_ARG;
    prepared_curve_tangents tangents;
    int status = tangents.prepare(*curve, tol);
    if (status == GX_TE_COGO_OK) status = tangents.angle_at(vertex, *angle);
    // A vertex index out of range therefore leaves the caller's record as it was.
    if (status == GX_TE_COGO_OK) tangents.store_estimates(*curve);
    return status;
}
