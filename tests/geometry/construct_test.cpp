/*
 * Builds geometries through the construction and conversion calls and compares them, as short
 * text, with what is expected. Most results go through made_by, which first makes the geometry
 * with enough memory and then repeats the call under failing allocations, where a refusal must
 * come from a failed allocation and a success must match the first result. Refusals are tested by
 * their return value and the codes they report. The last test passes null pointers to the calls.
 */
#include "vxgeo/construct.h"

#include <vector>

#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"

namespace {

// The library's string is copied into the result before the temporary owner frees it at the end of
// the statement.
std::string short_text(spatialobject& geometry) { return owned<char>(vxgeo_toutput_geometry(&geometry)).get(); }

// A list of geometries, as a host would pass it.
class geometry_list {
public:
    explicit geometry_list(const std::vector<const char*>& texts) {
        // The geometry is kept in owners_ first and then appended from there, so it stays alive as
        // long as this object does.
        for (const char* text : texts) EXPECT_TRUE(records_.append(*owners_.emplace_back(geometry_from(text))));
    }
    const nlst* get() const { return records_.get(); }

private:
    std::vector<owned_geometry> owners_;
    // Declared after owners_ and therefore destroyed before it, while the geometries that were
    // appended still exist.
    owned_list<spatialobject> records_;
};

// The result in the short style; each allocation of the call is also made to fail in turn.
template <class Make>
std::string made_by(Make make) {
    owned_geometry expected;
    // This word matches none of the texts expected below, so a refusal with enough memory fails
    // the comparison in the calling test.
    if (!make(expected.get())) return "failed";
    for_each_failing_allocation([&] {
        // Each run gets an empty output of its own, so nothing left by an earlier run can pass for
        // a result.
        owned_geometry g;
        if (!make(g.get())) {
            // A refusal is accepted only if an allocation really failed in this run.
            EXPECT_TRUE(allocation_has_failed());
        } else {
            EXPECT_EQ(coords_text(g->centroid), coords_text(expected->centroid));
            EXPECT_EQ(count_of(g->primitives), count_of(expected->primitives));
        }
    });
    return short_text(*expected);
}

TEST(Construct, CurvesFromPoints) {
    // The 7 given with the first point does not carry over to the circle or the arc made from it,
    // whose expected texts have no Spatial around them.
    const owned_geometry a = geometry_from("Spatial(Point(1 2), 7)"), b = geometry_from("Point(2 3)"),
                         c = geometry_from("Point(3 2)"), none;
    const st_coord coords[] = {xy(0, 0), xy(1, 1)};
    EXPECT_EQ(made_by([&](auto* out) { return vxgeo_make_point(coords, out); }), "Point(0 0)");
    EXPECT_EQ(made_by([&](auto* out) { return vxgeo_make_polyline(coords, 2, out); }), "Polyline(0 0,1 1)");
    EXPECT_EQ(made_by([&](auto* out) { return vxgeo_make_circle(out, a.get(), 3); }), "Circle(Point(1 2),3)");
    EXPECT_EQ(made_by([&](auto* out) { return vxgeo_make_circulararc(out, a.get(), b.get(), c.get()); }),
              "CircularArc(1 2,2 3,3 2)");

    owned_geometry out;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_make_circulararc(out.get(), a.get(), none.get(), c.get()), 0); }),
              "UVX_1");
    // A negative count is refused once but reported twice, hence two codes for one call.
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_make_polyline(coords, -1, out.get()), 0); }), "UVX_0 UVX_0");
}

TEST(Construct, APolygonTakesItsCurveOnlyWhenItSucceeds) {
    const mer box{0, 0, 0, 2, 1, 5};
    // Five coordinates, since the ring ends on the corner where it began.
    st_coord ring[5];
    vxgeo_make_box(&box, ring);
    const auto make = [&](spatialobject* out) {
        owned_curve curve;
        if (!vxgeo_make_apolyline(ring, 5, curve.get()) || !vxgeo_make_polygon(curve.get(), out)) return false;
        // On success the polygon has taken the curve, and without the release it would be freed
        // twice. On the failure path above the owner must keep it, or the curve would leak.
        curve.release();
        return true;
    };
    EXPECT_EQ(made_by(make), "Box(0 0 0,2 1 5)");
}

TEST(Construct, APolygonOfAnArcThatCannotBeDensifiedIsFlaggedAndNotReported) {
    // One arc takes three points and each further arc two more, so four points leave an arc
    // unfinished.
    owned_geometry arc = geometry_from("CircularArc(0 0, 1 1, 2 0, 3 3)");
    owned_geometry out;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_make_polygon_noisland(out.get(), arc.get()), 1); }), "");
    // The call above returned 1 in spite of the bad ring, so this flag is the only sign of it that
    // a caller gets.
    EXPECT_EQ(vxgeo_have_polygon(out.get())->valid, 0);
}

TEST(Construct, PolygonsFromListsOfOneType) {
    // The same parts are used in two ways. Alone, two boxes make an exterior and its hole; given
    // as islands, both become holes of the exterior below. Points are joined into one ring, with
    // the empty geometry skipped, and lines become the pieces of one path.
    const struct {
        std::vector<const char*> parts;
        const char *alone, *as_holes;
    } cases[] = {
        {{"Point(1 1)", "Empty", "Point(2 1)", "Point(1 2)", "Point(1 1)"},
         "Triangle(1 1,2 1,1 2)",
         "Triangle(1 1,2 1,1 2)"},
        {{"Line(1 1, 2 1)", "Line(2 1, 1 2, 1 1)"},
         "Polygon(Path(LIST{Polyline(1 1,2 1),Polyline(2 1,1 2,1 1)}))",
         "Path(LIST{Polyline(1 1,2 1),Polyline(2 1,1 2,1 1)})"},
        {{"Box(1 1, 5 5)", "Box(2 2, 3 3)"}, "Polygon(Box(1 1,5 5),Box(2 2,3 3))", "LIST{Box(1 1,5 5),Box(2 2,3 3)}"},
    };
    // Its own hole is in none of the expected texts: only the outer ring is taken over, and the
    // holes come from the list.
    const owned_geometry exterior = geometry_from("Polygon(Box(0 0, 9 9), Box(7 7, 8 8))");
    for (const auto& c : cases) {
        // Built outside made_by, so the failing allocations fall in the call under test and not in
        // the making of its input.
        const geometry_list parts(c.parts);
        EXPECT_EQ(made_by([&](auto* out) { return vxgeo_make_polygon_bylist(out, parts.get()); }), c.alone);
        EXPECT_EQ(
            made_by([&](auto* out) { return vxgeo_make_polygon_island_bylist(out, exterior.get(), parts.get()); }),
            std::string("Polygon(Box(0 0,9 9),") + c.as_holes + ")");
    }
}

TEST(Construct, RefusesListsThatAreNoRings) {
    // The parts must be of one type, and neither a geometry of several points nor a polygon with a
    // hole will do. A list with nothing but an empty geometry is refused as well, but without a
    // report.
    const struct {
        std::vector<const char*> parts;
        const char* code;
    } cases[] = {{{"Point(1 1)", "Line(0 0, 1 1)"}, "UVX_1"},
                 {{"Points(1 1, 2 2)"}, "UVX_1"},
                 {{"Polygon(Box(0 0, 9 9), Box(7 7, 8 8))"}, "UVX_1"},
                 {{"Empty"}, ""}};
    for (const auto& c : cases) {
        const geometry_list parts(c.parts);
        owned_geometry out;
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_make_polygon_bylist(out.get(), parts.get()), 0); }), c.code);
    }
}

TEST(Convert, TakesPrimitivesApartInOrderAndLeavesTheInputAlone) {
    const char* holed = "Polygon(Triangle(0 0,9 0,0 9),Triangle(1 1,2 1,1 2))";
    const struct {
        // Takes the input first and the output second. vxgeo_make_polygon_noisland has them the
        // other way round, so its entry swaps them.
        int (*convert)(spatialobject*, spatialobject*);
        const char *input, *output;
    } cases[] = {
        {vxgeo_as_paths, holed, "LIST{Path(Polyline(0 0,9 0,0 9,0 0)),Path(Polyline(1 1,2 1,1 2,1 1))}"},
        {vxgeo_as_curves, holed, "LIST{Polyline(0 0,9 0,0 9,0 0),Polyline(1 1,2 1,1 2,1 1)}"},
        {vxgeo_as_curves, "Spatial(LIST{Path(Circle(Point(0 0),1)),Point(5 5)}, 7)",
         "Spatial(LIST{Circle(Point(0 0),1),Point(5 5)}, 7)"},
        {vxgeo_as_polylines, "Path(PiecewiseBezier(0 0,1 1,2 1,3 0))", "Polyline(0 0,1 1,2 1,3 0)"},
        {vxgeo_as_points, "Circle(Point(0 0),1)", "LIST{Point(1 0),Point(0 0),Point(1 0)}"},
        {vxgeo_as_points, "Empty", "Empty"},
        {[](spatialobject* in, spatialobject* out) { return vxgeo_make_polygon_noisland(out, in); }, holed,
         "Triangle(0 0,9 0,0 9)"},
    };
    for (const auto& c : cases) {
        owned_geometry input = geometry_from(c.input);
        EXPECT_EQ(made_by([&](auto* out) { return c.convert(input.get(), out); }), c.output);
        // By now the converter has run many times on this input, also with failing allocations,
        // and none of the runs may have changed it.
        EXPECT_EQ(short_text(*input), c.input);
    }
}

TEST(Convert, AnArcBecomesItsDensifiedPolyline) {
    owned_geometry circle = geometry_from("DirectionForward(Circle(0, 0, 1))"), out;
    ASSERT_EQ(vxgeo_as_polylines(circle.get(), out.get()), 1);
    const st_curve& line = *vxgeo_have_curve(out.get());
    // The new line's own coordinates must be the vertices that the circle was densified to, not
    // its few defining points.
    EXPECT_EQ(coords_text(coords_of(line)), coords_text(vertices_of(*vxgeo_have_curve(circle.get()))));
    // The circle was given a direction, which the polyline does not inherit.
    EXPECT_EQ(line.direction, VXGEO_NO_DIRECTION);
}

TEST(Construct, RefusesNullPointers) {
    owned_geometry point = geometry_from("Point(1 2)"), ring = geometry_from("Line(0 0, 4 0, 4 4, 0 0)"), out;
    const geometry_list parts({"Line(0 0, 4 0, 4 4, 0 0)"});
    st_coord coords[5] = {xy(0, 0), xy(4, 0), xy(4, 4), xy(0, 4), xy(0, 0)};
    st_curve curve = blank_curve;
    const mer box{0, 0, VXGEO_ZNULL, 1, 1, VXGEO_ZNULL};
    // Values that are not pointers, such as counts and radii, come out as zero. A pointer type
    // without a line here would be null from the start, so a new one has to be added.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, const spatialobject*>) return point.get();
        if constexpr (std::is_same_v<T, spatialobject*>) return out.get();
        if constexpr (std::is_same_v<T, const st_coord*> || std::is_same_v<T, st_coord*>) return coords;
        if constexpr (std::is_same_v<T, const st_curve*>) return &primitives_of(*ring).front().body.curve;
        if constexpr (std::is_same_v<T, st_curve*>) return &curve;
        if constexpr (std::is_same_v<T, const nlst*>) return parts.get();
        if constexpr (std::is_same_v<T, const mer*>) return &box;
        return T{};
    };
    EXPECT_NULLS_REFUSED(vxgeo_make_point, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_polyline, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_apolyline, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_circulararc, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_circle, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_polygon, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_polygon_bylist, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_make_polygon_island_bylist, supply, 0);
    // This call returns a pointer, so its refusal is nullptr and not 0.
    EXPECT_NULLS_REFUSED(vxgeo_make_box, supply, nullptr);
    EXPECT_NULLS_REFUSED(vxgeo_as_paths, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_as_curves, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_as_polylines, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_as_points, supply, 0);
    EXPECT_NULLS_REFUSED(vxgeo_copy_geometry, supply, 0);
}

}  // namespace
