/*
 * Checks distances through whole runs, in the plane and on the sphere: first against angles that
 * can be worked out by hand, then against an exhaustive search over random inputs, and last for
 * which of several equal pairs is reported. The random inputs are kept as vertex lists, so that
 * the same data can go to the engine as text and to the exhaustive search as coordinates. That
 * search needs inputs that do not cross, which the generators ensure by giving each input its own
 * range of y.
 */
#include <random>

#include "engine/formation/sphere.hpp"
#include "support/engine.hpp"

namespace {

constexpr double metres_per_degree = 111194.874;

// The second pair lies on either side of the 180 degree meridian, so the answer is 1 and not 359.
// In the last case the way from longitude 0 back to -60 is 60 degrees, shorter than the 130 from
// 170 onward.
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
using feature = std::vector<polyline>;  // the parts of one input; a part of one vertex is a point

// Lines that wander within bands of their own, so that none crosses another.
std::vector<feature> lines_in_bands(std::mt19937& random) {
    // A band is at most 999 / 128, about 7.8, high and the next starts 14 further up, so a gap of
    // at least 6.2 remains. The top is 4 * 14 + 7.8 = 63.8; it has to stay below 90 because y also
    // serves as a latitude.
    std::uniform_int_distribution<int> step(0, 999);
    std::vector<feature> lines(5, feature(1));
    for (size_t band = 0; band < lines.size(); ++band) {
        for (int i = 0; i < 90; ++i) {
            lines[band][0].push_back(xy(i * 0.5, static_cast<double>(band) * 14 + step(random) / 128.0));
        }
    }
    return lines;
}

// Short lines and points strewn below the first band.
feature heap_of_pieces(std::mt19937& random) {
    // With y below -2 the pieces stay clear of the first band, which starts at 0. They may cross
    // each other, since parts of one input are not compared.
    std::uniform_real_distribution<double> along(0, 44), across(-12, -2);
    feature heap;
    for (int i = 0; i < 70; ++i) {
        const st_coord p = xy(along(random), across(random));
        heap.push_back(i % 4 == 0 ? polyline{p} : polyline{p, xy(p.x + 0.7, p.y + across(random) / 20)});
    }
    return heap;
}

std::string text_of(const feature& parts) {
    std::string text = "Spatial(LIST{";
    for (const polyline& part : parts) {
        text += (part.size() == 1 ? "Point(" : "Line(") + coords_text(part) + (&part == &parts.back() ? ")" : "), ");
    }
    return text + "})";
}

// Between inputs that do not cross, the nearest two points include a vertex.
double extreme_by_trying_all(const std::vector<feature>& inputs, bool spherical, bool farthest) {
    double least = infinity, greatest = 0;
    const auto apart = [&](const st_coord& p, const st_coord& q) {
        return spherical ? gx_te_gc_dist_2pts(p, q) : distance_2d(p, q);
    };
    const auto foot = spherical ? gx_te_gc_dist_pt_seg : foot_on_segment;
    for (const feature& own : inputs) {
        for (const feature& other : inputs) {
            for (const polyline& part : own) {
                for (const st_coord& p : part) {
                    for (const polyline& piece : other) {
                        // Comparing an input with itself ends this loop at once. Vertex j stands
                        // for the edge back to j - 1, and vertex 0 borrows the edge to vertex 1,
                        // which is thus tried twice. As both inputs take the role of own, either
                        // may supply the vertex.
                        for (size_t j = 0; &own != &other && j < piece.size(); ++j) {
                            greatest = std::max(greatest, apart(p, piece[j]));
                            const double gap = piece.size() == 1 ? apart(p, piece[j])
                                                                 : foot(piece[j], piece[j ? j - 1 : 1], p).distance;
                            least = std::min(least, gap);
                        }
                    }
                }
            }
        }
    }
    return farthest ? greatest : least;
}

TEST(Distance, TheSearchFindsWhatTryingAllPairsFinds) {
    std::mt19937 random(11);
    for (const bool with_heap : {false, true}) {
        for (const uint32_t primary : {GX_TE_DISTANCE, GX_TE_DISTANCE_SPHERICAL}) {
            for (const int32_t secondary : {GX_TE_SECONDARY_MIN, GX_TE_SECONDARY_MAX, GX_TE_SECONDARY_LINEAR}) {
                std::vector<feature> inputs = lines_in_bands(random);
                if (with_heap) inputs.push_back(heap_of_pieces(random));
                engine_run run(primary, secondary);
                for (const feature& input : inputs) run.add(text_of(input));
                ASSERT_TRUE(run());
                const double expected = extreme_by_trying_all(inputs, primary == GX_TE_DISTANCE_SPHERICAL,
                                                              secondary == GX_TE_SECONDARY_MAX);
                // The largest distance is also returned in min_distance. Dividing makes the
                // tolerance relative, so one bound serves both metres and plane units.
                EXPECT_NEAR(run.rules.stats.min_distance / expected, 1, 1e-7) << with_heap << primary << secondary;
                ASSERT_EQ(run.results.size(), 1u);
                EXPECT_EQ(run.results[0].parents.size(), 2u);
            }
        }
    }
}

// The lines cross at x = 7.5, 5.5 and 2.5, all at distance 0. Following either line from its
// start, 7.5 comes first, although it is the rightmost.
TEST(Distance, OfEqualPairsTheFirstIsTheWitness) {
    engine_run run(GX_TE_DISTANCE, GX_TE_SECONDARY_MIN);
    run.add("Line(9 0, 0 0)");
    run.add("Line(8 2, 7 -2, 4 2, 1 -2)");
    ASSERT_TRUE(run());
    EXPECT_EQ(coords_text(primitives_of(*run.results.at(0).geometry)[0].body.point.coord), "7.5 0");
}

}  // namespace
