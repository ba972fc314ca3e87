#include <random>

#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "vxgeo/operators.h"

namespace {

owned_geometry hull_of(const std::string& text) {
    owned_geometry out;
    int result = 0;
    EXPECT_EQ(func_convexhull(geometry_from(text).get(), out.get(), &result), 1);
    EXPECT_EQ(result, has_primitives(out.get())) << text;
    return out;
}

TEST(Hull, HasTheDimensionThatItsPointsSpan) {
    const struct {
        const char* input;
        uint32_t points, curves, polygons;
        double length;
    } cases[] = {
        {"Point(1 2)", 1, 0, 0, 0},
        {"LIST{Point(0 0), Point(3 4)}", 0, 1, 0, 5},
        {"Line(3 4, 0 0, 6 8)", 0, 1, 0, 10},
        {"Line(0 2, 0 1, 0 5, 0 0, 0 3)", 0, 1, 0, 5},
        {"Line(0.3 0.4, 0 0, 0.9 1.2, 0.6 0.8, 2.1 2.8)", 0, 1, 0, 3.5},
        {"Line(0 0, 3 0, 0 4)", 0, 0, 1, 12},
        {"Polygon(0 0, 4 0, 2 1, 4 3, 0 3, 0 0)", 0, 0, 1, 14},
        {"LIST{Point(1 1), Point(1 1)}", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const owned_geometry hull = hull_of(c.input);
        const primitive_counts counts = vxgeo_scan_geometry(*hull);
        EXPECT_EQ(std::tie(counts.points, counts.curves, counts.polygons), std::tie(c.points, c.curves, c.polygons))
            << c.input;
        EXPECT_NEAR(total_length(*hull), c.length, 1e-12) << c.input;
    }
}

TEST(Hull, OfManyPointsIsConvexAndHoldsThemAll) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(-300, 300);
    std::vector<st_coord> points;
    while (points.size() < 5000) {
        const st_coord p = xy(coordinate(random), coordinate(random));
        if (std::hypot(p.x, p.y) < 310 && (points.empty() || !same_xy(p, points.back()))) points.push_back(p);
    }
    const owned_geometry hull = hull_of("Line(" + coords_text(points) + ")");
    ASSERT_TRUE(vxgeo_have_polygon(hull.get()));
    const std::span<const st_coord> ring = coords_of(curves_of(vxgeo_have_polygon(hull.get())->exterior)[0]);
    for (size_t i = 1; i < ring.size(); ++i) {
        EXPECT_TRUE(std::ranges::all_of(points, [&](const st_coord& p) {
            const st_coord triangle[] = {ring[i - 1], ring[i], p};
            return shoelace_area(triangle) <= 0;
        }));
    }
}

TEST(Hull, WithoutMemoryAnswersFalse) {
    owned_geometry input = geometry_from("Polygon(0 0, 4 0, 2 1, 4 3, 0 3, 0 0)");
    for_each_failing_allocation([&] {
        owned_geometry out;
        int result = 0;
        func_convexhull(input.get(), out.get(), &result);
        EXPECT_EQ(total_area(*out), result == VXGEO_TRUE ? 12 : 0);
    });
}

TEST(Buffer, GrowsShrinksOrOnlyDissolves) {
    const std::pair<double, double> areas_by_width[] = {{1, 24 + 20 + pi}, {-1, 2 * 2 * 2}, {0, 24}, {-3, 0}};
    for (const auto& [width, area] : areas_by_width) {
        owned_geometry out;
        int result = 0;
        const char* input = width < 0 ? "Box(0 0, 6 4)" : "LIST{Box(0 0, 4 4), Box(2 0, 6 4)}";
        ASSERT_EQ(func_buffer(geometry_from(input).get(), width, -1, out.get(), &result), 1);
        EXPECT_EQ(result, area > 0);
        EXPECT_NEAR(total_area(*out), area, 0.03) << width;
    }
}

TEST(Clean, UntanglesRingsAndKeepsHoles) {
    const struct {
        const char* input;
        uint32_t polygons;
        double area;
    } cases[] = {
        {"Polygon(0 0, 2 2, 2 0, 0 2, 0 0)", 2, 2},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(1 1, 2 2))", 1, 80},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), LIST{Box(1 1, 3 3), Box(2 2, 4 4)})", 1, 74},
    };
    for (const auto& c : cases) {
        owned_geometry out;
        int result = 0;
        ASSERT_EQ(func_clean(geometry_from(c.input).get(), out.get(), &result), 1);
        EXPECT_EQ(vxgeo_scan_geometry(*out).polygons, c.polygons) << c.input;
        EXPECT_DOUBLE_EQ(total_area(*out), c.area) << c.input;
    }
}

// Such a stretch bounds nothing: a spike is left out, and a cut to a hole leaves the hole.
TEST(Clean, DropsWhatARingRunsOutAndBackAlong) {
    const struct {
        const char* input;
        uint32_t holes;
        double area;
    } cases[] = {
        {"Polygon(Line(0 0, 10 0, 10 10, 5 10, 5 15, 5 10, 0 10, 0 0))", 0, 100},             // a spike out
        {"Polygon(Line(0 0, 10 0, 10 10, 5 10, 5 5, 5 10, 0 10, 0 0))", 0, 100},              // a spike in
        {"Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0, 2 2, 2 8, 8 8, 8 2, 2 2, 0 0))", 1, 64},  // a cut
    };
    for (const auto& c : cases) {
        owned_geometry out;
        int result = 0;
        ASSERT_EQ(func_clean(geometry_from(c.input).get(), out.get(), &result), 1);
        ASSERT_EQ(result, VXGEO_TRUE) << c.input;
        EXPECT_EQ(count_of(out->primitives), 1u) << c.input;
        const st_polygon* polygon = vxgeo_have_polygon(out.get());
        ASSERT_TRUE(polygon) << c.input;
        EXPECT_EQ(holes_of(*polygon).size(), c.holes) << c.input;
        EXPECT_DOUBLE_EQ(total_area(*out), c.area) << c.input;
        EXPECT_TRUE(is_valid_and_storable(*out)) << c.input;
    }
}

// A ring that crosses itself is cut into loops where it meets itself. Every loop covers what it encloses, whichever
// way it runs, and one that lies wholly inside another is a hole in it. Loops that cross each other are holes in
// neither, so nothing that one of them encloses is lost.
TEST(Clean, KeepsWhatTheLoopsOfACrossingRingEnclose) {
    const struct {
        const char* input;
        double area;
    } cases[] = {
        // Five faces. One loop, round two of them, crosses the largest loop, which holds only one of the two; the
        // area is that of all five, worked out from the crossings.
        {"Polygon(Line(19 14, 16 16, 4 3, 0 5, 6 14, 7 6, 2 16, 10 19, 19 14))", 118.431634235475},
        {"Polygon(Line(0 0, 4 10, 8 0, -2 6, 10 6, 0 0))", 6164.0 / 155},         // a pentagram, centre and all
        {"Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0, 2 8, 8 8, 0 0))", 100 - 24},  // a loop inside is a hole
    };
    for (const auto& c : cases) {
        owned_geometry out;
        int result = 0;
        ASSERT_EQ(func_clean(geometry_from(c.input).get(), out.get(), &result), 1);
        ASSERT_EQ(result, VXGEO_TRUE) << c.input;
        EXPECT_NEAR(total_area(*out), c.area, 1e-9) << c.input;
        EXPECT_TRUE(is_valid_and_storable(*out)) << c.input;
    }
}

TEST(Adjust, MovesNearbyVerticesOntoTheReference) {
    owned_geometry line = geometry_from("Line(0 0, 5 0.1, 9 0)"), out;
    int result = 0;
    ASSERT_EQ(func_adjust_fuzzy(line.get(), geometry_from("Point(5 0)").get(), -0.5, out.get(), &result), 1);
    ASSERT_EQ(result, VXGEO_TRUE);
    EXPECT_EQ(coords_text(coords_of(*vxgeo_have_curve(out.get()))), "0 0, 5 0, 9 0");
    EXPECT_EQ(coords_text(coords_of(*vxgeo_have_curve(line.get()))), "0 0, 5 0.1, 9 0");

    ASSERT_EQ(func_adjust_fuzzy(line.get(), line.get(), 1, out.get(), &result), 1);
    EXPECT_EQ(result, VXGEO_UNDETERMINED);
}

}  // namespace
