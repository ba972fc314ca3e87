// Reading single facts from a prepared geometry. An absent value shows in the answer and is not reported; so does a
// null geometry. A null place for the answer is reported ("UVX_1") and answers 0.
//
// A "one-point" (one-curve, ...) geometry holds exactly one primitive, of that type.
#ifndef VXGEO_OBSERVE_H
#define VXGEO_OBSERVE_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// The point of a one-point geometry and 1; otherwise VXGEO_CNULL and 0.
VXGEO_API int vxgeo_obs_point_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_point_y(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_point_z(const spatialobject* geometry, double* value);

// The scales and the rotation (radians) of a one-point geometry with a dynamic record and 1; otherwise 0 and 0.
VXGEO_API int vxgeo_obs_point_dynamic_xscale(const spatialobject* geometry, float* value);
VXGEO_API int vxgeo_obs_point_dynamic_yscale(const spatialobject* geometry, float* value);
VXGEO_API int vxgeo_obs_point_dynamic_rotation(const spatialobject* geometry, float* value);
// Its orientation point and 1. The answer 0 comes with 0.0 for a plain point and VXGEO_CNULL for anything else.
VXGEO_API int vxgeo_obs_point_dynamic_ori_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_point_dynamic_ori_y(const spatialobject* geometry, double* value);

// A coordinate of the envelope's corners, the centroid or the orientation point and 1; 0, writing nothing, when the
// geometry has no such value.
VXGEO_API int vxgeo_obs_llb_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_llb_y(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_llb_z(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_urt_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_urt_y(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_urt_z(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_cen_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_cen_y(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_cen_z(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_ori_x(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_ori_y(const spatialobject* geometry, double* value);
VXGEO_API int vxgeo_obs_ori_z(const spatialobject* geometry, double* value);
// Likewise the angle from the centroid to the orientation point.
VXGEO_API int vxgeo_obs_ori_rotation(const spatialobject* geometry, float* degrees);

// The envelope's extent along x, y or z, computing an unset envelope first. `valid` is 0, and the value not written,
// for the depth of a geometry without z. Answers 1, or 0 after a report.
VXGEO_API int vxgeo_obs_width(spatialobject* geometry, double* value, int* valid);
VXGEO_API int vxgeo_obs_height(spatialobject* geometry, double* value, int* valid);
VXGEO_API int vxgeo_obs_depth(spatialobject* geometry, double* value, int* valid);

// The angle (radians) of a given tangent of a geometry that is one spline and 1; otherwise 0.
VXGEO_API int vxgeo_obs_start_tangent(const spatialobject* geometry, float* angle);
VXGEO_API int vxgeo_obs_end_tangent(const spatialobject* geometry, float* angle);
// The circle of a geometry that is one three-point arc or circle, or a polygon within one, and 1; otherwise 0.
VXGEO_API int vxgeo_obs_center_radius(const spatialobject* geometry, st_coord* centre, double* radius);

// The assembled flag.
VXGEO_API int vxgeo_obs_assembled(const spatialobject* geometry);

// Flags: 1 yes, 0 no, -1 where the question does not apply.

// Whether every primitive is closed; applies when there are primitives and none is a point.
VXGEO_API int vxgeo_obs_is_closed(const spatialobject* geometry);
// Applies to a one-curve geometry.
VXGEO_API int vxgeo_obs_is_invalid(const spatialobject* geometry);
// Applies to a one-path geometry.
VXGEO_API int vxgeo_obs_is_contiguous(const spatialobject* geometry);
// These apply to a one-curve or one-path geometry.
VXGEO_API int vxgeo_obs_is_forward_direction(const spatialobject* geometry);
VXGEO_API int vxgeo_obs_is_reverse_direction(const spatialobject* geometry);
VXGEO_API int vxgeo_obs_is_null_direction(const spatialobject* geometry);

// The number of primitives, in all and by type. These and the next two answer 1.
VXGEO_API int vxgeo_obs_nitems(const spatialobject* geometry, uint32_t* count);
VXGEO_API int vxgeo_obs_npolygons(const spatialobject* geometry, uint32_t* count);
VXGEO_API int vxgeo_obs_npaths(const spatialobject* geometry, uint32_t* count);
VXGEO_API int vxgeo_obs_ncurves(const spatialobject* geometry, uint32_t* count);
VXGEO_API int vxgeo_obs_npoints(const spatialobject* geometry, uint32_t* count);
// The number of segments, arcs, Bezier pieces and splines, and of stored coordinates, in paths and rings too.
VXGEO_API int vxgeo_obs_nsubcurves(const spatialobject* geometry, uint32_t* count);
VXGEO_API int vxgeo_obs_ncoords(const spatialobject* geometry, uint32_t* count);

// Type tests: 1 when the geometry is just one such primitive, else 0.
VXGEO_API int vxgeo_is_point(const spatialobject* geometry);
VXGEO_API int vxgeo_is_curve(const spatialobject* geometry);
VXGEO_API int vxgeo_is_path(const spatialobject* geometry);
VXGEO_API int vxgeo_is_polygon(const spatialobject* geometry);
VXGEO_API int vxgeo_is_polyline(const spatialobject* geometry);
VXGEO_API int vxgeo_is_piecewise_bezier(const spatialobject* geometry);
VXGEO_API int vxgeo_is_vx_curve(const spatialobject* geometry);
// An arc that is not a circle.
VXGEO_API int vxgeo_is_circulararc(const spatialobject* geometry);
// A circle, or a polygon without holes within one.
VXGEO_API int vxgeo_is_circle(const spatialobject* geometry);
// A valid polygon without holes within one curve of 4 or 5 stored coordinates; a box is a quad that fills its envelope.
VXGEO_API int vxgeo_is_triangle(const spatialobject* geometry);
VXGEO_API int vxgeo_is_quad(const spatialobject* geometry);
VXGEO_API int vxgeo_is_box(const spatialobject* geometry);
// A point without z.
VXGEO_API int vxgeo_is_znull(const spatialobject* geometry);

VXGEO_END_C

#endif
