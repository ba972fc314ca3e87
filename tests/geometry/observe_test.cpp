/*
 * Asks prepared geometries about their shape, counts, extents, centroids and rotations through the
 * C observers. Most of these return whether there is an answer and write it through a pointer, and
 * `observed` folds the two into an optional so that an absent value cannot pass for zero. The
 * yes-or-no observers for closed, contiguous and reversed return their answer directly, with -1
 * where the question does not apply. The last test hands each observer that writes through a
 * pointer a null in place of its arguments.
 */
#include "vxgeo/observe.h"

#include <optional>

#include "support/geometry.hpp"
#include "support/null_arguments.hpp"

namespace {

// `Value` is deduced from the observer's second parameter, so one helper serves double, float and
// integer answers. The local has no initial value and is read only after the observer reports
// success.
template <class Value>
std::optional<Value> observed(int (*observer)(const spatialobject*, Value*), const spatialobject& geometry) {
    Value value;
    return observer(&geometry, &value) ? std::optional(value) : std::nullopt;
}

TEST(Observe, TypeTestsNameEachShape) {
    // The names that pass are joined in the order of this table, each with a space before it, so
    // the expected strings below must keep the same order. A new test belongs here and in the
    // expectations of each shape that passes it.
    const std::pair<int (*)(const spatialobject*), const char*> tests[] = {
        {vxgeo_is_point, "point"},     {vxgeo_is_znull, "flat"},        {vxgeo_is_curve, "curve"},
        {vxgeo_is_path, "path"},       {vxgeo_is_polygon, "polygon"},   {vxgeo_is_polyline, "polyline"},
        {vxgeo_is_circulararc, "arc"}, {vxgeo_is_circle, "circle"},     {vxgeo_is_piecewise_bezier, "bezier"},
        {vxgeo_is_vx_curve, "spline"}, {vxgeo_is_triangle, "triangle"}, {vxgeo_is_quad, "quad"},
        {vxgeo_is_box, "box"}};
    // One shape may pass several tests: a box is also a quad and a polygon. A hole takes the box
    // and quad names away, and two points together are not a point.
    const std::pair<const char*, const char*> cases[] = {
        {"Point(1 2)", " point flat"},
        {"Point(1 2 3)", " point"},
        {"Points(1 2, 3 4)", ""},
        {"Line(0 0, 1 1)", " curve polyline"},
        {"CircularArc(1 0, 0 1, -1 0)", " curve arc"},
        {"Circle(0, 0, 1)", " curve circle"},
        {"PiecewiseBezier(0 0, 1 1, 2 1, 3 0)", " curve bezier"},
        {"Curve(0 0, 1 1, 2 0)", " curve spline"},
        {"Path(Circle(0, 0, 1))", " path"},
        {"Polygon(Circle(0, 0, 1))", " polygon circle"},
        {"Triangle(0 0, 1 0, 0 1)", " polygon triangle"},
        {"Quad(1 0, 0 1, -1 0, 0 -1)", " polygon quad"},
        {"Box(0 0, 2 1)", " polygon quad box"},
        {"Polygon(Box(0 0, 4 4), Box(1 1, 2 2))", " polygon"},
    };
    for (const auto& [text, expected] : cases) {
        const owned_geometry g = geometry_from(text);
        std::string passed;
        for (const auto& [test, name] : tests) passed += test(g.get()) ? std::string(" ") + name : "";
        EXPECT_EQ(passed, expected) << text;
    }
    for (const auto& [test, name] : tests) EXPECT_EQ(test(nullptr), 0) << name;
}

TEST(Observe, CountsReachIntoPathsOnlyForPiecesAndCoordinates) {
    // Items and curves are counted at the top level only, so the path adds one item and no curve.
    // Pieces are the 4 segments of the line, 2 arcs from five points that share the middle one,
    // and one each for the Bezier and the spline. The vertex (3 0) where the path's curves meet is
    // counted in both.
    const owned_geometry g = geometry_from(
        "LIST{Point(0 0), Line(0 0, 1 0, 2 0, 3 0, 4 0), CircularArc(0 0, 1 1, 2 0, 3 -1, 4 0),"
        " Path(LIST{PiecewiseBezier(0 0, 1 1, 2 1, 3 0), Curve(3 0, 4 1, 5 0)})}");
    EXPECT_EQ(observed(vxgeo_obs_nitems, *g), 4u);
    EXPECT_EQ(observed(vxgeo_obs_ncurves, *g), 2u);
    EXPECT_EQ(observed(vxgeo_obs_nsubcurves, *g), 4u + 2 + 1 + 1);
    EXPECT_EQ(observed(vxgeo_obs_ncoords, *g), 1u + 5 + 5 + 4 + 3);
    EXPECT_EQ(vxgeo_obs_is_closed(g.get()), -1);
}

TEST(Observe, AbsentValuesShowInTheAnswer) {
    owned_geometry flat = geometry_from("DirectionReverse(Line(0 0, 2 4))"), tall = geometry_from("Line(0 0 1, 2 4 6)");
    EXPECT_EQ(observed(vxgeo_obs_urt_y, *flat), 4);
    EXPECT_EQ(observed(vxgeo_obs_urt_z, *flat), std::nullopt);
    // The mean of the z values 1 and 6.
    EXPECT_EQ(observed(vxgeo_obs_cen_z, *tall), 3.5);
    EXPECT_EQ(observed(vxgeo_obs_point_x, *flat), std::nullopt);
    EXPECT_EQ(observed(vxgeo_obs_ori_rotation, *flat), std::nullopt);
    // Orientation is a position and not a vector. The line's centroid is (1 2), so (1 3) lies
    // straight above it, which is 90 degrees.
    flat->orientation = xy(1, 3);
    EXPECT_EQ(observed(vxgeo_obs_ori_rotation, *flat), 90);
    EXPECT_EQ(vxgeo_obs_is_reverse_direction(flat.get()), 1);
    EXPECT_EQ(vxgeo_obs_is_contiguous(flat.get()), -1);

    // The return value and `valid` say different things here: the call succeeds on a flat
    // geometry, and `valid` tells that there is no depth.
    double depth = 0;
    int valid = -1;
    EXPECT_EQ(vxgeo_obs_depth(flat.get(), &depth, &valid), 1);
    EXPECT_EQ(valid, 0);
    // With both corners unset the depth still comes out as 6 - 1 = 5, so it is worked out from the
    // coordinates and not just read from the stored envelope.
    tall->llb = tall->urt = unset_coord;
    EXPECT_EQ(vxgeo_obs_depth(tall.get(), &depth, &valid), 1);
    EXPECT_EQ(depth, 5);
}

TEST(Observe, DynamicsAndCircles) {
    const owned_geometry symbol = geometry_from("PointDynamic(Point(1 1), 2, 3, Point(1 5))");
    EXPECT_EQ(observed(vxgeo_obs_point_dynamic_yscale, *symbol), 3);
    // This angle is in radians, unlike the degrees of `vxgeo_obs_ori_rotation`. The cast is needed
    // because the observer's answer is a float, and pi / 2 as a double would not compare equal to
    // it.
    EXPECT_EQ(observed(vxgeo_obs_point_dynamic_rotation, *symbol), static_cast<float>(pi / 2));
    // Turning the symbol to angle 0 puts its orientation one unit to the right of the point (1 1),
    // hence x = 2.
    ASSERT_EQ(vxgeo_point_dynamic_orientation(vxgeo_have_point(symbol.get()), 0), 1);
    EXPECT_EQ(observed(vxgeo_obs_point_dynamic_ori_x, *symbol), 2);

    // The arc's ends (4 2) and (-2 2) are 6 apart and its top is (1 5), which gives centre (1 2)
    // and radius 3, the same circle that the second text spells out.
    for (const char* text : {"CircularArc(4 2, 1 5, -2 2)", "Polygon(Circle(1, 2, 3))"}) {
        st_coord centre;
        double radius;
        ASSERT_EQ(vxgeo_obs_center_radius(geometry_from(text).get(), &centre, &radius), 1);
        EXPECT_EQ(coords_text(centre), "1 2");
        EXPECT_DOUBLE_EQ(radius, 3);
    }
}

// A null geometry is no error to an observer: it has no point, no curve and no envelope to tell of.
TEST(Observe, RefusesANullPlaceForTheAnswer) {
    owned_geometry point = geometry_from("Point(1 2 3)");
    double number = 0;
    float angle = 0;
    uint32_t count = 0;
    int flag = 0;
    st_coord coord{};
    // Gives a valid argument for each parameter type, so that a refusal can be blamed on the one
    // null put in its place. The pointers lead to the locals above, which must outlive the checks.
    // A type not named here gets its zero value, so an observer with a new pointer type needs a
    // line of its own.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, spatialobject*> || std::is_same_v<T, const spatialobject*>) return point.get();
        if constexpr (std::is_same_v<T, double*>) return &number;
        if constexpr (std::is_same_v<T, float*>) return &angle;
        if constexpr (std::is_same_v<T, uint32_t*>) return &count;
        if constexpr (std::is_same_v<T, int*>) return &flag;
        if constexpr (std::is_same_v<T, st_coord*>) return &coord;
        return T{};
    };
    constexpr size_t geometry = 0;
    // The observers are looped over in groups by answer type because the pointers in one braced
    // list must share a single type.
    for (const auto observer : {vxgeo_obs_point_x, vxgeo_obs_point_y, vxgeo_obs_point_z, vxgeo_obs_point_dynamic_ori_x,
                                vxgeo_obs_point_dynamic_ori_y, vxgeo_obs_llb_x, vxgeo_obs_llb_y, vxgeo_obs_llb_z,
                                vxgeo_obs_urt_x, vxgeo_obs_urt_y, vxgeo_obs_urt_z, vxgeo_obs_cen_x, vxgeo_obs_cen_y,
                                vxgeo_obs_cen_z, vxgeo_obs_ori_x, vxgeo_obs_ori_y, vxgeo_obs_ori_z}) {
        expect_nulls_refused("a coordinate", observer, supply, 0, {geometry});
    }
    for (const auto observer : {vxgeo_obs_point_dynamic_xscale, vxgeo_obs_point_dynamic_yscale,
                                vxgeo_obs_point_dynamic_rotation, vxgeo_obs_ori_rotation}) {
        expect_nulls_refused("a scale or an angle", observer, supply, 0, {geometry});
    }
    for (const auto observer : {vxgeo_obs_nitems, vxgeo_obs_npolygons, vxgeo_obs_npaths, vxgeo_obs_ncurves,
                                vxgeo_obs_npoints, vxgeo_obs_nsubcurves, vxgeo_obs_ncoords}) {
        expect_nulls_refused("a count", observer, supply, 0, {geometry});
    }
    // These do not exempt the geometry: a null one is refused like a null place for the answer.
    for (const auto observer : {vxgeo_obs_width, vxgeo_obs_height, vxgeo_obs_depth}) {
        expect_nulls_refused("an extent", observer, supply, 0);
    }
}

}  // namespace
