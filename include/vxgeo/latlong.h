// Helpers for longitude and latitude in degrees, on a sphere of radius 6370997 m.
#ifndef VXGEO_LATLONG_H
#define VXGEO_LATLONG_H

#include "vxgeo/api.h"

VXGEO_BEGIN_C

// The great-circle distance in metres. Longitudes are clamped to +-360 and latitudes to +-90; when that moves one by
// more than a degree, `out_of_range` (which may be null) is set to 1. It is never cleared.
VXGEO_API double vxgeo_greatcircle_dist(double lon1, double lat1, double lon2, double lat2, int* out_of_range);

// How many equal chords keep within the tolerance of a circle, at most UINT32_MAX; 0 for a negative radius, a
// tolerance that is not positive, or a NaN.
VXGEO_API uint32_t vxgeo_LL_circlecount(double radius, double tolerance);

VXGEO_END_C

#endif
