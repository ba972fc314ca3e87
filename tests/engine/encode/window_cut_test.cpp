#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/engine.hpp"

namespace {

using corners = std::vector<std::pair<int, int>>;

// A ring through the corners, with a vertex at every integer point of its axis-parallel edges when dense: the same
// region, given by many more vertices.
std::string ring_text(const corners& ring, bool dense) {
    std::string text = "Line(";
    const auto put = [&](int x, int y) {
        if (text.back() != '(') text += ", ";
        text += std::to_string(x) + " " + std::to_string(y);
    };
    put(ring.front().first, ring.front().second);
    for (size_t i = 1; i < ring.size(); ++i) {
        const auto [x0, y0] = ring[i - 1];
        const auto [x1, y1] = ring[i];
        const int steps = dense ? std::max(std::abs(x1 - x0), std::abs(y1 - y0)) : 1;
        for (int k = 1; k <= steps; ++k) put(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
    }
    return text + ")";
}

std::string polygon_text(const std::vector<corners>& rings, bool dense) {
    std::string text = "Polygon(" + ring_text(rings.front(), dense);
    if (rings.size() > 1) {
        text += ", LIST{";
        for (size_t i = 1; i < rings.size(); ++i) text += (i > 1 ? ", " : "") + ring_text(rings[i], dense);
        text += "}";
    }
    return text + ")";
}

using vertex_set = std::vector<std::pair<double, double>>;

// Every vertex of every result, in order of place: what two equal results share whatever vertex their rings start at.
vertex_set intersection_vertices(const std::string& a, const std::string& b, const std::string& c = "") {
    engine_run run(GX_TE_INTERSECT);
    run.add(a);
    run.add(b);
    if (!c.empty()) run.add(c);
    EXPECT_TRUE(run());
    vertex_set vertices;
    for (const auto& result : run.results) {
        for (st_geometric_primitive& primitive : primitives_of(*result.geometry)) {
            EXPECT_TRUE(for_each_curve(primitive, [&](const st_curve& curve) {
                for (const st_coord& p : coords_of(curve)) vertices.emplace_back(p.x, p.y);
                return true;
            }));
        }
    }
    std::ranges::sort(vertices);
    return vertices;
}

// A polygon whose edges come nowhere near a tile gives the tile, or nothing, whether it has few vertices or many.
TEST(WindowCut, APolygonThatMissesTheTileAnswersAsAWholeRun) {
    const corners square{{0, 0}, {0, 64}, {64, 64}, {64, 0}, {0, 0}};
    const corners hole{{20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}};
    const corners notch{{0, 0}, {0, 64}, {64, 64}, {64, 0}, {40, 0}, {40, 30}, {24, 30}, {24, 0}, {0, 0}};
    const corners figure_of_eight{{0, 0}, {48, 0}, {48, 40}, {24, 40}, {24, -30}, {0, -30}, {0, 0}};
    const corners spiral{{0, 0}, {0, 40}, {40, 40}, {40, 10}, {10, 10}, {10, 30}, {30, 30}, {30, 0}, {0, 0}};
    const struct {
        std::vector<corners> rings;
        const char* tile;
        size_t vertices;  // of the result
    } cases[] = {
        {{square}, "Box(5 5, 6 6)", 5},            // deep inside
        {{square, hole}, "Box(25 25, 26 26)", 0},  // in the hole
        {{square, hole}, "Box(5 45, 6 46)", 5},    // beside it
        {{notch}, "Box(30 5, 34 9)", 0},           // in the box, outside the polygon
        // A ring that crosses itself holds what it goes round an odd number of times.
        {{figure_of_eight}, "Box(30 5, 31 6)", 5},
        {{figure_of_eight}, "Box(5 -10, 6 -9)", 5},
        {{figure_of_eight}, "Box(30 -10, 31 -9)", 0},
        {{spiral}, "Box(19 19, 20 20)", 0},
        {{spiral}, "Box(2 20, 3 21)", 5},
    };
    for (const auto& c : cases) {
        const vertex_set whole = intersection_vertices(polygon_text(c.rings, false), c.tile),
                         many = intersection_vertices(polygon_text(c.rings, true), c.tile);
        EXPECT_EQ(many, whole) << c.tile;
        EXPECT_EQ(whole.size(), c.vertices) << c.tile;
    }
    // Among three inputs, one that has nothing within the window still counts: the other two are not all there is.
    EXPECT_TRUE(intersection_vertices(polygon_text({notch}, true), "Box(30 5, 34 9)", "Box(0 0, 64 64)").empty());
}

// A coast of many vertices, and tiles across it. A point at a far corner of the coast's box, which lies outside the
// coast, makes the other input as large as the coast, so that nothing is cut: the results must not differ.
TEST(WindowCut, ACoastCutToATileAnswersAsAWholeRun) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int n = 3000;
    std::string coast = "Polygon(Line(";
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * std::numbers::pi * (i % n) / n;
        const double r = 100 * (1 + 0.1 * std::sin(7 * a) + 0.03 * std::sin(53 * a) + 0.008 * std::sin(401 * a));
        char vertex[64];
        std::snprintf(vertex, sizeof vertex, "%s%.17g %.17g", i ? ", " : "", r * std::cos(a), r * std::sin(a));
        coast += vertex;
    }
    coast += "))";
    for (int round = 0; round < 24; ++round) {
        const double angle = 2 * std::numbers::pi * unit(random), side = 1 + 30 * unit(random);
        const double x = 100 * std::cos(angle) - side / 2, y = 100 * std::sin(angle) - side / 2;
        char tile[160], whole[240];
        std::snprintf(tile, sizeof tile, "Box(%.17g %.17g, %.17g %.17g)", x, y, x + side, y + side);
        std::snprintf(whole, sizeof whole, "LIST{%s, Point(-130 -130), Point(130 130)}", tile);
        const vertex_set cut = intersection_vertices(coast, tile);
        EXPECT_FALSE(cut.empty()) << tile;
        EXPECT_EQ(cut, intersection_vertices(coast, whole)) << tile;
    }
}

}  // namespace
