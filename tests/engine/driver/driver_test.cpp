/*
 * Runs whole operators from input packs to delivered results and checks the frame around them: the
 * order of events, where reports go, and whether caller state is restored afterwards. Most tests
 * fill an `engine_run` with inputs, start it and read its events, errors and results. Others come
 * in through different entries, such as the one-operator functions or the call that takes a list
 * of geometries, and must reach the same outcome. Several areas are chosen so that one number
 * proves which pieces were kept.
 */
#include <atomic>
#include <thread>

#include "engine/driver/listing.hpp"
#include "engine/driver/postprocess.hpp"
#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"
#include "vxgeo/operators.h"

namespace {

using numbers = std::vector<int32_t>;

// Progress events are mixed in among the stages, so they are removed before the order is compared.
numbers stages_of(const engine_run& run) {
    numbers stages = run.events;
    std::erase(stages, GX_TE_EVENT_PROGRESS);
    return stages;
}

// The results of a one-operator front door.
struct result_packs : owned_list<gx_te_pack> {
    ~result_packs() {
        for (gx_te_pack& pack : *this) gx_te_pack_free(&pack);
    }
};

TEST(Driver, AnEmptyInputAnnouncesOnlyTheFrameOfARun) {
    engine_run run(GX_TE_SINGLE);
    run.add("Empty");
    // The order has to match the callback numbers, since the output entry is cleared by its index
    // further down.
    gx_te_callback callbacks[] = {run.rules.output, run.rules.eafs, run.rules.event, run.rules.error};
    EXPECT_EQ(gx_te_operator(GX_TE_SINGLE, run.packs.get(), callbacks, nullptr), 1);
    EXPECT_EQ(run.events, (numbers{19, 18, 17, 20}));
    EXPECT_TRUE(run.results.empty());

    run.events.clear();
    callbacks[GX_TE_CALLBACK_OUTPUT] = {};
    // Without an output callback the call fails before the first event, so not even the opening 19
    // is announced, and the only trace is the error.
    EXPECT_EQ(gx_te_operator(GX_TE_SINGLE, run.packs.get(), callbacks, nullptr), 0);
    EXPECT_EQ(run.events, numbers{});
    EXPECT_EQ(run.errors, numbers{GX_TE_ERROR_NO_OUTPUT});
}

// Event 19 opens the run and 20 closes it, as for the empty input, but here the working stages lie
// between them. Their numbers do not rise in order, so the sequence has to be compared as a whole.
TEST(Driver, StagesAreAnnouncedInOrder) {
    engine_run run(GX_TE_INTERSECT);
    run.add("Box(0 0, 2 2)");
    run.add("Box(1 1, 3 3)");
    ASSERT_TRUE(run());
    EXPECT_EQ(stages_of(run), (numbers{19, 17, 6, 1, 3, 8, 5, 2, 4, 7, 9, 13, 14, 15, 16, 12, 20}));
}

TEST(Driver, ReportsGoToTheRunOnlyWhileItLasts) {
    engine_run outer(GX_TE_SINGLE), run(GX_TE_SINGLE);
    const scoped_forwarding forwarding(&outer.rules.error);
    run.add("Point(1 2)");
    // Cancels the run at once, which makes it report an error while it is still going.
    run.cancel_at = 0;
    captured_output([&] {
        EXPECT_FALSE(run());
        // The run is over by now, so this refusal goes to `outer`. Each of the two has then
        // received one report with the same number, and comparing them also shows that neither got
        // both.
        gx_te_rules_init(nullptr);
    });
    EXPECT_EQ(run.errors, numbers{gx_fail_code_number("UVX1M")});
    EXPECT_EQ(outer.errors, run.errors);
}

// The reports of a thread that parses reach the host, and none of them reaches the run of the other thread, which a
// foreign error number could stop.
TEST(Driver, ARunIsUntouchedByTheReportsOfAnotherThread) {
    constexpr int calls = 3000;
    counting_host host;
    // Measures how many reports a single refused parse makes, so that the total at the end can be
    // worked out without fixing that number here.
    const int per_parse = host.reports_during([] { refused_parses(1); });
    ASSERT_GT(per_parse, 0);

    owned_geometry a = geometry_from("Box(0 0, 10 10)"), b = geometry_from("Box(5 5, 15 15)");
    // A plain int is enough: only the engine thread writes it, and it is read after that thread
    // has been joined. The boxes overlap from 5 to 10 in both directions, hence the area of 25.
    int overlaps_of_area_25 = 0;
    const int reported = host.reports_during([&] {
        std::thread engine([&] {
            for (int i = 0; i < calls; ++i) {
                owned_geometry common;
                int result = VXGEO_UNDETERMINED;
                overlaps_of_area_25 += func_geometry_intersect(a.get(), b.get(), common.get(), &result) == 1 &&
                                       result == VXGEO_TRUE && total_area(*common) == 25;
            }
        });
        std::thread parser(refused_parses, calls);
        engine.join();
        parser.join();
    });
    EXPECT_EQ(overlaps_of_area_25, calls);
    EXPECT_EQ(reported, calls * per_parse);
}

TEST(Driver, TheCombinationIsCheckedAgainOnceTheInputsAreKnown) {
    engine_run run(GX_TE_INTERSECT_NODES);
    run.add("Point(1 2)");
    EXPECT_FALSE(run());
    EXPECT_EQ(run.errors, numbers{GX_TE_ERROR_BAD_COMBINATION});
}

// The key pair 7 and 3 has to travel from the input pack to the result. The input must still hold
// its point afterwards, so the result cannot simply have taken it over.
TEST(Driver, ListOutputKeysEachResultAndLeavesTheInputAlone) {
    owned_geometry point = geometry_from("Point(1 2)");
    owned_list<gx_te_pack> packs;
    ASSERT_TRUE(packs.append(make_pack(point.get(), 7, 3)));
    result_packs results;
    gx_te_func_output output;
    gx_te_rules rules;
    ASSERT_TRUE(gx_te_func_abstract_set_output_list(&output, &results.slot(), nullptr) && gx_te_rules_init(&rules) &&
                gx_te_func_abstract_set_rules(&rules, GX_TE_LOADER, &output, 1, 1));
    ASSERT_TRUE(gx_te_func_abstract(packs.get(), &rules));

    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(same_source(results[0].keys.key, {7, 3}));
    EXPECT_TRUE(vxgeo_have_point(&results[0].geometry));
    EXPECT_TRUE(vxgeo_have_point(point.get()));
}

// Each function is compared with a general run of the same operator, by number of results and by
// total length. The same packs are used for both, so the first run has to leave them intact. Both
// inputs carry a width, 1 and 2, because the buffer operators take it from the input.
TEST(Driver, EachFrontDoorRunsItsOperator) {
    const struct {
        int (*door)(nlst*, nlst**);
        uint32_t primary;
    } doors[] = {
        {gx_te_func_single, GX_TE_SINGLE},
        {gx_te_func_split, GX_TE_SPLIT},
        {gx_te_func_all, GX_TE_ALL},
        {gx_te_func_branch, GX_TE_BRANCH},
        {gx_te_func_contiguous, GX_TE_CONTIGUOUS},
        {gx_te_func_dissolve, GX_TE_DISSOLVE},
        {gx_te_func_erase_in, GX_TE_ERASE_IN},
        {gx_te_func_erase_out, GX_TE_ERASE_OUT},
        {gx_te_func_buffer, GX_TE_BUFFER},
        {gx_te_func_adjacent, GX_TE_ADJACENT},
        {gx_te_func_preserve, GX_TE_PRESERVE},
        {gx_te_func_unclosed, GX_TE_UNCLOSED},
        {gx_te_func_overlap, GX_TE_INTERSECT},
        {gx_te_func_intersect_nodes, GX_TE_INTERSECT_NODES},
        {gx_te_func_overlay_nodes, GX_TE_OVERLAY_NODES},
        {gx_te_func_buffer_split, GX_TE_BUFFER_SPLIT},
    };
    for (const auto& c : doors) {
        engine_run run(c.primary);
        run.add("Box(0 0, 4 4)").keys.buffer = {.mode = GX_TE_WIDTH_OF_INPUT, .width = 1};
        run.add("Box(3 2, 6 4)", second_operand).keys.buffer = {.mode = GX_TE_WIDTH_OF_INPUT, .width = 2};
        result_packs results;
        ASSERT_TRUE(run() && c.door(run.packs.get(), &results.slot())) << c.primary;
        ASSERT_EQ(results.size(), run.results.size()) << c.primary;
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(total_length(results[i].geometry), total_length(*run.results[i].geometry)) << c.primary;
        }
    }
}

// The call itself succeeds in every case, and the verdict is in `result`: 1 for an overlap, 0 for
// none or for an empty list, and -1 when the coordinate systems differ or one geometry is empty.
// The output takes the system of the first geometry even when the verdict is -1.
TEST(Driver, AListOfGeometriesRunsIntoOneGeometry) {
    const struct {
        std::vector<const char*> texts;
        int32_t result;
        double area;
    } cases[] = {
        {{"Spatial(Box(0 0, 2 2), 3)", "Spatial(Box(1 1, 3 3), 3)"}, 1, 1},
        {{"Box(0 0, 1 1)", "Box(2 2, 3 3)"}, 0, 0},
        {{}, 0, 0},
        {{"Spatial(Box(0 0, 2 2), 3)", "Spatial(Box(1 1, 3 3), 4)"}, -1, 0},
        {{"Box(0 0, 2 2)", "Empty"}, -1, 0},
    };
    for (const auto& c : cases) {
        engine_run run(GX_TE_INTERSECT);
        owned_list<spatialobject> geometries;
        // Makes the list exist before anything is added, because the third case adds nothing and
        // still passes it on.
        ASSERT_TRUE(geometries.reserve(0));
        for (const char* text : c.texts) ASSERT_TRUE(geometries.append(*run.add(text).geometry_pointer));
        owned_geometry output;
        int32_t result;
        captured_output(
            [&] { EXPECT_TRUE(gx_te_func_abstract_bygeomlist(geometries.get(), output.get(), &run.rules, &result)); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(total_area(*output), c.area);
        EXPECT_EQ(output->csid, geometries.empty() ? 0 : geometries[0].csid);
        EXPECT_EQ(run.rules.output.data, &run) << "the caller's own output callback is put back";
    }
}

TEST(Driver, EntriesRefuseNullArguments) {
    engine_run run(GX_TE_INTERSECT);
    owned_list<spatialobject> empty;  // stands for a chain list or a geometry list; none is read before the refusal
    ASSERT_TRUE(empty.reserve(0));
    owned_geometry output;
    int32_t result = 0;
    // Chooses a valid argument by the type of the parameter, so one helper serves entries with
    // different signatures. A type not named here gets its default value.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, nlst*>) return empty.get();
        if constexpr (std::is_same_v<T, gx_te_rules*>) return &run.rules;
        if constexpr (std::is_same_v<T, spatialobject*>) return output.get();
        if constexpr (std::is_same_v<T, int32_t*>) return &result;
        return T{};
    };
    EXPECT_NULLS_REFUSED(gx_te_func_abstract, supply, 0, {}, "UVX1M");
    EXPECT_NULLS_REFUSED(gx_te_func_abstract_bygeomlist, supply, 0, {}, "UVX1M");
    EXPECT_NULLS_REFUSED(gx_te_geo_chain_list_init, supply, 0, {}, "UVX1M");
    EXPECT_NULLS_REFUSED(gx_te_assemble_chains, supply, 0, {}, "UVX1M");
    // A list that was never made has nothing to release.
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(gx_te_geo_free_chain_list(nullptr, 0), 1); }), "");
}

// The inner cutter lies wholly within the square and crosses none of its edges, and the other is
// far away, so neither shows up as an intersection of edges. Erasing inside must still leave 100 -
// 4 = 96, erasing outside 4, and splitting the full 100. The second text describes the same square
// by four separate lines.
TEST(Cutting, ACutterCountsEvenWhenNoEdgesComeNear) {
    const char* four_curves =
        "Polygon(Path(LIST{Line(0 0, 0 10), Line(0 10, 10 10), Line(10 10, 10 0), Line(10 0, 0 0)}))";
    for (const char* square : {"Box(0 0, 10 10)", four_curves}) {
        for (const auto& [primary, area] : {std::pair(GX_TE_ERASE_IN, 96), {GX_TE_ERASE_OUT, 4}, {GX_TE_SPLIT, 100}}) {
            engine_run run(primary);
            run.add(square);
            run.add("Box(4 4, 6 6)", second_operand);
            run.add("Box(20 20, 21 21)", second_operand);
            ASSERT_TRUE(run());
            EXPECT_EQ(run.area(), area) << square;
        }
        engine_run run(GX_TE_ERASE_OUT);
        run.add("LIST{Point(5 5), Point(15 5)}");
        run.add(square, second_operand);
        ASSERT_TRUE(run());
        // Of the two points only (5, 5) lies in the square, so one is left after erasing outside.
        EXPECT_EQ(run.count(&primitive_counts::points), 1) << square;
    }
}

// Two cutting strips, each 1 wide, leave three pieces of every box, 7 wide in all. The boxes are 1
// and 2 high and have the ids 1 and 2, so the area must be 7 times the parent's id. Pieces that
// went to the wrong input would break that.
TEST(Cutting, PiecesOfTheSameInputArriveAsOneGeometry) {
    engine_run run(GX_TE_ERASE_IN);
    run.add("Box(0 0, 9 1)");
    run.add("Box(0 2, 9 4)");
    run.add("LIST{Box(2 -1, 3 5), Box(5 -1, 6 5)}", second_operand);
    ASSERT_TRUE(run());
    ASSERT_EQ(run.results.size(), 2u);
    EXPECT_EQ(run.rules.stats.outputs[GX_TE_COUNT_GEOMETRIES], 2u);
    for (const auto& result : run.results) {
        ASSERT_EQ(result.parents.size(), 1u);
        EXPECT_EQ(primitives_of(*result.geometry).size(), 3u);
        EXPECT_EQ(total_area(*result.geometry), 7 * result.parents[0]);
    }
}

// The exterior touches itself at (5, 0) and so consists of a 9 by 9 square and a triangle of area
// 2. Turning the triangle into a hole leaves 81 - 2 = 79.
TEST(Postprocess, TheSmallerLoopOfAnExteriorBecomesAHole) {
    for_each_failing_allocation([text = "Polygon(0 0, 0 9, 9 9, 9 0, 5 0, 6 2, 4 2, 5 0, 0 0)"] {
        engine_run run(GX_TE_SINGLE);
        run.rules.postprocess = GX_TE_REFORM_OUTPUT_POLYGONS | GX_TE_DISSOLVE_OUTPUT_HOLES;
        owned_geometry geometry;
        if (!vxgeo_parse_geometry(text, geometry.get())) return;
        const int answer = gx_te_func_abstract_output_wrapper(geometry.get(), nullptr, &run.rules);
        // When memory runs out there is either a complete result or none at all, and the answer
        // must say which.
        ASSERT_EQ(run.results.size(), answer ? 1u : 0u);
        if (!answer) return;
        const st_polygon& polygon = *vxgeo_have_polygon(run.results[0].geometry.get());
        EXPECT_EQ(holes_of(polygon).size(), 1u);
        // The area is held to 79 only if no allocation has failed, whereas the hole must be there
        // in every result delivered.
        EXPECT_TRUE(allocation_has_failed() || run.area() == 79);
    });
}

// The two halves share the edge from (5, 2) to (5, 9) and leave the triangle between (5, 0), (4,
// 2) and (6, 2) uncovered. Joining them gives the same shape as in the test above, this time by
// way of a whole run.
TEST(Postprocess, ARunTidiesItsResultsOnRequest) {
    engine_run run(GX_TE_JOIN);
    run.rules.join_dissolve = 1;
    run.rules.postprocess = GX_TE_REFORM_OUTPUT_POLYGONS | GX_TE_DISSOLVE_OUTPUT_HOLES;
    run.add("Polygon(0 0, 0 9, 5 9, 5 2, 4 2, 5 0, 0 0)");
    run.add("Polygon(5 0, 6 2, 5 2, 5 9, 9 9, 9 0, 5 0)");
    ASSERT_TRUE(run());
    ASSERT_EQ(run.results.size(), 1u);
    const st_polygon* polygon = vxgeo_have_polygon(run.results[0].geometry.get());
    ASSERT_TRUE(polygon);
    EXPECT_EQ(holes_of(*polygon).size(), 1u);
    EXPECT_EQ(run.area(), 79);
    // Tidying up places its own step in front of the output callback, and the run has to put the
    // caller's back when it ends.
    EXPECT_EQ(run.rules.output.data, &run);
}

// Compares fragments and not the whole listing, so other lines may change freely. In the parents,
// 7 is the source and 4 its flag, listed on the right because the chain was given no left ones.
TEST(Listing, ShowsAChainWithItsParents) {
    owned_chain_list chains = linked_list_of({chain_of(chain_type::line, {{0, 0}, {1, 2}}, {parent(7, 4)})});
    const std::string text = captured_output([&] { EXPECT_TRUE(gx_te_debug_list_chain_order(chains.get(), true)); });
    for (const char* line : {"      CHAIN: id: 1 - pid:0 ...\n", "  <> type: LINE ...\n  <> status: OK ...\n",
                             "  <> Left Parents: \n  <> Right Parents: [7:0/4 ]  \n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

}  // namespace
