#include <cmath>

#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/operators.h"

namespace {

TEST(Distances, LeastGreatestAndBetweenBoundaries) {
    const struct {
        const char *a, *b;
        double least, between_boundaries, greatest;
    } cases[] = {
        {"Box(0 0, 1 1)", "Box(4 0, 5 1)", 3, 3, std::sqrt(26)},
        {"Box(0 0, 8 8)", "Point(3 4)", 0, 3, std::hypot(5, 4)},
        {"Line(0 0, 2 2)", "Line(0 2, 2 0)", 0, 0, 2},
        {"Point(5 0)", "Line(0 0, 0.000000005 0, 0 -1)", 5, 5, std::sqrt(26)},
    };
    for (const auto& c : cases) {
        owned_geometry a = geometry_from(c.a), b = geometry_from(c.b), points;
        double value = -1;
        int result = 0;
        EXPECT_TRUE(func_distance(a.get(), b.get(), &value, &result) && result == VXGEO_TRUE);
        EXPECT_NEAR(value, c.least, 1e-8) << c.a;
        EXPECT_TRUE(func_distance_max(a.get(), b.get(), &value, &result) && result == VXGEO_TRUE);
        EXPECT_NEAR(value, c.greatest, 1e-8) << c.a;
        func_geometry_distance_as_pts(a.get(), b.get(), &value, points.get(), GX_TE_SECONDARY_MIN, &result);
        EXPECT_NEAR(value, c.between_boundaries, 1e-8) << c.a;
        const std::span<const st_geometric_primitive> pair = primitives_of(*points);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(distance_2d(pair[0].body.point.coord, pair[1].body.point.coord), value);
    }
}

TEST(Distances, NoneWithoutTwoThingsToMeasure) {
    owned_geometry point = geometry_from("Point(0 0)"), pair = geometry_from("LIST{Point(0 0), Point(3 4)}"), empty;
    double value = -1;
    int result = 9;
    EXPECT_TRUE(func_distance(point.get(), empty.get(), &value, &result) && result == VXGEO_FALSE);
    EXPECT_TRUE(func_aggregate_distance(point.get(), &value, GX_TE_SECONDARY_MIN, &result) && result == VXGEO_FALSE);
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(func_aggregate_distance(pair.get(), &value, GX_TE_SECONDARY_MIN, &result) && result == VXGEO_TRUE);
    EXPECT_EQ(value, 5);

    // The question of overlap leaves an operand that fails its checks undecided, and measuring then refuses it.
    // 99 stands for a coordinate that is no number.
    owned_geometry broken = geometry_with("Line(0 0, 1 99, 3 3)", 99, std::nan(""));
    value = -1;
    captured_output([&] { EXPECT_TRUE(func_distance(broken.get(), point.get(), &value, &result)); });
    EXPECT_EQ(result, VXGEO_FALSE);
    EXPECT_EQ(value, -1);
}

}  // namespace
