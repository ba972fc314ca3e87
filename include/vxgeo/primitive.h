// Operations on a single point, curve, path or polygon: vertices, tangents, filters, lengths and point tests.
//
// Unless it says otherwise an operation answers 1, or 0 after a report. Angles are radians from the x axis.
#ifndef VXGEO_PRIMITIVE_H
#define VXGEO_PRIMITIVE_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Rebuilds the expanded list of an arc or spline, and drops that of any other curve. A failure keeps the old list.
// An open arc, or an open spline without given tangents, gets the same points whichever way it runs.
VXGEO_API int vxgeo_curve(st_curve* curve);
// The curve as a polyline: its stored coordinates, or its expanded ones, built when missing. The list stays the
// curve's. Null after a report when there is none.
VXGEO_API nlst* vxgeo_get_coord_list(st_curve* curve);

// Rebuilds the vertex list of a path that is flagged contiguous ("UVX_7" otherwise), turning curves round as their
// ends require. A failure keeps the old list; curves that do not meet also clear the path's flags.
VXGEO_API int vxgeo_path(st_path* path);
// Makes the vertices of a closed path run clockwise (1) or counter-clockwise (0), joining the path if need be.
VXGEO_API int vxgeo_path_rotation(st_path* path, uint32_t clockwise);
// Reorders a path's curves so that those that meet follow each other, and sets their directions to match. Circles
// and curves without two ends come first. Flags and vertex list are not touched, and on failure nothing is.
VXGEO_API int vxgeo_curve_sort(st_path* path);

// Reverses an array of coordinates in place.
VXGEO_API void vxgeo_cogo_poly_reverse(st_coord* coords, int32_t count);

// The Douglas-Peucker simplification of a coordinate list, curve or contiguous path, as a new list for the caller to
// nlst_free; null on failure and for no coordinates.
VXGEO_API nlst* vxgeo_filter(const nlst* coords, double tolerance);
VXGEO_API nlst* vxgeo_curve_filter(st_curve* curve, double tolerance);
VXGEO_API nlst* vxgeo_path_filter(st_path* path, double tolerance);

// The angle of a tangent that a spline's mode says is given; 0 while its tangent point is unset.
VXGEO_API int vxgeo_curve_start_tangent(const st_curve* curve, float* angle);
VXGEO_API int vxgeo_curve_end_tangent(const st_curve* curve, float* angle);
// Sets a tangent point from an angle. On a curve of another kind or mode the point is set too, but the answer is 0.
VXGEO_API int vxgeo_curve_start_tangent_orientation(st_curve* curve, float angle);
VXGEO_API int vxgeo_curve_end_tangent_orientation(st_curve* curve, float angle);

// Reads or sets the angle from a dynamic point to its orientation point.
VXGEO_API int vxgeo_point_dynamic_rotation(const st_point* point, float* angle);
VXGEO_API int vxgeo_point_dynamic_orientation(st_point* point, float angle);

// The length of the curve as a polyline. In 3D a vertex without z fails ("UVX_2") and leaves the length up to there.
VXGEO_API int vxgeo_length(st_curve* curve, double* length);
VXGEO_API int vxgeo_length_3d(st_curve* curve, double* length);
// Adds that length to the sum, on success only.
VXGEO_API int vxgeo_sum_length(st_curve* curve, double* sum);
VXGEO_API int vxgeo_sum_length_3d(st_curve* curve, double* sum);

// Writes 1 when the points are less than 1e-10 apart (in 3D if both have a z), else 0.
VXGEO_API int vxgeo_equals_coord_coord(const st_coord* a, const st_coord* b, int* equal);

// Writes 1 when the point lies on the line, or on a ring of the polygon, else 0. On means within 1e-10 measured along
// y, or along x for a vertical segment. An empty coordinate list fails without a report.
VXGEO_API int vxgeo_touch_coord_polyline(const st_coord* point, const nlst* coords, int* touches);
VXGEO_API int vxgeo_touch_coord_curve(const st_coord* point, st_curve* curve, int* touches);
VXGEO_API int vxgeo_touch_coord_path(const st_coord* point, st_path* path, int* touches);
VXGEO_API int vxgeo_touch_coord_polygon(const st_coord* point, st_polygon* polygon, int* touches);

enum { VXGEO_OUTSIDE = 0, VXGEO_INSIDE = 4 };

// Writes VXGEO_INSIDE for a point in or on a ring, else VXGEO_OUTSIDE; so the boundary of a hole is outside its
// polygon. A ring that is not closed fails ("UVX_6").
VXGEO_API int vxgeo_inside_coord_path(const st_coord* point, st_path* ring, int* where);
VXGEO_API int vxgeo_inside_coord_polygon(const st_coord* point, st_polygon* polygon, int* where);

VXGEO_END_C

#endif
