/*
 * Checks whether a point touches a segment or ring and on which side of a polygon or path it lies.
 * These functions return whether the question could be answered and put the answer in an int,
 * except the segment test, which returns it directly. Touching and lying inside are separate
 * answers, and a point on a ring has both.
 */
#include "geometry/point_tests.hpp"

#include "support/geometry.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"

namespace {

TEST(PointTests, TouchingIsMeasuredAlongY) {
    // The point may miss the segment by a small distance in y, which lies between 5e-11 and 2e-10.
    // On the steep segment, which rises 1000 per unit, a step of 1e-12 in x moves the line by 1e-9
    // in y, and so that point no longer touches. For a vertical segment the small distance applies
    // to x instead.
    const struct {
        st_coord p, a, b;
        bool touches;
    } cases[] = {
        {xy(5, 1e-11), xy(0, 0), xy(10, 0), true},
        {xy(5, 2e-10), xy(0, 0), xy(10, 0), false},
        {xy(10 + 5e-11, 0), xy(10, 0), xy(0, 0), true},
        {xy(5e-11, 10), xy(0, 0), xy(0, 10), true},
        {xy(0, 11), xy(0, 0), xy(0, 10), false},
        {xy(0.5, 500 + 5e-11), xy(0, 0), xy(1, 1000), true},
        {xy(0.5 + 1e-12, 500), xy(0, 0), xy(1, 1000), false},
        {xy(500003, 3999980), xy(500000, 4000000), xy(500003, 3999980), true},
    };
    for (const auto& c : cases) EXPECT_EQ(vxgeo_touch_coord_segment(c.p, c.a, c.b), c.touches) << coords_text(c.p);
}

TEST(PointTests, TheExteriorRingIsInsideAndAHoleRingOutside) {
    // The exterior ends at (0, 1e-15) and not exactly where it began, yet it counts as closed. The
    // points (0, 0) and (1, 2) both lie on a ring, but only the one on the outer ring is inside.
    const owned_geometry g = geometry_from("Polygon(Line(0 0, 4 0, 4 4, 0 4, 0 1e-15), Box(1 1, 3 3))");
    const struct {
        st_coord p;
        int where, touches;
    } cases[] = {{xy(0.5, 2), VXGEO_INSIDE, 0},
                 {xy(0, 0), VXGEO_INSIDE, 1},
                 {xy(2, 2), VXGEO_OUTSIDE, 0},
                 {xy(1, 2), VXGEO_OUTSIDE, 1},
                 {xy(5, 2), VXGEO_OUTSIDE, 0}};
    for (const auto& c : cases) {
        // Starting from -1 exposes a call that reports success without writing its answer.
        int where = -1, touches = -1;
        EXPECT_EQ(vxgeo_inside_coord_polygon(&c.p, vxgeo_have_polygon(g.get()), &where), 1);
        EXPECT_EQ(vxgeo_touch_coord_polygon(&c.p, vxgeo_have_polygon(g.get()), &touches), 1);
        EXPECT_EQ(where, c.where) << coords_text(c.p);
        EXPECT_EQ(touches, c.touches) << coords_text(c.p);
    }
}

TEST(PointTests, AnOpenPathHasNoInside) {
    // The ring is missing its last side, so there is no area to be in. The call fails with a
    // report instead of answering that the point is outside.
    const owned_geometry g = geometry_from("Path(0 0, 4 0, 4 4)");
    const st_coord p = xy(3, 1);
    int where;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_inside_coord_path(&p, vxgeo_have_path(g.get()), &where), 0); }),
              "UVX_6");
}

TEST(PointTests, RefuseNullPointers) {
    owned_geometry square = geometry_from("Polygon(0 0, 4 0, 4 4, 0 4, 0 0)");
    // This is a reference into `square`, and the pointers that `supply` hands out for polygon,
    // path, curve and coordinates all lead into it. `square` therefore has to stay alive and
    // unchanged through the checks below.
    st_polygon& polygon = primitives_of(*square).front().body.polygon;
    const st_coord point = xy(1, 1);
    int answer = 0;
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, const st_coord*>) return &point;
        if constexpr (std::is_same_v<T, int*>) return &answer;
        if constexpr (std::is_same_v<T, st_polygon*>) return &polygon;
        if constexpr (std::is_same_v<T, st_path*>) return &polygon.exterior;
        if constexpr (std::is_same_v<T, st_curve*>) return &curves_of(polygon.exterior).front();
        if constexpr (std::is_same_v<T, const nlst*>) return curves_of(polygon.exterior).front().coords;
        return T{};
    };
    EXPECT_NULLS_REFUSED(vxgeo_equals_coord_coord, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_touch_coord_polyline, supply, 0, {1});  // no vertices touch nothing
    EXPECT_NULLS_REFUSED(vxgeo_touch_coord_curve, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_touch_coord_path, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_touch_coord_polygon, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_inside_coord_path, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_inside_coord_polygon, supply, 0);
}

}  // namespace
