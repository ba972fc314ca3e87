// Typed views of the lists in the geometry records, and walks over their rings and curves.
//
// A null list reads as empty. Const is shallow here, as it is for the C records: reading a geometry may fill the
// caches of its curves and paths, so the views of a const record are not const themselves.
#pragma once

#include <functional>

#include "cogo/coord.hpp"
#include "runtime/list.hpp"
#include "vxgeo/primitive.h"

// The model's notion of "no distance", and its square.
inline constexpr double model_tolerance = 1e-10;
inline constexpr double model_squared_tolerance = 1e-20;

// Whether two coordinates are the same point: in 3D when both have a z, else in the plane.
constexpr bool same_model_point(const st_coord& a, const st_coord& b) {
    return (has_z(a) && has_z(b) ? squared_distance_3d(a, b) : squared_distance(a, b)) < model_squared_tolerance;
}

inline std::span<st_geometric_primitive> primitives_of(const spatialobject& geometry) {
    return elements<st_geometric_primitive>(geometry.primitives);
}
inline std::span<st_path> holes_of(const st_polygon& polygon) { return elements<st_path>(polygon.interiors); }
inline std::span<st_curve> curves_of(const st_path& path) { return elements<st_curve>(path.curves); }
// The stored coordinates: for an arc or a spline, those that define it.
inline std::span<st_coord> coords_of(const st_curve& curve) { return elements<st_coord>(curve.coords); }

// The curve or path as a polyline, densified or joined on first use. Empty after a report when that fails.
inline std::span<st_coord> vertices_of(st_curve& curve) { return elements<st_coord>(vxgeo_get_coord_list(&curve)); }
inline std::span<st_coord> vertices_of(st_path& path) {
    if (!path.vertices) vxgeo_path(&path);
    return elements<st_coord>(path.vertices);
}

// Makes sure that a contiguous path has its vertex list. False after a report when it cannot be joined.
[[nodiscard]] inline bool join_if_contiguous(st_path& path) {
    return !path.contiguous || path.vertices || vxgeo_path(&path);
}

inline bool has_primitives(const spatialobject* geometry) { return geometry && count_of(geometry->primitives) > 0; }

// The envelope of a geometry or a primitive as a rectangle.
template <class Enveloped>
constexpr mer envelope_of(const Enveloped& record) {
    return {record.llb.x, record.llb.y, record.llb.z, record.urt.x, record.urt.y, record.urt.z};
}

// Whether the curve's vertices are a densified list and not its stored coordinates.
constexpr bool is_densified_kind(const st_curve& curve) {
    return curve.kind == VXGEO_ARC || curve.kind == VXGEO_SPLINE;
}

// Whether the curve is an arc or spline with the coordinates that densifying needs.
inline bool can_densify(const st_curve& curve) {
    const uint32_t n = count_of(curve.coords);
    return curve.kind == VXGEO_ARC ? n >= 3 && n % 2 == 1 : curve.kind == VXGEO_SPLINE && curve.coords;
}

// The curve's vertices as far as they exist already: these build nothing and report nothing.
inline nlst* ready_vertex_list(const st_curve& curve) {
    if (is_densified_kind(curve)) return curve.expanded;
    return curve.kind == VXGEO_POLYLINE || curve.kind == VXGEO_BEZIER ? curve.coords : nullptr;
}
inline std::span<st_coord> ready_vertices(const st_curve& curve) {
    return elements<st_coord>(ready_vertex_list(curve));
}

// Whether the curve gives no vertices, however much memory there is.
inline bool lacks_vertices(const st_curve& curve) {
    return ready_vertices(curve).empty() && (!can_densify(curve) || coords_of(curve).empty());
}

// The curve's vertices, densified on first use. Null after a report when densifying fails, but null and silent for an
// arc or spline whose coordinates cannot be densified: the check has flagged it, and that is no failure of the caller.
inline nlst* vertex_list_if_any(st_curve& curve) {
    return can_densify(curve) ? vxgeo_get_coord_list(&curve) : ready_vertex_list(curve);
}

// Whether joining fails however much memory there is: the path is not contiguous, or a curve gives no vertices. Asked
// before a join, it spares one that would only report; asked after a failed one, it tells that the path is to blame,
// since curves that do not meet after all have cleared the flag by then.
inline bool cannot_be_joined(const st_path& path) {
    return !path.contiguous || std::ranges::any_of(curves_of(path), lacks_vertices);
}

// join_if_contiguous for a caller that can go on without the list: false only for want of memory.
[[nodiscard]] inline bool join_if_possible(st_path& path) {
    return cannot_be_joined(path) || join_if_contiguous(path) || cannot_be_joined(path);
}

// Whether the curve's tangent mode includes VXGEO_TANGENT_START, or VXGEO_TANGENT_END.
constexpr bool has_tangent(const st_curve& curve, int32_t end) {
    return curve.tangents.mode == end || curve.tangents.mode == VXGEO_TANGENT_BOTH;
}

inline bool is_three_point_arc(const st_curve& curve) { return curve.kind == VXGEO_ARC && count_of(curve.coords) == 3; }

// Whether the curve is a whole circle, whose middle coordinate is the centre.
inline bool is_circle_curve(const st_curve& curve) {
    return is_three_point_arc(curve) && same_model_point(coords_of(curve).front(), coords_of(curve).back());
}

// The only curve of the only ring of a polygon; null for any other polygon.
inline st_curve* sole_curve_of(const st_polygon& polygon) {
    const std::span<st_curve> curves = curves_of(polygon.exterior);
    return curves.size() == 1 && holes_of(polygon).empty() ? curves.data() : nullptr;
}

// The walks below go in stored order, exteriors before holes. A visitor answers true to go on, and a walk returns
// false when a visitor stopped it.

// visit(st_path&) for each ring. The polygon may be const.
template <class Polygon, class Visit>
bool for_each_ring(Polygon& polygon, Visit visit) {
    return visit(polygon.exterior) && std::ranges::all_of(holes_of(polygon), std::ref(visit));
}

// visit(st_curve&) for each curve in a path, polygon, primitive or geometry.
template <class Visit>
bool for_each_curve(const st_path& path, Visit visit) {
    return std::ranges::all_of(curves_of(path), std::ref(visit));
}

template <class Visit>
bool for_each_curve(const st_polygon& polygon, Visit visit) {
    return for_each_ring(polygon, [&](const st_path& ring) { return for_each_curve(ring, std::ref(visit)); });
}

template <class Visit>
bool for_each_curve(st_geometric_primitive& primitive, Visit visit) {
    switch (primitive.type) {
        case VXGEO_CURVE: return visit(primitive.body.curve);
        case VXGEO_PATH: return for_each_curve(primitive.body.path, std::ref(visit));
        case VXGEO_POLYGON: return for_each_curve(primitive.body.polygon, std::ref(visit));
        default: return true;
    }
}

template <class Visit>
bool for_each_curve(const spatialobject& geometry, Visit visit) {
    return std::ranges::all_of(primitives_of(geometry),
                               [&](st_geometric_primitive& each) { return for_each_curve(each, std::ref(visit)); });
}

// visit(st_path&) for a path primitive, or for each ring of a polygon primitive.
template <class Visit>
bool for_each_path(st_geometric_primitive& primitive, Visit visit) {
    if (primitive.type == VXGEO_PATH) return visit(primitive.body.path);
    return primitive.type != VXGEO_POLYGON || for_each_ring(primitive.body.polygon, std::ref(visit));
}
