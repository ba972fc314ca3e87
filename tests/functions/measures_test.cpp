// Measures in the plane and on the sphere.
#include <optional>

#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/vxgeo.h"

namespace {

using measure = int (*)(spatialobject*, double*, int*);
using pair_measure = int (*)(spatialobject*, spatialobject*, double*, int*);

constexpr std::nullopt_t none = std::nullopt;
// One degree of arc along a great circle of this radius, about 111194.87, so expected ground
// lengths can be written as multiples of an angle.
constexpr double radius = 6370997, degree = radius * pi / 180;

// The library call must return 1 whether or not the geometry has an answer. Whether there is one
// travels in `result`, which must be exactly 1 or 0, so a leftover -9 from the caller fails here.
void expect_answer(int returned, int result, double value, std::optional<double> expected) {
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(result, expected.has_value());
    if (expected) {
        // The relative part scales with large areas, and the absolute part keeps some tolerance
        // when the expected value is 0.
        EXPECT_NEAR(value, *expected, 1e-7 * std::abs(*expected) + 1e-12);
    } else {
        // Callers set the value to NaN beforehand, so a number stored alongside a "no answer"
        // result shows up here.
        EXPECT_TRUE(std::isnan(value)) << "a value written with no answer: " << value;
    }
}

// Azimuth runs from the first vertex to the last, so `Line(0 0, 9 9, 0 5)` gives 0 although it
// sets off at 45. In the path expected at 270, the second line meets the first with its end (1 1),
// so it is followed backwards and the path ends at (-5 0). A latitude of 90.5 is measured as if it
// were the pole, while 91.5 gives no answer. The spherical triangle is an eighth of the globe,
// with three sides of 90 degrees.
TEST(Measures, OfOneGeometry) {
    // The hole subtracts from the area, 100 - 4 = 96, but adds to the perimeter, 40 + 8 = 48.
    const char* const holed = "Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6))";
    // The three segments slope at 45, 0 and -45 degrees, which yields a different expected value
    // for each of average, maximum and minimum.
    const char* const up_and_down = "LIST{Line(0 0 0, 1 0 1, 2 0 1), Line(5 0 0, 6 0 -1)}";
    const struct {
        measure function;
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {func_area, holed, 96},
        {func_area, "LIST{Box(0 0, 1 1), Line(0 0, 1 1)}", none},
        {func_perimeter, holed, 48},
        {func_perimeter_3d, holed, none},
        {func_perimeter_3d, "Polygon(0 0 0, 3 0 4, 3 12 4, 0 0 0)", 30},
        {func_length, "LIST{Line(0 0, 3 4), Path(LIST{Line(0 0, 1 0), Line(1 0, 1 2)})}", 8},
        {func_length, holed, none},
        {func_length_3d, "Line(0 0 0, 3 4 5)", std::sqrt(50)},
        {func_azimuth, "Line(0 0, 9 9, 0 5)", 0},
        {func_azimuth, "Line(0 0, 5 0)", 90},
        {func_azimuth, "Line(0 0, 0 -5)", 180},
        {func_azimuth, "Path(LIST{Line(0 0, 1 1), Line(-5 0, 1 1)})", 270},
        {func_azimuth, "Line(0 0, 1 0, 1 1, 0 0)", none},
        {func_azimuth, up_and_down, none},
        {func_slope, "Line(0 0 0, 3 4 5)", 45},
        {func_slope, "Line(0 0 5, 10 0)", none},
        {func_slope_avg, up_and_down, 0},
        {func_slope_max, up_and_down, 45},
        {func_slope_min, up_and_down, -45},
        {func_slope_max, "Line(0 0 0, 0 0 0, 1 0 0)", 90},
        {func_slope_min, "Line(0 0 5, 10 0)", none},
        {func_LL_length, "LIST{Line(0 0, 0 1), Box(0 0, 1 1)}", degree},
        {func_LL_length, "Point(1 1)", 0},
        {func_LL_length, "Line(0 89, 0 90.5)", degree},
        {func_LL_length, "Line(0 89, 0 91.5)", none},
        {func_LL_perimeter, "Polygon(0 0, 90 0, 0 90, 0 0)", 270 * degree},
        {func_LL_area, "Polygon(0 0, 90 0, 0 90, 0 0)", pi * radius * radius / 2},
        {func_LL_area, "Box(0 45, 10 45.1)", 8724.042e6},
        {func_LL_area, "Polygon(Line(0 0, 1 0, 1 1, 0 1, 0 0), Box(0 0, 2 2))", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = NAN;
        int result = -9;
        // The temporary geometry lives until the end of this full expression, so its raw pointer
        // stays valid throughout the call.
        const int returned = c.function(geometry_from(c.text).get(), &value, &result);
        expect_answer(returned, result, value, c.expected);
    }
}

// Points of mixed dimension have no separation, and two points with the same x and y have no
// azimuth, yet the slope between identical points is 90. On the sphere the shorter way counts:
// longitudes 179.5 and -179.5 are one degree apart, not 359. A point inside a box is at distance
// 0.
TEST(Measures, BetweenTwoGeometries) {
    const struct {
        pair_measure function;
        const char *a, *b;
        std::optional<double> expected;
    } cases[] = {
        {func_separation, "Point(0 0 0)", "Point(3 4 12)", 13},
        {func_separation, "Point(0 0 0)", "Point(3 4)", none},
        {func_azimuth_2pts, "Point(1 1)", "Point(0 2)", 315},
        {func_azimuth_2pts, "Point(1 1 0)", "Point(1 1 5)", none},
        {func_slope_2pts, "Point(0 0 5)", "Point(3 4 0)", -45},
        {func_slope_2pts, "Point(1 1 1)", "Point(1 1 1)", 90},
        {func_LL_distance, "Point(0 0)", "Line(0 1, 0 3)", degree},
        {func_LL_distance_max, "Point(0 0)", "Line(0 1, 0 3)", 3 * degree},
        {func_LL_distance, "Point(1 1)", "Box(0 0, 2 2)", 0},
        {func_LL_distance, "Point(179.5 0)", "Point(-179.5 0)", degree},
        {func_LL_distance, "Point(0 0)", "Point(0 95)", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " to " + c.b);
        double value = NAN;
        int result = -9;
        const int returned = c.function(geometry_from(c.a).get(), geometry_from(c.b).get(), &value, &result);
        expect_answer(returned, result, value, c.expected);
    }
}

TEST(Measures, AReversedLineIsMeasuredFromItsLastVertex) {
    owned_geometry line = geometry_from("Line(0 0 0, 5 0 5)");
    // Only the direction flag changes and the stored vertices keep their order, so a measure that
    // ignored the flag would give 90 and 45 instead of 270 and -45.
    vxgeo_have_curve(line.get())->direction = VXGEO_REVERSE;
    for (const auto& [function, expected] : {std::pair{&func_azimuth, 270}, {func_slope, -45}, {func_slope_avg, -45}}) {
        double value = NAN;
        int result = -9;
        const int returned = function(line.get(), &value, &result);
        expect_answer(returned, result, value, expected);
    }
}

// The planar area would be 1 - 4 = -3, so the call still returns 1 but reports a code and gives no
// answer. The spherical area of the same polygon, in the table above, is expected to be 0 with an
// answer.
TEST(Measures, HolesLargerThanTheExteriorAreReported) {
    owned_geometry polygon = geometry_from("Polygon(Line(0 0, 1 0, 1 1, 0 1, 0 0), Box(0 0, 2 2))");
    double value;
    int result = -9;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(func_area(polygon.get(), &value, &result), 1); }), "UVX_E");
    EXPECT_EQ(result, 0);
}

TEST(LatLongBuffer, IsACircleOnTheGround) {
    owned_geometry point = geometry_from("Point(10 60)"), disc;
    int result = 0;
    // These two checks abort the test on failure because the lines below read the disc's envelope.
    ASSERT_EQ(func_LL_buffer(point.get(), 1000, 0, 200, disc.get(), &result), 1);
    ASSERT_EQ(result, 1);
    EXPECT_NEAR(disc->urt.y - disc->llb.y, 2000 / degree, 2 / degree);
    // At latitude 60 a degree of longitude covers half the ground of a degree of latitude, since
    // cos 60 is 0.5, so the disc must be twice as wide as it is high when measured in degrees.
    EXPECT_NEAR(disc->urt.x - disc->llb.x, 4000 / degree, 4 / degree);
    double area = 0;
    // The return value is not checked, but the area starts at 0, so a call that stored nothing
    // would fail the ratio below.
    func_LL_area(disc.get(), &area, &result);
    EXPECT_NEAR(area / (pi * 1e6), 1, 0.01);
}

}  // namespace
