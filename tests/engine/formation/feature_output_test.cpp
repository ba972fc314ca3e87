// How lines, points and faces are grouped into features, and what the features are made of.
#include <map>
#include <set>

#include "engine/formation/chain_curves.hpp"
#include "support/engine.hpp"

namespace {

// The number of primitives in each feature, ascending: "1 1 2".
std::string feature_sizes(const engine_run& run) {
    // The multiset sorts the sizes and keeps equal ones, so the order of the results does not
    // matter. No results give an empty text.
    std::multiset<uint32_t> sizes;
    for (const auto& result : run.results) sizes.insert(count_of(result.geometry->primitives));
    std::string text;
    for (const uint32_t size : sizes) text += (text.empty() ? "" : " ") + std::to_string(size);
    return text;
}

// The stray stands apart, and the second line of the tee ends on the first and cuts it in two.
// That makes pieces of 2 + 2 + 3 + 1 = 8, which GX_TE_ALL puts in one feature and GX_TE_CONTIGUOUS
// in two, the stray alone and the tee's three.
TEST(FeatureOutput, EachOperatorGroupsLinesAndPointsItsOwnWay) {
    const std::vector<const char*> tee_and_stray = {"Line(0 0, 4 0)", "Line(2 3, 2 0)", "Line(9 0, 9 1)"};
    // The pieces are 3, 1 and 5 long: 9 in the union, 1 in common and 8 outside the common part.
    const std::vector<const char*> overlapping = {"Line(0 0, 4 0)", "Line(3 0, 9 0)"};
    const std::vector<const char*> points = {"LIST{Point(0 0), Point(1 1), Point(5 5)}",
                                             "LIST{Point(1 1), Point(2 2)}"};
    // For GX_TE_ADJACENT, boxes on opposite sides of x = 2 give that edge, while two boxes that
    // both lie east of x = 0 give no feature. The point 1 1 is in both inputs but comes out once.
    const struct {
        uint32_t primary;
        std::vector<const char*> inputs;
        const char* sizes;
        double length;
    } cases[] = {
        {GX_TE_SINGLE, tee_and_stray, "1 1 1 1", 8},
        {GX_TE_ALL, tee_and_stray, "4", 8},
        {GX_TE_PRESERVE, tee_and_stray, "1 1 1", 8},
        {GX_TE_DISSOLVE, tee_and_stray, "3", 8},
        {GX_TE_CONTIGUOUS, tee_and_stray, "1 3", 8},
        {GX_TE_BRANCH, tee_and_stray, "1 1 1 1", 8},
        {GX_TE_BRANCH, {"Line(0 0, 3 0)", "Line(3 0, 3 4)", "Line(3 4, 0 0)"}, "1", 12},
        {GX_TE_DISSOLVE, {"LIST{Line(0 0, 1 0), Line(0 0, 0 1)}"}, "2", 2},
        {GX_TE_DISSOLVE, overlapping, "1", 9},
        {GX_TE_INTERSECT, overlapping, "1", 1},
        {GX_TE_SHARED, overlapping, "1", 1},
        {GX_TE_SYMMETRIC_DIFFERENCE, overlapping, "1 1", 8},
        {GX_TE_ADJACENT, {"Box(0 0, 2 2)", "Box(2 0, 4 2)"}, "1", 2},
        {GX_TE_ADJACENT, {"Box(0 0, 4 4)", "Box(0 1, 2 2)"}, "", 0},
        {GX_TE_SINGLE, points, "1 1 1 1", 0},
        {GX_TE_ALL, points, "4", 0},
        {GX_TE_PRESERVE, points, "1 3", 0},
        {GX_TE_INTERSECT, points, "1", 0},
        {GX_TE_SYMMETRIC_DIFFERENCE, points, "1 2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.primary) + " of " + c.inputs.front());
        engine_run run(c.primary);
        for (const char* input : c.inputs) run.add(input);
        ASSERT_TRUE(run());
        EXPECT_EQ(feature_sizes(run), c.sizes);
        EXPECT_DOUBLE_EQ(run.length(), c.length);
        EXPECT_EQ(run.rules.stats.outputs[GX_TE_COUNT_GEOMETRIES], run.results.size());
    }
}

TEST(FeatureOutput, SplitLinesCarryTheirCutters) {
    engine_run run(GX_TE_SPLIT);
    run.add("Line(0 1, 9 1)");
    run.add("Box(1 0, 2 2)", second_operand);
    run.add("Box(4 0, 6 2)", second_operand);
    ASSERT_TRUE(run());
    // A second result with the same parents would overwrite the first, so the 1 + 2 + 3 = 6
    // outside the boxes is found only if it arrives as one result.
    std::map<std::vector<int32_t>, double> lengths;
    for (const auto& result : run.results) lengths[result.parents] = total_length(*result.geometry);
    EXPECT_EQ(lengths, (std::map<std::vector<int32_t>, double>{{{1}, 6}, {{1, 2}, 1}, {{1, 3}, 2}}));
}

TEST(FeatureOutput, JoinGroupsBySideAndMayDropTheFirstOperand) {
    for (const bool drop : {false, true}) {
        engine_run run(GX_TE_JOIN);
        run.rules.join_drop_unkeyed = drop;
        run.add("Line(0 0, 1 0)");
        run.add("Line(0 1, 1 1)", 4);
        run.add("Line(0 2, 1 2)", 4);
        ASSERT_TRUE(run());
        // The two lines added with 4 share a feature; the line added without it has its own, which
        // the rule removes.
        EXPECT_EQ(feature_sizes(run), drop ? "2" : "1 2");
    }
}

TEST(FeatureOutput, ACircleComesOutAsWestCentreWest) {
    engine_run run(GX_TE_SINGLE);
    run.add("Circle(5, 5, 2)");
    ASSERT_TRUE(run());
    EXPECT_EQ(coords_text(coords_of(*vxgeo_have_curve(run.results.at(0).geometry.get()))), "3 5, 5 5, 3 5");
}

TEST(FeatureOutput, ASplineKeepsItsShapeWhenItsFaceReversesIt) {
    engine_run run(GX_TE_SINGLE);
    gx_te_chain spline = chain_of(chain_type::curve, {{0, 0}, {1, 1}, {2, 0}});
    set_tangents(spline, {static_cast<float>(pi / 2), 0, VXGEO_TANGENT_START});
    const test_chain owner = spline;
    owned_curve along, against;
    ASSERT_TRUE(gx_te_create_new_curve(run.rules, spline, *along, false));
    ASSERT_TRUE(gx_te_create_new_curve(run.rules, spline, *against, true));
    // Reversal flips the sign of a shoelace area and leaves its size, so the two cancel if both
    // curves enclose the same bulge.
    EXPECT_NEAR(shoelace_area(vertices_of(*along)), -shoelace_area(vertices_of(*against)), 1e-3);
}

TEST(FeatureOutput, FacesBelowTheLeastAreaAreDropped) {
    // The hole of 0.25 is below both limits and is filled, so the polygon counts 16, not 15.75.
    // The unit box stays when the limit equals its area, 16 + 1 = 17, and goes at 1.001.
    for (const double least : {1.0, 1.001}) {
        engine_run run(GX_TE_ALL_PRESERVE);
        run.rules.tol.min_area = least;
        run.add("LIST{Box(0 0, 1 1), Polygon(Line(2 0, 6 0, 6 4, 2 4, 2 0), Box(3 1, 3.5 1.5))}");
        ASSERT_TRUE(run());
        EXPECT_DOUBLE_EQ(run.area(), least == 1 ? 17 : 16);
    }
}

// The inner ring cuts 4 out of the square and returns as a face of its own: 77 + 4 = 81. Its 8
// counts twice, as hole and as face, while the bridge from 0 4 to 3 4 adds no length.
TEST(FeatureOutput, ABridgeLeftOutOfARingLeavesAHole) {
    engine_run run(GX_TE_SINGLE, GX_TE_SECONDARY_EXCURSION, GX_TE_TOPOLOGY_SURFACE);
    run.rules.dissolve = 1;
    run.add("LIST{Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(0 4, 3 4), Line(3 3, 5 3, 5 5, 3 5, 3 3)}");
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(run.area(), 81);
    EXPECT_DOUBLE_EQ(run.length(), 36 + 8 + 8);
}

// Up the west side and along the top, 0 1 and 1 2 are kept though they lie in line. On the way
// back 2 1 and 1 0 are dropped, and the repeated 2 2 comes out once.
TEST(FeatureOutput, HullPointsRunClockwiseAndStayInLineOnlyAbove) {
    engine_run run(GX_TE_CONVEX_HULL, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_NODE);
    run.add("Line(0 0, 1 0, 2 0, 2 1, 2 2, 1 2, 0 2, 0 1, 0 0)");
    run.add("LIST{Point(1 1), Point(2 2)}");
    ASSERT_TRUE(run());
    std::vector<st_coord> points;
    for (const auto& primitive : primitives_of(*run.results.at(0).geometry)) {
        points.push_back(primitive.body.point.coord);
    }
    EXPECT_EQ(coords_text(points), "0 0, 0 1, 0 2, 1 2, 2 2, 2 0");
}

}  // namespace
