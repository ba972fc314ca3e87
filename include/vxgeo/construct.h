// Building geometries from coordinates and from other geometries.
//
// `out` is overwritten without being released, and ends up prepared and sharing nothing with the inputs; release it
// with vxgeo_free_geometry. Each function answers 1, or 0 after a report, as for a null pointer. A ring that is not
// closed is no failure: it gives a polygon whose valid flag is 0.
#ifndef VXGEO_CONSTRUCT_H
#define VXGEO_CONSTRUCT_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Constructors: the result has one primitive and csid 0.

VXGEO_API int vxgeo_make_point(const st_coord* coord, spatialobject* out);
VXGEO_API int vxgeo_make_polyline(const st_coord* coords, int count, spatialobject* out);
// The arc through three one-point geometries, and the circle round one.
VXGEO_API int vxgeo_make_circulararc(spatialobject* out, const spatialobject* start, const spatialobject* middle,
                                     const spatialobject* end);
VXGEO_API int vxgeo_make_circle(spatialobject* out, const spatialobject* centre, double radius);
// The polygon within one curve. On success `out` has taken over the curve's lists; on failure they stay the caller's.
VXGEO_API int vxgeo_make_polygon(const st_curve* ring, spatialobject* out);
// The polygon within the source's only curve, only path, or the exterior of its only polygon.
VXGEO_API int vxgeo_make_polygon_noisland(spatialobject* out, spatialobject* source);
// A polygon from a list of spatialobject, each empty or with one primitive of the same type. Points or curves make
// up one ring; paths, or polygons without holes, are a ring each, the first being the exterior. A list without any
// primitive fails without a report.
VXGEO_API int vxgeo_make_polygon_bylist(spatialobject* out, const nlst* parts);
// The same, with the exterior given as for vxgeo_make_polygon_noisland and all rings of the list as holes.
VXGEO_API int vxgeo_make_polygon_island_bylist(spatialobject* out, const spatialobject* exterior, const nlst* holes);

// Makes `out` an unchecked polyline over a copy of the coordinates.
VXGEO_API int vxgeo_make_apolyline(const st_coord* coords, int count, st_curve* out);
// The box as a closed counter-clockwise ring; the lower edge is at zmin and the upper at zmax.
VXGEO_API void vxgeo_make_box(const mer* box, st_coord ring[5]);

// Conversions: a copy of the geometry, as vxgeo_copy_geometry makes it, in which larger primitives are taken apart.
// After a failure `out` must still be released.

// Polygons become their rings.
VXGEO_API int vxgeo_as_paths(spatialobject* geometry, spatialobject* out);
// Polygons and paths become their curves.
VXGEO_API int vxgeo_as_curves(spatialobject* geometry, spatialobject* out);
// Every curve, wherever it is, becomes a polyline without direction; arcs and splines are densified.
VXGEO_API int vxgeo_as_polylines(spatialobject* geometry, spatialobject* out);
// Every stored coordinate becomes a point, repeated ones included.
VXGEO_API int vxgeo_as_points(spatialobject* geometry, spatialobject* out);

VXGEO_END_C

#endif
