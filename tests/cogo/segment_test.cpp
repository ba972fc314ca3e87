/*
 * Checks the operations on points, single segments and rectangles: equality within a tolerance,
 * crossings, projections, offsets, angles, heights and overlaps. Most tests use a few points with
 * whole coordinates, so the expected results can be worked out by hand. Output variables often
 * start at a value no answer can have, to show that the call wrote them. Some operations treat two
 * points as a segment with ends and others as a line without, and several tests set the two side
 * by side.
 */
#include "cogo/segment.hpp"

#include "points.hpp"
#include "support/output.hpp"

namespace {

TEST(FuzzyPoint, ReachesTheTolerancePlusItsFloor) {
    // Near a tolerance of zero the reach ends between 1.5e-10 and 2.5e-10, and for 1e-8 between
    // 5e-11 and 2e-10 beyond it. A gap of NaN is never the same point, whatever the tolerance.
    const struct {
        double gap, tol;
        int same;
    } cases[] = {{1.5e-10, 0, 1}, {2.5e-10, 1e-12, 0}, {1e-8 + 5e-11, 1e-8, 1}, {1e-8 + 2e-10, 1e-8, 0}, {NAN, 1, 0}};
    const st_coord origin = xy(0, 0);
    for (const auto& c : cases) {
        // The factors 0.6 and 0.8 make the distance equal to the gap, with neither axis carrying
        // all of it.
        const st_coord other = xy(0.6 * c.gap, 0.8 * c.gap);
        EXPECT_EQ(gx_te_same_fuzzy_point(&origin, &other, c.tol), c.same) << c.gap;
    }
    EXPECT_EQ(reported_codes([&] { EXPECT_FALSE(gx_te_same_fuzzy_point(nullptr, &origin, 1)); }), "UVX1M");
}

TEST(FuzzyPoint, HeightCountsOnlyWhenBothHaveOne) {
    // low and high differ by 1 in height alone. flat has none, so against high just x and y are
    // compared.
    const st_coord low = {0, 0, 0}, high = {0, 0, 1}, flat = xy(0, 0);
    EXPECT_FALSE(gx_te_same_fuzzy_point_3D(&low, &high, 1e-8));
    EXPECT_TRUE(gx_te_same_fuzzy_point_3D(&flat, &high, 1e-8));
    EXPECT_FALSE(gx_cogo_verify_tolerance(&low, &high));
    EXPECT_TRUE(gx_cogo_verify_tolerance(&flat, &high));
}

TEST(Segments, CrossSnapAndShareEnds) {
    // A runs from (0, 0) to (1, 0). With mode 1 a shared end counts and with 0 it is ignored. A
    // segment 5e-9 past A's end still meets it, and the point is moved onto the end, so x is
    // exactly 1. In the last row B starts on A's line but half a unit before A, which is no
    // meeting.
    const struct {
        std::vector<double> other;
        int mode, found, parallel;
        double x;
    } cases[] = {
        {{0.5, -1, 0.5, 1}, 0, 1, 0, 0.5},
        {{0.5, 0, 2, 0}, 1, 0, 1, 0},               // overlapping
        {{1, 0, 1, 1}, 0, 0, 0, 0},                 // a shared end, ignored
        {{1, 0, 1, 1}, 1, 1, 0, 1},                 // and counted
        {{1 + 5e-9, -1, 1 + 5e-9, 1}, 1, 1, 0, 1},  // just beyond A's end
        {{0.5, 5e-9, 0.5, 1}, 1, 1, 0, 0.5},        // just beyond B's start
        {{-0.5, -1, -0.5, 1}, 1, 0, 0, 0},          // before A's start
        {{-0.5, 0, -0.5, 1}, 1, 0, 0, 0},           // there too, though B's end snaps
    };
    const points a = line_of({0, 0, 1, 0});
    for (const auto& c : cases) {
        const points b = line_of(c.other);
        st_coord p = {};
        int parallel = -1;
        EXPECT_EQ(gx_te_cogo_int_vec_vec(&a[0], &a[1], &b[0], &b[1], &p, c.mode, nullptr, &parallel), c.found)
            << b[0].x;
        // The flag has to be written on a miss as well, since -1 would match no row.
        EXPECT_EQ(parallel, c.parallel);
        EXPECT_TRUE(!c.found || p.x == c.x) << p.x;
    }
}

TEST(Segments, SeparateStretchesOfOneLineNeverMeet) {
    for (int i = 1; i < 2000; ++i) {
        // Both stretches lie on one line of slope i / 777, one from 2.08 to 6 and the other from 0
        // to 2. Rounding keeps them from being exactly parallel, so a naive crossing point could
        // land anywhere along them. The gap of 0.08 is far wider than the tolerance.
        const auto at = [i](double along) { return st_coord{0.1 + along, 0.7 + along * i / 777, VXGEO_ZNULL}; };
        st_coord point;
        ASSERT_FALSE(segments_meet(at(6), at(2.08), at(2), at(0), point, default_work_tolerance)) << i;
        ASSERT_FALSE(segments_meet(at(2), at(0), at(6), at(2.08), point, default_work_tolerance)) << i;
    }
}

TEST(Segments, FixedKitKeepsTheHeightOfAnEndAndTellsProperCrossings) {
    // B crosses at (1, 0), which is A's end, so the point takes that end's height of 7. A crossing
    // at an end is not a proper one; with A drawn on to (2, 0) the same point is inside both
    // segments.
    const st_coord a0 = xy(0, 0), a1 = {1, 0, 7}, b0 = xy(1, -1), b1 = xy(1, 1), beyond = xy(2, 0);
    st_coord p;
    ASSERT_TRUE(gx_cogo_int_vec_vec(&a0, &a1, &b0, &b1, &p));
    EXPECT_EQ(p.z, 7);
    EXPECT_FALSE(gx_cogo_int_vec_vec_proper(&a0, &a1, &b0, &b1, &p));
    EXPECT_TRUE(gx_cogo_int_vec_vec_proper(&a0, &beyond, &b0, &b1, &p));
}

TEST(Lines, ReachBeyondTheirPoints) {
    // The line y = x meets x = 5 at (5, 5). The segment from (5, 0) to (5, 1) stops short of it
    // and the one to (5, 9) does not.
    const points p = line_of({0, 0, 1, 1, 5, 0, 5, 1, 5, 9});
    st_coord out;
    ASSERT_TRUE(gx_te_cogo_int_lin_lin(&p[0], &p[1], &p[2], &p[3], &out));
    EXPECT_TRUE(is_at(out, 5, 5));
    EXPECT_FALSE(gx_te_cogo_int_lin_vec(&p[0], &p[1], &p[2], &p[3], &out, nullptr));
    ASSERT_TRUE(gx_te_cogo_int_lin_vec(&p[0], &p[1], &p[2], &p[4], &out, nullptr));
    EXPECT_TRUE(is_at(out, 5, 5));
    gx_te_cogo_proj_pt_lin(&p[2], &p[0], &p[1], &out, nullptr);
    EXPECT_TRUE(is_at(out, 2.5, 2.5));
    // The point comes last here but first in gx_te_cogo_proj_pt_lin. The nearest place on the
    // segment is its end (1, 1), 4 from (5, 1); on the whole line it would be (3, 3).
    EXPECT_EQ(gx_te_cogo_dist_pt_vec(&p[0], &p[1], &p[3], &out), 4);
    EXPECT_TRUE(is_at(out, 1, 1));
}

TEST(Lines, RayTestLooksAtTheWholeLine) {
    // The ray runs east from the origin. The segment from (5, 5) to (5, 6) never reaches y = 0,
    // yet it counts as crossed because its line does so at x = 5. A segment along the ray's own
    // line is crossed when it lies ahead and is on the point when it spans it.
    const std::pair<std::vector<double>, int> cases[] = {
        {{5, 5, 5, 6}, GX_TE_COGO_RAY_CROSSES},  {{5, 5, 6, 6}, GX_TE_COGO_RAY_ON},
        {{-5, 5, -5, 6}, GX_TE_COGO_RAY_MISSES}, {{1, 1, 0, 0}, GX_TE_COGO_RAY_AT_END},
        {{1, 0, 2, 0}, GX_TE_COGO_RAY_CROSSES},  {{-1, 0, 2, 0}, GX_TE_COGO_RAY_ON},
        {{1, 1, 2, 1}, GX_TE_COGO_RAY_MISSES}};
    const st_coord origin = xy(0, 0);
    for (const auto& [values, code] : cases) {
        const points s = line_of(values);
        EXPECT_EQ(gx_te_cogo_int_horizont_vec(&s[0], &s[1], &origin, nullptr), code);
    }
}

TEST(Offsets, ArePositiveToTheRight) {
    const points seg = line_of({0, 0, 10, 0}), dot = line_of({1, 1, 1, 1});
    st_coord out[2];
    // The offset of 1 goes to the right of the direction of travel, so to y = -1 for an eastward
    // segment, and both ends are drawn out by 2.
    ASSERT_EQ(gx_te_cogo_parallel_line(seg.data(), 1, 2, out, nullptr), GX_TE_COGO_OK);
    EXPECT_TRUE(is_at(out[0], -2, -1) && is_at(out[1], 12, -1));
    ASSERT_EQ(gx_te_cogo_extend_line(seg.data(), 3, out, nullptr), GX_TE_COGO_OK);
    EXPECT_TRUE(is_at(out[0], -3, 0) && is_at(out[1], 13, 0));
    ASSERT_EQ(gx_te_cogo_parallel_line_scale(seg.data(), 2, 3, 0, 0, out, nullptr), GX_TE_COGO_OK);
    EXPECT_TRUE(is_at(out[0], 0, -3) && is_at(out[1], 10, -3));
    ASSERT_EQ(gx_te_cogo_pts_along_lin_scale(&seg[0], &seg[1], 1, 4, 2, out, nullptr), GX_TE_COGO_OK);
    EXPECT_TRUE(is_at(out[0], 4, 0) && is_at(out[1], 8, 0));
    // A segment of no length has no direction to offset along. The two operations answer this
    // differently, one with a bad argument and the other with no result.
    EXPECT_EQ(gx_te_cogo_parallel_line(dot.data(), 1, 0, out, nullptr), GX_TE_COGO_BAD_ARG);
    EXPECT_EQ(gx_te_cogo_lin_offset(&dot[0], &dot[1], 1, 1, out, nullptr), GX_TE_COGO_NONE);
}

TEST(Angles, RunCounterClockwiseFromTheFirstPoint) {
    const points path = line_of({0, 0, 1, 0});
    // The angle is at the middle point (1, 0), turning counterclockwise from the direction of (0,
    // 0), which is west. South is then 90, east 180 and north 270.
    for (const auto& [last, expected] : {std::pair{xy(2, 0), 180}, {xy(1, 1), 270}, {xy(1, -1), 90}, {xy(0.5, 0), 0}}) {
        double degrees = -1;
        ASSERT_EQ(gx_te_cogo_angle_3pts(&path[0], &path[1], &last, &degrees, nullptr), GX_TE_COGO_OK);
        EXPECT_DOUBLE_EQ(degrees, expected);
    }
    const st_coord up = xy(0, 1);
    // The area is signed, and negative for points that run counterclockwise.
    EXPECT_EQ(gx_te_cogo_triangle_area(&path[0], &path[1], &up), -0.5);
}

TEST(Heights, AreInterpolatedFromWhatHasOne) {
    // A quarter of the way along A the height is 2 + 8 / 4 = 4, and B has 6 throughout, so the
    // result is their mean, 5. When one end of B has no height, B is left out and A's 4 stands.
    const st_coord a0 = {0, 0, 2}, a1 = {4, 0, 10}, b0 = {1, -1, 6}, b1 = {1, 1, 6}, flat = xy(1, 1);
    st_coord p = xy(1, 0);
    gx_te_cogo_interp_z_cross(&a0, &a1, &b0, &b1, &p);
    EXPECT_EQ(p.z, 5);
    gx_te_cogo_interp_z_cross(&a0, &a1, &b0, &flat, &p);
    EXPECT_EQ(p.z, 4);

    const st_coord arc[] = {{1, 0, 0}, {0, 1, 8}, {-1, 0, 2}};
    // This point is at 135 degrees, halfway between the middle of the arc at height 8 and its end
    // at height 2, hence 5.
    p = xy(-std::sqrt(0.5), std::sqrt(0.5));
    gx_te_cogo_interp_z_arc(arc, &p);
    EXPECT_NEAR(p.z, 5, 1e-12);
}

TEST(Rectangles, RelationToTheUnitSquare) {
    // Containing allows shared edges, so equal rectangles contain each other. Lying inside does
    // not: in the last row the unit square is within the other but shares its edge x = 0, which
    // makes it partial, while the swapped call still gives containment.
    const struct {
        double x0, y0, x1, y1;
        int relation, swapped;
    } cases[] = {
        {2, 2, 3, 3, GX_TE_COGO_MER_DISJOINT, GX_TE_COGO_MER_DISJOINT},
        {1, 0, 2, 1, GX_TE_COGO_MER_TOUCH, GX_TE_COGO_MER_TOUCH},
        {0, 0, 1, 1, GX_TE_COGO_MER_CONTAINS, GX_TE_COGO_MER_CONTAINS},
        {-1, -1, 2, 2, GX_TE_COGO_MER_INSIDE, GX_TE_COGO_MER_CONTAINS},
        {0, -1, 2, 2, GX_TE_COGO_MER_PARTIAL, GX_TE_COGO_MER_CONTAINS},
    };
    const mer unit = mer_of(xy(0, 0), xy(1, 1));
    for (const auto& c : cases) {
        const mer other = mer_of(xy(c.x0, c.y0), xy(c.x1, c.y1));
        mer out;
        EXPECT_EQ(gx_te_cogo_mer_overlap(&unit, &other, &out), c.relation);
        EXPECT_EQ(gx_te_cogo_mer_overlap(&other, &unit, &out), c.swapped);
    }
}

TEST(Rectangles, WindowRunsIncludeSegmentsThatOnlyPassThrough) {
    const mer window = mer_of(xy(0, 0), xy(2, 2));
    // Segment 2 has both ends outside but passes through (1, 1). Segment 4 overlaps the window
    // with its rectangle alone, as it is already at y = 7.75 when it reaches x = 0, and is left
    // out.
    const points path = line_of({1, 1, 3, 1, 3, 4, -1, -2, -1, 1.5, 0.2, 9, 1, 1.5});
    uint32_t *runs = nullptr, count = 0;
    ASSERT_TRUE(gx_cogo_set_polysegs(&window, path.data(), 7, &runs, &count));
    // The runs are pairs of first and last point index, here 0 to 1, 2 to 3 and 5 to 6, and count
    // is the number of values, 6, not of pairs. The array belongs to the caller, who releases it
    // with gx_free.
    EXPECT_EQ(std::vector(runs, runs + count), (std::vector<uint32_t>{0, 1, 2, 3, 5, 6}));
    gx_free(runs);
}

}  // namespace
