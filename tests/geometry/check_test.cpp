#include "geometry/check.hpp"

#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/observe.h"

namespace {

owned_geometry quietly(const char* text) {
    owned_geometry g;
    captured_output([&] { g = geometry_from(text); });
    return g;
}

TEST(Check, ReportsTheFirstBrokenRuleAndFlagsTheSameSilently) {
    const struct {
        const char *text, *code;
        int closed;
    } cases[] = {
        {"Line(0 0, 0 0, 1 1)", "", 0},  // a repeat is allowed but counts for nothing
        {"Line(0 0, 0 0)", "UVX_4", 0},
        {"Line(0 0, 1 1, 0 0)", "", 1},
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
        const int valid = *c.code == '\0';
        EXPECT_EQ(vxgeo_quick_check_geometry(*g), valid);
        EXPECT_EQ(vxgeo_obs_is_closed(g.get()), c.closed);
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_check_geometry(*g), valid); }), c.code);
        int answer = -1;
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_check_geometry(*g, &answer), 1); }), "");
        EXPECT_EQ(answer, valid);
    }
}

TEST(Check, ASilentCheckGoesOnPastAFailure) {
    const owned_geometry g = quietly("LIST{Line(0 0, 0 0), Polygon(0 0, 1 0, 1 1, 0 0)}");
    EXPECT_EQ(primitives_of(*g)[1].body.polygon.valid, 1);
}

TEST(Check, AMissingListPassesWhereAnEmptyOneDoesNot) {
    owned_polygon polygon;
    EXPECT_EQ(vxgeo_check_polygon(*polygon), 1);
    polygon->exterior.curves = vxgeo_create_curve_list();
    EXPECT_EQ(reported_codes([&] { vxgeo_check_polygon(*polygon); }), "UVX_6");
    EXPECT_EQ(polygon->valid, 0);

    owned_geometry g;
    g->primitives = vxgeo_create_geometry_list();
    EXPECT_EQ(vxgeo_quick_check_geometry(*g), 0);
    vxgeo_prepare_geometry(g.get());
    EXPECT_EQ(vxgeo_quick_check_geometry(*g), 1);
}

TEST(Check, AnExpandedPolygonRunsClockwise) {
    owned_geometry g = geometry_from("Box(0 0, 2 2)");
    st_polygon& polygon = *vxgeo_have_polygon(g.get());
    ASSERT_EQ(vxgeo_util_check_expanded_polygon(polygon), 1);
    EXPECT_EQ(shoelace_area(vertices_of(polygon.exterior)), -4);
}

TEST(Prepare, RederivesAnOgcTypeFromTheContent) {
    const struct {
        int before, after;
    } cases[] = {{VXGEO_OGC_NONE, VXGEO_OGC_NONE},
                 {VXGEO_OGC_LINESTRING, VXGEO_OGC_POLYGON},
                 {VXGEO_OGC_COLLECTION, VXGEO_OGC_COLLECTION},
                 {VXGEO_OGC_MULTIPOINT, VXGEO_OGC_MULTIPOLYGON}};
    for (const auto& c : cases) {
        owned_geometry g = geometry_from("Box(0 0, 1 1)");
        g->ogc_type = c.before;
        vxgeo_prepare_geometry(g.get());
        EXPECT_EQ(g->ogc_type, c.after);
    }
}

}  // namespace
