/*
 * Checks the measures of a closed ring, the test for a point inside it, and the thinning of lines.
 * Rings repeat their first point at the end, and several tests take that point away or shift it to
 * see which operations insist on it. The inside test is run twice, plainly and with the boxes of
 * runs of segments, and the answers have to be the same. Thinning is checked through the flags or
 * the points that remain, and bad arguments through the codes reported.
 */
#include "cogo/ring.hpp"

#include <numbers>

#include "points.hpp"
#include "support/output.hpp"

namespace {

// Counterclockwise, with the first point repeated to close the ring.
const points unit_square = line_of({0, 0, 1, 0, 1, 1, 0, 1, 0, 0});

TEST(Rings, AreaAndOrientation) {
    const auto ring = as_list(unit_square);
    double area = 0;
    ASSERT_TRUE(gx_cogo_poly_area(ring.get(), &area));
    EXPECT_EQ(area, 1);
    EXPECT_FALSE(gx_cogo_poly_clockwise(ring.get()));
    // The list is reversed in place, so the checks that follow see the clockwise ring.
    gx_cogo_poly_reverse(ring.get());
    EXPECT_TRUE(gx_cogo_poly_clockwise(ring.get()));
    EXPECT_TRUE(gx_te_cogo_poly_clockwise(nullptr, 0));

    // The counts must fall, as each round shortens the same list. Four points are enough for a
    // ring but no longer closed, which fails silently; three or none also report a code.
    for (const auto& [count, codes] : {std::pair{4u, ""}, {3u, "UVX_1"}, {0u, "UVX_1"}}) {
        keep_first(ring.get(), count);
        EXPECT_EQ(reported_codes([&] { EXPECT_FALSE(gx_cogo_poly_area(ring.get(), &area)); }), codes);
    }
}

TEST(Rings, CentroidIsThatOfTheArea) {
    // The hook is three unit squares with centres (10.5, 10.5), (11.5, 10.5) and (10.5, 11.5),
    // whose mean is 10 + 5/6 both ways. The flat ring encloses no area and so has no centroid.
    const points hook = line_of({10, 10, 12, 10, 12, 11, 11, 11, 11, 12, 10, 12, 10, 10});
    const points flat = line_of({0, 0, 1, 1, 2, 2, 0, 0});
    st_coord centroid;
    const auto centroid_of = [&](const points& ring) {
        const gx_te_cogo_polyline line = polyline_over(ring);
        return gx_te_cogo_poly_centroid(&line, &centroid, nullptr);
    };
    ASSERT_EQ(centroid_of(hook), GX_TE_COGO_OK);
    EXPECT_TRUE(is_at(centroid, 10 + 5.0 / 6, 10 + 5.0 / 6));
    EXPECT_EQ(centroid_of(flat), GX_TE_COGO_NONE);
    // Without its last point the ring is open, which is a bad argument and not an empty answer.
    EXPECT_EQ(centroid_of({hook.begin(), hook.end() - 1}), GX_TE_COGO_BAD_ARG);
}

TEST(Rings, CoverTheirInsideAndBoundary) {
    // The top edge is notched down to (2, 2), so (2, 3) and (2, 4) are outside though within the
    // ring's rectangle, and (3, 3) lies on the edge of the notch. Below the bottom edge 5e-11
    // still counts as on it and 2e-10 does not. A NaN coordinate is never inside.
    const auto ring = as_list(line_of({0, 0, 4, 0, 4, 4, 2, 2, 0, 4, 0, 0}));
    const std::pair<st_coord, int> cases[] = {{xy(1, 2), 1},      {xy(2, 2), 1},  {xy(3, 3), 1}, {xy(2, -5e-11), 1},
                                              {xy(2, -2e-10), 0}, {xy(2, 3), 0},  {xy(2, 4), 0}, {xy(-1, 0), 0},
                                              {xy(5, 2), 0},      {xy(NAN, 1), 0}};
    for (const auto& [p, inside] : cases) {
        EXPECT_EQ(gx_cogo_pt_inside_poly(&p, ring.get()), inside) << p.x << " " << p.y;
    }

    points nearly_closed = unit_square;
    // The gap of 1e-15 is enough for the list operation to treat the ring as open and answer no,
    // while ring_covers_point accepts it.
    nearly_closed.back().y = 1e-15;
    const st_coord centre = xy(0.5, 0.5);
    EXPECT_FALSE(gx_cogo_pt_inside_poly(&centre, as_list(nearly_closed).get()));
    EXPECT_TRUE(ring_covers_point(nearly_closed, centre));
}

// A ring of 100 vertices (3 runs and a piece) that wiggles across the heights the points are tried at.
points wiggling_ring() {
    points ring;
    for (int k = 0; k < 99; ++k) {
        // The radius alternates between 9 and 11. As 99 is odd, the last and the first vertex both
        // get 9.
        const double angle = 2 * std::numbers::pi * k / 99, radius = 10 + (k % 2 ? 1 : -1);
        ring.push_back(xy(radius * std::cos(angle), radius * std::sin(angle)));
    }
    ring.push_back(ring.front());
    return ring;
}

TEST(Rings, RunsOfTheirSegmentsChangeNoAnswerOfTheInsideTest) {
    const points ring = wiggling_ring();
    scratch_list<box2d> boxes;
    segment_run_gatherer gatherer(boxes, ring.front());
    // The first point went to the constructor, so the loop starts at the second.
    for (const st_coord& p : std::span(ring).subspan(1)) gatherer.add(p);
    ASSERT_EQ(gatherer.finish(true), 4u);
    // The runs view the memory of boxes, so they are made after finish, when nothing more is
    // added, and boxes has to outlive them.
    const segment_runs runs{boxes.span()};

    // On vertices and edges, within and just beyond the slack of them, inside and outside.
    points tried;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        const st_coord &a = ring[k], &b = ring[k + 1];
        for (const double dy : {0.0, 5e-11, -5e-11, 2e-10, -2e-10}) {
            tried.push_back(xy(a.x, a.y + dy));
            tried.push_back(xy((a.x + b.x) / 2, (a.y + b.y) / 2 + dy));
        }
        tried.push_back(xy(a.x / 2, a.y / 2));
        // This keeps the exact height of a vertex, where a horizontal ray meets two segments at
        // once and must not count them wrongly.
        tried.push_back(xy(a.x * 2, a.y));
    }
    for (const st_coord& p : tried) {
        EXPECT_EQ(ring_covers_point(ring, runs, p), ring_covers_point(ring, p)) << p.x << " " << p.y;
    }
}

TEST(Thinning, DistanceFilterKeepsBothEnds) {
    // A flag of 0 keeps a point and -1 drops it. With a distance of 1, the point at 1.5 is too
    // near the kept one at 1, while 2 is just far enough. If the line ends at 1.5, that end stays
    // and the point at 1 gives way. In the third line both ends stay though they are 0.2 apart.
    const std::pair<std::vector<double>, std::vector<int32_t>> cases[] = {{{0, 0, 1, 0, 1.5, 0, 2, 0}, {0, 0, -1, 0}},
                                                                          {{0, 0, 1, 0, 1.5, 0}, {0, -1, 0}},
                                                                          {{0, 0, 0.1, 0, 0.2, 0}, {0, -1, 0}},
                                                                          {{}, {}}};
    for (const auto& [values, expected] : cases) {
        const points line = line_of(values);
        // Filled with 7 so that a flag left unwritten shows up.
        std::vector<int32_t> flags(line.size(), 7);
        EXPECT_TRUE(gx_te_cogo_dist_filter_2d(line.data(), static_cast<uint32_t>(line.size()), flags.data(), 1));
        EXPECT_EQ(flags, expected);
    }
}

TEST(Thinning, AnArrayOfPointsMayBeNullOnlyWhenEmpty) {
    const points line = line_of({0, 0, 1, 0, 2, 0});
    int32_t flags[3] = {};
    const struct {
        const st_coord* pts;
        int32_t* flags;
    } cases[] = {{nullptr, flags}, {line.data(), nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(gx_te_cogo_dist_filter_2d(c.pts, 3, c.flags, 1), 0); }), "UVX_1");
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(gx_te_cogo_dist_filter_3d(c.pts, 3, c.flags, 1), 0); }), "UVX_1");
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(gx_te_cogo_dist_filter_gen(c.pts, 3, c.flags, 1, 0), 0); }), "UVX_1");
    }
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(gx_te_cogo_poly_length(nullptr, 3), 0); }), "UVX_1");
    // The length is 0 for an empty line as well as for a refused one, so the reported code alone
    // tells them apart.
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(gx_te_cogo_poly_length(nullptr, 0), 0); }), "");
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(gx_te_cogo_poly_clockwise(nullptr, 5), 0); }), "UVX_1");
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(gx_te_cogo_dist_filter_2d(nullptr, 0, nullptr, 1), 1); }), "");
}

TEST(Thinning, DouglasPeuckerKeepsWhatStandsOut) {
    // At tolerance 0 just (1, 0) goes, being exactly between its neighbours. At 0.5 (3, 2) goes
    // too, about 0.02 from the chord from (2, 0) to (4, 4.1). In 3D the height of 5 keeps the
    // second point. At 10 the two ends remain.
    const auto line = as_list({{0, 0, 0}, {1, 0, 5}, {2, 0, 0}, {3, 2, 0}, {4, 4.1, 0}, {5, 0, 0}});
    EXPECT_EQ(taken(gx_cogo_dp_filter(line.get(), 0)).size(), 5u);
    EXPECT_EQ(taken(gx_cogo_dp_filter(line.get(), 0.5)).size(), 4u);
    EXPECT_EQ(taken(gx_cogo_dp_filter_3d(line.get(), 0.5)).size(), 5u);
    EXPECT_EQ(taken(gx_cogo_dp_filter(line.get(), 10)).size(), 2u);
}

TEST(Thinning, DouglasPeuckerCopesWithLopsidedSplits) {
    points zigzag;
    // The swings grow with k, so the point furthest from the chord is the last but one: for the
    // whole line that is 1998, then 1997, and so on. Each split takes off a single point, giving
    // nearly 2000 nested ranges.
    for (int k = 0; k < 2000; ++k) zigzag.push_back(xy(k, k % 2 ? k : -k));
    EXPECT_EQ(taken(gx_cogo_dp_filter(as_list(zigzag).get(), 0.1)).size(), zigzag.size());
}

}  // namespace
