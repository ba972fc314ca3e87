/*
 * Checks what cleaning does to a single chain: repeated vertices go, a degenerate chain turns into
 * a simpler type or is marked deleted, and the envelope is set. The chains are built from plain
 * points and changed in place, so the tests read the status, type, vertices and envelope back from
 * the same object.
 */
#include "engine/noding/clean_points.hpp"

#include "support/engine.hpp"

namespace {

using enum chain_type;

TEST(CleanPoints, DegenerateChainsBecomeSimplerOrGo) {
    // A null in the vertices column stands for a chain that must be deleted; its type is then not
    // checked. In the arc that stays an arc, the middle 3 4 moves to 0 5, halfway along the half
    // circle of radius 5.
    const char* const deleted = nullptr;
    const struct {
        chain_type type;
        std::vector<test_point> points;
        chain_type becomes;
        const char* vertices;
    } cases[] = {
        {path, {{0, 0}, {1, 0}}, line, "0 0, 1 0"},
        {path, {{0, 0}, {0, 0}}, path, deleted},
        {path, {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, path, "0 0, 1 0, 1 1"},
        {path, {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}, path, "0 0, 1 0, 2 0"},  // out and back
        {line, {{0, 0, 1}, {0, 0, 2}}, line, "0 0 1, 0 0 2"},                     // upright
        {arc, {{0, 0}, {1, 0}, {3, 0}}, line, "0 0, 3 0"},
        {arc, {{0, 0}, {1, 0}, {0, 0}}, arc, deleted},
        {arc, {{5, 0}, {3, 4}, {-5, 0}}, arc, "5 0, 0 5, -5 0"},
        {region, {{0, 0}, {0, 1}, {1, 0}}, region, deleted},  // not closed
        {circle, {{0, 0}}, circle, deleted},                  // no radius
        {node, {{1, 2}}, node, "1 2"},
    };
    for (const auto& c : cases) {
        test_chain chain = chain_of(c.type, c.points);
        SCOPED_TRACE(coords_text(chain));
        ASSERT_TRUE(gx_te_cluster_clean_points(chain, true, 0));
        EXPECT_EQ(chain.status, c.vertices ? chain_status::ok : chain_status::deleted);
        if (!c.vertices) continue;
        EXPECT_EQ(chain.type, c.becomes);
        EXPECT_EQ(coords_text(chain), c.vertices);
    }
}

// Neighbours repeat when they are within the vertices' tolerance, in space where both have a height.
TEST(CleanPoints, APathLosesTheNeighboursWithinItsTolerance) {
    // At 0.009 the neighbour goes and at 0.011 it stays. An offset of 0.008 in both x and y is
    // 0.0113 away, so it stays too.
    constexpr double tol = 0.01;
    const struct {
        std::vector<test_point> points;
        const char* vertices;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1.009, 0}, {2, 0}}, "0 0, 1 0, 2 0"},
        {{{0, 0}, {1, 0}, {1.011, 0}, {2, 0}}, "0 0, 1 0, 1.011 0, 2 0"},
        {{{0, 0}, {1, 0}, {1.008, 0.008}, {2, 0}},
         "0 0, 1 0, 1.008 0.008, 2 0"},  // near in x and in y, not in the plane
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0.005}, {2, 0, 0}}, "0 0 0, 1 0 0, 2 0 0"},
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0.02}, {2, 0, 0}}, "0 0 0, 1 0 0, 1 0 0.02, 2 0 0"},  // one above the other
    };
    for (const auto& c : cases) {
        test_chain chain = chain_of(path, c.points, {}, {}, tol);
        SCOPED_TRACE(coords_text(chain));
        ASSERT_TRUE(gx_te_cluster_clean_points(chain, true, 0));
        EXPECT_EQ(coords_text(chain), c.vertices);
        EXPECT_DOUBLE_EQ(chain.mer.xmin, -tol);
        EXPECT_DOUBLE_EQ(chain.mer.xmax, 2 + tol);
    }
}

TEST(CleanPoints, EnvelopeHoldsTheBulgeAndTheTolerance) {
    // The arc lies on a circle of radius 5 about the origin and passes over its top, above the
    // highest vertex at 4. Hence ymax is 5 + 0.5, while xmin is the end at -4 less 0.5.
    test_chain chain = chain_of(arc, {{-4, 3}, {3, 4}, {4, 3}}, {}, {}, 0.5);
    ASSERT_TRUE(gx_te_cluster_clean_points(chain, false, 0));
    EXPECT_NEAR(chain.mer.ymax, 5.5, 1e-12);
    EXPECT_NEAR(chain.mer.xmin, -4.5, 1e-12);
}

TEST(CleanPoints, ArcWhoseEndsMeetWithinToleranceBecomesACircle) {
    const double gap = 1e-3;
    for (const double tol : {10 * gap, gap / 10}) {
        // On a radius of 2 an angle of 0.001 leaves the ends about 0.002 apart, which is within
        // the tolerance of 0.01 and beyond that of 0.0001.
        test_chain chain = chain_of(arc, {{2, 0}, {-2, 0}, {2 * std::cos(gap), -2 * std::sin(gap)}}, {}, {}, tol);
        ASSERT_TRUE(gx_te_cluster_convert_arc_to_circle(chain));
        EXPECT_EQ(chain.type, tol > gap ? circle : arc);
        if (chain.type == circle) {
            EXPECT_NEAR(chain.radius, 2, 1e-9);
        }
    }
}

}  // namespace
