#include "cogo/crossing_verdicts.hpp"

#include <cmath>
#include <numbers>

#include "points.hpp"

namespace {

// A closed ring of 400 vertices round the origin whose top vertex, row 100, is pulled down to within `gap` above the
// bottom one, row 300.
points ring_with_bay(double gap) {
    constexpr size_t count = 400;
    points ring;
    for (size_t k = 0; k < count; ++k) {
        const double angle = 2 * std::numbers::pi * double(k) / double(count);
        ring.push_back(xy(10 * std::cos(angle), 10 * std::sin(angle)));
    }
    ring[100] = xy(0, -10 + gap);
    ring.push_back(ring.front());
    return ring;
}

}  // namespace

// A ring found free of crossings is remembered, and no ring that differs from it borrows that verdict.
TEST(CrossingVerdicts, ARingChangedSinceItWasSearchedIsSearchedAgain) {
    const points simple = ring_with_bay(1e-6);
    ASSERT_EQ(find_self_crossing_once(simple), GX_TE_COGO_NONE);
    ASSERT_EQ(find_self_crossing_once(simple), GX_TE_COGO_NONE);

    points pushed_through = simple;
    pushed_through[100] = xy(0, -11);  // through the bottom
    points touching = simple;
    touching[100] = simple[300];

    EXPECT_EQ(find_self_crossing_once(pushed_through), GX_TE_COGO_FOUND);
    EXPECT_EQ(find_self_crossing_once(touching), GX_TE_COGO_FOUND);
    // The tip lies within this wider tolerance of the bottom.
    EXPECT_EQ(find_self_crossing_once(simple, 1e-5), GX_TE_COGO_FOUND);
    EXPECT_EQ(find_self_crossing_once(simple), GX_TE_COGO_NONE);
}
