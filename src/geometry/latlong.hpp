// The sphere of the lat/long measures, and the helpers that only the library uses.
#pragma once

#include "vxgeo/latlong.h"

inline constexpr double earth_radius = 6370997.0;  // metres
// A little below pi / 180; callers rely on the measures that it gives.
inline constexpr double latlong_radians_per_degree = 0.01745329251994328;

// Clamps a longitude to +-360 and a latitude to +-90, and sets the flag to 1 when either moves by more than a degree.
// Any pointer may be null.
void vxgeo_LL_clamp(double* lon, double* lat, int* out_of_range);

// The degrees of longitude and of latitude that one metre spans at a place, the former capped near the poles. Any
// pointer may be null.
void vxgeo_LL_buffer_step(double lon, double lat, double* lon_per_metre, double* lat_per_metre, int* out_of_range);
