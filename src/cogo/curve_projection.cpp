// Projection onto a spline: onto the nearest segment of a dense polyline along it, found through the box index.
#include "cogo/curve_projection.hpp"

#include <algorithm>
#include <bit>

#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"
#include "cogo/spline.hpp"

namespace {

// The spacing of the dense points, as a share of the curve's larger extent.
constexpr double spacing_per_extent = 0.005;

}  // namespace

// The order matters: a curve of two vertices must be expanded before it can be solved, and the box
// index is built over the finished dense points.
int prepared_curve_projection::prepare(const gx_te_cogo_curve& curve, const double* tol) {
    tolerance_ = work_tolerance_of(tol);
    // Feet kept from an earlier curve are hidden by the zero count, since project() looks only at
    // slots below it.
    remembered_count_ = 0;
    if (!curve_.load(curve, tol)) return GX_TE_COGO_NO_MEMORY;
    if (curve_.record.count < 1) return GX_TE_COGO_NONE;
    if (curve_.record.count == 2) {
        if (const int status = curve_.gx_te_cogo_curve_expand(tol); status != GX_TE_COGO_OK) return status;
    }
    return densify() && index_segments(segments_, dense_.span()) ? GX_TE_COGO_OK : GX_TE_COGO_NO_MEMORY;
}

bool prepared_curve_projection::densify() {
    dense_.clear();
    vertex_rows_.clear();
    if (!vertex_rows_.append(0) || !dense_.append(curve_.record.points[0])) return false;
    if (curve_.record.count == 1) return true;

    curve_.close_if_ends_equal();
    tension_spline spline;
    if (!solve_spline(curve_.record, spline)) return false;
    const mer extent = envelope_of_points(spline.vertices);
    // An extent of 200 by 50 gives a step of 0.005 * 200 = 1, so the number of dense points does
    // not depend on the units of the coordinates.
    const double step = spacing_per_extent * std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
    for (size_t piece = 0; piece < spline.piece_count(); ++piece) {
        // Each piece adds points after the last one, so the newest row is that of the piece's end
        // vertex. If the first piece adds 40 points, the rows so far are 0 and 40.
        if (!gx_te_cogo_curve_emit(spline, piece, step, dense_) || !vertex_rows_.append(dense_.size() - 1)) {
            return false;
        }
    }
    return true;
}

// Segment k joins the dense rows k and k + 1. The answer stays 0 if no segment is visited.
size_t prepared_curve_projection::nearest_segment(const st_coord& p) const {
    uint32_t nearest = 0;
    double least = infinity;
    segments_.least_distance(box_of(p), infinity, [&](uint32_t k) {
        const double distance = foot_on_segment(dense_[k], dense_[k + 1], p).distance;
        // The lower row wins a tie, so a point equally near to two segments gets the same answer
        // whatever the order of the visits.
        if (distance < least || (distance == least && k < nearest)) {
            least = distance;
            nearest = k;
        }
        return distance;
    });
    return nearest;
}

// Both rows are included; equal rows leave a single point and no length.
double prepared_curve_projection::length_between(size_t first_row, size_t last_row) const {
    return length_of_points(dense_.span().subspan(first_row, last_row - first_row + 1));
}

gx_te_cogo_intr_item prepared_curve_projection::gx_te_cogo_curve_proj_dense(const st_coord& p) const {
    gx_te_cogo_intr_item foot = {};
    project_onto_segment_of(dense_.span(), nearest_segment(p), p, foot, &tolerance_);
    const auto row = static_cast<uint32_t>(foot.index_a);
    // Takes the last vertex at or before the row. With vertices at rows 0, 40 and 80, row 39
    // belongs to piece 0 and row 40 to piece 1. Row 0 is always a vertex, so stepping back by one
    // stays inside the list.
    const uint32_t* piece_start = std::upper_bound(vertex_rows_.begin(), vertex_rows_.end(), row) - 1;
    const double along = length_between(*piece_start, row) + distance_2d(dense_[row], foot.point);
    const line_position position = {static_cast<int32_t>(piece_start - vertex_rows_.begin()), along};
    return make_intr_item(foot.point, position, position);
}

gx_te_cogo_intr_item prepared_curve_projection::project(const st_coord& p) const {
    // Bit for bit, so that a NaN finds itself and a point that only equals another is projected afresh. The foot
    // depends on the point's place in the plane alone; the ends of pieces often differ only in z.
    const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    const auto is_p = [&](const remembered_foot& kept) { return same(kept.point.x, p.x) && same(kept.point.y, p.y); };
    const std::span<const remembered_foot> kept(remembered_, std::min(remembered_count_, feet_remembered));
    if (const auto found = std::ranges::find_if(kept, is_p); found != kept.end()) return found->foot;
    const gx_te_cogo_intr_item foot = foot_of(p);
    // The count keeps growing and its remainder picks the slot: the ninth point, with count 8,
    // goes to slot 0.
    remembered_[remembered_count_++ % feet_remembered] = {p, foot};
    return foot;
}

gx_te_cogo_intr_item prepared_curve_projection::foot_of(const st_coord& p) const {
    const gx_te_cogo_intr_item foot = gx_te_cogo_curve_proj_dense(p);
    line_position position = {foot.index_a, foot.distance_a};
    // An expanded curve has two pieces where the caller's has one. The length of the first is
    // needed to state a position on the second as a length along the caller's piece.
    if (curve_.is_expanded()) position = curve_.joined(position, length_between(0, vertex_rows_[1]));
    // Comes after the joining, because the map is indexed by the vertices of the cleaned curve and
    // not by those of the expanded one. Without a map the index stands.
    if (const int32_t* map = curve_.vertex_map()) position.index = map[position.index];
    return make_intr_item(foot.point, position, position);
}

int gx_te_cogo_proj_pt_curve(const st_coord* p, const gx_te_cogo_curve* curve, gx_te_cogo_intr_item* item,
                             const double* tol) {
    // Set before anything can fail; after a failure this is the only field of `item` that has
    // changed.
    item->point.z = VXGEO_ZNULL;
    prepared_curve_projection projection;
    const int status = projection.prepare(*curve, tol);
    if (status == GX_TE_COGO_OK) *item = projection.project(*p);
    return status;
}
