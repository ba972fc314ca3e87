/*
 * Checks the crossings of two lines, of a line with a circle or an arc, and of a line with itself.
 * Random lines go both through the indexed search and through a brute-force sweep built on the
 * same segment functions, and the two must agree on the number, order and positions of the hits.
 * Small figures with known answers settle what counts as a hit at vertices, and the last tests
 * look at running time, failing allocations and the growth of the hit record. A hit gives, for
 * each side, the index of a segment and the distance from its start.
 */
#include "cogo/polyline_crossing.hpp"

#include <algorithm>
#include <random>

#include "cogo/intersection.hpp"
#include "cogo/segment.hpp"
#include "points.hpp"
#include "support/allocation.hpp"

namespace {

int cross_lines(const points& a, const points& b, gx_te_cogo_intr* hits) {
    const gx_te_cogo_polyline first = polyline_over(a), second = polyline_over(b);
    // Without a record the flag is true and the call just answers whether the lines meet; a null
    // record with the flag false is refused. Shared ends count as hits, as they do in plain_sweep.
    return gx_te_cogo_int_poly_poly(&first, &second, hits, GX_TE_COGO_SHARED_ENDS_HIT, !hits, nullptr);
}

// Whole coordinates from 0 to 8 make shared vertices, overlapping segments and repeated points
// frequent, which are the cases where the order of hits is hardest to keep.
points grid_walk(std::mt19937& random, size_t count) {
    points line;
    while (line.size() < count) line.push_back(xy(double(random() % 9), double(random() % 9)));
    return line;
}

// Every pair of segments, in the order of a plain sweep.
std::vector<gx_te_cogo_intr_item> plain_sweep(const points& a, const points& b) {
    std::vector<gx_te_segment> all;
    for (size_t k = 0; k + 1 < a.size(); ++k) all.push_back(make_segment(a[k], a[k + 1], int(k), segment_side_a));
    for (size_t k = 0; k + 1 < b.size(); ++k) all.push_back(make_segment(b[k], b[k + 1], int(k), segment_side_b));
    // The sort has to be stable: segments that compare equal stay as they were added, those of A
    // before those of B and each side by rising index.
    std::ranges::stable_sort(all, [](auto& s, auto& t) { return gx_te_cogo_seg_box_compare(s, t) < 0; });
    std::vector<gx_te_cogo_intr_item> items;
    for (auto s = all.begin(); s != all.end(); ++s) {
        for (auto t = s + 1; t != all.end(); ++t) {
            gx_te_cogo_intr_item item = {};
            // Two segments of the same side are skipped, as crossings of a line with itself are
            // not wanted here.
            if (s->side == t->side || !segments_meet(*s->start, *s->end, *t->start, *t->end, item.point, 1e-8)) {
                continue;
            }
            gx_te_cogo_intr_item_indexes(&*s, &*t, &item, nullptr);
            items.push_back(item);
        }
    }
    return items;
}

TEST(PolylineCrossing, GivesTheHitsOfAPlainSweepInItsOrder) {
    std::mt19937 random(1);
    for (size_t count = 2; count < 60; ++count) {
        // The two declarators are evaluated in order, so a always takes its numbers from the
        // generator before b and a failing count can be reproduced.
        const points a = grid_walk(random, count), b = grid_walk(random, 20);
        const auto expected = plain_sweep(a, b);
        hit_record hits;
        // The status is compared with a bool, so it has to be 1 when something is found and 0 when
        // nothing is.
        EXPECT_EQ(cross_lines(a, b, &hits), !expected.empty());
        // This must stop the test on a mismatch, since the loop below reads hits.items up to the
        // expected count.
        ASSERT_EQ(hits.count, std::ssize(expected));
        for (size_t k = 0; k < expected.size(); ++k) {
            const auto& e = expected[k];
            ASSERT_TRUE(has_positions(hits.items[k], e.index_a, e.distance_a, e.index_b, e.distance_b, 0));
        }
    }
}

// The vertical x = 1 goes through the top of the roof, (1, 1), which is 6 above its start at y =
// -5. Both roof segments report it, and both hits name the vertex as the start of segment 1 and
// not as the end of segment 0. The second call takes ends[0] and ends[2], just 1 apart, and still
// reaches the roof because it follows the whole line.
TEST(PolylineCrossing, AVertexIsHitFromBothItsSegments) {
    const points roof = line_of({0, 0, 1, 1, 2, 0}), ends = line_of({1, -5, 1, 5, 1, -4});
    const gx_te_cogo_polyline line = polyline_over(roof);
    hit_record by_segment, by_line;
    ASSERT_EQ(gx_te_cogo_int_vec_poly(&ends[0], &ends[1], &line, &by_segment, false, nullptr), GX_TE_COGO_FOUND);
    ASSERT_EQ(gx_te_cogo_int_lin_poly(&ends[0], &ends[2], &line, &by_line, false, nullptr), GX_TE_COGO_FOUND);
    for (const hit_record* hits : {&by_segment, &by_line}) {
        ASSERT_EQ(hits->count, 2);
        EXPECT_TRUE(has_positions(hits->items[0], 0, 6, 1, 0) && has_positions(hits->items[1], 0, 6, 1, 0));
    }
    EXPECT_EQ(gx_te_cogo_int_vec_poly(&ends[0], &ends[1], &line, nullptr, false, nullptr), GX_TE_COGO_BAD_ARG);
}

// On x = 3 the circle of radius 5 is met at y = 4 and y = -4, which are 5 and 13 from the start at
// y = 9. On x = -4 it is met at y = -3, 6 from the start, while y = 3 lies past the end. Segment 2
// therefore comes first, being furthest west. Of the three points just (3, 4) is on the upper
// half.
TEST(PolylineCrossing, CirclesAndArcsAreHitFromWestToEast) {
    const points path = line_of({3, 9, 3, -9, -4, -9, -4, 0});
    const gx_te_cogo_polyline line = polyline_over(path);
    const gx_te_cogo_arc upper = {{0, 0, VXGEO_ZNULL, 5}, 0, 180};
    hit_record on_circle, on_arc;
    ASSERT_EQ(gx_te_cogo_int_poly_circle(&line, &upper.circle, &on_circle, false, nullptr), GX_TE_COGO_FOUND);
    ASSERT_EQ(on_circle.count, 3);
    EXPECT_TRUE(has_positions(on_circle.items[0], 2, 6, 0, 0) && has_positions(on_circle.items[2], 0, 13, 0, 0));
    ASSERT_EQ(gx_te_cogo_int_poly_arc(&line, &upper, &on_arc, false, nullptr), GX_TE_COGO_FOUND);
    ASSERT_EQ(on_arc.count, 1);
    EXPECT_TRUE(is_at(on_arc.items[0].point, 3, 4));
}

// Segments 0 and 2 cross at (1, 1), the square root of 2 from the start of each. The shared first
// and last point adds no hit.
TEST(SelfCrossing, AFigureOfEightCrossesOnce) {
    hit_record hits;
    ASSERT_EQ(gx_te_cogo_poly_cross_list(as_list(line_of({0, 0, 2, 2, 2, 0, 0, 2, 0, 0})).get(), &hits, false, nullptr),
              1);
    ASSERT_EQ(hits.count, 1);
    EXPECT_TRUE(has_positions(hits.items[0], 0, std::sqrt(2), 2, std::sqrt(2)));
}

TEST(SelfCrossing, WhatEachKitCounts) {
    // The kits differ on the last two paths: the engine kit counts a line that doubles back or
    // repeats a vertex, the fixed kit does not. In the fourth path the segment from (2, 1) to (1,
    // -1) passes y = 0 at x = 1.5 and so cuts the first segment.
    const struct {
        std::vector<double> path;
        int engine_kit, fixed_kit;
    } cases[] = {
        {{0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, 0, 0},
        {{0, 0, 1, 0, 1, 1, 0, 1, 0, 5e-9}, 0, 0},  // closed within the tolerance
        {{0, 0, 2, 2, 2, 0, 0, 2, 0, 0}, 1, 1},
        {{0, 0, 2, 0, 2, 1, 1, -1, 0, -2}, 1, 1},
        {{0, 0, 4, 0, 4, 2, 2, 0, 0, 2, 0, 0}, 1, 1},           // a vertex on an edge
        {{0, 0, 9, 1, 0, 2, 9, 3, 0, 4, 20, 9, 20, -5}, 0, 0},  // sharp turns
        {{0, 0, 2, 0, 1, 0}, 1, 0},                             // doubling back
        {{0, 0, 1, 0, 1, 0, 2, 1}, 1, 0},                       // a repeated vertex
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(find_self_crossing(line_of(c.path)), c.engine_kit);
        // Starting at -1 exposes a call that succeeds without writing its answer.
        int crosses = -1;
        ASSERT_TRUE(gx_cogo_poly_cross(as_list(line_of(c.path)).get(), &crosses));
        EXPECT_EQ(crosses, c.fixed_kit);
    }
}

// Every segment overlaps every other in x, so trying those pairs would take hours.
TEST(SelfCrossing, LongNorthSouthLinesAreQuick) {
    points line, beside;
    for (int k = 0; k < 200000; ++k) {
        line.push_back(xy(k % 2, k));
        // At each height the second line is 0.5 east of the first, so the two never meet although
        // their ranges of x overlap.
        beside.push_back(xy(k % 2 + 0.5, k));
    }
    EXPECT_EQ(find_self_crossing(line), GX_TE_COGO_NONE);
    EXPECT_EQ(cross_lines(line, beside, nullptr), GX_TE_COGO_NONE);
    // The line ended at (1, 199999). This segment runs back down through the last few zigzags and
    // must cross them.
    line.push_back(xy(0.5, 199990));
    EXPECT_EQ(find_self_crossing(line), GX_TE_COGO_FOUND);
}

TEST(SelfCrossing, ASmallRingNeedsNoMemory) {
    points ring;
    // Taking k % 16 makes the last point the very same doubles as the first, where an angle of 2
    // pi would leave a rounding gap.
    for (int k = 0; k <= 16; ++k) ring.push_back(xy(0, 0) + unit_vector_at(k % 16 * pi / 8));
    EXPECT_EQ(for_each_failing_allocation([&] { EXPECT_EQ(find_self_crossing(ring), GX_TE_COGO_NONE); }), 0);
}

TEST(PolylineCrossing, FailedAllocationLeavesTheRecordAlone) {
    std::mt19937 random(2);
    const points a = grid_walk(random, 150), b = grid_walk(random, 5);
    // Worked out before the allocations start to fail, so that the reference itself is not
    // disturbed.
    const auto expected = std::ssize(plain_sweep(a, b));
    for_each_failing_allocation([&] {
        hit_record hits;
        const int status = cross_lines(a, b, &hits);
        // A search that runs out of memory must leave no partial result: the record holds either
        // nothing or the full set.
        EXPECT_EQ(hits.count, status == GX_TE_COGO_NO_MEMORY ? 0 : expected);
    });
}

TEST(HitRecord, DropsRepeatsAndGrowsInSteps) {
    hit_record hits;
    for (int k = 0; k < 130; ++k) {
        // k / 2 sends each point twice, so 130 calls leave 65 items, one more than 64, in room for
        // 128.
        ASSERT_EQ(gx_te_cogo_intr_add(hits, xy(k / 2, 0), {1, 0}, {2, 0}, nullptr), GX_TE_COGO_OK);
    }
    EXPECT_EQ(std::pair(hits.count, hits.capacity), std::pair(65, 128));
    const st_coord end = xy(0, 0);
    // (0, 0) is the first item while the last is (64, 0), so a repeat has to be recognised further
    // back than the latest hit, and here with other positions.
    gx_te_cogo_intr_add_snapped(hits, end, {0, 5}, {2, 5}, &end, nullptr, nullptr);
    EXPECT_EQ(hits.count, 65);
}

}  // namespace
