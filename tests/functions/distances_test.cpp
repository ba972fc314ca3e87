/*
 * Checks the distance functions against values worked out by hand, against a whole engine run, and
 * while allocations fail. For the comparison with the engine, the same two texts go through
 * by_engine_run and by_function, and the distances and witness points that come back must be
 * equal. The functions answer on two channels, a return value and a result, and write the distance
 * only when the result is VXGEO_TRUE; several tests therefore preset the value and look whether it
 * was left alone.
 */
#include <cmath>
#include <functional>
#include <random>

#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/operators.h"

namespace {

// A distance and the two points that realise it.
struct measure {
    // No distance is negative, so a measure that was never filled in cannot pass for a distance of
    // zero.
    double distance = -1;
    std::vector<st_coord> points;
};

std::vector<st_coord> points_of(const spatialobject& geometry) {
    std::vector<st_coord> points;
    // Reads every primitive as a point without asking its type, so it fits only the output of a
    // distance measurement.
    for (const st_geometric_primitive& primitive : primitives_of(geometry))
        points.push_back(primitive.body.point.coord);
    return points;
}

measure by_engine_run(const std::string& a, const std::string& b, int32_t extremum) {
    engine_run run(GX_TE_DISTANCE, extremum);
    // As a spatial function sets them.
    run.rules.postprocess = GX_TE_DISSOLVE_INPUT_HOLES;
    run.rules.linearize = 1;
    run.add(a);
    run.add(b);
    EXPECT_TRUE(run());
    // Without exactly one result there are no witnesses to read, and the blank measure, with -1
    // and no points, makes the comparison fail.
    if (run.results.size() != 1) return {};
    // The run keeps the least and the greatest distance in separate statistics, so the one read
    // must match the extremum that the run was set up with.
    return {extremum == GX_TE_SECONDARY_MAX ? run.rules.stats.max_distance : run.rules.stats.min_distance,
            points_of(*run.results[0].geometry)};
}

measure by_function(const std::string& a, const std::string& b, int32_t extremum) {
    owned_geometry first = geometry_from(a), second = geometry_from(b), points;
    measure found;
    int result = 0;
    EXPECT_TRUE(
        func_geometry_distance_as_pts(first.get(), second.get(), &found.distance, points.get(), extremum, &result));
    found.points = points_of(*points);
    return found;
}

// Bit for bit, whichever way the function measures.
void expect_same_as_engine_run(const std::string& a, const std::string& b) {
    for (const int32_t extremum : {GX_TE_SECONDARY_MIN, GX_TE_SECONDARY_MAX}) {
        const measure expected = by_engine_run(a, b, extremum), found = by_function(a, b, extremum);
        EXPECT_EQ(found.distance, expected.distance) << a << " / " << b;
        // Has to stop here on a mismatch, since the loop indexes both vectors by the size of the
        // first.
        ASSERT_EQ(found.points.size(), expected.points.size()) << a << " / " << b;
        for (size_t i = 0; i < found.points.size(); ++i) {
            EXPECT_TRUE(same_xy(found.points[i], expected.points[i])) << a << " / " << b;
        }
    }
}

TEST(Distances, LeastGreatestAndBetweenBoundaries) {
    // Worked out: the far corners (0 0) and (5 1) of the boxes are sqrt(25 + 1) apart. The point
    // (3 4) lies in its box, so the least distance is 0, but its boundary is 3 away and its
    // farthest corner 5 across and 4 up.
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
        // This function measures between boundaries, so the point inside the box gets 3 here where
        // func_distance gives 0.
        func_geometry_distance_as_pts(a.get(), b.get(), &value, points.get(), GX_TE_SECONDARY_MIN, &result);
        EXPECT_NEAR(value, c.between_boundaries, 1e-8) << c.a;
        const std::span<const st_geometric_primitive> pair = primitives_of(*points);
        ASSERT_EQ(pair.size(), 2u);
        // Exact on purpose: the value has to be the distance between the very points handed out,
        // not merely close to it.
        EXPECT_EQ(distance_2d(pair[0].body.point.coord, pair[1].body.point.coord), value);
    }
}

TEST(Distances, NoneWithoutTwoThingsToMeasure) {
    owned_geometry point = geometry_from("Point(0 0)"), pair = geometry_from("LIST{Point(0 0), Point(3 4)}"), empty;
    double value = -1;
    int result = 9;
    EXPECT_TRUE(func_distance(point.get(), empty.get(), &value, &result) && result == VXGEO_FALSE);
    // The aggregate distance is taken between the elements of one geometry, so a single point has
    // none, while the pair below is 3 across and 4 up and gives 5.
    EXPECT_TRUE(func_aggregate_distance(point.get(), &value, GX_TE_SECONDARY_MIN, &result) && result == VXGEO_FALSE);
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(func_aggregate_distance(pair.get(), &value, GX_TE_SECONDARY_MIN, &result) && result == VXGEO_TRUE);
    EXPECT_EQ(value, 5);

    // An operand that no function can use has no distance, and is not an error. 99 stands for a coordinate that is no
    // number.
    owned_geometry broken = geometry_with("Line(0 0, 1 99, 3 3)", 99, std::nan(""));
    // Set back from the 5 above, so that the last check can tell whether the call wrote anything.
    value = -1;
    captured_output([&] { EXPECT_TRUE(func_distance(broken.get(), point.get(), &value, &result)); });
    EXPECT_EQ(result, VXGEO_FALSE);
    EXPECT_EQ(value, -1);
}

// Two lines always have a distance, so a run that ran out of memory must not answer that they have none.
TEST(Distances, AFailedRunAnswersUndeterminedAndWritesNoValue) {
    using measuring = std::function<int(spatialobject*, spatialobject*, double*, int*)>;
    // Brings all functions to one signature. The wrapper for points makes its output afresh in
    // each call, and the one within a geometry ignores the second operand, which is why the first
    // of each pair below is a list of two elements.
    const struct {
        const char* name;
        measuring call;
    } calls[] = {
        {"least", func_distance},
        {"greatest", func_distance_max},
        {"as points",
         [](auto a, auto b, auto value, auto result) {
             owned_geometry points;
             return func_geometry_distance_as_pts(a, b, value, points.get(), GX_TE_SECONDARY_MIN, result);
         }},
        {"within one", [](auto a, auto, auto value,
                          auto result) { return func_aggregate_distance(a, value, GX_TE_SECONDARY_MAX, result); }},
        {"least on the sphere", func_LL_distance},
        {"greatest on the sphere", func_LL_distance_max},
    };
    // Apart, and one inside the other, which only the question of overlap tells from a distance between boundaries.
    const struct {
        const char *a, *b;
    } pairs[] = {{"LIST{Line(0 0, 10 0), Line(0 -5, 10 -5)}", "Line(0 5, 10 5)"},
                 {"LIST{Box(0 0, 10 10), Point(20 20)}", "Triangle(4 4, 6 4, 5 5)"}};
    for (const auto& [first, second] : pairs) {
        owned_geometry a = geometry_from(first), b = geometry_from(second);
        for (const auto& c : calls) {
            SCOPED_TRACE(std::string(c.name) + " from " + first);
            double right = -1;
            int result = VXGEO_FALSE;
            // The right answer is taken first, with memory to spare, and every later success is
            // held to it exactly.
            ASSERT_TRUE(c.call(a.get(), b.get(), &right, &result) && result == VXGEO_TRUE);
            const int failing = for_each_failing_allocation([&] {
                constexpr double unwritten = -7;
                double value = unwritten;
                // Preset to success, so that a call which fails without writing its result is
                // caught: value would still be -7 and differ from the right distance.
                result = VXGEO_TRUE;
                c.call(a.get(), b.get(), &value, &result);
                if (result == VXGEO_TRUE) {
                    EXPECT_EQ(value, right);
                } else {
                    EXPECT_EQ(result, VXGEO_UNDETERMINED);
                    EXPECT_EQ(value, unwritten);
                }
            });
            // If no allocation ever failed, the body above would have shown nothing about running
            // out of memory.
            EXPECT_GT(failing, 0);
        }
    }
}

// Inputs that encoding takes as they are are measured on their own vertices; the others go through a whole run.
TEST(Distances, AsAWholeRunMeasures) {
    const struct {
        const char *a, *b;
    } cases[] = {
        {"Line(0 0, 0.00000000001 0, 5 0)", "Line(0 2, 5 2.5)"},                  // a vertex that cleaning drops
        {"Line(0 0, 4 0, 4 4, 0 0.00000000005)", "Point(1 3)"},                   // nearly closed: encoding closes it
        {"Line(0 0, 3 0, 0 0)", "Point(1 1)"},                                    // a ring that folds back on itself
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(3 3, 6 6))", "Point(4 5)"},  // in a hole
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), LIST{Box(2 2, 5 5), Box(4 4, 7 7)})",
         "Point(4.5 4.5)"},                                // holes dissolve
        {"Line(9 0, 0 0)", "Line(8 2, 7 -2, 4 2, 1 -2)"},  // equal pairs: the first is the witness
        {"Line(15000000.1 9000000.3, 15000001.7 9000002.9)", "Line(15000000.5 9000000.1, 15000003.1 9000001.3)"},
        {"LIST{Point(0 0), Line(1 1, 2 1), Box(5 5, 6 6)}", "LIST{Line(3 0, 3 9), Point(8 8)}"},
    };
    for (const auto& c : cases) expect_same_as_engine_run(c.a, c.b);

    // Heaps of short lines, some of them with vertices within the tolerance of each other.
    std::mt19937 random(5);
    // The seed is fixed, but the standard leaves the distributions' algorithm open, so the shapes
    // may differ between libraries. That does no harm, as both measurements get the same text.
    std::uniform_real_distribution<double> place(0, 100), nudge(0, 2e-10);
    const auto heap = [&](double offset) {
        std::string text = "LIST{";
        for (int line = 0; line < 40; ++line) {
            const double x = place(random) + offset, y = place(random);
            char item[160];
            // 17 significant digits carry a double through text unchanged, so the nudge of at most
            // 2e-10 between the first two vertices survives.
            std::snprintf(item, sizeof item, "%sLine(%.17g %.17g, %.17g %.17g, %.17g %.17g)", line ? ", " : "", x, y,
                          x + nudge(random), y, x + place(random) / 10, y + place(random) / 10);
            text += item;
        }
        return text + "}";
    };
    // The first heap spans x from 0 to at most 110 and the second from 60 to at most 170, so they
    // overlap only in part.
    for (int round = 0; round < 10; ++round) expect_same_as_engine_run(heap(0), heap(60));
}

}  // namespace
