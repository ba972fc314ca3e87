// Clipping an input, and dissolving its holes, before the main run.
#include "support/allocation.hpp"
#include "support/engine.hpp"
#include "vxgeo/encode.h"

namespace {

using numbers = std::vector<int32_t>;

// The square has area 100 and each hole 9, but the holes share the unit square from 3 3 to 4 4.
// Their union is 17, which leaves 83; subtracting each hole by itself would leave 82.
const char* const overlapping_holes = "Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), LIST{Box(1 1, 4 4), Box(3 3, 6 6)})";

// The input has area 16 and shares 1 with the box at 3 3, so erasing inside leaves 15 and erasing
// outside leaves 1. A line has no area to clip with and changes nothing. The third and last cases
// both leave nothing, but only the last reports an error, and neither fails the run.
TEST(Clipping, CutsTheInputBeforeTheRunSeesIt) {
    const struct {
        const char* clip;
        int32_t mode;
        double area;
        numbers errors;
    } cases[] = {
        {"Box(3 3, 9 9)", GX_TE_CLIP_ERASE_INSIDE, 15},
        {"Box(3 3, 9 9)", GX_TE_CLIP_ERASE_OUTSIDE, 1},
        {"Box(8 8, 9 9)", GX_TE_CLIP_ERASE_OUTSIDE, 0},
        {"Line(0 0, 9 9)", GX_TE_CLIP_ERASE_OUTSIDE, 16},
        {"Box(-1 -1, 9 9)", GX_TE_CLIP_ERASE_INSIDE, 0, {GX_TE_ERROR_OUTSIDE_EXTENT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        owned_geometry clip = geometry_from(c.clip);
        engine_run run(GX_TE_DISSOLVE);
        run.add("Box(0 0, 4 4)").clip = {clip.get(), c.mode};
        ASSERT_TRUE(run());
        EXPECT_DOUBLE_EQ(run.area(), c.area);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_DOUBLE_EQ(total_area(*run.inputs[0]), 16);
    }
}

TEST(HoleDissolve, RunSeesOverlappingHolesAsOneAndLeavesItsInput) {
    engine_run run(GX_TE_LOADER);
    run.rules.postprocess = GX_TE_DISSOLVE_INPUT_HOLES;
    run.add(overlapping_holes);
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(run.area(), 83);
    EXPECT_EQ(holes_of(*vxgeo_have_polygon(run.inputs[0].get())).size(), 2u);
}

// In the third case two slots of 5 that overlap by 1 take 9 from 81 and cut the square in two. In
// the fourth the hole covers its polygon, which is dropped and reported while the call still
// succeeds.
TEST(HoleDissolve, CleaningSubtractsTheUnionOfTheHoles) {
    const struct {
        const char* input;
        double area;
        uint32_t primitives;
        numbers errors;
    } cases[] = {
        {overlapping_holes, 83, 1},
        {"LIST{Point(1 1), Box(0 0, 2 2)}", 4, 2},
        {"Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), LIST{Box(4 -1, 5 5), Box(4 4, 5 10)})", 72, 2},
        {"LIST{Polygon(Line(0 0, 2 0, 2 2, 0 2, 0 0), Box(-1 -1, 3 3)), Box(5 5, 6 6)}",
         1,
         1,
         {GX_TE_ERROR_INVALID_PRIMITIVE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // This run is not executed; it lends its rules to the direct call below, whose errors then
        // arrive in run.errors.
        engine_run run(GX_TE_SINGLE);
        owned_geometry geometry = geometry_from(c.input);
        int32_t status;
        ASSERT_TRUE(gx_te_clean_all_poly_holes(geometry.get(), &run.rules, &status));
        EXPECT_EQ(status, GX_TE_STATUS_OK);
        EXPECT_DOUBLE_EQ(total_area(*geometry), c.area);
        EXPECT_EQ(count_of(geometry->primitives), c.primitives);
        EXPECT_EQ(run.errors, c.errors);
    }
}

TEST(NestedRuns, FailOrSucceedWhicheverAllocationFails) {
    // All attempts share these two, so an attempt that fails halfway must leave them unchanged for
    // the later areas to agree.
    owned_geometry input = geometry_from(overlapping_holes), clip = geometry_from("Box(8 8, 12 12)");
    for_each_failing_allocation([&] {
        engine_run run(GX_TE_DISSOLVE);
        run.rules.postprocess = GX_TE_DISSOLVE_INPUT_HOLES;
        gx_te_pack pack = make_pack(input.get(), 1, 0);
        pack.clip = {clip.get(), GX_TE_CLIP_ERASE_INSIDE};
        // Failing is an accepted outcome, but a run that reports success must give the full
        // answer: 100 less 17 for the holes and 4 for the clipped corner.
        if (!run.packs.append(pack) || !run()) return;
        EXPECT_DOUBLE_EQ(run.area(), 79);
    });
}

}  // namespace
