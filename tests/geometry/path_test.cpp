/*
 * Exercises paths made of several curves: joining them into one run of vertices, setting the
 * direction of rotation and sorting shuffled curves into an order that can be joined. Joining
 * accepts curves in list order at either end of what it has so far, while sorting rearranges the
 * list and sets directions so that such a join succeeds. The last test puts both together under
 * failing allocations.
 */
#include "geometry/check.hpp"
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

TEST(Path, JoinsCurvesAtEitherEndInEitherDirection) {
    // In the fourth case the run starts as 3 to 4, the second curve goes in front of it, the third
    // is turned round and put behind, and the fourth is turned round and put in front. A reversed
    // curve counts from its last coordinate, so the fifth case begins at (1 0).
    const struct {
        const char *curves, *vertices;
    } cases[] = {
        {"Line(0 0, 1 0), Line(1 0, 2 0, 3 0)", "0 0, 1 0, 2 0, 3 0"},
        {"Line(0 0, 1 0), Line(3 0, 2 0, 1 0)", "0 0, 1 0, 2 0, 3 0"},
        {"Line(2 0, 3 0), Line(2 0, 1 0, 0 0)", "0 0, 1 0, 2 0, 3 0"},
        {"Line(3 0, 4 0), Line(1 0, 2 0, 3 0), Line(5 0, 4 0), Line(1 0, 0 0)", "0 0, 1 0, 2 0, 3 0, 4 0, 5 0"},
        {"DirectionReverse(Line(0 0, 1 0)), Line(0 0, 0 1)", "1 0, 0 0, 0 1"},
    };
    for (const auto& c : cases) {
        const owned_geometry g = geometry_from(std::string("Path(LIST{") + c.curves + "})");
        EXPECT_EQ(coords_text(vertices_of(*vxgeo_have_path(g.get()))), c.vertices) << c.curves;
    }
}

TEST(Path, CurvesThatDoNotMeetClearTheFlagsButKeepTheVertices) {
    const owned_geometry g = geometry_from("Path(LIST{Line(0 0, 1 0), Line(1 0, 2 0)})");
    st_path& path = *vxgeo_have_path(g.get());
    // Moving the start of the second curve from (1 0) to (7 7) after the path was joined leaves no
    // common end. The three vertices counted below are those of the earlier join, kept when the
    // new one fails.
    coords_of(curves_of(path)[1])[0] = xy(7, 7);
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_path(&path), 0); }), "UVX_7");
    EXPECT_EQ(path.contiguous, 0);
    EXPECT_EQ(count_of(path.vertices), 3u);
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_path_filter(&path, 1), nullptr); }), "UVX_7");
}

TEST(Path, OnlyAClosedOneIsTurned) {
    const owned_geometry closed = geometry_from("Path(0 0, 2 0, 2 2, 0 0)"),
                         open = geometry_from("Path(0 0, 2 0, 2 2)");
    // Asking twice for clockwise shows that a ring already turned the right way is left alone and
    // not flipped back. Anticlockwise area is positive, so this triangle gives 2 or -2.
    for (const uint32_t clockwise : {1, 1, 0}) {
        ASSERT_EQ(vxgeo_path_rotation(vxgeo_have_path(closed.get()), clockwise), 1);
        ASSERT_EQ(vxgeo_path_rotation(vxgeo_have_path(open.get()), clockwise), 1);
        EXPECT_EQ(shoelace_area(vertices_of(*vxgeo_have_path(closed.get()))), clockwise ? -2 : 2);
        EXPECT_EQ(coords_text(vertices_of(*vxgeo_have_path(open.get()))), "0 0, 2 0, 2 2");
    }
}

// Each curve's first coordinate and direction.
std::string order_of(const st_path& path) {
    std::string order;
    for (const st_curve& curve : curves_of(path)) {
        // The direction is used as an index, so it must be 0, 1 or 2: against the stored order,
        // along it, or not set. The coordinate is the first one stored, whichever way the curve is
        // travelled.
        order += coords_text(coords_of(curve).front()) + "<>?"[curve.direction];
    }
    return order;
}

TEST(CurveSort, PutsLooseCurvesFirstThenChainsThenLoops) {
    // In the second case the circle closes on itself and comes first as loose. The chain then runs
    // from (2 0) to (5 0), for which the arc, stored from (4 0) to (2 0), is travelled backwards.
    const struct {
        const char *curves, *order;
    } cases[] = {
        {"Line(0 0, 1 0), Line(2 0, 3 0), Line(2 0, 1 0)", "0 0>2 0<2 0>"},
        {"Line(4 0, 5 0), CircularArc(4 0, 3 1, 2 0), Circle(8, 0, 1)", "9 0?4 0<4 0>"},
        {"Line(0 0, 1 0), Line(0 1, 1 0), Line(0 1, 0 0), Line(7 7, 6 6)", "7 7<0 0>0 1<0 1>"},
    };
    for (const auto& c : cases) {
        const owned_geometry g = geometry_from(std::string("Path(LIST{") + c.curves + "})");
        ASSERT_EQ(vxgeo_curve_sort(vxgeo_have_path(g.get())), 1);
        EXPECT_EQ(order_of(*vxgeo_have_path(g.get())), c.order) << c.curves;
    }
}

TEST(CurveSort, MakesAShuffledChainJoinableOrChangesNothing) {
    constexpr int count = 101;
    std::string curves;
    for (int i = 0; i < count; ++i) {
        // Since 37 and 101 have no common factor, x takes each value from 0 to 100 once, in
        // scattered order. Odd i are written backwards: i = 1 gives the line from 38 to 37.
        const int x = i * 37 % count, flip = i % 2;
        curves += (i ? ",Line(" : "Line(") + std::to_string(x + flip) + " 0," + std::to_string(x + 1 - flip) + " 0)";
    }
    const owned_geometry g = geometry_from("Path(LIST{" + curves + "})");
    const st_path& shuffled = *vxgeo_have_path(g.get());
    for_each_failing_allocation([&] {
        owned_path path;
        if (!vxgeo_util_copy_object_path(shuffled, *path)) return;
        // A sort that fails must leave order and directions as they were. After one that succeeds
        // the curves have to join into 102 vertices, and the only excuse for a failed join is an
        // allocation that was refused.
        if (!vxgeo_curve_sort(path.get())) {
            EXPECT_EQ(order_of(*path), order_of(shuffled));
        } else if (vxgeo_check_path(*path), vxgeo_path(path.get())) {
            EXPECT_EQ(count_of(path->vertices), count + 1u);
        } else {
            EXPECT_TRUE(allocation_has_failed());
        }
    });
}

}  // namespace
