/*
 * Checks arcs, circles and ellipses against results that can be worked out by hand. Tables hold
 * points as flat x, y lists, which line_of turns into points and is_at compares with the output. A
 * call's status or count is asserted before its output is read, so a failure stops the test there.
 * Several cases are repeated mirrored, or far from the origin, to catch results that depend on
 * direction or lose digits.
 */
#include "cogo/arc.hpp"

#include "points.hpp"

namespace {

gx_te_cogo_circle circle_at(double x, double y, double radius) { return {x, y, VXGEO_ZNULL, radius}; }

// Reads exactly three points, so `p` must hold at least that many. With 64 as the last argument, a
// half circle gives 63 points and a whole one 125.
points dense_arc(const points& p) { return taken(gx_cogo_arc(&p[0], &p[1], &p[2], 64)); }

TEST(Arcs, FromThreePointsRunCounterClockwise) {
    // With east = 1 the points run counter-clockwise, with -1 clockwise. The arc must be 0 to 180
    // degrees both times, while the mid points keep the order of the points passed.
    for (const double east : {1.0, -1.0}) {
        const points p = line_of({east, 0, 0, 1, -east, 0});
        gx_te_cogo_arc arc;
        ASSERT_EQ(gx_te_cogo_arc_3pts(&p[0], &p[1], &p[2], &arc, nullptr), GX_TE_COGO_OK);
        EXPECT_EQ(std::tuple(arc.circle.radius, arc.start, arc.end), std::tuple(1, 0, 180));
        st_coord first, second;
        ASSERT_EQ(gx_te_cogo_arc_2mid_pts(&p[0], &p[1], &p[2], &first, &second, nullptr), GX_TE_COGO_OK);
        EXPECT_TRUE(is_at(first, east * std::sqrt(0.5), std::sqrt(0.5)));
        EXPECT_TRUE(is_at(second, -east * std::sqrt(0.5), std::sqrt(0.5)));
        // Both points lie on the unit circle, so only the arc's range of angles can tell them
        // apart.
        const st_coord on = xy(0.6, 0.8), off = xy(0.6, -0.8);
        EXPECT_TRUE(gx_te_cogo_arc_pt(&arc, &on) && gx_te_cogo_arc3_pt(p.data(), &on, nullptr));
        EXPECT_FALSE(gx_te_cogo_arc_pt(&arc, &off) || gx_te_cogo_arc3_pt(p.data(), &off, nullptr));
        st_coord moved[3];
        // The offset of 0.5 must lead outwards, to radius 1.5, whichever way the points run.
        ASSERT_EQ(gx_te_cogo_parallel_arc(p.data(), 0.5, moved, nullptr), GX_TE_COGO_OK);
        EXPECT_TRUE(is_at(moved[0], 1.5 * east, 0) && is_at(moved[1], 0, 1.5));
    }
    mer box;
    EXPECT_EQ(gx_te_cogo_arc3_mer(line_of({0, 0, 1, 1, 2, 2}).data(), &box, nullptr), GX_TE_COGO_NONE);
}

TEST(Arcs, RectangleTakesInTheExtremesPassed) {
    const double c = std::cos(pi / 18), s = std::sin(pi / 18);
    // Angles are in degrees; c and s belong to 10 degrees. 350 to 10 passes east, so xmax is 1 and
    // not c. -10 to 730 reduces to the same arc. 10 to 5 runs 355 degrees and meets all four
    // extremes. 10 to 190 passes north and west only, so its ends set xmax and ymin.
    const struct {
        double start, end, xmin, ymin, xmax, ymax;
    } cases[] = {{350, 10, c, -s, 1, s}, {-10, 730, c, -s, 1, s}, {10, 5, -1, -1, 1, 1}, {10, 190, -1, -s, c, 1}};
    for (const auto& k : cases) {
        const gx_te_cogo_arc arc = {circle_at(0, 0, 1), k.start, k.end};
        mer box;
        ASSERT_EQ(gx_te_cogo_arc_mer(&arc, &box, nullptr), GX_TE_COGO_OK);
        EXPECT_TRUE(is_at(xy(box.xmin, box.ymin), k.xmin, k.ymin) && is_at(xy(box.xmax, box.ymax), k.xmax, k.ymax));
    }
}

TEST(Circles, MeetEachOther) {
    // Each circle is met with one of radius 5 at the origin. (6, 8) is 5 + 5 away and touches from
    // outside; (-3, -4) with radius 10 is 10 - 5 away and touches from inside. A gap of 5e-9
    // already counts as apart, and a radius of 1e-9 is refused.
    const struct {
        gx_te_cogo_circle other;
        int relation;
        std::vector<double> expected;
    } cases[] = {
        {circle_at(6, 0, 5), GX_TE_COGO_CIR_CROSSING, {3, 4, 3, -4}},
        {circle_at(0, 6, 5), GX_TE_COGO_CIR_CROSSING, {4, 3, -4, 3}},
        {circle_at(7, 7, 5), GX_TE_COGO_CIR_CROSSING, {3, 4, 4, 3}},
        {circle_at(6, 8, 5), GX_TE_COGO_CIR_TANGENT, {3, 4}},
        {circle_at(-3, -4, 10), GX_TE_COGO_CIR_TANGENT, {3, 4}},
        {circle_at(-3, 0, 2), GX_TE_COGO_CIR_TANGENT, {-5, 0}},
        {circle_at(10 + 5e-9, 0, 5), GX_TE_COGO_NONE, {}},
        {circle_at(0, 0, 4), GX_TE_COGO_NONE, {}},
        {circle_at(0, 0, 5), GX_TE_COGO_CIR_SAME, {}},
        {circle_at(5, 0, 1e-9), GX_TE_COGO_BAD_ARG, {}},
    };
    const gx_te_cogo_circle circle = circle_at(0, 0, 5);
    for (const auto& c : cases) {
        st_coord out[2];
        ASSERT_EQ(gx_te_cogo_int_cir_cir(&circle, &c.other, out, nullptr), c.relation) << c.other.cx;
        const points expected = line_of(c.expected);
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(is_at(out[k], expected[k].x, expected[k].y));
    }
}

TEST(Circles, NearlyAboveEachOtherMeetOnBoth) {
    // The centres differ by 1e-6 in x and 100 in y, so a formula that divides by the x difference
    // would magnify rounding far beyond the 1e-12 allowed.
    const gx_te_cogo_circle a = circle_at(0, 0, 100), b = circle_at(1e-6, 100, 100);
    st_coord out[2];
    ASSERT_EQ(gx_te_cogo_int_cir_cir(&a, &b, out, nullptr), 2);
    for (const st_coord& p : out) EXPECT_NEAR(distance_2d(p, centre_of(b)), 100, 1e-12);
}

TEST(Circles, MeetSegmentsInOrder) {
    // Reversing the segment reverses the crossings. A tangent gives one point, and an end 5e-9
    // short of the circle still counts as on it, unlike the same gap between two circles above.
    const std::pair<std::vector<double>, std::vector<double>> cases[] = {{{-2, 0, 2, 0}, {-1, 0, 1, 0}},
                                                                         {{2, 0, -2, 0}, {1, 0, -1, 0}},
                                                                         {{0, 1, 2, 1}, {0, 1}},
                                                                         {{0, 0, 1 - 5e-9, 0}, {1 - 5e-9, 0}},
                                                                         {{0, 0, 0.5, 0}, {}}};
    const gx_te_cogo_circle unit = circle_at(0, 0, 1);
    for (const auto& [ends, values] : cases) {
        const points s = line_of(ends), expected = line_of(values);
        st_coord out[2];
        ASSERT_EQ(gx_te_cogo_int_vec_cir(&s[0], &s[1], &unit, out, nullptr), std::ssize(expected));
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(is_at(out[k], expected[k].x, expected[k].y));
    }
}

TEST(Arcs, KeepOnlyTheirOwnCrossingsAlsoAtMapScale) {
    for (const st_coord& o : {xy(0, 0), xy(500000, 4000000)}) {
        // The line x = 10 meets the circle at y = ±99.5, but only the upper point is on `upper`.
        // The two circles cross at x = 48.6, y = ±87.4: both points are on `left`, one on `upper`,
        // hence 1 for the arcs and 2 with the whole circle.
        const gx_te_cogo_arc upper = {circle_at(o.x, o.y, 100), 0, 180}, left = {circle_at(o.x + 70, o.y, 90), 90, 270};
        const st_coord below = xy(o.x + 10, o.y - 200), above = xy(o.x + 10, o.y + 200);
        st_coord out[2];
        ASSERT_EQ(gx_te_cogo_int_vec_arc(&below, &above, &upper, out, nullptr), 1);
        EXPECT_TRUE(is_at(out[0], o.x + 10, o.y + std::sqrt(9900), 1e-8));
        // The segment from the centre leaves the circle once; the count of 2 shows that the line
        // is taken beyond its ends.
        EXPECT_EQ(gx_te_cogo_int_lin_cir(&o, &above, &upper.circle, out, nullptr), 2);
        EXPECT_EQ(gx_te_cogo_int_arc_arc(&upper, &left, out, nullptr), 1);
        EXPECT_EQ(gx_te_cogo_int_cir_arc(&upper.circle, &left, out, nullptr), 2);
    }
}

TEST(DenseArcs, HalfCircleHasEvenStepsAndItsOwnPoints) {
    for (const double east : {1.0, -1.0}) {
        // The z values 0, 31 and 62 are chosen so that 62 even steps give point k a z of exactly
        // k.
        const points dense = dense_arc({{east, 0, 0}, {0, 1, 31}, {-east, 0, 62}});
        ASSERT_EQ(dense.size(), 63u);
        for (unsigned k = 0; k < 63; ++k) {
            EXPECT_TRUE(is_at(dense[k], east * std::cos(k * pi / 62), std::sin(k * pi / 62)));
            EXPECT_NEAR(dense[k].z, k, 1e-9);
        }
        EXPECT_TRUE(is_at(dense[31], 0, 1, 0) && is_at(dense[62], -east, 0, 0));
    }
}

TEST(DenseArcs, WholeCircleStartsEastAndRunsClockwise) {
    // Equal first and last points mean a whole circle, with the middle point as its centre. Of 124
    // steps, 31 make a quarter turn, which going clockwise from (5, 0) ends at (0, -5).
    const points dense = dense_arc(line_of({0, 5, 0, 0, 0, 5}));
    ASSERT_EQ(dense.size(), 125u);
    EXPECT_TRUE(is_at(dense.front(), 5, 0, 0) && is_at(dense[31], 0, -5) && is_at(dense.back(), 5, 0, 0));
}

TEST(DenseArcs, LeaveNoSliverAtMapScale) {
    for (int k = 1; k < 200; ++k) {
        const st_coord centre = xy(500000.1, 4000000.7);
        // Even steps on this half circle are about 3.9 long. If rounding made the sweep slightly
        // more than a whole number of steps, a tiny extra one would appear and fall below 1.
        const vector_2d radius = 77.7 * unit_vector_at(k);
        const points dense = dense_arc({centre + radius, centre + right_normal(radius), centre + -1 * radius});
        for (size_t i = 1; i < dense.size(); ++i) ASSERT_GT(distance_2d(dense[i - 1], dense[i]), 1) << k;
    }
}

TEST(DenseArcs, PointsWithoutAnArcComeBackAsTheyAre) {
    // Decimals such as 0.1 are inexact in binary, so points on one line may seem to bend slightly
    // and suggest a huge circle. The NaN and 1e300, whose square overflows, must not yield an arc
    // either.
    const std::vector<double> cases[] = {{0, 0, 1, 1, 2, 2},         {0, 0.1, 0.1, 0.2, 0.2, 0.3},
                                         {0, 0, 0.1, 0.7, 0.3, 2.1}, {0, 0, 0.1, 0.3, 0.3, 0.9},
                                         {0, 0, NAN, 1, 2, 0},       {0, 0, 1e300, 1e300, 2, 0}};
    for (const auto& values : cases) EXPECT_EQ(dense_arc(line_of(values)).size(), 3u) << values[2];
}

TEST(Ellipses, WholeOneIsAClosedClockwiseRing) {
    const st_coord centre = xy(1, 1);
    // Start, end and reference all equal the centre, which asks for the whole ellipse. The half
    // axis of -3 acts as 3: the ring reaches x = 4 and x = -2.
    const points ring = taken(gx_te_cogo_ellipse(&centre, &centre, &centre, &centre, -3, 2, 4, 0, nullptr));
    const points expected = line_of({4, 1, 1, -1, -2, 1, 1, 3, 4, 1});
    ASSERT_EQ(ring.size(), expected.size());
    for (size_t k = 0; k < ring.size(); ++k) EXPECT_TRUE(is_at(ring[k], expected[k].x, expected[k].y));
    const st_coord inside = xy(3.9, 1), outside = xy(1, 3.1);
    EXPECT_TRUE(gx_te_cogo_pt_inside_ellipse(&inside, &centre, 3, 2, nullptr));
    EXPECT_FALSE(gx_te_cogo_pt_inside_ellipse(&outside, &centre, 3, 2, nullptr));
}

TEST(Ellipses, ModeSetsTheStepOfAnArc) {
    const struct {
        int mode;
        uint32_t n;
        double sweep, step;
    } cases[] = {
        {GX_TE_COGO_STROKE_PER_ARC, 32, pi / 2, pi / 128},     {GX_TE_COGO_STROKE_PER_ARC, 3, -pi, -pi / 26},
        {GX_TE_COGO_STROKE_BY_SWEEP, 32, pi / 2, two_pi / 76}, {GX_TE_COGO_STROKE_BY_SWEEP, 32, pi, two_pi / 101},
        {GX_TE_COGO_STROKE_PER_TURN, 100, -5, -two_pi / 100},  {GX_TE_COGO_STROKE_PER_TURN, 8, 0.03, 0.01},
    };
    const st_coord centre = xy(0, 0), start = xy(1, 0);
    for (const auto& c : cases) {
        // The reference point at half the sweep settles the way round: a sweep of -5 ends where
        // one of about 1.28 would.
        const st_coord ref = centre + unit_vector_at(c.sweep / 2), end = centre + unit_vector_at(c.sweep);
        const points arc = taken(gx_te_cogo_ellipse(&centre, &start, &end, &ref, 1, 1, c.n, c.mode, nullptr));
        // Steps are rounded up and the start adds one point: -5 at 100 per turn is 79.6 steps, so
        // 81 points. Taking off 1e-9 keeps a quotient such as 0.03 / 0.01 from rounding up to 4.
        ASSERT_EQ(arc.size(), std::ceil(c.sweep / c.step - 1e-9) + 1) << c.step;
        EXPECT_TRUE(is_at(arc[1], std::cos(c.step), std::sin(c.step)) && is_at(arc.back(), end.x, end.y, 0));
    }
}

}  // namespace
