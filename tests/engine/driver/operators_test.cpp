// Every operator through the whole engine, with each topology and secondary aggregation that it allows.
#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"

namespace {

// Two inputs of each dimension. The points have (4, 1) in common; the lines cross at (2, 0) and share the stretch from
// (2, 4) to (4, 4); the boxes share the square (2, 2)-(4, 4) and its top edge.
constexpr const char* inputs[][2] = {
    {},
    {"LIST{Point(1 1), Point(4 1), Point(2 5)}", "LIST{Point(4 1), Point(9 9)}"},
    {"Line(0 0, 4 0, 4 4, 0 4)", "Line(2 -2, 2 4, 4 4, 7 8)"},
    {"Box(0 0, 4 4)", "Box(2 2, 6 4)"},
};
// Cuts the first input of each dimension in two. Of the points only (4, 1) falls inside; of the
// line, 3.5 up the right side and 2 along the top, 5.5 of its 12; of the box, 2 by 3.5, 7 of its
// 16. These are the ERASE_OUT figures below, and ERASE_IN has the rest: 2, 6.5 and 9.
constexpr const char* cutter = "Box(2 0.5, 6 4.5)";

// The dimension picks the row of inputs, so it must be 1 to 3: row 0 holds null pointers. Callers
// pass a topology code here, which relies on the codes of node, line and surface being those
// numbers.
void add_inputs(engine_run& run, int32_t dimension) {
    const uint32_t primary = run.rules.primary;
    run.rules.buffer.widths.width = 0.5;
    run.add(inputs[dimension][0]);
    // DIFFERENCE depends on which input is which: taking the common 2 from the first line leaves
    // 10, from the second 11. So its second input has to be marked as the second operand, as for
    // the pruning primaries.
    run.add(is_cutting(primary) ? cutter : inputs[dimension][1],
            is_pruning(primary) || primary == GX_TE_DIFFERENCE ? second_operand : first_operand);
}

// Calls visit(primary, secondary, topology); a secondary that the topology ignores is tried only once.
template <class Visit>
void for_each_combination(Visit visit) {
    constexpr int32_t no_secondary = 0;
    // A primary with a code above GX_TE_DISTANCE_SPHERICAL is not reached until this bound is
    // raised.
    for (uint32_t primary = 0; primary <= GX_TE_DISTANCE_SPHERICAL; ++primary) {
        for (int32_t topology = GX_TE_TOPOLOGY_NODE; topology <= GX_TE_TOPOLOGY_SURFACE; ++topology) {
            for (int32_t secondary = GX_TE_SECONDARY_DISCARD; secondary <= GX_TE_SECONDARY_ALL_POINTS; ++secondary) {
                if (!gx_te_check_aggregation(topology, primary, secondary)) continue;
                // Passing the check with no secondary is how an ignored one is recognised; LINEAR
                // then stands for the whole range.
                if (gx_te_check_aggregation(topology, primary, no_secondary) && secondary != GX_TE_SECONDARY_LINEAR) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "codes " << primary << ' ' << secondary << ' ' << topology);
                visit(primary, secondary, topology);
            }
        }
    }
}

// A run can answer true and still have raised errors about single primitives, so the answer and
// the list are checked apart.
TEST(Operators, EveryValidCombinationRunsWithoutAnError) {
    for_each_combination([](uint32_t primary, int32_t secondary, int32_t topology) {
        engine_run run(primary, secondary, topology);
        add_inputs(run, topology);
        EXPECT_TRUE(run());
        EXPECT_EQ(run.errors, std::vector<int32_t>{});
    });
}

TEST(Operators, KeepThePointsLengthAndAreaTheyShould) {
    // No count or length can be negative, so neither a run that should have failed nor one that
    // should have worked can match by chance.
    constexpr double not_allowed = -1;
    // The lines, 12 and 13 long, share 2: merged they make 23, handed on unmerged 25, and without
    // the shared part 21. The boxes of 16 and 8 share 4, which gives 20, 24 and 16 in the same
    // way. UNCLOSED keeps what hangs off the loop between (2, 0) and (4, 4): 2 + 2 + 2 + 5 = 11.
    const struct {
        std::vector<uint32_t> primaries;
        double points, length, area;  // with the inputs of that dimension
    } cases[] = {
        {{GX_TE_SINGLE, GX_TE_ALL, GX_TE_DISSOLVE, GX_TE_JOIN, GX_TE_PRESERVE, GX_TE_ALL_PRESERVE, GX_TE_BREAK},
         4,
         23,
         20},
        {{GX_TE_CONTIGUOUS}, not_allowed, 23, 20},
        {{GX_TE_BRANCH}, not_allowed, 23, not_allowed},
        {{GX_TE_UNCLOSED}, not_allowed, 11, 0},
        {{GX_TE_OVERLAY_NODES}, not_allowed, 12, 16},
        {{GX_TE_LOADER, GX_TE_ADJUST}, 5, 25, 24},
        {{GX_TE_INTERSECT, GX_TE_RELATE}, 1, 2, 4},
        {{GX_TE_ADJACENT, GX_TE_SHARED}, 1, 2, 0},
        {{GX_TE_SYMMETRIC_DIFFERENCE}, 3, 21, 16},
        {{GX_TE_DIFFERENCE}, 2, 10, 12},
        {{GX_TE_SPLIT}, 3, 12, 16},
        {{GX_TE_ERASE_IN}, 2, 6.5, 9},
        {{GX_TE_ERASE_OUT}, 1, 5.5, 7},
        {{GX_TE_CONVEX_HULL}, 4, 4 + std::sqrt(65) + std::sqrt(73) + std::sqrt(8) + std::sqrt(8), 22},
    };
    for (const auto& c : cases) {
        for (const uint32_t primary : c.primaries) {
            for (int32_t topology = GX_TE_TOPOLOGY_NODE; topology <= GX_TE_TOPOLOGY_SURFACE; ++topology) {
                engine_run run(primary, GX_TE_SECONDARY_LINEAR, topology);
                add_inputs(run, topology);
                const bool ran = run();
                const double expected[] = {c.points, c.length, c.area};
                const double found[] = {run.count(&primitive_counts::points), run.length(), run.area()};
                // The three measures stand in the order of the topologies, which count from 1.
                EXPECT_NEAR(ran ? found[topology - 1] : not_allowed, expected[topology - 1], 1e-9)
                    << "primary " << primary << ", topology " << topology;
            }
        }
    }
}

TEST(Operators, TheBuffersAgreeOnTheOutlineWhateverTheTopology) {
    const struct {
        std::vector<const char*> texts;
        int32_t topology;
    } cases[] = {
        {{"Point(1 1)", "Point(1.5 1)"}, GX_TE_TOPOLOGY_NODE},
        {{"Line(0 0, 4 0, 4 4, 0 4, 0 0)"}, GX_TE_TOPOLOGY_LINEAR},
        {{inputs[2][0], inputs[2][1]}, GX_TE_TOPOLOGY_LINEAR},
        {{"Box(0 0, 4 4)", "Line(2 2, 8 2)"}, GX_TE_TOPOLOGY_SURFACE},
        {{"Box(0 0, 4 4)", "Box(2 2, 6 6)", "Line(2 2, 8 2)", "Point(20 20)"}, GX_TE_TOPOLOGY_ANY},
    };
    for (const auto& c : cases) {
        // Each call builds its own engine, so no outline depends on a run before it.
        const auto outline = [&](uint32_t primary, int32_t topology) {
            engine_run run(primary, GX_TE_SECONDARY_LINEAR, topology);
            run.rules.buffer.widths.width = 0.5;
            for (const char* text : c.texts) run.add(text);
            EXPECT_TRUE(run());
            return run.length();
        };
        SCOPED_TRACE(c.texts.back());
        const double length = outline(GX_TE_BUFFER, GX_TE_TOPOLOGY_ANY);
        // Two different primaries are held to 0.01 of each other; the loop below sets a primary
        // against itself and can ask for 1e-9.
        EXPECT_NEAR(outline(GX_TE_BUFFER_ALL, c.topology), length, 0.01);
        for (const uint32_t primary : {GX_TE_BUFFER, GX_TE_BUFFER_SPLIT, GX_TE_BUFFER_OVERLAP}) {
            EXPECT_NEAR(outline(primary, c.topology), outline(primary, GX_TE_TOPOLOGY_ANY), 1e-9) << primary;
        }
    }
}

// Grown by 0.5, the boxes overlap in the square from 1.5 to 4.5 both ways, 9 in area, and both
// outlines run along y = 4.5. Three of its corners are rounded, each losing 0.25 * (1 - pi / 4);
// the fourth, at (4.5, 1.5), is where straight sides cross. That leaves 9 - 0.75 + 3 * pi / 16.
TEST(Operators, TheOverlapOfBuffersMayLieAlongTheirCommonOutline) {
    engine_run run(GX_TE_BUFFER_OVERLAP);
    add_inputs(run, GX_TE_TOPOLOGY_SURFACE);
    ASSERT_TRUE(run());
    EXPECT_NEAR(run.area(), 8.25 + 3 * pi / 16, 0.01);
}

TEST(Operators, SplinesWithinAWideToleranceOfEachOtherAreNodedInFewCuts) {
    engine_run run(GX_TE_ALL, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_LINEAR);
    run.rules.tol.end_tol = run.rules.tol.vertex_tol = 0.3;
    run.add("Polygon(2 3, 4 4, 5 1, 2 3)");
    run.add("LIST{Curve(3 6, 3 1, 5 0), Curve(1 3, 5 2, 1 2)}");
    run.add("Polygon(3 1, 0 6, 4 2, 4 5, 3 1)");
    // Bounds the work: a run that gets as far as this event is cancelled and answers 0, so
    // needless cuts show as a failure below.
    run.cancel_at = 1000;
    EXPECT_TRUE(run());
}

TEST(Operators, CancellingAtAnyEventEndsTheRunThere) {
    for_each_combination([](uint32_t primary, int32_t secondary, int32_t topology) {
        if (secondary != GX_TE_SECONDARY_LINEAR && primary != GX_TE_INTERSECT_NODES) return;
        captured_output([&] {
            // A run of 5 events is cancelled at events 0 to 4, leaving 1 to 5 events on record; at
            // 5 it ends by itself with 5, and the loop stops.
            for (size_t event = 0;; ++event) {
                engine_run run(primary, secondary, topology);
                add_inputs(run, topology);
                run.cancel_at = event;
                const int answer = run();
                // Has to come before the assertions, since a run that was never cancelled need not
                // answer 0.
                if (run.events.size() <= event) return;
                ASSERT_EQ(answer, 0) << "event " << event;
                ASSERT_EQ(run.events.size(), event + 1);
            }
        });
    });
}

TEST(Operators, FailOrAnswerRightWhenMemoryRunsOut) {
    const struct {
        uint32_t primary;
        int32_t secondary, topology;
    } cases[] = {
        {GX_TE_SPLIT, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_SURFACE},
        {GX_TE_ERASE_OUT, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_NODE},
        {GX_TE_ADJACENT, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_SURFACE},
        {GX_TE_JOIN, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_SURFACE},
        {GX_TE_INTERSECT_NODES, GX_TE_SECONDARY_ALL_CROSSING, GX_TE_TOPOLOGY_LINEAR},
        {GX_TE_BUFFER_ALL, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_SURFACE},
    };
    for (const auto& c : cases) {
        // Its packs serve every run below, so the inputs are built once, before allocations start
        // to fail.
        engine_run undisturbed(c.primary, c.secondary, c.topology);
        add_inputs(undisturbed, c.topology);
        undisturbed.rules.join_dissolve = 1;
        ASSERT_TRUE(undisturbed());
        for_each_failing_allocation([&] {
            engine_run run(c.primary, c.secondary, c.topology);
            // The run below never goes through add_inputs, so it needs the buffer width handed
            // over.
            run.rules.buffer = undisturbed.rules.buffer;
            run.rules.join_dissolve = 1;
            // Failing is a proper outcome; only a run that claims success has to match the
            // undisturbed one.
            if (!gx_te_func_abstract(undisturbed.packs.get(), &run.rules)) return;
            EXPECT_EQ(run.results.size(), undisturbed.results.size()) << c.primary;
            EXPECT_EQ(run.length(), undisturbed.length()) << c.primary;
        });
    }
}

}  // namespace
