// Point-list strings, a compact 2D text form of four kinds:
//
//     kt2pnt    (1,2)
//     kt2path   (0,0,1,1,2,0)
//     kt2poly   (0,0,0,9,9,0,0,0)
//     kt2pset   2(-1(0,0,0,9,9,0,0,0))(0(1,1,2,1,1,2,1,1))
//
// A set counts its rings and gives each a level: -1 an exterior, 0 a hole in it, 1 an island in that hole, and so on.
#ifndef VXGEO_POINTLIST_H
#define VXGEO_POINTLIST_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// The readers overwrite `out` without releasing it: 1 with a prepared geometry, or 0 with an empty one after a report.
// Repeated points are dropped; a ring must close exactly.
VXGEO_API int vxgeo_kt2pnt_parse(const char* text, spatialobject* out);
VXGEO_API int vxgeo_kt2path_parse(const char* text, spatialobject* out);
VXGEO_API int vxgeo_kt2poly_parse(const char* text, spatialobject* out);
VXGEO_API int vxgeo_kt2pset_parse(const char* text, spatialobject* out);

// The writers return a new text for the caller to gx_free; null when the geometry is not of their kind, or without
// memory. In the geometry itself they set coordinates within 1e-10 of zero to zero and turn ring vertex lists:
// exteriors clockwise, holes counter-clockwise.

// One point.
VXGEO_API char* vxgeo_kt2pnt_output(spatialobject* geometry);
// One curve or contiguous path.
VXGEO_API char* vxgeo_kt2path_output(spatialobject* geometry);
// The exterior of the largest valid polygon.
VXGEO_API char* vxgeo_kt2poly_output(spatialobject* geometry);
// Nothing but valid polygons.
VXGEO_API char* vxgeo_kt2pset_output(spatialobject* geometry);

VXGEO_END_C

#endif
