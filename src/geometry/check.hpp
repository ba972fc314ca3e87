// The validity checks, which set the flags of curves, paths and polygons, and the envelope pass.
#pragma once

#include <optional>
#include <span>

#include "vxgeo/geometry.h"

// The checks and the envelope pass of vxgeo/geometry.h, for a record that the caller holds. Without `valid` a check
// reports the first rule broken.
int vxgeo_check_point(const st_point& point, int* valid = nullptr);
int vxgeo_check_curve(st_curve& curve, int* valid = nullptr);
int vxgeo_check_path(st_path& path, int* valid = nullptr);
int vxgeo_check_polygon(st_polygon& polygon, int* valid = nullptr);
int vxgeo_check_geometry(spatialobject& geometry, int* valid = nullptr);
int vxgeo_quick_check_geometry(const spatialobject& geometry);
int vxgeo_envelop_geometry(spatialobject& geometry);

// The coordinates that a computation uses: x and y, or in space z as well.
enum class measured_in { plane, space };

// Whether x and y, and in space z, are finite numbers. A missing z counts as finite.
bool is_finite(const st_coord& coord, measured_in space = measured_in::plane);

// is_finite for every coordinate.
bool all_finite(std::span<const st_coord> coords, measured_in space = measured_in::plane);

// Whether that holds for all that defines the geometry: its points, vertices, spline tangents and the orientation
// points of dynamic points. Stored geometries may hold others, which no computation can use. Centroids are derived,
// and are for their readers to check.
bool has_finite_coordinates(const spatialobject& geometry, measured_in space = measured_in::plane);
bool has_finite_coordinates(const st_geometric_primitive& primitive, measured_in space = measured_in::plane);

// Makes sure that a path, or a polygon's exterior, is checked and joined, and turns its vertices clockwise.
// 1, or 0 after a report.
int vxgeo_util_check_expanded_path(st_path& path);
int vxgeo_util_check_expanded_polygon(st_polygon& polygon);

// Whether a preparation derives centroids, or leaves them as they are for a geometry that is only read for its shape.
enum class centroid_choice { derive, keep };

// Whether a preparation strokes every arc and spline afresh, or keeps the stroke that a curve has. A copy moved near
// the origin keeps the stroke it was moved with: stroked again there, its points would fall on the finer steps of the
// small coordinates, off the places where the host's own stroke, and every result made from it, lie.
enum class stroke_choice { derive, keep };

// A polygon among a geometry's primitives whose exterior its maker knows not to cross or touch itself, as a ring of
// edges that meet only at their ends and pass no place twice cannot. Finding its centroid then spares the sweep that
// would ask. The exterior's list of curves tells that the row still holds that polygon.
struct simple_exterior {
    uint32_t row;
    const nlst* curves;
};
using simple_exteriors = std::span<const simple_exterior>;  // by row, ascending

// vxgeo_envelop_geometry, with the centroids left alone when so chosen. False when memory ran out.
[[nodiscard]] bool envelop_geometry(spatialobject& geometry, centroid_choice centroids, simple_exteriors simple = {});

// The centroid that vxgeo_envelop_geometry would give a prepared geometry whose own is unset, when the primitives'
// centroids and envelopes settle it: that is, when no vertex has a z. Empty otherwise.
[[nodiscard]] std::optional<st_coord> derived_centroid(const spatialobject& geometry);

// vxgeo_prepare_geometry for a caller that can fail: false when memory ran out, which leaves flags or centroids wrong.
// A geometry that is read only for its shape may keep its centroids as they are.
[[nodiscard]] bool try_prepare_geometry(spatialobject& geometry, centroid_choice centroids = centroid_choice::derive,
                                        simple_exteriors simple = {}, stroke_choice strokes = stroke_choice::derive);
