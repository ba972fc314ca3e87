// The spatial functions that work on the geometry model itself: measures, extraction, transforms and filters.
//
// All func_* and pred_* are called alike. Inputs come first, then numbers, then the output record, then `result`.
//  - A return of 1 means that `*result` holds the answer. A return of 0 means that the call was refused or could not
//    go on, and has been reported: "UVX_1" for a null result, value or output pointer, "UVX_M" for two inputs of
//    different csid, "UVX_0" for want of memory.
//  - An input is unusable when it is null, holds no primitives, fails vxgeo_quick_check_geometry or has an x or y that
//    is infinite or not a number (or such a z, where the function computes with z). That is no error: the answer is
//    VXGEO_UNDETERMINED, or VXGEO_FALSE where a function says so, and the output is left alone.
//  - Finite input near the range of a double may give a measure, coordinate or centroid that is infinite or not a
//    number. None is handed out: the call reports "UVX_1" and fails, returning 0 with an empty output, or, for a
//    measure, answering VXGEO_FALSE and leaving the value alone.
//  - An output record is overwritten, not freed, and must not be one of the inputs. The caller frees what it holds
//    afterwards with vxgeo_free_geometry.
//  - Inputs are not const: a call may fill in their derived data (densified curves, joined vertices, envelopes).
#ifndef VXGEO_FUNCTIONS_H
#define VXGEO_FUNCTIONS_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// The answers in `*result`. For a function with an output or a value, VXGEO_TRUE means that there is one.
enum { VXGEO_UNDETERMINED = -1, VXGEO_FALSE = 0, VXGEO_TRUE = 1 };

// Planar measures. The value is written only with VXGEO_TRUE: an unusable input, or one of another kind than stated,
// answers VXGEO_FALSE. The three-dimensional ones and the slopes also need a z on every vertex they use.

// Polygons only: exteriors less holes. Holes larger than their exterior: "UVX_E" and VXGEO_FALSE.
VXGEO_API int func_area(spatialobject* g, double* value, int* result);
// Curves and paths only. Arcs and splines are measured densified, a Bezier curve along its control polygon.
VXGEO_API int func_length(spatialobject* g, double* value, int* result);
VXGEO_API int func_length_3d(spatialobject* g, double* value, int* result);
// Polygons only: the length of all rings, holes included.
VXGEO_API int func_perimeter(spatialobject* g, double* value, int* result);
VXGEO_API int func_perimeter_3d(spatialobject* g, double* value, int* result);
// The distance in space between two single points.
VXGEO_API int func_separation(spatialobject* a, spatialobject* b, double* value, int* result);
// The compass bearing in [0, 360) from the start of a single line to its end, or from one single point to another.
// VXGEO_FALSE when the two coincide in the plane.
VXGEO_API int func_azimuth(spatialobject* g, double* value, int* result);
VXGEO_API int func_azimuth_2pts(spatialobject* a, spatialobject* b, double* value, int* result);
// The slope in degrees, likewise. Coinciding points count as vertical.
VXGEO_API int func_slope(spatialobject* g, double* value, int* result);
VXGEO_API int func_slope_2pts(spatialobject* a, spatialobject* b, double* value, int* result);
// Curves and paths only: the mean, largest and smallest slope between consecutive stored coordinates.
VXGEO_API int func_slope_avg(spatialobject* g, double* value, int* result);
VXGEO_API int func_slope_max(spatialobject* g, double* value, int* result);
VXGEO_API int func_slope_min(spatialobject* g, double* value, int* result);

// Measures in metres on a sphere, for longitude (x) and latitude (y) in degrees. The value is written only with
// VXGEO_TRUE: an unusable input answers VXGEO_FALSE, and so does a coordinate that is more than a degree out of range.

// The smallest distance, which is 0 for geometries that share a point in the plane, and the largest. A failed run
// answers VXGEO_UNDETERMINED.
VXGEO_API int func_LL_distance(spatialobject* a, spatialobject* b, double* value, int* result);
VXGEO_API int func_LL_distance_max(spatialobject* a, spatialobject* b, double* value, int* result);
// Of the polygons; other primitives add nothing, and only a null geometry or a coordinate that is no finite number is
// unusable.
VXGEO_API int func_LL_area(spatialobject* g, double* value, int* result);
VXGEO_API int func_LL_perimeter(spatialobject* g, double* value, int* result);
// Of the curves and paths; other primitives add nothing.
VXGEO_API int func_LL_length(spatialobject* g, double* value, int* result);
// A buffer whose width and thinning tolerance are metres at the centre of g's envelope. Round ends and corners get
// about `nseg` segments to a full turn, 24 for 0, but the circle round a point only (`nseg` + 1) / 2 in all, from 3
// to 1000, and 12 for 0. A width of 0 dissolves. A failed run answers VXGEO_UNDETERMINED, with an empty output.
VXGEO_API int func_LL_buffer(spatialobject* g, double width, double tol, int nseg, spatialobject* out, int* result);

// The ends of b, which must be a single curve or path, that touch a (of a polygon: its rings), as points. The output
// is left alone when none does. Start and end follow b's direction; func_connect gives first and last as stored.
VXGEO_API int func_start_of(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_end_of(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_connect(spatialobject* a, spatialobject* b, spatialobject* out, int* result);

// Answers as pred_contained_by(a, b), and copies a into the output when that holds. A null output returns 0 silently.
VXGEO_API int func_contain(spatialobject* a, spatialobject* b, spatialobject* out, int* result);

// These three have no result integer: they return 1 with the output made, else 0 (silently for a null pointer).

// The primitives of a followed by those of b.
VXGEO_API int func_concat(spatialobject* a, spatialobject* b, spatialobject* out);
// A point at g's stored centroid, which lies on g; "UVX_1" when it has none.
VXGEO_API int func_centroid(spatialobject* g, spatialobject* out);
// A point at the area-weighted centre of g's exterior rings; holes are ignored. Fails silently unless g consists of
// valid polygons that do not cross themselves, have some area and have finite coordinates.
VXGEO_API int func_center_of_gravity(spatialobject* g, spatialobject* out);

// The envelope as a polygon, or an empty geometry of csid 0 when there is none. func_envelope always grows it by
// 2e-10; func_envelope_mm only so far that it is not flat. They return 1, or 0 after a report.
VXGEO_API int func_envelope(spatialobject* g, spatialobject* out);
VXGEO_API int func_envelope_mm(spatialobject* g, spatialobject* out);
// The box round a list of spatialobject records. VXGEO_FALSE and an empty output when none has primitives;
// VXGEO_UNDETERMINED, after "UVX_M", when their csids differ.
VXGEO_API int func_boundingbox_bylist(nlst* geometries, spatialobject* out, int* result);

// Extraction. Pieces are counted from 0. A piece that does not exist answers VXGEO_FALSE and leaves the output alone
// (func_extract_at empties it); a null input, or one whose coordinates are not finite, is refused.

// Primitive n.
VXGEO_API int func_extract_at(spatialobject* g, int n, spatialobject* out, int* result);
// A ring of a single polygon, as a path.
VXGEO_API int func_extract_exterior_boundary(spatialobject* g, spatialobject* out, int* result);
VXGEO_API int func_extract_interior_boundary(spatialobject* g, int n, spatialobject* out, int* result);
// Curve n of a single path.
VXGEO_API int func_extract_curve(spatialobject* g, int n, spatialobject* out, int* result);
// Up to `count` (at least 1) segments, arcs or Bezier pieces of a single curve. A spline is one piece.
VXGEO_API int func_extract_subcurve(spatialobject* g, int first, int count, spatialobject* out, int* result);
// A single curve or path as one polyline, with arcs and splines densified.
VXGEO_API int func_extract_expanded(spatialobject* g, spatialobject* out, int* result);
// A stored coordinate of a single curve, whatever the curve's direction.
VXGEO_API int func_extract_pointn(spatialobject* g, int n, spatialobject* out, int* result);
VXGEO_API int func_extract_begin_point(spatialobject* g, spatialobject* out, int* result);
VXGEO_API int func_extract_end_point(spatialobject* g, spatialobject* out, int* result);

// Transformed copies. Arcs stay arcs and a coordinate without z stays without. Any null pointer but `origin` is
// refused, with VXGEO_FALSE, and so are a geometry or number that is not finite and numbers that carry a coordinate
// beyond the range of a double.

// Turns, then scales and shifts, about the centroid of `origin` or about (0, 0, 0). `p` holds a scale, a shift and an
// angle in degrees for x, then for y, then for z. When the z scale is 0 or 1 and the z shift and angle are 0, z is
// left alone and the other two angles both turn in the plane; otherwise each angle turns about its own axis.
VXGEO_API int func_transform(spatialobject* g, const spatialobject* origin, const double* p, spatialobject* out,
                             int* result);
// x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5].
VXGEO_API int func_affine_2d(spatialobject* g, const double* m, spatialobject* out, int* result);
// Three rows of four likewise: x' = m[0] x + m[1] y + m[2] z + m[3], and so on.
VXGEO_API int func_affine_3d(spatialobject* g, const double* m, spatialobject* out, int* result);

// 1 when both have the same csid and, in list order, primitives of the same type whose curves have the same vertices
// in any order; else 0. Two null pointers are identical. May reverse the joined vertex lists of rings.
VXGEO_API int func_identical(spatialobject* a, spatialobject* b);

// Filtered copies. They return 1, or 0 after a report; the output may then hold a partial copy, to be freed. A
// geometry or tolerance that is not finite is refused.

// Only the primitives of one type.
VXGEO_API int func_filter_polygons(spatialobject* g, spatialobject* out);
VXGEO_API int func_filter_paths(spatialobject* g, spatialobject* out);
VXGEO_API int func_filter_curves(spatialobject* g, spatialobject* out);
VXGEO_API int func_filter_points(spatialobject* g, spatialobject* out);
// Lines and rings thinned by Douglas-Peucker. Holes narrower than tol vanish; primitives smaller than tol both ways
// become points.
VXGEO_API int func_filter(spatialobject* g, double tol, spatialobject* out);

VXGEO_END_C

#endif
