// Whole runs that end in surfaces.
#include <random>

#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"

namespace {

const std::string frame = "Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6))";

// The last two default to zero, so a table can write {1, 1} for surfaces alone. Outlines of
// polygons do not count as line_length.
struct outcome {
    double area, polygons, line_length = 0, points = 0;
};

outcome outcome_of(const engine_run& run) {
    double line_length = 0;
    for (const engine_run::result& result : run.results) {
        for (st_geometric_primitive& primitive : primitives_of(*result.geometry)) {
            if (primitive.type != VXGEO_CURVE) continue;
            const std::span<const st_coord> line = vertices_of(primitive.body.curve);
            for (size_t i = 1; i < line.size(); ++i) line_length += distance_2d(line[i - 1], line[i]);
        }
    }
    return {run.area(), run.count(&primitive_counts::polygons), line_length, run.count(&primitive_counts::points)};
}

// Operators that cut, and GX_TE_DIFFERENCE, tell their two sides apart, so b becomes the second
// operand; for the others both inputs stand on the same side. An empty b is not added.
void add_operands(engine_run& run, const std::string& a, const std::string& b) {
    const bool cuts = is_cutting(run.rules.primary) || run.rules.primary == GX_TE_DIFFERENCE;
    run.add(a);
    if (!b.empty()) run.add(b, cuts ? second_operand : first_operand);
}

outcome overlay(uint32_t primary, const std::string& a, const std::string& b = "") {
    engine_run run(primary);
    add_operands(run, a, b);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed run is recorded
    // here and still measured.
    EXPECT_TRUE(run());
    return outcome_of(run);
}

void expect_outcome(uint32_t primary, const std::string& a, const std::string& b, const outcome& expected) {
    SCOPED_TRACE("operator " + std::to_string(primary) + " of " + a + " and " + b);
    const outcome found = overlay(primary, a, b);
    EXPECT_NEAR(found.area, expected.area, 1e-9);
    EXPECT_EQ(found.polygons, expected.polygons);
    EXPECT_NEAR(found.line_length, expected.line_length, 1e-9);
    EXPECT_EQ(found.points, expected.points);
}

TEST(SurfaceOverlay, TheFourSetOperations) {
    // The first pair shows the sums: 1 in common, 4 + 4 - 1 = 7 in the union, 4 - 1 = 3 in the
    // first alone and 7 - 1 = 6 in just one. Where inputs merely touch, the common part is an
    // edge, {0, 0, 1}, or a point, {0, 0, 0, 1}. Taking the frame from the box of 144 leaves a rim
    // of 44 and the hole's 4.
    const struct {
        std::string a, b;
        outcome common, either, first_only, just_one;
    } cases[] = {
        {"Box(0 0, 2 2)", "Box(1 1, 3 3)", {1, 1}, {7, 1}, {3, 1}, {6, 2}},
        {"Box(0 0, 1 1)", "Box(1 0, 2 1)", {0, 0, 1}, {2, 1}, {1, 1}, {2, 2}},
        {"Box(0 0, 1 1)", "Box(1 1, 2 2)", {0, 0, 0, 1}, {2, 2}, {1, 1}, {2, 2}},
        {"Box(0 0, 4 4)", "Box(1 1, 2 2)", {1, 1}, {16, 1}, {15, 1}, {15, 1}},
        {"Box(1 1, 2 2)", "Box(0 0, 4 4)", {1, 1}, {16, 1}, {0, 0}, {15, 1}},
        {"Box(0 0, 2 2)", "Box(0 0, 2 2)", {4, 1}, {4, 1}, {0, 0}, {0, 0}},
        {frame, "Box(4 4, 6 6)", {0, 0, 8}, {100, 1}, {96, 1}, {100, 1}},
        {"Box(-1 -1, 11 11)", frame, {96, 1}, {144, 1}, {48, 2}, {48, 2}},
        {"Box(0 0, 4 4)", "Line(-1 1, 5 1)", {0, 0, 4}, {16, 1, 2}, {16, 1}, {16, 1, 2}},
        {"Box(0 0, 4 4)", "Line(1 1, 2 1)", {0, 0, 1}, {16, 1}, {16, 1}, {16, 1}},
        {frame, "Line(4 4, 6 4)", {0, 0, 2}, {96, 1}, {96, 1}, {96, 1}},
        {"Box(0 0, 4 4)", "Line(4 1, 6 1)", {0, 0, 0, 1}, {16, 1, 2}, {16, 1}, {16, 1, 2}},
        {frame, "LIST{Point(4 5), Point(5 5), Point(1 1)}", {0, 0, 0, 2}, {96, 1, 0, 1}, {96, 1}, {96, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        expect_outcome(GX_TE_INTERSECT, c.a, c.b, c.common);
        expect_outcome(GX_TE_DISSOLVE, c.a, c.b, c.either);
        expect_outcome(GX_TE_DIFFERENCE, c.a, c.b, c.first_only);
        expect_outcome(GX_TE_SYMMETRIC_DIFFERENCE, c.a, c.b, c.just_one);
    }
}

// A closed line encloses a face and must still come out as a line. The mixed case adds 16 and 4
// for the loops, 2 for the tail and 4 for the line across: 26.
TEST(SurfaceOverlay, LinesStayLinesInAnIntersection) {
    const std::string box = "Box(-1 -1, 9 9)";
    const std::string loop = "Line(1 1, 5 1, 5 5, 1 5, 1 1)";
    expect_outcome(GX_TE_INTERSECT, box, "Line(0 0, 0.1 0.1, 0.4 0.1)", {0, 0, std::sqrt(0.02) + 0.3});
    expect_outcome(GX_TE_INTERSECT, box, "LIST{Line(0 0, 1 0), Line(0 2, 3 2)}", {0, 0, 4});
    expect_outcome(GX_TE_INTERSECT, box, loop, {0, 0, 16});
    expect_outcome(GX_TE_INTERSECT, box,
                   "LIST{" + loop + ", Line(2 2, 3 2, 3 3, 2 3, 2 2), Line(5 5, 7 5), Line(4 1, 4 5)}", {0, 0, 26});
    expect_outcome(GX_TE_INTERSECT, "LIST{Point(0 0), Line(0 0, 1 0)}", "Line(0 0, 1 0)", {0, 0, 1, 1});
}

// The common area is the unit square from 1 0 to 2 1. The edge from 2 1 to 2 2 is on both outlines
// too, but has no common area beside it.
TEST(SurfaceOverlay, AnEdgeThatHangsOnACommonAreaIsLeftOut) {
    expect_outcome(GX_TE_INTERSECT, "Box(0 0, 2 2)", "Polygon(1 0, 3 0, 3 2, 2 2, 2 1, 1 1, 1 0)", {1, 1});
}

// The triangular gap of 7.5 * 8 / 2 = 30 touches the outer ring at 4 0; the box of 1 inside it
// must survive as a second polygon.
TEST(SurfaceOverlay, LandInAGapThatTouchesTheOutsideIsKept) {
    const std::string atoll = "LIST{Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(4 0, 8 8, 0.5 8, 4 0)), Box(4 5, 5 6)}";
    expect_outcome(GX_TE_INTERSECT, atoll, "Box(-1 -1, 10 10)", {81 - 30 + 1, 2});
}

TEST(SurfaceOverlay, ThreeInputsIntersectWhereAllLie) {
    engine_run run(GX_TE_INTERSECT);
    for (const char* box : {"Box(0 0, 9 9)", "Box(1 1, 8 8)", "Box(2 2, 4 12)"}) run.add(box);
    ASSERT_TRUE(run());
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_DOUBLE_EQ(run.area(), 12);
    EXPECT_EQ(run.results[0].parents.size(), 3u);
}

TEST(SurfaceOverlay, APolygonOfTheSameInputCoversAHole) {
    expect_outcome(GX_TE_DISSOLVE, "LIST{" + frame + ", Box(3 3, 7 7)}", "", {100, 1});
}

TEST(SurfaceOverlay, PointsOnACuttersLinesAreSubtracted) {
    expect_outcome(GX_TE_DIFFERENCE, "LIST{Point(1 0), Point(1 1)}", "Line(0 0, 2 0)", {0, 0, 0, 1});
    expect_outcome(GX_TE_DIFFERENCE, "LIST{Point(4 5), Point(5 5)}", frame, {0, 0, 0, 1});
}

TEST(SurfaceOverlay, ASlitDoesNotTurnAPolygonIntoLines) {
    // The outline goes from 2 0 up to 2 1 and back, an edge with the polygon on both sides. It
    // must not show up as a line, and the area stays 16 - 1 = 15.
    const std::string slit = "Polygon(0 0, 2 0, 2 1, 2 0, 4 0, 4 4, 0 4, 0 0)";
    expect_outcome(GX_TE_DIFFERENCE, slit, "Box(3 3, 5 5)", {15, 1});
    expect_outcome(GX_TE_SYMMETRIC_DIFFERENCE, slit, "Box(3 3, 5 5)", {18, 2});
}

// The large box covers the four bars, so the input counts 81 however often a place is covered, and
// 121 - 81 = 40 remains. In the last case the hole is filled, which leaves 49 - 25 = 24.
TEST(SurfaceOverlay, PolygonsOfOneInputMayOverlap) {
    const std::string bars =
        "LIST{Box(0 0, 9 9), Box(1 1, 8 3), Box(1 6, 8 8), Box(1.5 0.5, 3 8.5), Box(6 0.5, 7.5 8.5)}";
    EXPECT_NEAR(overlay(GX_TE_INTERSECT, bars, "Box(-1 -1, 10 10)").area, 81, 1e-9);
    EXPECT_NEAR(overlay(GX_TE_SYMMETRIC_DIFFERENCE, bars, "Box(-1 -1, 10 10)").area, 40, 1e-9);
    const std::string filled = "LIST{" + frame + ", Box(4 4, 6 6)}";
    EXPECT_NEAR(overlay(GX_TE_DIFFERENCE, "Box(5 5, 12 12)", filled).area, 24, 1e-9);
}

// The edges are 3e-9 apart, once on either side of y = 0, and the area must stay near 2 * 4 = 8.
// Over the frame's hole 2 of the 8 are missing.
TEST(SurfaceOverlay, EdgesTooFarApartToMergeStillHaveSides) {
    EXPECT_NEAR(overlay(GX_TE_INTERSECT, "Box(0 0, 4 4)", "Box(1 0.000000003, 3 5)").area, 8, 1e-7);
    EXPECT_NEAR(overlay(GX_TE_INTERSECT, "Box(0 0, 4 4)", "Box(1 -0.000000003, 3 5)").area, 8, 1e-7);
    EXPECT_NEAR(overlay(GX_TE_INTERSECT, frame, "Box(3 3.999999997, 5 8)").area, 6, 1e-7);
}

// Star-shaped, with a hole; on a coarse grid edges and vertices often coincide.
std::string random_polygon(std::mt19937& random, bool on_grid) {
    const auto between = [&](double low, double high) {
        const double value = std::uniform_real_distribution(low, high)(random);
        return on_grid ? std::round(value) : value;
    };
    const double x = between(0, 3), y = between(0, 3);
    // The eight directions go round once, so the ring cannot cross itself. The hole's radii end at
    // 2 and the exterior's start at 3, which keeps the hole strictly inside.
    const auto ring = [&](double low, double high) {
        std::vector<st_coord> points;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
            const double radius = between(low, high);
            points.push_back(xy(x + dx * radius, y + dy * radius));
        }
        points.push_back(points.front());
        return "Line(" + coords_text(points) + ")";
    };
    // Both rings draw from one generator, and the operands of + have no fixed order of evaluation.
    // A statement of its own makes the exterior draw first.
    const std::string exterior = ring(3, 5);
    return "Polygon(" + exterior + ", " + ring(1, 2) + ")";
}

// The areas of random polygons are checked against each other: with 50 and 40, and 15 in common,
// the difference is 35, the union 75 and the symmetric difference 60. The fixed seed repeats the
// sequence of random numbers, and odd rounds use the grid.
TEST(SurfaceOverlay, AreasAddUp) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::string a = random_polygon(random, round % 2), b = random_polygon(random, round % 2);
        SCOPED_TRACE(a + " and " + b);
        const double area_a = total_area(*geometry_from(a)), area_b = total_area(*geometry_from(b));
        const double common = overlay(GX_TE_INTERSECT, a, b).area;
        ASSERT_NEAR(overlay(GX_TE_DIFFERENCE, a, b).area, area_a - common, 1e-9);
        ASSERT_NEAR(overlay(GX_TE_DISSOLVE, a, b).area, area_a + area_b - common, 1e-9);
        ASSERT_NEAR(overlay(GX_TE_SYMMETRIC_DIFFERENCE, a, b).area, area_a + area_b - 2 * common, 1e-9);
        ASSERT_NEAR(overlay(GX_TE_ERASE_OUT, a, b).area, common, 1e-9);
        ASSERT_NEAR(overlay(GX_TE_SPLIT, a, b).area, area_a, 1e-9);
    }
}

TEST(SurfaceBuilders, GroupFacesByOperator) {
    // The first and third box overlap by 1, so the faces are 3, 1 and 3 plus the distant box of 1,
    // together 8. GX_TE_SPLIT leaves out the 3 of the cutter alone and gives 5; GX_TE_ERASE_IN
    // keeps the 4 of these outside the cutter, GX_TE_ERASE_OUT the 1 inside.
    const struct {
        uint32_t primary;
        int32_t second_side;
        size_t features;
        double polygons, area;
    } cases[] = {
        {GX_TE_SINGLE, first_operand, 4, 4, 8},    {GX_TE_ALL, first_operand, 1, 4, 8},
        {GX_TE_PRESERVE, first_operand, 2, 4, 8},  {GX_TE_CONTIGUOUS, first_operand, 2, 4, 8},
        {GX_TE_BREAK, first_operand, 3, 4, 8},     {GX_TE_UNCLOSED, first_operand, 0, 0, 0},
        {GX_TE_JOIN, second_operand, 2, 4, 8},     {GX_TE_SPLIT, second_operand, 2, 3, 5},
        {GX_TE_ERASE_IN, second_operand, 1, 2, 4}, {GX_TE_ERASE_OUT, second_operand, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primary);
        engine_run run(c.primary);
        run.add("LIST{Box(0 0, 2 2), Box(7 7, 8 8)}");
        run.add("Box(1 1, 3 3)", c.second_side);
        ASSERT_TRUE(run());
        EXPECT_EQ(run.results.size(), c.features);
        EXPECT_EQ(run.rules.stats.outputs[GX_TE_COUNT_GEOMETRIES], c.features);
        EXPECT_EQ(run.count(&primitive_counts::polygons), c.polygons);
        EXPECT_DOUBLE_EQ(run.area(), c.area);
    }
}

TEST(SurfaceBuilders, JoinGroupsFacesByTheCuttersOverThem) {
    // The cutters divide the box into four strips of 4. Without the uncut strip 12 remain, and one
    // result per cutter gives 8 + 8 = 16.
    const struct {
        uint32_t drop_unkeyed, one_per_cutter;
        size_t results;
        double area;
    } cases[] = {
        {0, 0, 4, 16},  // no cutter, the first, the second, both
        {1, 0, 3, 12},
        {1, 1, 2, 16},  // the strip under both comes out with each
    };
    for (const auto& c : cases) {
        engine_run run(GX_TE_JOIN);
        run.rules.join_drop_unkeyed = c.drop_unkeyed;
        run.rules.join_keep_negative_keys = c.one_per_cutter;
        run.add("Box(0 0, 4 4)");
        run.add("Box(0 0, 2 4)", second_operand);
        run.add("Box(1 0, 3 4)", second_operand);
        ASSERT_TRUE(run());
        EXPECT_EQ(run.results.size(), c.results);
        EXPECT_DOUBLE_EQ(run.area(), c.area);
    }
}

TEST(SurfaceBuilders, TheSecondaryDecidesWhatALooseLineInAFaceBecomes) {
    // The line of length 1 comes out beside the box, is left out, or joins the outline as lines,
    // 16 + 1 = 17.
    const struct {
        int32_t secondary;
        double area, line_length;
    } cases[] = {
        {GX_TE_SECONDARY_INCURSION, 16, 1}, {GX_TE_SECONDARY_EXCURSION, 16, 0}, {GX_TE_SECONDARY_LINEAR, 0, 17}};
    for (const auto& c : cases) {
        engine_run run(GX_TE_ALL, c.secondary, GX_TE_TOPOLOGY_SURFACE);
        run.add("LIST{Box(0 0, 4 4), Line(1 1, 2 1)}");
        ASSERT_TRUE(run());
        EXPECT_DOUBLE_EQ(run.area(), c.area) << c.secondary;
        EXPECT_DOUBLE_EQ(outcome_of(run).line_length, c.line_length) << c.secondary;
    }
}

// The outline has a spike from 4 4 to 2 2 and back. It comes out as lines, with the spike's square
// root of 8 counted once, and the other box gives the whole area.
TEST(SurfaceBuilders, BreakGivesAFaceWithADanglingEdgeAsLines) {
    engine_run run(GX_TE_BREAK);
    run.add("Polygon(0 0, 4 0, 4 4, 2 2, 4 4, 0 4, 0 0)");
    run.add("Box(5 0, 6 1)");
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(run.area(), 1);
    EXPECT_DOUBLE_EQ(outcome_of(run).line_length, 16 + std::sqrt(8));
}

// Shrunk by 1, the joined 6 by 6 square leaves 4 * 4 = 16. Buffered one by one, the boxes would
// leave 4 + 4 = 8.
TEST(SurfaceBuilders, BufferAllBuffersTheUnionOfItsInputs) {
    engine_run run(GX_TE_BUFFER_ALL);
    run.rules.buffer.widths.width = -1;
    run.add("Box(0 0, 3 6)");
    run.add("Box(3 0, 6 6)");
    ASSERT_TRUE(run());
    EXPECT_NEAR(run.area(), 16, 1e-9);
}

// Encoded one segment at a time, a zigzag reaches the buffering in pieces. Were each piece buffered alone, the round
// ends of its zone, far wider than the zigzag, would cross those of every other piece and give a different outline.
TEST(SurfaceBuilders, BufferAllJoinsTheSegmentsOfALineAgain) {
    std::string zigzag = "Line(0 0";
    for (int i = 1; i <= 20; ++i) zigzag += ", " + std::to_string(i) + (i % 2 ? " 1" : " 0");
    zigzag += ")";
    const auto buffered = [&](uint32_t primary, uint32_t path_mode) {
        engine_run run(primary);
        run.rules.buffer.widths.width = 100;
        run.rules.path_mode = path_mode;
        run.add(zigzag);
        EXPECT_TRUE(run());
        return run.area();
    };
    const double as_one_line = buffered(GX_TE_BUFFER, 1);
    EXPECT_NEAR(buffered(GX_TE_BUFFER_ALL, 0), as_one_line, 1e-9 * as_one_line);
    EXPECT_NEAR(buffered(GX_TE_BUFFER_ALL, 1), as_one_line, 1e-9 * as_one_line);
}

const uint32_t one_operator_per_builder[] = {
    GX_TE_INTERSECT, GX_TE_SYMMETRIC_DIFFERENCE, GX_TE_DISSOLVE, GX_TE_CONTIGUOUS,
    GX_TE_SPLIT,     GX_TE_DIFFERENCE,           GX_TE_BREAK,    GX_TE_PRESERVE};
const std::string mixture = "LIST{Box(5 5, 12 12), Line(-1 1, 2 1), Point(1 8), Point(20 20)}";

TEST(SurfaceFormation, ACancelledRunFails) {
    for (const uint32_t primary : one_operator_per_builder) {
        // Cancels at the first event, then the second, and so on. Once the number is past the last
        // event the run was not cancelled and may succeed, so the break has to come before the
        // assertion.
        for (size_t event = 0;; ++event) {
            engine_run run(primary);
            add_operands(run, mixture, frame);
            run.cancel_at = event;
            int result = 0;
            captured_output([&] { result = run(); });
            if (event >= run.events.size()) break;
            ASSERT_EQ(result, 0) << "operator " << primary << ", event " << run.events[event];
        }
    }
}

TEST(SurfaceFormation, WithoutMemoryARunFailsOrIsRight) {
    for (const uint32_t primary : one_operator_per_builder) {
        const outcome expected = overlay(primary, mixture, frame);
        engine_run run(primary);
        add_operands(run, mixture, frame);
        // A run writes its statistics into the rules, so each attempt starts again from this copy.
        const gx_te_rules fresh = run.rules;
        for_each_failing_allocation([&] {
            run.rules = fresh;
            // Failing for lack of memory is accepted, but a run that reports success must match
            // the counts found with memory.
            if (run()) {
                EXPECT_EQ(run.count(&primitive_counts::polygons), expected.polygons) << primary;
                EXPECT_EQ(run.count(&primitive_counts::points), expected.points) << primary;
            }
            run.results.clear();
        });
    }
}

}  // namespace
