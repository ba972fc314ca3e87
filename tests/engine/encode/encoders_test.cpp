// What primitives become, and which of them are turned away.
#include "support/allocation.hpp"
#include "support/blobs.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"
#include "vxgeo/encode.h"

namespace {

using numbers = std::vector<int32_t>;

// Stops after encoding, so a test can look at the chains before anything is noded. The list begins
// with a sentinel, which puts the first chain at index 1. Errors and statistics collect in the
// run, so read them after this call.
owned_chain_list encode(engine_run& run) {
    owned_chain_list chains;
    // The rules have to be verified before an encoder is given them.
    EXPECT_TRUE(gx_te_rules_verify(&run.rules));
    EXPECT_TRUE(gx_te_geo_chain_list_init(&chains.slot(), 4));
    // The same choice decides which operand a second input belongs to in the operator tests: the
    // pruning encoder weighs one operand against the other, the plain one does not.
    const auto encoder =
        is_pruning(run.rules.primary) ? gx_te_chains_from_object_list_prune : gx_te_chains_from_object_list;
    EXPECT_TRUE(encoder(run.packs.get(), &run.rules, chains.get()));
    return chains;
}

// "region path"
std::string types_of(const owned_chain_list& chains) {
    // Indexed by the number of the chain type, so the order must follow that enumeration.
    const char* const names[] = {"region", "island", "path", "line", "arc", "circle", "curve", "node"};
    std::string text;
    for (const gx_te_chain& chain : chains_after_sentinel(chains.get())) {
        text += (text.empty() ? "" : " ") + std::string(names[static_cast<size_t>(chain.type)]);
    }
    return text;
}

TEST(Encoders, ChainsOfEachKindOfPrimitive) {
    const char* const arc_string = "CircularArc(0 0, 1 1, 2 0, 3 -1, 4 0)";
    const char* const bezier = "PiecewiseBezier(0 0, 1 1, 2 1, 3 0)";
    const char* const holed = "Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(1 1, 2 2))";
    const struct {
        // Rows that leave out the errors expect none. An arc string is refused unless it is
        // linearized, whereas a single arc passes as it is. A distance needs only the edges of a
        // polygon, so no region or island appears. The boundary of an open line is its two ends; a
        // point and a circle have none, and that is not an error.
        uint32_t primary;
        bool linearize;
        const char *input, *types;
        numbers errors;
    } cases[] = {
        {GX_TE_SINGLE, false, "Point(1 2)", "node"},
        {GX_TE_SINGLE, false, "Line(0 0, 1 0, 1 1)", "path"},
        {GX_TE_SINGLE, false, "Line(0 0, 1 0, 1 1, 0 0)", "line line line"},
        {GX_TE_SINGLE, false, "CircularArc(1 0, 0 1, -1 0)", "arc"},
        {GX_TE_SINGLE, false, "Circle(0, 0, 5)", "circle"},
        {GX_TE_SINGLE, false, "Curve(0 0, 1 1, 2 0)", "curve"},
        {GX_TE_SINGLE, false, bezier, "curve"},
        {GX_TE_SINGLE, true, bezier, "path"},
        {GX_TE_SINGLE, false, arc_string, "", {GX_TE_ERROR_BAD_VERTICES}},
        {GX_TE_SINGLE, true, arc_string, "path"},
        {GX_TE_SINGLE, false, "CircularArc(1 0, 0 1, -1 0, 0 -1, 1 0)", "", {GX_TE_ERROR_BAD_VERTICES}},
        {GX_TE_SINGLE, false, holed, "region path island path"},
        {GX_TE_SINGLE, false, "Polygon(0 0, 2 2, 2 0, 0 2, 0 0)", "path path region"},
        {GX_TE_DISTANCE, false, holed, "path path"},
        {GX_TE_DISTANCE, false, bezier, "path"},
        {GX_TE_BOUNDARY, false, holed, "path path"},
        {GX_TE_BOUNDARY, false, "LIST{Line(0 0, 1 0, 1 1), Point(5 5), Circle(0, 0, 5)}", "node node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        engine_run run(c.primary);
        run.rules.linearize = c.linearize;
        run.add(c.input);
        EXPECT_EQ(types_of(encode(run)), c.types);
        EXPECT_EQ(run.errors, c.errors);
    }
}

TEST(Encoders, EdgesOfARingRunClockwiseWithTheKeyOnThePolygonsSide) {
    // One unit square in four guises: a single curve running anticlockwise, then pieces that run
    // with each other or against each other. The direction of the pieces must not show in the
    // chains.
    const char* const squares[] = {
        "Line(0 0, 1 0, 1 1, 0 1, 0 0)",
        "Line(0 0, 0 1, 1 1, 1 0), Line(1 0, 0 0)",
        "Line(0 0, 1 0), Line(0 0, 0 1, 1 1, 1 0)",
        "Line(0 0, 1 0), Line(1 1, 1 0), Line(1 1, 0 1), Line(0 0, 0 1)",
    };
    for (const std::string curves : squares) {
        for (const bool hole : {false, true}) {
            const std::string ring = "Path(LIST{" + curves + "})";
            SCOPED_TRACE(ring);
            engine_run run(GX_TE_SINGLE);
            run.add(hole ? "Polygon(Line(-5 -5, 5 -5, 5 5, -5 5, -5 -5), " + ring + ")" : "Polygon(" + ring + ")");
            const owned_chain_list chains = encode(run);
            // Index 0 is the sentinel. With a hole, the outer ring's region and path take 1 and 2,
            // so the square starts at 3.
            const std::span<const gx_te_chain> of_square = chains.span().subspan(hole ? 3 : 1);
            ASSERT_GE(of_square.size(), 2u);
            EXPECT_EQ(of_square[0].type, hole ? chain_type::island : chain_type::region);
            for (const gx_te_chain& chain : of_square) {
                // Seen from the centre of the square, a clockwise edge makes a triangle of
                // negative area: (0.5, 0.5), (0, 0), (0, 1) gives -0.25.
                const st_coord corner[] = {xy(0.5, 0.5), coords_of(chain)[0], coords_of(chain)[1]};
                EXPECT_LT(shoelace_area(corner), 0);
                // Clockwise, the inside of the square is on the right. For an outer ring that is
                // the polygon; for a hole it is the gap, so the polygon lies on the left and the
                // right has no key.
                EXPECT_EQ(parent_ids(hole ? chain.left : chain.right), numbers{1});
                EXPECT_EQ(count_of(hole ? chain.right : chain.left), 0u);
            }
        }
    }
}

TEST(Encoders, SegmentsWithoutLengthAreSkippedAndOnlyTheEndsGetTheEndTolerance) {
    engine_run run(GX_TE_SINGLE);
    // With the path mode off, each segment becomes a chain of its own, so the tolerance of every
    // vertex can be read. The first segment, 0.0001 long, is under same_tol and makes no chain.
    run.rules.path_mode = 0;
    run.rules.tol = {.end_tol = 0.1, .vertex_tol = 0.01, .same_tol = 1e-3};
    run.add("Line(0 0, 0.0001 0, 1 0, 1 1)");
    const owned_chain_list chains = encode(run);
    // Has to stop the test on a mismatch, as the lines below index the chains.
    ASSERT_EQ(types_of(chains), "line line");
    EXPECT_EQ(coords_of(chains[1])[0].tol, 0.1);
    EXPECT_EQ(coords_of(chains[1])[1].tol, 0.01);
    EXPECT_EQ(coords_of(chains[2])[1].tol, 0.1);
}

TEST(Encoders, ARingsEdgesHaveNoEndsWhereItsRegionHasThemAndLoseTheRepeatsThatItKeeps) {
    // In the second ring (0.005, 1) is nearer to (0, 1) than the vertex tolerance of 0.01, so the
    // edges drop it and have 5 vertices, while the region keeps all 6.
    const struct {
        const char* ring;
        size_t region_vertices, edge_vertices;
    } cases[] = {
        {"Line(0 0, 0 1, 1 1, 1 0, 0 0)", 5, 5},
        {"Line(0 0, 0 1, 0.005 1, 1 1, 1 0, 0 0)", 6, 5},  // within the vertex tolerance of its neighbour
        {"Line(0 0, 1 0, 1 1, 0 1, 0 0)", 5, 5},           // turned clockwise first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ring);
        engine_run run(GX_TE_SINGLE);
        run.rules.tol = {.end_tol = 0.1, .vertex_tol = 0.01, .same_tol = 1e-3};
        run.add("Polygon(" + std::string(c.ring) + ")");
        const owned_chain_list chains = encode(run);
        ASSERT_EQ(types_of(chains), "region path");
        const std::span<const gx_te_coord> region = coords_of(chains[1]), edges = coords_of(chains[2]);
        ASSERT_EQ(region.size(), c.region_vertices);
        ASSERT_EQ(edges.size(), c.edge_vertices);
        EXPECT_EQ(region.front().tol, 0.1);
        EXPECT_EQ(region.back().tol, 0.1);
        for (const gx_te_coord& vertex : edges) EXPECT_EQ(vertex.tol, 0.01);
        EXPECT_TRUE(same_xy(edges.front(), region.front()) && same_xy(edges.back(), region.back()));
        // The envelope of the edges is the ring's own, from x = 0, widened by the vertex tolerance
        // and not by the larger end tolerance.
        EXPECT_EQ(chains[2].mer.xmin, -0.01);
    }
}

TEST(Encoders, ReversingASplineKeepsItsShape) {
    // Indexed by the direction code, so the two directions must be 0 and 1.
    double lengths[2], shortest;
    for (const int32_t direction : {VXGEO_REVERSE, VXGEO_FORWARD}) {
        engine_run run(GX_TE_SINGLE);
        st_curve& curve = *vxgeo_have_curve(run.add("Curve(0 0, 1 1, 4 0)").geometry_pointer);
        // The control points are lopsided and only the start has a tangent. If reversing moved the
        // points but left the tangent at the new start, the curve would bend differently and its
        // length would change.
        curve.tangents.mode = VXGEO_TANGENT_START;
        ASSERT_TRUE(vxgeo_curve_start_tangent_orientation(&curve, -0.5f));
        curve.direction = direction;
        ASSERT_TRUE(gx_te_geo_chain_length(encode(run)[1], lengths[direction], shortest));
    }
    EXPECT_NEAR(lengths[0], lengths[1], 1e-4);
}

TEST(Encoders, HostDecidesWhetherARefusedPrimitiveEndsItsFeature) {
    // On 0 the feature ends at the refused point: its circle is lost, but the line already encoded
    // stays, and the next input is still taken. On 1 only the point is left out. The feature cut
    // short is not counted in the statistics.
    for (const int answer : {0, 1}) {
        engine_run run(GX_TE_SINGLE, GX_TE_SECONDARY_LINEAR, GX_TE_TOPOLOGY_LINEAR);
        run.error_answer = answer;
        run.add("LIST{Line(0 0, 1 0), Point(5 5), Circle(0, 0, 1)}");
        run.add("Curve(0 0, 1 1, 2 0)");
        EXPECT_EQ(types_of(encode(run)), answer ? "line circle curve" : "line curve");
        EXPECT_EQ(run.errors, numbers{GX_TE_ERROR_WRONG_DIMENSION});
        EXPECT_EQ(run.rules.stats.features, answer ? 2u : 1u);
    }
}

TEST(Encoders, WhatIsRefusedByDesignGoesToTheRunAloneAndIsNotReported) {
    // The first line ends at (1, 0) and the second starts at (5, 5), so the pieces cannot be
    // joined into one path.
    const char* const gapped = "Path(LIST{Line(0 0, 1 0), Line(5 5, 6 6)})";
    const struct {
        uint32_t primary;
        const char* input;
        int32_t refusal;
    } cases[] = {
        {GX_TE_SINGLE, "CircularArc(0 0, 1 1, 2 0, 3 3)", GX_TE_ERROR_INVALID_PRIMITIVE},  // flagged invalid
        {GX_TE_CONVEX_HULL, gapped, GX_TE_ERROR_BAD_VERTICES},
        {GX_TE_BOUNDARY, gapped, GX_TE_ERROR_BAD_VERTICES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        engine_run run(c.primary);
        run.add(c.input);
        // A sound input after the refused one shows that the run goes on and still has a result.
        run.add("Line(7 7, 8 8)");
        EXPECT_EQ(reported_codes([&] { EXPECT_TRUE(run()); }), "");
        EXPECT_EQ(run.errors, numbers{c.refusal});
        EXPECT_FALSE(run.results.empty());
    }
}

// A join that fails for want of memory must fail the run instead of leaving the path out.
TEST(Encoders, APathWhoseJoinRunsOutOfMemoryFailsTheRun) {
    const std::string blob = stored_as_joinable("Path(LIST{Line(0 0, 4 0), Line(4 0, 4 0), Line(4 0, 4 4)})");

    for (const uint32_t primary : {GX_TE_INTERSECT_NODES, GX_TE_BUFFER_SPLIT}) {
        SCOPED_TRACE(primary);
        // Every run gets its own geometry from the stored bytes, so nothing that an earlier run
        // did to its input, such as joining the path, carries over.
        const auto run_on_fresh_copy = [&](engine_run& run) {
            // The slot must exist before the cast below fills it through back().
            run.inputs.emplace_back();
            run.rules.buffer.widths.width = 1;
            // The copy of the bytes is a temporary that lasts to the end of this whole expression.
            // Keeping the cast, the append and the run in one chain means that pointers into it
            // stay good until the run is over.
            return vxgeo_cast_from_blob(exact_copy(blob).data(), run.inputs.back().get()) &&
                   run.packs.append(make_pack(run.inputs.back().get(), 1, 0)) && run();
        };
        engine_run undisturbed(primary);
        ASSERT_TRUE(run_on_fresh_copy(undisturbed));
        ASSERT_FALSE(undisturbed.results.empty());
        const double nodes = undisturbed.count(&primitive_counts::points), area = undisturbed.area();
        for_each_failing_allocation([&] {
            engine_run run(primary);
            // Giving up is allowed at any allocation; succeeding with fewer nodes or a smaller
            // area would mean that the path had been left out.
            if (!run_on_fresh_copy(run)) return;
            EXPECT_EQ(run.count(&primitive_counts::points), nodes);
            EXPECT_NEAR(run.area(), area, 1e-9);
        });
    }
}

TEST(Encoders, MissingEmptyAndDistantFeaturesAreSkippedSilently) {
    for (const uint32_t primary : {GX_TE_SINGLE, GX_TE_SPLIT}) {
        engine_run run(primary);
        // The extent runs from 0 to 10 both ways. The circle, whose nearest x is 19, lies outside
        // it; the point at (10, 10) is on its corner and counts as inside. The other two inputs
        // have no geometry or an empty one, and none of the three raises an error.
        run.rules.extent = {0, 0, 0, 10, 10, 0};
        run.add("Point(1 1)").geometry_pointer = nullptr;
        run.add("Empty");
        run.add("Circle(20, 20, 1)");
        run.add("Point(10 10)");
        EXPECT_EQ(types_of(encode(run)), "node");
        EXPECT_EQ(run.errors, numbers{});
    }
}

// A ring's region and its edges have one length; only the region keeps a repeated vertex, and so a segment of none.
TEST(Encoders, StatisticsMeasureEveryChainOfARing) {
    // Both rings go round a rectangle of 3 by 4, so the longest chain is 14 either way. The second
    // repeats (3, 4), which makes a segment of length 0.
    const struct {
        const char* ring;
        double shortest;
    } cases[] = {
        {"Polygon(Line(0 0, 0 4, 3 4, 3 0, 0 0))", 3},
        {"Polygon(Line(0 0, 0 4, 3 4, 3 4, 3 0, 0 0))", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ring);
        engine_run run(GX_TE_SINGLE);
        run.add(c.ring);
        // The chains themselves are not needed; the statistics stay in the rules of the run.
        encode(run);
        EXPECT_EQ(run.rules.stats.min_segment, c.shortest);
        EXPECT_EQ(run.rules.stats.max_chain_length, 14);
    }
}

// A prepared input is encoded as it stands; one with a primitive appended since, whose checks and envelope are not yet
// made, is prepared first, or that polygon would be taken for an open one.
TEST(Encoders, AnInputWithAnUnpreparedPrimitiveIsPreparedFirst) {
    engine_run run(GX_TE_SINGLE);
    run.add("Box(0 0, 1 1)");
    owned_geometry more = geometry_from("Box(5 5, 6 6)");
    // Taken from a prepared box and then stripped of its envelope and its valid mark, to look like
    // a primitive just appended.
    st_geometric_primitive fresh = primitives_of(*more).front();
    fresh.llb = fresh.urt = unset_coord;
    fresh.body.polygon.valid = 0;
    // Goes into the input after run.add, so the box beside it is prepared already and the geometry
    // is a mix of both.
    ASSERT_TRUE(vxgeo_util_append_primitive_to_list(fresh, run.inputs.back()->primitives));
    EXPECT_EQ(types_of(encode(run)), "region path region path");
    EXPECT_EQ(run.errors, numbers{});
}

TEST(Encoders, PruningDropsWhatMeetsNothingOfTheOtherOperand) {
    for (const uint32_t primary : {GX_TE_SPLIT, GX_TE_ERASE_OUT}) {
        engine_run run(primary);
        run.add("LIST{Point(50 50), Line(0 0, 1 1)}");
        // The line ends at (1, 1), a corner of the first box, and that touch is enough to keep the
        // box. The second box starts at (2, 2) and meets nothing of the first operand, so it is
        // dropped.
        run.add("LIST{Box(1 1, 3 3), Box(2 2, 4 4)}", second_operand);
        // Crosses the other line, but an open line encloses nothing and cannot cut: it is reported
        // and makes no chain.
        run.add("Line(0 1, 1 0)", second_operand);
        const owned_chain_list chains = encode(run);
        // The far point lies outside every cutter. Split keeps it, as uncut input still belongs to
        // the result; ERASE_OUT would discard it anyway, so pruning drops it early.
        EXPECT_EQ(types_of(chains), primary == GX_TE_SPLIT ? "line node region path" : "line region path");
        // The last chain comes from the second operand, and a negative pid sets it apart.
        EXPECT_LT(chains.back().pid, 0);
        EXPECT_EQ(run.errors, numbers{GX_TE_ERROR_OPEN_CUTTER});
    }
}

// The input must still hold its point after the run, so the result cannot have taken the geometry
// over.
TEST(Loader, HandsOnACopyAndLeavesTheInput) {
    engine_run run(GX_TE_LOADER);
    run.add("Point(1 2)");
    ASSERT_TRUE(run());
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].parents, numbers{1});
    EXPECT_TRUE(vxgeo_have_point(run.results[0].geometry.get()));
    EXPECT_TRUE(vxgeo_have_point(run.inputs[0].get()));
}

TEST(Adjust, MovesControlPointsOntoTheNearestPairsTarget) {
    // The pairs are not in order of x, and two are decoys: (0.4, 200) and (0.2, 100) are closer in
    // x to the control point (0.5, 0) than (0, 0) is, but far away in y. For (10, 0) there are two
    // real candidates, and (10.1, 0) beats (10.6, 0).
    owned_list<gx_te_adjust_pair> pairs;
    for (const gx_te_adjust_pair& pair : {gx_te_adjust_pair{xy(0.4, 200), xy(7, 7), 1},
                                          {xy(0, 0), xy(0, -1), 1},
                                          {xy(0.2, 100), xy(7, 7), 1},
                                          {xy(10.6, 0), xy(7, 7), 1},
                                          {xy(10.1, 0), xy(10, 0.5), 1}}) {
        ASSERT_TRUE(pairs.append(pair));
    }
    // A vertex with no pair near it, such as (5, 5), stays. A circle is held as start, centre and
    // end, and both ends move together. The arc string passes through (0, 0) in the middle of its
    // first arc and keeps it there, although a pair starts at that very spot; (10, 0), where two
    // arcs join, moves.
    const std::pair<const char*, const char*> cases[] = {
        {"Line(0.5 0, 5 5, 10 0)", "0 -1, 5 5, 10 0.5"},
        {"Circle(5, 0, 5)", "10 0.5, 5 0, 10 0.5"},
        {"CircularArc(-5 5, 0 0, 10 0, 12 2, 14 0)", "-5 5, 0 0, 10 0.5, 12 2, 14 0"},
    };
    for (const auto& [input, expected] : cases) {
        engine_run run(GX_TE_ADJUST);
        run.add(input).extra = pairs.get();
        ASSERT_TRUE(run());
        ASSERT_EQ(run.results.size(), 1u);
        EXPECT_EQ(coords_text(coords_of(*vxgeo_have_curve(run.results[0].geometry.get()))), expected);
    }

    engine_run run(GX_TE_ADJUST);
    // The first and last vertex both move to (0, -1), so the ring stays closed: 6 high on the y
    // axis and 5 wide, which makes 15. The input keeps its 12.5.
    run.add("Polygon(0 0, 5 0, 0 5, 0 0)").extra = pairs.get();
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(run.area(), 15);
    EXPECT_DOUBLE_EQ(total_area(*run.inputs[0]), 12.5);
}

}  // namespace
