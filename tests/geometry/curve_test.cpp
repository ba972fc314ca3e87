/*
 * Tests how curves are densified, filtered and measured, and how their end tangents are read. Arcs
 * are judged through their vertices, the list of points kept in the curve's expanded field, and
 * their lengths are compared with values worked out by geometry. Failing calls are checked for
 * what they leave behind as well as for the code they report.
 */
#include "support/geometry.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"

namespace {

TEST(Densify, ACircleIsAClosedRingWhereverItStarts) {
    for (const char* text : {"Circle(Point(0 0), Point(5 0))", "Circle(Point(0 0), Point(0 5))"}) {
        const owned_geometry g = geometry_from(text);
        const std::span<const st_coord> ring = vertices_of(*vxgeo_have_curve(g.get()));
        EXPECT_TRUE(same_xy(ring.front(), ring.back()));
        // A regular polygon of n sides in a circle of radius r measures 2 * r * n * sin(pi / n).
        // With r = 5 and n = 124 that is 1240 * sin(pi / 124), about 31.413 against 31.416 for the
        // true circle, so the tight tolerance also fixes the number of sides.
        EXPECT_NEAR(total_length(*g), 1240 * std::sin(pi / 124), 1e-9);
    }
}

TEST(Densify, ArcsShareTheirJointAndAFailureKeepsTheOldList) {
    const owned_geometry g = geometry_from("CircularArc(0 0, 1 1, 2 0, 3 -1, 4 0)");
    // Two half circles of radius 1 that meet at (2, 0), each of length pi. The joint must not be
    // listed once for each arc.
    st_curve& arcs = *vxgeo_have_curve(g.get());
    EXPECT_EQ(std::ranges::count_if(vertices_of(arcs), [](const st_coord& p) { return same_model_point(p, xy(2, 0)); }),
              1);
    EXPECT_NEAR(total_length(*g), two_pi, 1e-3);

    const nlst* expanded = arcs.expanded;
    // Leaves one whole arc and a single point of the next, which cannot be densified.
    keep_first(arcs.coords, 4);
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_curve(&arcs), 0); }), "UVX_1");
    EXPECT_EQ(arcs.expanded, expanded);
}

TEST(Densify, AnArcThatIsStraightButForRoundingStaysItsThreePoints) {
    // The points lie on y = 3x, but these decimals have no exact binary form, so a test for a bend
    // may miss zero by a hair and suggest an arc of enormous radius.
    const owned_geometry g = geometry_from("CircularArc(0 0, 0.1 0.3, 0.3 0.9)");
    EXPECT_EQ(coords_text(vertices_of(*vxgeo_have_curve(g.get()))), "0 0, 0.1 0.3, 0.3 0.9");
}

TEST(Curve, IsFilteredAndMeasuredAsAPolyline) {
    const owned_geometry g = geometry_from("Line(0 0 0, 3 4 12, 3 7 12, 3 10)");
    st_curve* line = vxgeo_have_curve(g.get());
    // The third point lies on the straight run from (3, 4) to (3, 10) and is dropped.
    EXPECT_EQ(coords_text(owned_list<st_coord>(vxgeo_curve_filter(line, 0.1)).span()), "0 0 0, 3 4 12, 3 10");

    double sum = 100, partial = 0;
    EXPECT_EQ(vxgeo_sum_length(line, &sum), 1);
    // The last point has no z, so both calls fail. They report the same code, so it does not
    // matter which operand is evaluated first.
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_sum_length_3d(line, &sum) + vxgeo_length_3d(line, &partial), 0); }),
              "UVX_2 UVX_2");
    // In the plane the segments measure 5 + 3 + 3 = 11, added to the 100 already there; the failed
    // 3D sum adds nothing.
    EXPECT_EQ(sum, 111);
    // The plain 3D length does write what it had so far: 13 + 3 = 16, up to the last point with a
    // z.
    EXPECT_EQ(partial, 16);
}

TEST(Tangents, ReadBackOnlyAtTheEndsThatTheModeGives) {
    // Only an end angle is given, in degrees, and it reads back in radians: -60 becomes -pi / 3.
    const owned_geometry g = geometry_from("Curve(Points(0 0, 1 1, 2 0), -60)");
    st_curve* spline = vxgeo_have_curve(g.get());
    float angle = 0;
    ASSERT_EQ(vxgeo_curve_end_tangent(spline, &angle), 1);
    EXPECT_NEAR(angle, -pi / 3, 1e-6);
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_curve_start_tangent(spline, &angle), 0); }), "UVX_1");
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_curve_start_tangent_orientation(spline, 0), 0); }), "UVX_1");
    // Neither refused call may have touched the stored start tangent.
    EXPECT_EQ(coords_text(spline->tangents.start), "1 0");
}

TEST(Curve, OperationsRefuseNullPointers) {
    owned_geometry g = geometry_from("Line(0 0 0, 3 4 12, 3 7 12)");
    st_curve* line = vxgeo_have_curve(g.get());
    double number = 0;
    float angle = 0;
    // Other types, such as the orientation, are given as zero.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, st_curve*> || std::is_same_v<T, const st_curve*>) return line;
        if constexpr (std::is_same_v<T, double*>) return &number;
        if constexpr (std::is_same_v<T, float*>) return &angle;
        return T{};
    };
    EXPECT_NULLS_REFUSED(vxgeo_length, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_length_3d, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_sum_length, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_sum_length_3d, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_curve, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_curve_start_tangent_orientation, supply, 0);
}

}  // namespace
