/*
 * Checks spherical distances, the size of a metre in degrees and the number of chords that stand
 * in for a circle, each at its limits.
 */
#include "geometry/latlong.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/numeric.hpp"

namespace {

TEST(LatLong, GreatCirclesAreClampedAndFlagOnlyGrossErrors) {
    int flag = 0;
    // Latitude 90.5 is taken as 90, a quarter circle from the equator, without raising the flag.
    // At -95 the flag goes up, and the valid call after it does not clear it.
    EXPECT_NEAR(vxgeo_greatcircle_dist(0, 0, 0, 90.5, &flag), 10007538.6856, 1e-4);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(vxgeo_greatcircle_dist(0, 0, 0, -95, &flag), 10007538.6856, 1e-4);
    EXPECT_EQ(vxgeo_greatcircle_dist(3, 4, 3, 4, &flag), 0);
    EXPECT_EQ(flag, 1);
    // The two points are antipodes at each latitude, so the distance is half the circumference
    // throughout; this is where rounding hurts the formula most.
    for (double lat = 0; lat < 90; lat += 0.01) {
        ASSERT_NEAR(vxgeo_greatcircle_dist(0, lat, 180, -lat, nullptr), pi * earth_radius, 1) << lat;
    }
}

TEST(LatLong, AMetreSpansMoreLongitudeTowardsThePolesUpToACap) {
    const double at_equator = 360 / (two_pi * earth_radius);
    // The factor is 1 / cos(lat): 2 at 60 degrees. At 89.5 it would be about 115, but it is held
    // at 100.
    for (const auto& [lat, factor] : {std::pair{0.0, 1}, {60, 2}, {-89.5, 100}}) {
        double lon_step, lat_step;
        vxgeo_LL_buffer_step(0, lat, &lon_step, &lat_step, nullptr);
        EXPECT_NEAR(lon_step / at_equator, factor, 1e-9);
        EXPECT_NEAR(lat_step / at_equator, 1, 1e-9);
    }
}

TEST(LatLong, ChordsOfACircle) {
    // A chord within the tolerance spans twice acos(1 - tolerance / radius). For 100 and 1 that is
    // 0.283 radians, and 6.283 / 0.283 = 22.2 rounds up to 23. Zero marks unusable input, and a
    // count too large for the type stops at its maximum.
    const struct {
        double radius, tolerance;
        uint32_t chords;
    } cases[] = {{100, 1, 23}, {100, 0, 0}, {-1, 1, 0}, {0, 1, 1}, {5, 5, 1}, {6.4e6, 1e-10, UINT32_MAX}, {NAN, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(vxgeo_LL_circlecount(c.radius, c.tolerance), c.chords) << c.radius;
}

}  // namespace
