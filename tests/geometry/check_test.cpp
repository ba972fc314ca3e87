/*
 * Checks how the library judges geometry, both through the calls that report a broken rule and
 * through the silent ones. A check given a null answer pointer returns the verdict and reports the
 * code; given a pointer, it returns 1 for a check that was made, writes the verdict there and
 * reports nothing. The tables run each case through both forms and expect them to agree. The later
 * tests cover null records, empty lists, the flag kept in a polygon, the direction of its ring and
 * the preparation that rederives a type.
 */
#include "geometry/check.hpp"

#include "support/geometry.hpp"
#include "support/null_arguments.hpp"
#include "support/output.hpp"
#include "vxgeo/observe.h"

namespace {

// Several of the texts break a rule on purpose, so whatever is printed while they are built is
// captured and dropped. The geometry is returned even so, for the checks to judge.
owned_geometry quietly(const char* text) {
    owned_geometry g;
    captured_output([&] { g = geometry_from(text); });
    return g;
}

TEST(Check, ReportsTheFirstBrokenRuleAndFlagsTheSameSilently) {
    // An empty code means valid, and closed is a separate question: the line whose ends differ
    // only in z is valid but open. The path of three segments is closed although its pieces run in
    // different directions, since their ends still meet at (0, 0), (1, 0) and (0, 1).
    const struct {
        const char *text, *code;
        int closed;
    } cases[] = {
        {"Line(0 0, 0 0, 1 1)", "", 0},  // a repeat is allowed but counts for nothing
        {"Line(0 0, 0 0)", "UVX_4", 0},
        {"Line(0 0, 1 1, 0 0)", "", 1},
        {"Line(0 0, 0 0, 1 1, 1 1, 0 0)", "", 1},  // three distinct points close, repeated or not
        {"Line(0 0 1, 1 1 1, 0 0 2)", "", 0},
        {"CircularArc(0 0, 1 1, 2 0, 3 1)", "UVX_4", 0},
        {"CircularArc(0 0, 0 0, 2 0)", "UVX_3", 0},
        {"Circle(0, 0, 1)", "", 1},
        {"PiecewiseBezier(0 0, 1 1, 2 1, 3 0)", "", 0},
        {"PiecewiseBezier(0 0, 1 1, 2 1, 3 0, 4 0)", "UVX_4", 0},
        {"Curve(LIST{Point(0 0)})", "UVX_4", 0},
        {"Path(LIST{Line(0 0, 1 0), Line(5 5, 6 6)})", "", 0},
        {"Path(LIST{Line(0 0, 1 0), Line(1 0, 0 0)})", "", 0},  // two segments enclose nothing
        {"Path(LIST{Line(0 0, 1 0), Line(0 1, 0 0), Line(0 1, 1 0)})", "", 1},
        {"Polygon(LIST{Line(0 0, 1 0), Line(5 5, 6 6)})", "UVX_7", 0},
        {"Polygon(0 0, 1 0, 1 1)", "UVX_6", 0},
        {"Polygon(Box(0 0, 9 9), LIST{Path(1 1, 2 1, 2 2), Path(Line(3 3, 3 3))})", "UVX_6", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        owned_geometry g = quietly(c.text);
        // For "Line(0 0, 0 0)" the code is UVX_4, so valid is 0: the null form returns 0 and
        // reports UVX_4, while the other returns 1, sets answer to 0 and reports nothing.
        const int valid = *c.code == '\0';
        EXPECT_EQ(vxgeo_quick_check_geometry(g.get()), valid);
        EXPECT_EQ(vxgeo_obs_is_closed(g.get()), c.closed);
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_check_geometry(g.get(), nullptr), valid); }), c.code);
        // Neither verdict is -1, so a call that leaves the answer unwritten is noticed.
        int answer = -1;
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_check_geometry(g.get(), &answer), 1); }), "");
        EXPECT_EQ(answer, valid);
    }
}

// Only a ring must be closed: the open exterior of a polygon is a usable path, made of a usable curve.
TEST(Check, EachRecordIsJudgedByItsOwnRules) {
    owned_geometry g = quietly("Polygon(0 0, 4 0, 4 4, 0 4)");
    // Refers into g, as do the curve and path taken from it below, so g has to outlive the table.
    st_polygon& polygon = *vxgeo_have_polygon(g.get());
    const struct {
        const char* record;
        // Passes its pointer straight on to the library, so one entry can be run in both the
        // reporting and the silent form.
        std::function<int(int*)> check;
        int valid;
        const char* code;
    } cases[] = {
        {"point",
         [](int* valid) {
             const st_point point{xy(1, 2)};
             return vxgeo_check_point(&point, valid);
         },
         1, ""},
        {"curve", [&](int* valid) { return vxgeo_check_curve(&curves_of(polygon.exterior).front(), valid); }, 1, ""},
        {"path", [&](int* valid) { return vxgeo_check_path(&polygon.exterior, valid); }, 1, ""},
        {"polygon", [&](int* valid) { return vxgeo_check_polygon(&polygon, valid); }, 0, "UVX_6"},
        {"geometry", [&](int* valid) { return vxgeo_check_geometry(g.get(), valid); }, 0, "UVX_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(c.check(nullptr), c.valid); }), c.code);
        int valid = -1;
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(c.check(&valid), 1); }), "");
        EXPECT_EQ(valid, c.valid);
    }
    EXPECT_EQ(vxgeo_quick_check_geometry(g.get()), 0);
}

TEST(Check, NullRecordsAreRefused) {
    owned_geometry g = geometry_from("Box(0 0, 1 1)");
    st_polygon& polygon = *vxgeo_have_polygon(g.get());
    const st_point point{xy(1, 2)};
    int valid = -1;
    // Gives a usable argument for each parameter type, so that a refusal can only be due to the
    // null put in its place. Types not named here fall through to the geometry, so a parameter of
    // a new type needs a branch of its own.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, const st_point*>) {
            return &point;
        } else if constexpr (std::is_same_v<T, st_curve*>) {
            return &curves_of(polygon.exterior).front();
        } else if constexpr (std::is_same_v<T, st_path*>) {
            return &polygon.exterior;
        } else if constexpr (std::is_same_v<T, st_polygon*>) {
            return &polygon;
        } else if constexpr (std::is_same_v<T, int*>) {
            return &valid;
        } else {
            return g.get();
        }
    };
    // The host's forms, which take pointers where the library's own take references.
    EXPECT_NULLS_REFUSED(static_cast<int (*)(const st_point*, int*)>(vxgeo_check_point), supply, 0, {1});
    // The second argument, at index 1, is listed because a null there is legal: it selects the
    // reporting form used in the tests above.
    EXPECT_NULLS_REFUSED(static_cast<int (*)(st_curve*, int*)>(vxgeo_check_curve), supply, 0, {1});
    EXPECT_NULLS_REFUSED(static_cast<int (*)(st_path*, int*)>(vxgeo_check_path), supply, 0, {1});
    EXPECT_NULLS_REFUSED(static_cast<int (*)(st_polygon*, int*)>(vxgeo_check_polygon), supply, 0, {1});
    EXPECT_NULLS_REFUSED(static_cast<int (*)(spatialobject*, int*)>(vxgeo_check_geometry), supply, 0, {1});
    EXPECT_NULLS_REFUSED(static_cast<int (*)(const spatialobject*)>(vxgeo_quick_check_geometry), supply, 0);
    EXPECT_NULLS_REFUSED(static_cast<int (*)(spatialobject*)>(vxgeo_envelop_geometry), supply, 0);
    // The refused calls were given this pointer and must not have written a verdict through it.
    EXPECT_EQ(valid, -1);
}

TEST(Check, ASilentCheckGoesOnPastAFailure) {
    const owned_geometry g = quietly("LIST{Line(0 0, 0 0), Polygon(0 0, 1 0, 1 1, 0 0)}");
    // The line in front has no two distinct points and fails, yet the closed polygon behind it
    // still gets its flag set.
    EXPECT_EQ(primitives_of(*g)[1].body.polygon.valid, 1);
}

TEST(Check, AMissingListPassesWhereAnEmptyOneDoesNot) {
    owned_polygon polygon;
    // A new polygon has no curve list at all, which passes. The empty list given to it next has no
    // ring in it and fails, which also clears the flag.
    EXPECT_EQ(vxgeo_check_polygon(*polygon), 1);
    polygon->exterior.curves = vxgeo_create_curve_list();
    EXPECT_EQ(reported_codes([&] { vxgeo_check_polygon(*polygon); }), "UVX_6");
    EXPECT_EQ(polygon->valid, 0);

    owned_geometry g;
    g->primitives = vxgeo_create_geometry_list();
    EXPECT_EQ(vxgeo_quick_check_geometry(*g), 0);
    // Preparing the geometry is what turns the refused empty list into something that passes.
    vxgeo_prepare_geometry(g.get());
    EXPECT_EQ(vxgeo_quick_check_geometry(*g), 1);
}

TEST(Check, AnExpandedPolygonRunsClockwise) {
    owned_geometry g = geometry_from("Box(0 0, 2 2)");
    st_polygon& polygon = *vxgeo_have_polygon(g.get());
    ASSERT_EQ(vxgeo_util_check_expanded_polygon(polygon), 1);
    // The area is signed and negative for a clockwise ring, so the box of 2 by 2 gives -4; a ring
    // running the other way would give 4.
    EXPECT_EQ(shoelace_area(vertices_of(polygon.exterior)), -4);
}

// The content is one box. A single type becomes the polygon type and a multiple one stays
// multiple, so MULTIPOINT turns into MULTIPOLYGON, while no type and the collection type are left
// as they are.
TEST(Prepare, RederivesAnOgcTypeFromTheContent) {
    const struct {
        int before, after;
    } cases[] = {{VXGEO_OGC_NONE, VXGEO_OGC_NONE},
                 {VXGEO_OGC_LINESTRING, VXGEO_OGC_POLYGON},
                 {VXGEO_OGC_COLLECTION, VXGEO_OGC_COLLECTION},
                 {VXGEO_OGC_MULTIPOINT, VXGEO_OGC_MULTIPOLYGON}};
    for (const auto& c : cases) {
        owned_geometry g = geometry_from("Box(0 0, 1 1)");
        // Set after the geometry is built, so that the call below meets a type that may not fit
        // the content.
        g->ogc_type = c.before;
        vxgeo_prepare_geometry(g.get());
        EXPECT_EQ(g->ogc_type, c.after);
    }
}

}  // namespace
