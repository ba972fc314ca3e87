#include "cogo/close_segments.hpp"

#include <random>
#include <set>

#include "cogo/segment.hpp"
#include "points.hpp"

namespace {

using segment_pairs = std::set<std::pair<uint32_t, uint32_t>>;

points spikes(int count, const st_coord& centre) {
    points ring;
    for (int k = 0; k <= count; ++k) ring.push_back(centre + (k % 2 ? 100 : 10) * unit_vector_at(two_pi * k / count));
    return ring;
}

// A ring that winds in and out: most of its segments keep a heading with their neighbours for a while.
points wiggles(int count, const st_coord& centre) {
    points ring;
    for (int k = 0; k <= count; ++k) {
        const double turn = two_pi * k / count;
        ring.push_back(centre + (100 + 8 * std::sin(37 * turn)) * unit_vector_at(turn));
    }
    return ring;
}

segment_pairs close_pairs(const points& line, double tol) {
    segment_pairs pairs;
    EXPECT_EQ(for_each_close_segment_pair<st_coord>(line, tol,
                                                    [&](uint32_t a, uint32_t b) { return pairs.emplace(a, b).second; }),
              pair_search::finished);
    return pairs;
}

TEST(CloseSegments, RadialSpikesAreNotAllPairedUp) {
    constexpr int count = 4000;
    EXPECT_LT(close_pairs(spikes(count, xy(0, 0)), default_work_tolerance).size(), 20u * count);
}

TEST(CloseSegments, NoPairThatMeetsIsLeftOut) {
    constexpr double tol = 1e-3;
    std::mt19937 random(1);
    const struct {
        points (*shape)(int, const st_coord&);
        size_t reach;  // how far along the line a moved vertex lands
    } lines[] = {
        {spikes, 4},     // each segment heads its own way
        {wiggles, 4},    // onto a stretch nearby
        {wiggles, 301},  // across the ring, making long slanted segments
    };
    for (const auto& [shape, reach] : lines) {
        for (const st_coord& centre : {xy(0, 0), xy(500000, 4000000)}) {
            points line = shape(1200, centre);
            for (int moved = 0; moved < 40; ++moved) {
                // Onto the middle of a segment further on, or just short of it.
                const size_t k = random() % (line.size() - reach - 6);
                line[k] = line[k + reach] + 0.5 * (line[k + reach + 1] - line[k + reach]) +
                          moved % 2 * vector_2d{tol / 9, tol / 9};
            }
            const segment_pairs pairs = close_pairs(line, tol);
            for (uint32_t b = 1; b + 1 < line.size(); ++b) {
                // Neighbours meet at their corner by right; they are wanted only where the line may fold back there.
                const vector_2d arriving = line[b] - line[b - 1], leaving = line[b + 1] - line[b];
                const bool may_fold = dot(arriving, leaving) < 0 ||
                                      std::min(squared_norm(arriving), squared_norm(leaving)) <= square(2 * tol);
                ASSERT_TRUE(!may_fold || pairs.contains({b - 1, b})) << b;
                for (uint32_t a = 0; a + 1 < b; ++a) {
                    st_coord point;
                    const bool meet = boxes_meet(box_of(line[a], line[a + 1]), box_of(line[b], line[b + 1])) &&
                                      segments_meet(line[a], line[a + 1], line[b], line[b + 1], point, tol);
                    ASSERT_TRUE(!meet || pairs.contains({a, b})) << a << " " << b;
                }
            }
        }
    }
}

}  // namespace
