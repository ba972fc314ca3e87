// Length, reversal and nearest point of a polyline.
#include "cogo/polyline.hpp"

#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"
#include "vxgeo/cogo.h"

std::span<const st_coord> required_points(const nlst* list) {
    return nlst_index(list, 0) ? elements<st_coord>(list) : std::span<const st_coord>();
}

bool index_segments(box_index& index, std::span<const st_coord> points) {
    // The count is unsigned, so subtracting 1 from an empty line would wrap round. A single point
    // gives no rows.
    return index.build(points.empty() ? 0 : points.size() - 1, box_layout::sequential,
                       [&](uint32_t k) { return box_of(points[k], points[k + 1]); });
}

double length_of_points(std::span<const st_coord> points) {
    double length = 0;
    for (size_t k = 1; k < points.size(); ++k) length += distance_2d(points[k - 1], points[k]);
    return length;
}

double gx_te_cogo_poly_length(const st_coord* pts, uint32_t n) {
    // The count is tested first, so a null array with no points returns 0 without a report.
    if (n == 0 || !engine_kit_report.given({{"pts", pts}})) return 0;
    return length_of_points({pts, n});
}

void gx_te_cogo_poly_reverse(st_coord* pts, int32_t n) { std::ranges::reverse(counted_span(pts, n)); }

void gx_cogo_poly_reverse(nlst* list) {
    // The call serves as the check, which also reports an absent or empty list; the writable view
    // is taken only after it.
    if (!required_points(list).empty()) std::ranges::reverse(elements<st_coord>(list));
}

void gx_te_cogo_list_reverse(nlst* list) { gx_cogo_poly_reverse(list); }

void project_onto_segment_of(std::span<const st_coord> points, size_t segment, const st_coord& p,
                             gx_te_cogo_intr_item& out, const double* tol) {
    // On a line of one point the end is clamped to that point, so nothing past the array is read.
    const st_coord& end = points[std::min(segment + 1, points.size() - 1)];
    gx_te_cogo_proj_pt_vec(&p, &points[segment], &end, &out.point, tol);
    // A foot at the end vertex takes that vertex's exact coordinates and the next index. The size
    // test keeps a single point at index 0.
    if (points.size() > 1 && same_fuzzy_point(out.point, end, work_tolerance_of(tol))) {
        out.point = end;
        ++segment;
    }
    out.index_a = out.index_b = static_cast<int32_t>(segment);
}

int gx_te_cogo_proj_pt_poly(const st_coord* p, const gx_te_cogo_polyline* line, gx_te_cogo_intr_item* out,
                            const double* tol) {
    if (!engine_kit_report.given({{"p", p}, {"line", line}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    const std::span<const st_coord> points = points_of(*line);
    if (points.empty()) return GX_TE_COGO_NONE;
    // Stays 0 for a line of one point, where the loop does not run.
    size_t nearest = 0;
    double least = infinity;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const double distance = foot_on_segment(points[k], points[k + 1], *p).distance;
        // The strict comparison keeps the earliest of equally near segments. On (0,0), (4,0),
        // (4,4) the point (5,-1) is equally far from both, so segment 0 is kept, and the
        // projection below then moves the index to 1.
        if (distance < least) {
            least = distance;
            nearest = k;
        }
    }
    project_onto_segment_of(points, nearest, *p, *out, tol);
    return GX_TE_COGO_OK;
}
