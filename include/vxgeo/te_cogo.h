// The topology engine's coordinate-geometry kit: segments, circles, arcs, ellipses, polylines and splines.
//
// The kit keeps no state and works in x and y; a point that it computes has no z, one that it copies keeps its z.
// The last argument `tol` points to the working tolerance, null meaning 1e-8. Sideways distances are positive to
// the right of the direction of travel, and signed areas are positive for clockwise figures. Any other pointer that
// is null, unless it is said to be optional, is reported ("UVX_1"): the operation answers BAD_ARG where it answers a
// status or a count of points, and otherwise 0, null or nothing.
#ifndef VXGEO_TE_COGO_H
#define VXGEO_TE_COGO_H

#include <stdint.h>

#include "vxgeo/coord.h"
#include "vxgeo/nlst.h"

VXGEO_BEGIN_C

// Statuses. Operations that answer yes or no return 1 or 0, and those that write points return how many.
enum {
    GX_TE_COGO_FOUND = 1,     // an intersection driver found at least one hit
    GX_TE_COGO_NONE = 0,      // nothing found, or degenerate input
    GX_TE_COGO_OK = -1,       // success
    GX_TE_COGO_BAD_ARG = -2,  // a null pointer, a radius below the tolerance, too few points
    GX_TE_COGO_NO_MEMORY = -3
};

// How two circles lie to each other. GX_TE_COGO_NONE means apart.
enum {
    GX_TE_COGO_CIR_TANGENT = 1,
    GX_TE_COGO_CIR_CROSSING = 2,
    GX_TE_COGO_CIR_CONCENTRIC = 5,
    GX_TE_COGO_CIR_SAME = 6
};

// How two rectangles lie to each other.
enum {
    GX_TE_COGO_MER_PARTIAL = 7,
    GX_TE_COGO_MER_DISJOINT = 8,
    GX_TE_COGO_MER_INSIDE = 9,     // the first lies inside the second
    GX_TE_COGO_MER_CONTAINS = 10,  // the second lies inside the first
    GX_TE_COGO_MER_TOUCH = 11      // the overlap has no width or no height
};

// How the ray from a point towards +x meets a segment's line.
enum { GX_TE_COGO_RAY_MISSES = 12, GX_TE_COGO_RAY_CROSSES = 13, GX_TE_COGO_RAY_ON = 14, GX_TE_COGO_RAY_AT_END = 15 };

// Whether two segments that share an end point intersect there.
enum { GX_TE_COGO_SHARED_ENDS_MISS = 0, GX_TE_COGO_SHARED_ENDS_HIT = 1 };

// The distance filter's flag of a point.
enum { GX_TE_COGO_FILTER_KEEP = 0, GX_TE_COGO_FILTER_DROP = -1 };

// How an elliptic arc is divided, given the point setting n. Any other value acts as PER_TURN.
enum {
    GX_TE_COGO_STROKE_PER_ARC = 0,   // 2n steps, whatever the sweep
    GX_TE_COGO_STROKE_PER_TURN = 1,  // steps of 1/n of a turn
    GX_TE_COGO_STROKE_BY_SWEEP = 2   // steps of 1/(n * sweep in radians) of a turn
};

// Which end tangents of a spline are given; the others are estimated from the vertices.
enum {
    GX_TE_COGO_TAN_NONE = 0,
    GX_TE_COGO_TAN_START = 1,
    GX_TE_COGO_TAN_END = 2,
    GX_TE_COGO_TAN_BOTH = 3,
    GX_TE_COGO_TAN_CLOSED = 4  // the last vertex repeats the first, so there are no ends
};

typedef struct gx_te_cogo_circle {
    double cx, cy, cz, radius;
} gx_te_cogo_circle;

// Runs counter-clockwise from start to end; degrees in [0, 360), 0 along +x.
typedef struct gx_te_cogo_arc {
    gx_te_cogo_circle circle;
    double start, end;
} gx_te_cogo_arc;

// Borrows its points. The caller fills the envelope, which the drivers trust.
typedef struct gx_te_cogo_polyline {
    const st_coord* points;
    int32_t count;
    mer envelope;
} gx_te_cogo_polyline;

// A spline under tension through its vertices.
typedef struct gx_te_cogo_curve {
    st_coord* points;
    int32_t count;
    double start_tangent, end_tangent;  // radians
    int32_t tangent_mode;               // GX_TE_COGO_TAN_*
} gx_te_cogo_curve;

// One hit, with its position on each operand: a segment (or spline piece) and the distance from that segment's
// start. A hit on vertex k is (k, 0.0), also for the last vertex; a circle or an arc always has (0, 0.0).
typedef struct gx_te_cogo_intr_item {
    st_coord point;
    int32_t index_a, index_b;
    double distance_a, distance_b;
} gx_te_cogo_intr_item;

// The hits of a driver. Pass it in zeroed and release it with gx_te_cogo_intr_free.
typedef struct gx_te_cogo_intr {
    int32_t count, capacity;
    gx_te_cogo_intr_item* items;
} gx_te_cogo_intr;

// ---- Tolerance, points and rectangles ----

// The working tolerance and its square.
VXGEO_API double gx_te_cogo_get_work_tol(const double* tol);
VXGEO_API double gx_te_cogo_get_squared_tol(const double* tol);

// 1 when the points are at most max(tol, 1e-10) + 1e-10 apart. A null point is reported as "UVX1M" and gives 0.
VXGEO_API int gx_te_same_fuzzy_point(const st_coord* p, const st_coord* q, double tol);

// The same on the 3D distance when both points have a z, and reports a null point alike.
VXGEO_API int gx_te_same_fuzzy_point_3D(const st_coord* p, const st_coord* q, double tol);

// The distance between two points. The 3D form uses z as it is stored.
VXGEO_API double gx_te_cogo_dist_2pts(const st_coord* a, const st_coord* b);
VXGEO_API double gx_te_cogo_dist_2pts_3d(const st_coord* a, const st_coord* b);

// The distance from p to the segment a-b and, unless foot is null, the nearest point.
// On a segment shorter than 1e-8 the foot is p itself.
VXGEO_API double gx_te_cogo_dist_pt_vec(const st_coord* a, const st_coord* b, const st_coord* p, st_coord* foot);

// The rectangle of a segment, without z.
VXGEO_API void gx_te_cogo_vec_mer(const st_coord* p0, const st_coord* p1, mer* out);

// Another name of gx_cogo_envelope.
VXGEO_API int gx_te_cogo_poly_mer(mer* out, const st_coord* pts, int32_t n);

// The relation GX_TE_COGO_MER_* of two rectangles and, unless they are disjoint, their overlap.
// A rectangle that shares its xmin with the one around it counts as inside only when it is b.
VXGEO_API int gx_te_cogo_mer_overlap(const mer* a, const mer* b, mer* out);

// The signed area of a triangle.
VXGEO_API double gx_te_cogo_triangle_area(const st_coord* a, const st_coord* b, const st_coord* c);

// 1 when twice the triangle's area is below the squared tolerance.
VXGEO_API int gx_te_cogo_collinear_pts(const st_coord* a, const st_coord* b, const st_coord* c, const double* tol);

// ---- Segments and lines ----

// 1 with the crossing of two infinite lines, 0 when they are parallel.
VXGEO_API int gx_te_cogo_int_lin_lin(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                                     st_coord* out);

// 1 with the point where the infinite line l0-l1 crosses the segment s0-s1, snapped to a near end; else 0.
VXGEO_API int gx_te_cogo_int_lin_vec(const st_coord* l0, const st_coord* l1, const st_coord* s0, const st_coord* s1,
                                     st_coord* out, const double* tol);

// 1 with the crossing of two segments, else 0. A crossing within the tolerance of an end, even beyond it, is that
// end, A's before B's. mode is GX_TE_COGO_SHARED_ENDS_*. Parallel segments give 0 even when they overlap;
// *parallel, unless null, tells whether they were parallel.
VXGEO_API int gx_te_cogo_int_vec_vec(const st_coord* a0, const st_coord* a1, const st_coord* b0, const st_coord* b1,
                                     st_coord* out, int mode, const double* tol, int* parallel);

// GX_TE_COGO_RAY_* for the ray from p and the line through a and b; the segment's y range plays no part.
VXGEO_API int gx_te_cogo_int_horizont_vec(const st_coord* a, const st_coord* b, const st_coord* p, const double* tol);

// The point nearest to p on the infinite line, or on the segment, a-b; a itself when a-b is shorter than tol.
VXGEO_API void gx_te_cogo_proj_pt_lin(const st_coord* p, const st_coord* a, const st_coord* b, st_coord* out,
                                      const double* tol);
VXGEO_API void gx_te_cogo_proj_pt_vec(const st_coord* p, const st_coord* a, const st_coord* b, st_coord* out,
                                      const double* tol);

// OK with the point of the polyline nearest to p and its segment in both indexes; the distances are not written.
// NONE for an empty polyline.
VXGEO_API int gx_te_cogo_proj_pt_poly(const st_coord* p, const gx_te_cogo_polyline* line, gx_te_cogo_intr_item* out,
                                      const double* tol);

// OK with the unit direction from a to b; NONE when their distance is below the squared tolerance.
VXGEO_API int gx_te_cogo_dir_vec(const st_coord* a, const st_coord* b, double* ux, double* uy, const double* tol);

// OK with the point `along` from a towards b and `side` to the right; NONE when a-b has no direction.
VXGEO_API int gx_te_cogo_lin_offset(const st_coord* a, const st_coord* b, double along, double side, st_coord* out,
                                    const double* tol);

// The same with separate distances for x and y, drawn onto the ellipse of radii side_x, side_y about a.
VXGEO_API int gx_te_cogo_lin_offset_scale(const st_coord* a, const st_coord* b, double along_x, double along_y,
                                          double side_x, double side_y, st_coord* out, const double* tol);

// OK with count points from a towards b, the first one step from a. NONE when a-b has no direction; BAD_ARG for
// no points or a step below the tolerance. The second form steps by the larger of d1 and d2.
VXGEO_API int gx_te_cogo_pts_along_lin(const st_coord* a, const st_coord* b, double step, int32_t count, st_coord* out,
                                       const double* tol);
VXGEO_API int gx_te_cogo_pts_along_lin_scale(const st_coord* a, const st_coord* b, double d1, double d2, int32_t count,
                                             st_coord* out, const double* tol);

// OK with the segment moved `offset` to the right and lengthened by `extend` at both ends; an offset below the
// tolerance gives a plain copy. BAD_ARG for a null pointer or a degenerate segment.
VXGEO_API int gx_te_cogo_parallel_line(const st_coord seg[2], double offset, double extend, st_coord out[2],
                                       const double* tol);

// The same with each end placed by gx_te_cogo_lin_offset_scale.
VXGEO_API int gx_te_cogo_parallel_line_scale(const st_coord seg[2], double side_x, double side_y, double extend_x,
                                             double extend_y, st_coord out[2], const double* tol);

// OK with the segment lengthened at both ends; fails as gx_te_cogo_parallel_line does.
VXGEO_API int gx_te_cogo_extend_line(const st_coord seg[2], double length, st_coord out[2], const double* tol);

// OK with the counter-clockwise angle at `middle` from first to last, in [0, 360): 180 straight on, 90 for a
// right turn. BAD_ARG when an end is the same point as the middle.
VXGEO_API int gx_te_cogo_angle_3pts(const st_coord* first, const st_coord* middle, const st_coord* last,
                                    double* degrees, const double* tol);

// ---- Point sequences ----

// The 2D length of a polyline.
VXGEO_API double gx_te_cogo_poly_length(const st_coord* pts, uint32_t n);

// Reverse an array (null is ignored) or a list in place.
VXGEO_API void gx_te_cogo_poly_reverse(st_coord* pts, int32_t n);
VXGEO_API void gx_te_cogo_list_reverse(nlst* list);

// 1 when a ring that repeats its first point runs clockwise or has no area, else 0. An empty array may be null.
VXGEO_API int gx_te_cogo_poly_clockwise(const st_coord* pts, int32_t n);
VXGEO_API int gx_te_cogo_list_clockwise(const nlst* list);

// Write GX_TE_COGO_FILTER_* for each point: dropped when nearer than min_dist to the last one kept. Both ends
// stay; a last point that is too near costs the kept point before it instead. Distances are 3D when mode3d is 1.
// Return 1.
VXGEO_API int gx_te_cogo_dist_filter_gen(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist, int mode3d);
VXGEO_API int gx_te_cogo_dist_filter_2d(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist);
VXGEO_API int gx_te_cogo_dist_filter_3d(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist);

// ---- Circles and arcs. A three-point arc is its start, a point on it and its end. ----

// OK with the circle, or the arc, through three points; NONE when they are collinear.
// The arc of clockwise points starts at p2, since an arc record always runs counter-clockwise.
VXGEO_API int gx_te_cogo_cir_3pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, gx_te_cogo_circle* out,
                                  const double* tol);
VXGEO_API int gx_te_cogo_arc_3pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, gx_te_cogo_arc* out,
                                  const double* tol);

// OK with the middles of the arc's parts p0-p1 and p1-p2; NONE when the points are collinear.
VXGEO_API int gx_te_cogo_arc_2mid_pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, st_coord* q1,
                                      st_coord* q2, const double* tol);

// 1 when p lies on the arc, else 0.
VXGEO_API int gx_te_cogo_arc_pt(const gx_te_cogo_arc* arc, const st_coord* p);
VXGEO_API int gx_te_cogo_arc3_pt(const st_coord arc[3], const st_coord* p, const double* tol);

// The point at a distance and an angle from the centre; the centre itself for a distance below the tolerance.
VXGEO_API void gx_te_cogo_pt_degree(const st_coord* centre, double distance, double degrees, st_coord* out,
                                    const double* tol);

// OK with the length or the rectangle; BAD_ARG for a radius below the tolerance.
VXGEO_API int gx_te_cogo_arc_length(const gx_te_cogo_arc* arc, double* length, const double* tol);
VXGEO_API int gx_te_cogo_cir_mer(const gx_te_cogo_circle* c, mer* out, const double* tol);
VXGEO_API int gx_te_cogo_arc_mer(const gx_te_cogo_arc* arc, mer* out, const double* tol);

// OK with the point of the circle nearest to p (p itself when it is on it); NONE when p is the centre; BAD_ARG
// for a radius below the tolerance.
VXGEO_API int gx_te_cogo_proj_pt_cir(const gx_te_cogo_circle* c, const st_coord* p, st_coord* out, const double* tol);

// OK with the arc moved `offset` away from its centre. NONE for collinear points; BAD_ARG for a null pointer, a
// closed arc or an offset below the tolerance.
VXGEO_API int gx_te_cogo_parallel_arc(const st_coord arc[3], double offset, st_coord out[3], const double* tol);

// The number of points, 0 to 2, where an infinite line or a segment meets the figure, in order along the line.
// BAD_ARG for a circle whose radius is below the tolerance (such an arc gives 0) or for collinear arc points.
VXGEO_API int gx_te_cogo_int_lin_cir(const st_coord* l0, const st_coord* l1, const gx_te_cogo_circle* c,
                                     st_coord out[2], const double* tol);
VXGEO_API int gx_te_cogo_int_vec_cir(const st_coord* s0, const st_coord* s1, const gx_te_cogo_circle* c,
                                     st_coord out[2], const double* tol);
VXGEO_API int gx_te_cogo_int_vec_arc(const st_coord* s0, const st_coord* s1, const gx_te_cogo_arc* arc, st_coord out[2],
                                     const double* tol);
VXGEO_API int gx_te_cogo_int_vec_arc3(const st_coord* s0, const st_coord* s1, const st_coord arc[3], st_coord out[2],
                                      const double* tol);

// The relation GX_TE_COGO_CIR_* of two circles; NONE when they have no common point, however narrow the gap;
// BAD_ARG for a radius below the tolerance.
VXGEO_API int gx_te_cogo_int_cir_cirdet(const gx_te_cogo_circle* c1, const gx_te_cogo_circle* c2, const double* tol);

// The number of points, 0 to 2, where the figures meet. Any other result is the relation of their circles (or
// BAD_ARG for collinear arc points), and nothing is written.
VXGEO_API int gx_te_cogo_int_cir_cir(const gx_te_cogo_circle* c1, const gx_te_cogo_circle* c2, st_coord out[2],
                                     const double* tol);
VXGEO_API int gx_te_cogo_int_cir_arc(const gx_te_cogo_circle* c, const gx_te_cogo_arc* arc, st_coord out[2],
                                     const double* tol);
VXGEO_API int gx_te_cogo_int_arc_arc(const gx_te_cogo_arc* a1, const gx_te_cogo_arc* a2, st_coord out[2],
                                     const double* tol);
VXGEO_API int gx_te_cogo_int_arc3_arc3(const st_coord a1[3], const st_coord a2[3], st_coord out[2], const double* tol);

// ---- Ellipses, parallel to the axes, with radii rx and ry ----

// The point (cx + rx cos angle, cy + ry sin angle), the angle in radians; out->z is left alone.
VXGEO_API void gx_te_cogo_ellipse_pt_expend(const st_coord* centre, st_coord* out, double angle, double rx, double ry);

// The distance from the centre to the ellipse in the direction of p; 0 when p is the centre.
VXGEO_API double gx_te_cogo_dist_pt_ellipse(const st_coord* centre, const st_coord* p, double rx, double ry,
                                            const double* tol);

// 1 when p is inside or on the ellipse, else 0.
VXGEO_API int gx_te_cogo_pt_inside_ellipse(const st_coord* p, const st_coord* centre, double rx, double ry,
                                           const double* tol);

// The unit direction of p from the centre, stretched onto the ellipse, with p's z; p itself when it is the centre.
VXGEO_API void gx_te_cogo_proj_pt_ellipse(const st_coord* p, const st_coord* centre, st_coord* out, double rx,
                                          double ry, const double* tol);

// A new list of points along the ellipse from start to end, on ref's side of their chord; mode is
// GX_TE_COGO_STROKE_*. When start and end are the same point: the whole ellipse in n steps, clockwise from due
// east. Null when out of memory.
VXGEO_API nlst* gx_te_cogo_ellipse(const st_coord* centre, const st_coord* start, const st_coord* end,
                                   const st_coord* ref, double rx, double ry, uint32_t n, int mode, const double* tol);

// ---- Polyline drivers ----
//
// They answer FOUND, NONE, BAD_ARG or NO_MEMORY, and write `result` only on FOUND. With first_only 1 they stop at
// the first hit and never write it, so it may be null. Hits are ordered by the lower left corners of the segments'
// boxes; a crossing at a vertex between two segments is listed for both.

// Where two polylines meet; shared_ends is GX_TE_COGO_SHARED_ENDS_*.
VXGEO_API int gx_te_cogo_int_poly_poly(const gx_te_cogo_polyline* a, const gx_te_cogo_polyline* b,
                                       gx_te_cogo_intr* result, int shared_ends, int first_only, const double* tol);

// Where a segment (operand A) meets a polyline; shared ends count.
VXGEO_API int gx_te_cogo_int_vec_poly(const st_coord* start, const st_coord* end, const gx_te_cogo_polyline* line,
                                      gx_te_cogo_intr* result, int first_only, const double* tol);

// Where a polyline (operand A) meets a circle or an arc. Hits are found at 1e-8; tol only snaps their positions.
VXGEO_API int gx_te_cogo_int_poly_circle(const gx_te_cogo_polyline* line, const gx_te_cogo_circle* circle,
                                         gx_te_cogo_intr* result, int first_only, const double* tol);
VXGEO_API int gx_te_cogo_int_poly_arc(const gx_te_cogo_polyline* line, const gx_te_cogo_arc* arc,
                                      gx_te_cogo_intr* result, int first_only, const double* tol);

// Where a polyline crosses, touches or doubles back on itself, the earlier position as A. A repeated vertex is a
// hit; the closing vertex of a ring is not. The envelope is not read.
VXGEO_API int gx_te_cogo_poly_cross(const gx_te_cogo_polyline* line, gx_te_cogo_intr* result, int first_only,
                                    const double* tol);
VXGEO_API int gx_te_cogo_poly_cross_list(const nlst* list, gx_te_cogo_intr* result, int first_only, const double* tol);

// Frees the items and zeroes the record; null is ignored.
VXGEO_API void gx_te_cogo_intr_free(gx_te_cogo_intr* result);

// ---- Tension splines ----

// For a curve of n >= 3 distinct vertices, fills the n right-hand sides of its equations and the n - 1 lengths and
// unit directions of its chords. End tangents that the mode does not give are estimated and stored in the curve.
VXGEO_API void gx_te_cogo_curve_coef(gx_te_cogo_curve* curve, st_coord* sides, double* chords, st_coord* directions);

// Solve those equations in place at tension sigma: for an open curve of n vertices, or a closed one of m distinct
// vertices (and m + 1 terms). OK, NO_MEMORY, or BAD_ARG for fewer than two.
VXGEO_API int gx_te_cogo_curve_open(st_coord* terms, const double* chords, double sigma, int32_t n);
VXGEO_API int gx_te_cogo_curve_closed(st_coord* terms, const double* chords, double sigma, int32_t m);

// OK with the direction of the curve at a vertex, in radians. NONE for fewer than two distinct vertices, BAD_ARG
// for an index outside the curve, or NO_MEMORY. May store estimated end tangents and the closed mode in the curve.
VXGEO_API int gx_te_cogo_curve_tan(gx_te_cogo_curve* curve, int32_t vertex, double* angle, const double* tol);

// 1 with a copy of the curve without repeated vertices, and a map giving for each vertex of the copy the last
// original vertex merged into it (then -1 up to the original count); release copy->points and *map with gx_free.
// 0, with *map null, when nothing repeats or when out of memory.
VXGEO_API int gx_te_cogo_check_curve(const gx_te_cogo_curve* curve, gx_te_cogo_curve* copy, int32_t** map,
                                     const double* tol);

// Where a curve crosses itself, the earlier piece as A: FOUND, NONE or NO_MEMORY. `result` is overwritten without
// being freed, and left empty unless the answer is FOUND.
VXGEO_API int gx_te_cogo_curve_cross(const gx_te_cogo_curve* curve, gx_te_cogo_intr* result, const double* tol);

VXGEO_END_C

#endif
