// The validity checks, which set the flags of curves, paths and polygons, and the envelope pass.
#pragma once

#include <optional>

#include "vxgeo/geometry.h"

// The full checks; they also densify arcs and splines. Given `valid`, a check is silent: it sets every flag it can,
// writes 1 or 0 and answers 1. Without, it reports the first broken rule, stops there and answers 0; else 1.
// A path need not be contiguous or closed, but a ring must be both.
int vxgeo_check_point(const st_point& point, int* valid = nullptr);
int vxgeo_check_curve(st_curve& curve, int* valid = nullptr);
int vxgeo_check_path(st_path& path, int* valid = nullptr);
int vxgeo_check_polygon(st_polygon& polygon, int* valid = nullptr);
// Also releases an empty primitive list.
int vxgeo_check_geometry(spatialobject& geometry, int* valid = nullptr);

// The coordinates that a computation uses: x and y, or in space z as well.
enum class measured_in { plane, space };

// Whether x and y, and in space z, are finite numbers. A missing z counts as finite.
bool is_finite(const st_coord& coord, measured_in space = measured_in::plane);

// Whether that holds for each of the geometry's points and defining vertices. Stored geometries may hold others,
// which no computation can use.
bool has_finite_coordinates(const spatialobject& geometry, measured_in space = measured_in::plane);

// 1 when the flags that a full check left allow the geometry to be used, else 0; prints nothing. A geometry without a
// primitive list passes, one with an empty list does not.
int vxgeo_quick_check_geometry(const spatialobject& geometry);

// Makes sure that a path, or a polygon's exterior, is checked and joined, and turns its vertices clockwise.
// 1, or 0 after a report.
int vxgeo_util_check_expanded_path(st_path& path);
int vxgeo_util_check_expanded_polygon(st_polygon& polygon);

// Computes the envelopes of a checked geometry and its primitives, and their centroids; a valid polygon keeps a
// centroid that lies inside it, and the geometry keeps one that is set. Builds missing caches on the way. Answers 0
// when memory ran out for one of those, in which case the results are only approximate; else 1.
int vxgeo_envelop_geometry(spatialobject& geometry);

// Whether a preparation derives centroids, or leaves them as they are for a geometry that is only read for its shape.
enum class centroid_choice { derive, keep };

// vxgeo_envelop_geometry, with the centroids left alone when so chosen. False when memory ran out.
[[nodiscard]] bool envelop_geometry(spatialobject& geometry, centroid_choice centroids);

// The centroid that vxgeo_envelop_geometry would give a prepared geometry whose own is unset, when the primitives'
// centroids and envelopes settle it: that is, when no vertex has a z. Empty otherwise.
[[nodiscard]] std::optional<st_coord> derived_centroid(const spatialobject& geometry);

// vxgeo_prepare_geometry for a caller that can fail: false when memory ran out, which leaves flags or centroids wrong.
// A geometry that is read only for its shape may keep its centroids as they are.
[[nodiscard]] bool try_prepare_geometry(spatialobject& geometry, centroid_choice centroids = centroid_choice::derive);
