/*
 * Sends finished geometries through the output stage and checks what arrives: how mixtures are
 * divided, how results gather in a target geometry, what the filter drops or repairs, and how the
 * default error callback answers. Results are caught either by an `engine_run`, which collects
 * them separately, or by a single target geometry that grows. A target's bounds and centroid have
 * to be right after results were added, without the caller preparing it again.
 */
#include "engine/core/output.hpp"

#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "support/output.hpp"

namespace {

constexpr const char* mixed = "LIST{Box(0 0, 1 1), Point(100 100), Box(2 2, 3 3), Point(7 7)}";

// Skipping a mixture delivers nothing and makes one report, yet the call still succeeds. A list of
// boxes alone is no mixture and passes whole even in skip mode. Splitting by kind gives each point
// a result of its own and keeps the two boxes together, hence sizes 1, 1 and 2.
TEST(Output, MixturesAreKeptSkippedOrSplit) {
    const struct {
        uint32_t mode;
        const char* text;
        std::vector<size_t> sizes;
    } cases[] = {
        {GX_TE_MIXTURE_KEEP, mixed, {4}},
        {GX_TE_MIXTURE_SKIP, mixed, {}},
        {GX_TE_MIXTURE_SKIP, "LIST{Box(0 0, 1 1), Box(2 2, 3 3)}", {2}},
        {GX_TE_MIXTURE_BY_KIND, mixed, {1, 1, 2}},
        {GX_TE_MIXTURE_BY_PRIMITIVE, mixed, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        engine_run run(GX_TE_SINGLE);
        run.rules.mixture = c.mode;
        const std::string codes = reported_codes(
            [&] { EXPECT_TRUE(gx_te_assembly_method(*geometry_from(c.text), nullptr, run.rules, run.rules.output)); });
        EXPECT_EQ(codes, c.sizes.empty() ? "UVX1M" : "");

        std::vector<size_t> sizes;
        for (const auto& result : run.results) sizes.push_back(primitives_of(*result.geometry).size());
        ASSERT_EQ(sizes, c.sizes);
        if (sizes.size() > 1) {
            // Whichever way the mixture is split, the points come before the boxes, and in input
            // order, so the first result is the point at (100, 100) although a box leads the list.
            EXPECT_EQ(coords_text(run.results[0].geometry->centroid), "100 100");
        }
    }
}

TEST(Output, ASplitResultIsNotLeakedWhenMemoryRunsOut) {
    const owned_geometry original = geometry_from(mixed);
    for_each_failing_allocation([&] {
        owned_geometry result, target;
        for (const st_geometric_primitive& primitive : primitives_of(*original)) {
            // Filling the result needs memory as well. A round that fails here ends before the
            // output stage is reached.
            if (!vxgeo_util_append_primitive_to_list(primitive, result->primitives)) return;
        }
        gx_te_func_output output{target.get()};
        gx_te_rules rules{.mixture = GX_TE_MIXTURE_BY_PRIMITIVE};
        gx_te_func_abstract_set_rules(&rules, GX_TE_SINGLE, &output, 0, 0);
        if (gx_te_assembly_method(*result, nullptr, rules, rules.output)) {
            EXPECT_EQ(primitives_of(*target).size(), 4u);
        }
    });
}

// Four results arrive one after another and the line is filtered out, so its corner at (50, 50)
// must not stretch the bounds. The lower corner takes x from (-3, 1), y from (5, -1) and the
// smaller z, 4. The centroid stays at (1, 1), the middle of the box, because points carry no
// weight beside an area.
TEST(Output, TheTargetGeometryStaysPreparedAsResultsArrive) {
    owned_geometry target;
    gx_te_filter filter{};
    filter.drop[GX_TE_DROP_POLYLINES] = 1;
    gx_te_func_output output;
    ASSERT_TRUE(gx_te_func_abstract_set_output_geom(&output, target.get(), &filter));
    for (const char* text : {"Box(0 0, 2 2)", "Point(5 -1 7)", "LIST{Line(0 0, 50 50), Point(-3 1 4)}", "Point(1 9)"}) {
        ASSERT_TRUE(gx_te_func_abstract_output_geom_method(geometry_from(text).get(), nullptr, &output));
    }
    EXPECT_EQ(primitives_of(*target).size(), 4u);
    EXPECT_EQ(coords_text(target->llb), "-3 -1 4");
    EXPECT_EQ(coords_text(target->urt), "5 9 7");
    EXPECT_EQ(coords_text(target->centroid), "1 1");
}

TEST(Output, AFirstResultIsTakenOverAsPreparingWouldLeaveIt) {
    // A result may keep a centroid that was set before its primitives changed; the target must not inherit it.
    for (const char* text : {"Box(0 0, 2 2)", "LIST{Point(9 9), Line(5 5, 7 7), Box(0 0, 2 2), Box(3 3, 4 4)}",
                             "Line(0 0 1, 4 0 3, 4 3 2)", "LIST{Point(1 2), Point(3 4 5)}"}) {
        for (const bool stale : {false, true}) {
            owned_geometry result = geometry_from(text), target;
            if (stale) result->centroid = {-50, -50, VXGEO_ZNULL};
            ASSERT_TRUE(absorb_output(*target, *result));
            // The expected values come from parsing the text afresh, as `result` may carry the
            // false centroid and has been handed over by now.
            const owned_geometry expected = geometry_from(text);
            EXPECT_EQ(coords_text(target->centroid), coords_text(expected->centroid)) << text;
            EXPECT_EQ(coords_text(target->llb), coords_text(expected->llb)) << text;
            EXPECT_EQ(coords_text(target->urt), coords_text(expected->urt)) << text;
        }
    }
}

// The polygon measures 9 by 9 with a hole of area 1. An area of 81, not 80, shows that the open
// hole was removed and the polygon kept; 0 means that the whole polygon was dropped as invalid. An
// open exterior leads to 0 even with repair switched on.
TEST(Output, RepairRemovesOpenHolesButNeverClosesAnExterior) {
    const auto polygon_with_open = [](bool hole) {
        owned_geometry geometry =
            geometry_from("Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(1 1, 2 1, 2 2, 1 2, 1 1))");
        st_polygon& polygon = *vxgeo_have_polygon(geometry.get());
        st_path& ring = hole ? holes_of(polygon)[0] : polygon.exterior;
        // Keeping four of the five coordinates takes away the closing one. The vertex list goes
        // too, so that nothing from the closed ring is left when the geometry is prepared again.
        keep_first(curves_of(ring)[0].coords, 4);
        discard_list(ring.vertices);
        vxgeo_prepare_geometry(geometry.get());
        return geometry;
    };
    const struct {
        bool open_hole, repair, kept;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        owned_geometry geometry = polygon_with_open(c.open_hole);
        gx_te_filter filter{};
        filter.drop[GX_TE_DROP_INVALID_POLYGONS] = 1;
        filter.drop[GX_TE_DROP_OPEN_HOLES] = c.repair;
        ASSERT_TRUE(gx_te_filter_geom_out(*geometry, filter));
        EXPECT_EQ(total_area(*geometry), c.kept ? 81 : 0);
    }
}

// An answer of 0 stops the run and 1 lets it go on, and printing is decided separately: -18 and
// -41 stop without a word, while -45 prints and goes on. A positive number such as 5 is passed
// over in silence.
TEST(Output, TheDefaultErrorCallbackStopsOnlyForTroublesOfTheRun) {
    const struct {
        int32_t number, answer;
        const char* printed;
    } cases[] = {{-1, 1, ""},  {-12, 0, "UVX1Q"}, {-14, 0, "UVX1O"}, {-18, 0, ""}, {-23, 1, ""},
                 {-41, 0, ""}, {-43, 0, "UVX1S"}, {-45, 1, "UVX1V"}, {-47, 1, ""}, {5, 1, ""}};
    gx_te_callback callback = make_callback(gx_te_func_abstract_error_method, nullptr);
    const scoped_forwarding forwarding(&callback);
    for (const auto& c : cases) {
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(gx_te_error_method(c.number, &callback), c.answer); }), c.printed);
    }
}

}  // namespace
