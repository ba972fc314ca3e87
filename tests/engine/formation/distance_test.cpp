#include <random>

#include "engine/formation/sphere.hpp"
#include "support/engine.hpp"

namespace {

constexpr double metres_per_degree = 111194.874;

TEST(SphericalDistance, FollowsGreatCircles) {
    const struct {
        const char *a, *b;
        double degrees;
    } cases[] = {
        {"Point(0 0)", "Point(1 0)", 1},
        {"Point(179.5 0)", "Point(-179.5 0)", 1},
        {"Line(-10 0, 10 0)", "Point(3 2)", 2},
        {"Line(0 80, 180 80)", "Point(90 89)", 1},  // over the pole
        {"Line(0 0, 170 0)", "Line(120 -10, 120 10)", 0},
        {"Line(0 0, 170 0)", "Line(-60 -10, -60 10)", 60},
    };
    for (const auto& c : cases) {
        engine_run run(GX_TE_DISTANCE_SPHERICAL, GX_TE_SECONDARY_MIN);
        run.add(c.a);
        run.add(c.b);
        ASSERT_TRUE(run());
        EXPECT_NEAR(run.rules.stats.min_distance / metres_per_degree, c.degrees, 1e-6) << c.a << ' ' << c.b;
    }
}

using polyline = std::vector<st_coord>;

// Lines that wander within bands of their own, so that none crosses another.
std::vector<polyline> lines_in_bands(std::mt19937& random) {
    std::uniform_int_distribution<int> step(0, 999);
    std::vector<polyline> lines(5);
    for (size_t band = 0; band < lines.size(); ++band) {
        for (int i = 0; i < 90; ++i) {
            lines[band].push_back(xy(i * 0.5, static_cast<double>(band) * 14 + step(random) / 128.0));
        }
    }
    return lines;
}

double extreme_by_trying_all(const std::vector<polyline>& lines, bool spherical, bool farthest) {
    double least = infinity, greatest = 0;
    for (const polyline& own : lines) {
        for (const polyline& other : lines) {
            for (size_t i = 0; &own != &other && i < own.size() * other.size(); ++i) {
                const size_t j = i % other.size();
                const st_coord &p = own[i / other.size()], &s0 = other[j], &s1 = other[j ? j - 1 : 1];
                greatest = std::max(greatest, spherical ? gx_te_gc_dist_2pts(p, s0) : distance_2d(p, s0));
                least = std::min(least, (spherical ? gx_te_gc_dist_pt_seg : foot_on_segment)(s0, s1, p).distance);
            }
        }
    }
    return farthest ? greatest : least;
}

TEST(Distance, TheSearchFindsWhatTryingAllPairsFinds) {
    std::mt19937 random(11);
    for (const uint32_t primary : {GX_TE_DISTANCE, GX_TE_DISTANCE_SPHERICAL}) {
        for (const int32_t secondary : {GX_TE_SECONDARY_MIN, GX_TE_SECONDARY_MAX, GX_TE_SECONDARY_LINEAR}) {
            const std::vector<polyline> lines = lines_in_bands(random);
            engine_run run(primary, secondary);
            for (const polyline& line : lines) run.add("Line(" + coords_text(line) + ")");
            ASSERT_TRUE(run());
            const double expected =
                extreme_by_trying_all(lines, primary == GX_TE_DISTANCE_SPHERICAL, secondary == GX_TE_SECONDARY_MAX);
            EXPECT_NEAR(run.rules.stats.min_distance / expected, 1, 1e-7) << primary << ' ' << secondary;
            ASSERT_EQ(run.results.size(), 1u);
            EXPECT_EQ(run.results[0].parents.size(), 2u);
        }
    }
}

TEST(Distance, OfEqualPairsTheFirstIsTheWitness) {
    engine_run run(GX_TE_DISTANCE, GX_TE_SECONDARY_MIN);
    run.add("Line(9 0, 0 0)");
    run.add("Line(8 2, 7 -2, 4 2, 1 -2)");
    ASSERT_TRUE(run());
    EXPECT_EQ(coords_text(primitives_of(*run.results.at(0).geometry)[0].body.point.coord), "7.5 0");
}

}  // namespace
