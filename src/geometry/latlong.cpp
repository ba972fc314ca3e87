// Distances and step sizes on the sphere.
#include "geometry/latlong.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/numeric.hpp"

namespace {

constexpr double longitude_limit = 360;
constexpr double latitude_limit = 90;
// An excess of up to one degree is clamped silently: latitude 90.5 becomes 90 without the flag,
// 91.5 also becomes 90 but sets it.
constexpr double forgiven_degrees = 1;

constexpr double earth_circumference = 40030154.742485225;
constexpr double latitude_per_metre = 8.993220293948077e-6;
// Nearer to a pole than this cosine of the latitude, a metre is taken to span no more longitude than there.
constexpr double least_cosine = 0.01;
// Equals latitude_per_metre / least_cosine, so the step stays continuous where the cap takes over.
constexpr double most_longitude_per_metre = 0.0008993220293948077;

// A NaN becomes the upper limit.
void clamp_degrees(double* value, double limit, int* out_of_range) {
    if (!value) return;
    const double clamped = *value < limit ? std::max(*value, -limit) : limit;
    // The flag is only ever raised, so callers must zero it first. A NaN fails this comparison and
    // goes unflagged.
    if (out_of_range && std::fabs(*value - clamped) > forgiven_degrees) *out_of_range = 1;
    *value = clamped;
}

double radians_of(double degrees) { return degrees * latlong_radians_per_degree; }

}  // namespace

void vxgeo_LL_clamp(double* lon, double* lat, int* out_of_range) {
    clamp_degrees(lon, longitude_limit, out_of_range);
    clamp_degrees(lat, latitude_limit, out_of_range);
}

double vxgeo_greatcircle_dist(double lon1, double lat1, double lon2, double lat2, int* out_of_range) {
    vxgeo_LL_clamp(&lon1, &lat1, out_of_range);
    vxgeo_LL_clamp(&lon2, &lat2, out_of_range);
    // Squared below, so the sign and whole turns drop out: longitudes 359 and -1 count as the same
    // meridian.
    const double across = std::sin((radians_of(lon2) - radians_of(lon1)) / 2);
    const double along = std::sin((radians_of(lat2) - radians_of(lat1)) / 2);
    const double haversine = std::cos(radians_of(lat2)) * std::cos(radians_of(lat1)) * across * across + along * along;
    // Between antipodes, rounding can lift the haversine above 1.
    return 2 * std::asin(std::sqrt(std::min(haversine, 1.0))) * earth_radius;
}

void vxgeo_LL_buffer_step(double lon, double lat, double* lon_per_metre, double* lat_per_metre, int* out_of_range) {
    // The longitude affects only the flag; both steps depend on latitude alone.
    vxgeo_LL_clamp(&lon, &lat, out_of_range);
    if (lat_per_metre) *lat_per_metre = latitude_per_metre;
    if (!lon_per_metre) return;
    const double cosine = std::cos(radians_of(lat));
    *lon_per_metre = cosine < least_cosine ? most_longitude_per_metre : 1 / cosine * 360 / earth_circumference;
}

uint32_t vxgeo_LL_circlecount(double radius, double tolerance) {
    if (!(radius >= 0 && tolerance > 0)) return 0;
    // Also catches a zero radius, which would otherwise divide by zero below.
    if (tolerance >= radius) return 1;
    if (std::isinf(radius)) return UINT32_MAX;
    // A chord spanning twice the arccosine strays from the arc by exactly the tolerance. Radius 10
    // and tolerance 1 give pi / 0.451 = 6.97, hence 7.
    return saturated<uint32_t>(1 + std::trunc(pi / std::acos((radius - tolerance) / radius)));
}
