// Planar measures of size: area, length, perimeter and the separation of two points.
#include "functions/measures.hpp"

#include "vxgeo/cogo.h"

namespace {

// Joins the ring's curves into a vertex list if that has not been done yet. On failure `sum` is
// left as it was, so an unusable ring adds nothing.
bool area_calc(st_path& ring, double& sum) {
    if (!ring.vertices && !vxgeo_path(&ring)) return false;
    double area = 0;
    if (!gx_cogo_poly_area(ring.vertices, &area)) return reporter{"func_area"}.bad_argument("polygon");
    sum += area;
    return true;
}

int measure_curves(function_name function, measured_kind kind, measured_in space, const spatialobject* g, double* value,
                   int* result) {
    const auto call = check_measure(function, g, kind, space, value, result);
    if (call.ended()) return call.status();

    // Length and perimeter share this sum: `kind` only decides which geometries are let in, while
    // `space` picks the planar or the spatial length.
    const auto add_length = space == measured_in::space ? vxgeo_sum_length_3d : vxgeo_sum_length;
    double length = 0;
    // The walk stops at the first curve that cannot be measured, and `measured` carries that on to
    // the answer.
    const bool measured = for_each_curve(*g, [&](st_curve& curve) { return add_length(&curve, &length) != 0; });
    return answer_measure(function, length, measured, value, result);
}

// All primitives must be of the kind: two polygons and a point give 2 != 3 and are refused. Curves
// and paths both count as lines, so two curves and a path pass as `lines`, but not as
// `single_line`, which needs a total of one.
bool is_of_kind(const spatialobject& geometry, measured_kind kind) {
    const primitive_counts counts = vxgeo_scan_geometry(geometry);
    if (kind == measured_kind::polygons) return counts.polygons == count_of(geometry.primitives);
    return counts.curves + counts.paths == count_of(geometry.primitives) &&
           (kind == measured_kind::lines || counts.total == 1);
}

}  // namespace

bool add_polygon_area(st_polygon& polygon, double& sum) {
    double exterior = 0, holes = 0;
    // The holes are measured only if the exterior could be, and stop at the first one that fails.
    // An exterior of 100 with holes of 10 and 15 adds 75 to the sum.
    const bool measured = area_calc(polygon.exterior, exterior) &&
                          std::ranges::all_of(holes_of(polygon), [&](st_path& hole) { return area_calc(hole, holes); });
    sum += exterior - holes;
    // Compared only when every ring was measured, as a partial total of the holes proves nothing.
    if (measured && holes > exterior) return reporter{"func_area"}(error_code::holes_exceed_exterior);
    return measured;
}

// The finite check follows `space` too, and a point that lacks z fails only when measuring in
// space.
bool is_single_point(const spatialobject* geometry, measured_in space) {
    const st_point* const point = vxgeo_have_point(geometry);
    return point && (space == measured_in::plane || has_z(point->coord)) && is_finite(point->coord, space);
}

call_checks check_measure(function_name function, const spatialobject* g, measured_kind kind, measured_in space,
                          const double* value, int* result) {
    // The arguments of the chained checks are evaluated even if an earlier check has failed, which
    // is why the last one tests `g` again before following it.
    return call_checks(function, result, VXGEO_FALSE)
        .value(value)
        .usable(g, space)
        .usable_if(g && is_of_kind(*g, kind) && (space == measured_in::plane || has_z(g->centroid)));
}

call_checks check_point_measure(function_name function, const spatialobject* a, const spatialobject* b,
                                measured_in space, const double* value, int* result) {
    // Passes on false as the answer for input that is not two single points, as for the other
    // measures.
    return call_checks(function, result, VXGEO_FALSE)
        .value(value)
        .usable_if(is_single_point(a, space) && is_single_point(b, space))
        .same_csid(a, b);
}

int func_area(spatialobject* g, double* value, int* result) {
    const auto call = check_measure("func_area", g, measured_kind::polygons, measured_in::plane, value, result);
    if (call.ended()) return call.status();

    double area = 0;
    const bool measured = std::ranges::all_of(primitives_of(*g), [&](st_geometric_primitive& primitive) {
        // The polygon member can be read without looking at the type, because the check let in
        // nothing but polygons.
        return add_polygon_area(primitive.body.polygon, area);
    });
    return answer_measure("func_area", area, measured, value, result);
}

int func_length(spatialobject* g, double* value, int* result) {
    return measure_curves("func_length", measured_kind::lines, measured_in::plane, g, value, result);
}

int func_length_3d(spatialobject* g, double* value, int* result) {
    return measure_curves("func_length_3d", measured_kind::lines, measured_in::space, g, value, result);
}

// Accepts polygons only; lines have to go through the length functions.
int func_perimeter(spatialobject* g, double* value, int* result) {
    return measure_curves("func_perimeter", measured_kind::polygons, measured_in::plane, g, value, result);
}

int func_perimeter_3d(spatialobject* g, double* value, int* result) {
    return measure_curves("func_perimeter_3d", measured_kind::polygons, measured_in::space, g, value, result);
}

// Heights count, so there is no planar fallback for points that lack z.
int func_separation(spatialobject* a, spatialobject* b, double* value, int* result) {
    const auto call = check_point_measure("func_separation", a, b, measured_in::space, value, result);
    if (call.ended()) return call.status();

    const double separation = distance_3d(vxgeo_have_point(a)->coord, vxgeo_have_point(b)->coord);
    return answer_measure("func_separation", separation, true, value, result);
}
