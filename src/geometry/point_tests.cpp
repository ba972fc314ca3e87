// Whether a point is another point, lies on a line, or lies inside a ring or polygon.
#include "geometry/point_tests.hpp"

#include "cogo/ring.hpp"
#include "geometry/views.hpp"
#include "runtime/report.hpp"

namespace {

// Tests a coordinate against ever larger shapes. The touch tests build on one segment test and go
// up through vertex runs, curves and paths to polygons, stopping at the first hit. The inside
// tests need a ring's joined vertex list, which they have built when it is missing, and a polygon
// then takes away what its holes cover. In the exported functions the int result says whether the
// question could be answered, and the answer itself goes out through the pointer.
constexpr reporter report{"vxgeo_inside_path"};

bool within_band(double value, double low, double high) {
    return value >= low - model_tolerance && value <= high + model_tolerance;
}

// The closed flag may come from a blob, so it is not taken on trust.
bool closes(std::span<const st_coord> ring) {
    // The size is compared first because front and back may not be called on an empty span.
    return ring.size() >= min_ring_points &&
           (same_xy(ring.front(), ring.back()) || same_model_point(ring.front(), ring.back()));
}

}  // namespace

int vxgeo_equals_coord_coord(const st_coord* a, const st_coord* b, int* equal) {
    if (!report.given({{"crd1", a}, {"crd2", b}, {"equal", equal}})) return 0;
    *equal = same_model_point(*a, *b);
    return 1;
}

bool vxgeo_touch_coord_segment(const st_coord& point, const st_coord& a, const st_coord& b) {
    if (!within_touching_span(point, a, b)) return false;
    // A vertical segment would divide by zero in the slope below, so its range in y is compared
    // instead.
    if (a.x == b.x) return within_band(point.y, std::min(a.y, b.y), std::max(a.y, b.y));
    const st_coord& left = a.x < b.x ? a : b;
    const st_coord& right = a.x < b.x ? b : a;
    // Measured from the segment's own end: an intercept at x = 0 would lose more than the tolerance on a map.
    const double slope = (right.y - left.y) / (right.x - left.x);
    // For the segment from (0,0) to (4,2) the slope is 0.5, so the point (2,1) gives 0.5 * 2 - 1 =
    // 0 and touches, while (2,1.5) is off by 0.5.
    return std::fabs(slope * (point.x - left.x) - (point.y - left.y)) <= model_tolerance;
}

bool touches_vertex_run(const st_coord& point, std::span<const st_coord> vertices) {
    // Starts at the second vertex, so a run of none or one has no segment and touches nothing.
    for (size_t i = 1; i < vertices.size(); ++i) {
        if (vxgeo_touch_coord_segment(point, vertices[i - 1], vertices[i])) return true;
    }
    return false;
}

int vxgeo_touch_coord_polyline(const st_coord* point, const nlst* coords, int* touches) {
    if (!report.given({{"point", point}, {"touches", touches}})) return 0;
    *touches = touches_vertex_run(*point, elements<st_coord>(coords));
    // An empty list is a failure, not a miss, although the output has been set to 0.
    return count_of(coords) > 0;
}

int vxgeo_touch_coord_curve(const st_coord* point, st_curve* curve, int* touches) {
    if (!report.given({{"curve", curve}})) return 0;
    return vxgeo_touch_coord_polyline(point, vxgeo_get_coord_list(curve), touches);
}

int vxgeo_touch_coord_path(const st_coord* point, st_path* path, int* touches) {
    if (!report.given({{"point", point}, {"path", path}, {"touches", touches}})) return 0;
    *touches = 0;
    // Answers false, which ends the walk, both on a failure and on a hit. The return below tells
    // them apart: after a hit `touches` is set and the call succeeds, after a failure it is still
    // 0.
    const auto misses = [&](st_curve& curve) { return vxgeo_touch_coord_curve(point, &curve, touches) && !*touches; };
    return for_each_curve(*path, misses) || *touches;
}

int vxgeo_touch_coord_polygon(const st_coord* point, st_polygon* polygon, int* touches) {
    if (!report.given({{"point", point}, {"polygon", polygon}, {"touches", touches}})) return 0;
    const auto misses = [&](st_path& ring) { return vxgeo_touch_coord_path(point, &ring, touches) && !*touches; };
    return for_each_ring(*polygon, misses) || *touches;
}

namespace {

int inside_coord_path(const st_coord& point, st_path& ring, const segment_runs& runs, int& where) {
    where = VXGEO_OUTSIDE;
    if (!ring.vertices && !vxgeo_path(&ring)) return 0;
    if (!ring.closed) return report(error_code::not_closed, "what%s", "ST_Path");
    const std::span<const st_coord> vertices = elements<st_coord>(ring.vertices);
    // A ring flagged closed whose vertices do not meet is answered as outside, without a report.
    if (closes(vertices) && ring_covers_point(vertices, runs, point)) where = VXGEO_INSIDE;
    return 1;
}

}  // namespace

int vxgeo_inside_coord_path(const st_coord* point, st_path* ring, int* where) {
    if (!report.given({{"point", point}, {"path", ring}, {"where", where}})) return 0;
    return inside_coord_path(*point, *ring, {}, *where);
}

int inside_coord_polygon(const st_coord& point, st_polygon& polygon, std::span<const segment_runs> rings, int& where) {
    // Index 0 belongs to the exterior and the holes follow from 1, in list order. A ring beyond
    // the given runs gets an empty set, which is how the exported function passes none.
    const auto runs_of_ring = [rings](size_t ring) { return ring < rings.size() ? rings[ring] : segment_runs{}; };
    if (!inside_coord_path(point, polygon.exterior, runs_of_ring(0), where)) return 0;
    size_t ring = 1;
    for (st_path& hole : holes_of(polygon)) {
        // Once the point is outside, be it the exterior or through a hole, further holes cannot
        // change the answer.
        if (where == VXGEO_OUTSIDE) break;
        int in_hole;
        if (!inside_coord_path(point, hole, runs_of_ring(ring++), in_hole)) return 0;
        if (in_hole == VXGEO_INSIDE) where = VXGEO_OUTSIDE;
    }
    return 1;
}

int vxgeo_inside_coord_polygon(const st_coord* point, st_polygon* polygon, int* where) {
    if (!report.given({{"point", point}, {"polygon", polygon}, {"where", where}})) return 0;
    return inside_coord_polygon(*point, *polygon, {}, *where);
}
