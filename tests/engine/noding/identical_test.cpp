/*
 * Checks which of two chains survives when they cover the same course, for pairs of lines, paths,
 * curves, arcs, circles and nodes. Both chains are cleaned first and then handed to one of the
 * identity tests, which reports whether they are the same and takes the loser out of use. A quick
 * screen for straight chains is checked beside it, since it must not reject a pair that would
 * merge.
 */
#include "engine/noding/identical.hpp"

#include "cogo/arc.hpp"
#include "engine/noding/clean_points.hpp"
#include "support/engine.hpp"

namespace {

using enum chain_type;
using identity_test = int (*)(gx_te_chain&, gx_te_chain&, const double*, bool&);

struct shape {
    chain_type type;
    std::vector<test_point> points;
    double radius = 0;
};

// The radius has to be set before the cleaning, which deletes a circle without one. The parent
// goes on the right side of the chain.
gx_te_chain clean_chain(const shape& s, int32_t right_parent, double tol = engine_tolerance) {
    gx_te_chain chain = chain_of(s.type, s.points, {parent(right_parent)}, {}, tol);
    chain.radius = s.radius;
    EXPECT_TRUE(gx_te_cluster_clean_points(chain, false, 0));
    return chain;
}

TEST(Identical, WhichChainSurvives) {
    enum survivor { both, first, second };
    const shape zigzag{path, {{0, 0}, {1, 1}, {1, -1}, {2, 0}}};
    const shape half_circle{arc, {{1, 0}, {0, 1}, {-1, 0}}, 1};
    const shape spline{curve, {{0, 0}, {1, 1}, {2, 0}}};
    // On a map one step of a double exceeds the tolerance, and each copy of the border has its middle placed anew.
    const test_point west{500116.70298091206, 4000106.5106231878}, east{500119.50527805096, 4000119.0252344143};
    const shape map_arc{arc, {west, {500118.85500615521, 4000112.5997909727}, east}};
    const shape base{line, {{0, 0}, {2, 0}}};
    // Direction does not matter, but the whole course has to agree: part of a line or arc leaves
    // both alive. With the extra vertex at 1 0, which lies on the zigzag's middle segment, the
    // path with more vertices survives. The opposite arcs have different middle points, 0 1 and
    // 0.6 0.8, on the same half of the circle. A node merges on a vertex, not on a segment.
    const struct {
        const char* name;
        identity_test test;
        shape a, b;
        survivor expected;
    } cases[] = {
        {"opposite lines", gx_te_identical_lines, base, {line, {{2, 0}, {0, 0}}}, second},
        {"part of a line", gx_te_identical_lines, base, {line, {{0, 0}, {1, 0}}}, both},
        {"ends moved within tolerance", gx_te_identical_lines, base, {line, {{2, 1e-11}, {-1e-11, 0}}}, second},
        {"straight path", gx_te_identical_path_line, {path, {{0, 0}, {1, 0}, {2, 0}}}, base, first},
        {"bent path", gx_te_identical_path_line, {path, {{0, 0}, {1, 1e-6}, {2, 0}}}, base, both},
        {"opposite paths", gx_te_identical_paths, zigzag, {path, {{2, 0}, {1, -1}, {1, 1}, {0, 0}}}, first},
        {"extra vertex", gx_te_identical_paths, zigzag, {path, {{2, 0}, {1, -1}, {1, 0}, {1, 1}, {0, 0}}}, second},
        {"other order", gx_te_identical_paths, zigzag, {path, {{0, 0}, {1, -1}, {1, 1}, {2, 0}}}, both},
        {"same spline", gx_te_identical_curves, spline, spline, second},
        {"mirrored spline", gx_te_identical_curves, spline, {curve, {{0, 0}, {1, -1}, {2, 0}}}, both},
        {"straight spline", gx_te_identical_curve_line, {curve, {{0, 0}, {1, 0}, {2, 0}}}, base, first},
        {"opposite arcs", gx_te_identical_arcs, half_circle, {arc, {{-1, 0}, {0.6, 0.8}, {1, 0}}, 1}, first},
        {"opposite arcs on a map",
         gx_te_identical_arcs,
         map_arc,
         {arc, {east, {500118.85500615492, 4000112.5997909727}, west}},
         first},
        {"other half", gx_te_identical_arcs, half_circle, {arc, {{-1, 0}, {0, -1}, {1, 0}}, 1}, both},
        {"part of an arc", gx_te_identical_arc_merger, half_circle, {arc, {{1, 0}, {0.6, 0.8}, {0, 1}}, 1}, both},
        {"chord", gx_te_identical_arc_line, half_circle, {line, {{1, 0}, {-1, 0}}}, both},
        {"same circle", gx_te_identical_circles, {circle, {{0, 0}}, 1}, {circle, {{0, 0}}, 1}, second},
        {"larger circle", gx_te_identical_circles, {circle, {{0, 0}}, 1}, {circle, {{0, 0}}, 2}, both},
        {"node on a vertex", gx_te_identical_node_linear, {node, {{1, 1}}}, zigzag, second},
        {"node on a segment", gx_te_identical_node_linear, {node, {{1, 0}}}, zigzag, both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_chain a = clean_chain(c.a, 1), b = clean_chain(c.b, 2);
        // The screen may let pairs through that differ, but never one that merges.
        const bool screened_out = is_straight(a) && is_straight(b) && !may_be_identical_straight(a, b, nullptr);
        bool same;
        ASSERT_TRUE(c.test(a, b, nullptr, same));
        EXPECT_EQ(same, c.expected != both);
        EXPECT_FALSE(same && screened_out);
        // The first chain dies only when the second survives, and the other way round, so after a
        // pair that does not merge both must be live.
        EXPECT_EQ(is_live(a), c.expected != second);
        EXPECT_EQ(is_live(b), c.expected != first);
    }
}

// With a tolerance of 0.01, a line of length 0.001 is no more than a point at the start of the
// long line. Being an adjuster must not let it win, or the line of length 5 would be lost.
TEST(Identical, AdjusterThatIsOnlyAPointDoesNotOutliveTheLine) {
    const std::pair<identity_test, shape> points[] = {{gx_te_identical_node_linear, {node, {{0, 0}}}},
                                                      {gx_te_identical_lines, {line, {{0, 0}, {1e-3, 0}}}}};
    for (const auto& [test, point] : points) {
        test_chain adjuster = clean_chain(point, 1, 0.01), long_line = clean_chain({line, {{0, 0}, {5, 0}}}, 2, 0.01);
        adjuster.adjuster = 1;
        EXPECT_TRUE(!is_straight(adjuster) || may_be_identical_straight(adjuster, long_line, nullptr));
        bool same;
        ASSERT_TRUE(test(adjuster, long_line, nullptr, same));
        EXPECT_TRUE(same && is_live(long_line) && !is_live(adjuster));
    }
}

TEST(Identical, ArcOnACircleKeepsTheDiscOnItsInnerSide) {
    // From -1 the arc runs clockwise over the top with the disc on its right; from 1 it runs the
    // other way with the disc on its left. The circle's parent 2 must be added on that side. What
    // is left of the circle becomes the lower half through 0 -1, and its negative turn keeps the
    // disc on its right.
    for (const double start_x : {-1.0, 1.0}) {
        test_chain part = clean_chain({arc, {{start_x, 0}, {0, 1}, {-start_x, 0}}, 1}, 1);
        test_chain rest = clean_chain({circle, {{0, 0}}, 1}, 2);
        bool same;
        ASSERT_TRUE(gx_te_identical_arc_circle(part, rest, nullptr, same));
        ASSERT_TRUE(same);
        EXPECT_EQ(parent_ids(start_x < 0 ? part.right : part.left).back(), 2);
        ASSERT_EQ(rest.type, arc);
        EXPECT_NEAR(coords_of(rest)[1].y, -1, 1e-12);
        EXPECT_LT(turn_at(coords_of(rest)[0], coords_of(rest)[1], coords_of(rest)[2]), 0);
    }
}

}  // namespace

// The others share one end with the base line and then go straight on, turn off or run past it, so
// the screen can reject them without the full test.
TEST(Identical, ScreenPassesOverChainsThatOnlyMeetAtANode) {
    const shape base{line, {{0, 0}, {2, 0}}};
    for (const shape& other :
         {shape{line, {{2, 0}, {4, 0}}}, shape{line, {{2, 0}, {2, 2}}}, shape{path, {{0, 0}, {1, 1}, {3, 0}}}}) {
        test_chain a = clean_chain(base, 1), b = clean_chain(other, 2);
        EXPECT_FALSE(may_be_identical_straight(a, b, nullptr));
    }
}
