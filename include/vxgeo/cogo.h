// The fixed-tolerance coordinate-geometry kit: rings, envelopes, arcs, splines and line thinning.
//
// It works on arrays and lists of st_coord and takes no tolerance: two points coincide when their squared distance
// is below 1e-20. Operations answer 1 or 0, or return a new list that the caller releases with nlst_free. A null
// pointer where a point, rectangle or list is needed is reported ("UVX_1") and answers 0, or null.
#ifndef VXGEO_COGO_H
#define VXGEO_COGO_H

#include <stdint.h>

#include "vxgeo/coord.h"
#include "vxgeo/nlst.h"

VXGEO_BEGIN_C

// The bits of an outcode: on which sides of a window a point lies.
enum { GX_COGO_ABOVE = 1, GX_COGO_BELOW = 2, GX_COGO_RIGHT = 4, GX_COGO_LEFT = 8 };

// The Douglas-Peucker flag of a point.
enum { GX_COGO_DP_KEEP = 0, GX_COGO_DP_DROP = 1 };

// ---- Points and segments ----

// 1 when the points coincide: in 3D when both have a z, else in 2D.
VXGEO_API int gx_cogo_verify_tolerance(const st_coord* p, const st_coord* q);

// The distance between two points. The 3D form uses z as it is stored.
VXGEO_API double gx_cogo_dist_2pts(const st_coord* a, const st_coord* b);
VXGEO_API double gx_cogo_dist_2pts_3d(const st_coord* a, const st_coord* b);

// The distance from p to the segment a-b. The 3D form uses z as it is stored.
VXGEO_API double gx_cogo_dist_pt_vec(const st_coord* p, const st_coord* a, const st_coord* b);
VXGEO_API double gx_cogo_dist_pt_vec_3d(const st_coord* p, const st_coord* a, const st_coord* b);

// 1 with the point where two segments meet; 0 when they miss each other or are parallel.
// A point that coincides with a segment's end is a copy of that end, z included.
VXGEO_API int gx_cogo_int_vec_vec(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                                  st_coord* out);

// ---- Envelopes and windows ----

// The envelope of n >= 1 points; a missing z enters the z range like any other value. Returns 1.
VXGEO_API int gx_cogo_envelope(mer* out, const st_coord* pts, int32_t n);

// 1 with the common part of two rectangles (touching counts), 0 when they are disjoint in x or y.
// The result has a z range only when both rectangles have one.
VXGEO_API int gx_cogo_envelope_overlap(const mer* a, const mer* b, mer* out);

// The outcode of p: 0 inside the window or on its border.
VXGEO_API uint32_t gx_cogo_set_code(const st_coord* p, const mer* window);

// The stretches of a path that meet a window, as pairs (first vertex, last vertex). *count is the number of
// entries in *runs, which the caller releases with gx_free; null and 0 when there are none. 0 when out of memory.
VXGEO_API int gx_cogo_set_polysegs(const mer* window, const st_coord* pts, uint32_t n, uint32_t** runs,
                                   uint32_t* count);

// ---- Rings and paths: lists of st_coord; a ring repeats its first point ----

// 1 with the unsigned area. 0 when the ring does not close, or (reported as "UVX_1") has fewer than four points.
VXGEO_API int gx_cogo_poly_area(const nlst* ring, double* area);

// 1 when the ring runs clockwise or has no area, 0 when it runs counter-clockwise.
VXGEO_API int gx_cogo_poly_clockwise(const nlst* list);

// Reverses the points in place.
VXGEO_API void gx_cogo_poly_reverse(nlst* list);

// 1 when p is inside the ring or within 1e-10 of it. 0 when it is outside, and for a ring that has fewer than
// four points or does not close exactly.
VXGEO_API int gx_cogo_pt_inside_poly(const st_coord* p, const nlst* ring);

// 1 with *crosses telling whether the path crosses itself; 0 for fewer than three points or when out of memory.
VXGEO_API int gx_cogo_poly_cross(const nlst* list, int* crosses);

// ---- Arcs and splines ----

// 1 with the centre and radius of the arc from p0 through p1 to p2; 0 for collinear points.
// When p0 and p2 coincide the figure is a whole circle about p1.
VXGEO_API int gx_cogo_arc_center_radius(const st_coord* p0, const st_coord* p1, const st_coord* p2, st_coord* centre,
                                        double* radius);

// That arc as a new list of points at most pi / (n - 2) apart; null when out of memory. Collinear points come
// back as they are. A whole circle starts due east of p1, wherever p0 lies, and runs clockwise.
VXGEO_API nlst* gx_cogo_arc(const st_coord* p0, const st_coord* p1, const st_coord* p2, uint32_t n);

// The tension spline through the points as a new list of about k points per vertex; null when out of memory.
// Repeated points are dropped; a single point, or two without a tangent, come back as they are.
VXGEO_API nlst* gx_cogo_curve(const nlst* points, const st_curve_tangents* tangents, uint32_t k);

// ---- Douglas-Peucker thinning; a tolerance of 0 or less drops only points that lie on the line ----

// Sets GX_COGO_DP_DROP in the flags of the points strictly between first and last that can go.
// Points already flagged are passed over. Distances are 3D when mode3d is 1.
VXGEO_API void gx_cogo_filter_smax(const st_coord* pts, int32_t* flags, double tol, uint32_t first, uint32_t last,
                                   int mode3d);

// A new list of the points that stay; null for an empty list or when out of memory.
VXGEO_API nlst* gx_cogo_dp_filter(const nlst* list, double tol);
VXGEO_API nlst* gx_cogo_dp_filter_3d(const nlst* list, double tol);

VXGEO_END_C

#endif
