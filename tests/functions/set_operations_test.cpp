#include <random>

#include "cogo/tolerance.hpp"
#include "geometry/check.hpp"
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/operators.h"
#include "vxgeo/storage.h"

namespace {

using binary_operator = int (*)(spatialobject*, spatialobject*, spatialobject*, int*);
using unary_operator = int (*)(spatialobject*, spatialobject*, int*);

double line_length(const spatialobject& geometry) {
    double length = 0;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type == VXGEO_CURVE) vxgeo_sum_length(&primitive.body.curve, &length);
    }
    return length;
}

// "2 polygons 7, lines 1.5, 3 points": how many and how large, naming only the dimensions that are there.
std::string summary(const spatialobject& geometry) {
    const primitive_counts counts = vxgeo_scan_geometry(geometry);
    std::ostringstream text;
    if (counts.polygons) text << ", " << counts.polygons << " polygons " << total_area(geometry);
    if (counts.curves) text << ", lines " << line_length(geometry);
    if (counts.points) text << ", " << counts.points << " points";
    return counts.total ? text.str().substr(2) : "empty";
}

// The output of a call that must succeed.
template <class Operator, class... Arguments>
owned_geometry output_of(Operator op, Arguments... arguments) {
    owned_geometry out;
    int result = VXGEO_UNDETERMINED;
    EXPECT_EQ(op(arguments..., out.get(), &result), 1);
    EXPECT_EQ(result, has_primitives(out.get()) ? VXGEO_TRUE : VXGEO_FALSE);
    return out;
}

owned_geometry overlay(binary_operator op, const std::string& a, const std::string& b) {
    return output_of(op, geometry_from(a).get(), geometry_from(b).get());
}

constexpr const char* frame = "Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6))";

TEST(SetOperations, EveryWayTwoShapesCanMeet) {
    const struct {
        const char *a, *b, *common, *either, *a_only, *one_only;
    } cases[] = {
        {"Box(0 0, 2 2)", "Box(1 1, 3 3)", "1 polygons 1", "1 polygons 7", "1 polygons 3", "2 polygons 6"},
        {"Box(0 0, 1 1)", "Box(1 0, 2 1)", "lines 1", "1 polygons 2", "1 polygons 1", "2 polygons 2"},
        {"Box(0 0, 1 1)", "Box(1 1, 2 2)", "1 points", "2 polygons 2", "1 polygons 1", "2 polygons 2"},
        {"Box(0 0, 1 1)", "Box(5 5, 6 6)", "empty", "2 polygons 2", "1 polygons 1", "2 polygons 2"},
        {"Box(0 0, 4 4)", "Box(1 1, 2 2)", "1 polygons 1", "1 polygons 16", "1 polygons 15", "1 polygons 15"},
        {"Box(1 1, 2 2)", "Box(0 0, 4 4)", "1 polygons 1", "1 polygons 16", "empty", "1 polygons 15"},
        {"Box(0 0, 2 2)", "Box(0 0, 2 2)", "1 polygons 4", "1 polygons 4", "empty", "empty"},
        {frame, "Box(4 4, 6 6)", "lines 8", "1 polygons 100", "1 polygons 96", "1 polygons 100"},
        {"Box(0 0, 10 10)", "Polygon(Line(2 2, 8 2, 8 8, 2 8, 2 2), Box(4 4, 6 6))", "1 polygons 32", "1 polygons 100",
         "2 polygons 68", "2 polygons 68"},
        {"LIST{Box(0 0, 2 2), Box(2 0, 4 2)}", "Box(1 1, 3 3)", "1 polygons 2", "1 polygons 10", "2 polygons 6",
         "3 polygons 8"},
        // Four polygons round a square meet along edges: what they have in common with a box is one ring round a hole.
        {"LIST{Box(0 0, 3 1), Box(0 2, 3 3), Box(0 1, 1 2), Box(2 1, 3 2)}", "Box(-1 -1, 4 4)", "1 polygons 8",
         "1 polygons 25", "empty", "2 polygons 17"},
        // A shared line that hangs on a shared area is left out.
        {"Box(0 0, 2 2)", "Polygon(1 0, 3 0, 3 2, 2 2, 2 1, 1 1, 1 0)", "1 polygons 1", "1 polygons 6", "1 polygons 3",
         "2 polygons 5"},

        {"Line(-1 1, 5 1)", "Box(0 0, 4 4)", "lines 4", "1 polygons 16, lines 2", "lines 2", "1 polygons 16, lines 2"},
        {"Box(0 0, 4 4)", "Line(-1 1, 5 1)", "lines 4", "1 polygons 16, lines 2", "1 polygons 16",
         "1 polygons 16, lines 2"},
        {"Line(1 1, 2 1)", "Box(0 0, 4 4)", "lines 1", "1 polygons 16", "empty", "1 polygons 16"},
        {"Line(1 1, 2 1, 2 2, 1 2, 1 1)", "Box(0 0, 4 4)", "lines 4", "1 polygons 16", "empty", "1 polygons 16"},
        {"Line(1 0, 3 0)", "Box(0 0, 4 4)", "lines 2", "1 polygons 16", "empty", "1 polygons 16"},
        {frame, "Line(4 4, 6 4)", "lines 2", "1 polygons 96", "1 polygons 96", "1 polygons 96"},
        {"Line(4 2, 7 2)", "Box(0 0, 4 4)", "1 points", "1 polygons 16, lines 3", "lines 3", "1 polygons 16, lines 3"},

        {"Line(0 1, 2 1)", "Line(1 0, 1 3)", "1 points", "lines 5", "lines 2", "lines 5"},
        {"Line(0 0, 2 0)", "Line(2 0, 2 3)", "1 points", "lines 5", "lines 2", "lines 5"},
        {"Line(0 0, 6 0)", "Line(1 0, 3 0, 3 1, 5 1, 5 -1)", "lines 2, 1 points", "lines 11", "lines 4", "lines 9"},
        {"Line(0 0, 3 4)", "Line(3 4, 0 0)", "lines 5", "lines 5", "empty", "empty"},

        // An operand's own line does not cut up its polygon.
        {"LIST{Box(0 0, 4 4), Line(-1 1, 5 1)}", "Box(3 0, 6 4)", "1 polygons 4", "1 polygons 24, lines 1",
         "1 polygons 12, lines 1", "2 polygons 20, lines 1"},
        {"LIST{Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6)), Line(4 4, 6 4)}", "Box(0 0, 10 10)",
         "1 polygons 96", "1 polygons 100", "empty", "1 polygons 4"},
        // The second polygon covers the hole of the first, which touches its corner from within.
        {"LIST{Polygon(Line(0 0, 0 10, 10 10, 10 0, 0 0), Line(4 4, 6 5, 5 6, 4 4)), Box(4 4, 8 8)}",
         "Box(9 -1, 12 11)", "1 polygons 10", "1 polygons 126", "3 polygons 90", "4 polygons 116"},

        {"Point(1 1)", "Box(0 0, 4 4)", "1 points", "1 polygons 16", "empty", "1 polygons 16"},
        {"Point(4 1)", "Box(0 0, 4 4)", "1 points", "1 polygons 16", "empty", "1 polygons 16"},
        {"Point(5 5)", frame, "empty", "1 polygons 96, 1 points", "1 points", "1 polygons 96, 1 points"},
        {"Point(1 0)", "Line(0 0, 2 0)", "1 points", "lines 2", "empty", "lines 2"},
        {"Line(0 0, 2 0)", "Point(1 0)", "1 points", "lines 2", "lines 2", "lines 2"},
        {"LIST{Point(0 0), Point(1 1)}", "LIST{Point(1 1), Point(2 2)}", "1 points", "3 points", "1 points",
         "2 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(summary(*overlay(func_geometry_intersect, c.a, c.b)), c.common);
        EXPECT_EQ(summary(*overlay(func_geometry_union, c.a, c.b)), c.either);
        EXPECT_EQ(summary(*overlay(func_geometry_difference, c.a, c.b)), c.a_only);
        EXPECT_EQ(summary(*overlay(func_geometry_symdifference, c.a, c.b)), c.one_only);
    }
}

// A needle thinner than the tolerance collapses into a line, whose sides it covers neither of. Whether it lies along
// the edge inside or out, or starts at a corner, the polygon comes out whole, valid and writable.
TEST(SymmetricDifference, KeepsAPolygonBesideANeedleAlongItsEdge) {
    const struct {
        const char *polygon, *needle;
        double area;
    } cases[] = {
        {"Box(0 0, 10 10)", "Polygon(10 2, 10 8, 9.9999999999 5, 10 2)", 100},
        {"Box(0 0, 10 10)", "Polygon(10 2, 10 8, 10.0000000001 5, 10 2)", 100},
        {"Box(0 0, 10 10)", "Polygon(10 0, 10 6, 9.9999999999 3, 10 0)", 100},
        {"Box(500000 4000000, 500010 4000010)",
         "Polygon(500010 4000002, 500010 4000008, 500009.9999999999 4000005, 500010 4000002)", 100},
        {"Box(-122.4 37.7, -122.3 37.8)", "Polygon(-122.3 37.72, -122.3 37.78, -122.30000000001 37.75, -122.3 37.72)",
         0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        owned_geometry out = overlay(func_geometry_symdifference, c.polygon, c.needle);
        EXPECT_NEAR(total_area(*out), c.area, 1e-9 * c.area);
        EXPECT_TRUE(is_valid_and_storable(*out));
    }
}

// Where two edges of one polygon come within the tolerance of each other along an edge of the other, the stretch that
// they share is one line, and the polygon covers neither side of it: a tip 1.8 degrees wide that starts at a corner of
// the outer polygon, and a needle a few times the tolerance wide in rounded degrees. The symmetric difference is, as a
// point set, the union less the intersection.
TEST(SymmetricDifference, KeepsAPolygonWhereTheOtherNarrowsAlongItsEdge) {
    const struct {
        const char *outer, *inner;
    } cases[] = {
        {"Polygon(500386.2473024659 4000549.090310261, 500275.89614704985 4000612.4882600373, "
         "500568.11574872886 4000236.7562946896, 500604.4814127988 4000266.008302964, "
         "500386.2473024659 4000549.090310261)",
         "Polygon(500386.2473024746 4000549.090310265, 500275.8961470454 4000612.4882600466, "
         "500310.55311867304 4000591.085146937, 500604.48141280696 4000266.0083029605, "
         "500386.2473024746 4000549.090310265)"},
        {"Polygon(2.51703089 48.96705817, 2.51585663 48.9639439, 2.55911009 48.95284003, 2.51703089 48.96705817)",
         "Polygon(2.51674663 48.96630428, 2.51600701 48.96434273, 2.51641501 48.96542492, 2.51674663 48.96630428)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        const double both = total_area(*overlay(func_geometry_intersect, c.outer, c.inner));
        const double either = total_area(*overlay(func_geometry_union, c.outer, c.inner));
        owned_geometry out = overlay(func_geometry_symdifference, c.outer, c.inner);
        EXPECT_NEAR(total_area(*out), either - both, 1e-6 * either);
        EXPECT_TRUE(is_valid_and_storable(*out));
    }
}

// A layer whose middle triangle shares each of its edges with a neighbour: along each shared edge both inputs have
// two polygons, one on either side, and all four cover the triangle. Overlaid with itself or with the triangle alone,
// the triangle is kept by the intersection and cancels out of the symmetric difference.
TEST(SetOperations, LayersWhosePolygonsShareEdgesKeepEveryFace) {
    constexpr const char* layer =
        "LIST{Polygon(-0.2 -0.2, 1 0.1, 0.8 1.1, -0.2 -0.2), Polygon(1 0.1, 2.2 -0.1, 2 0.9, 1 0.1), "
        "Polygon(1 0.1, 2 0.9, 0.8 1.1, 1 0.1), Polygon(0.8 1.1, 2 0.9, 1.8 1.9, 0.8 1.1)}";
    constexpr const char* middle = "Polygon(1 0.1, 2 0.9, 0.8 1.1, 1 0.1)";
    const struct {
        binary_operator op;
        const char *a, *b;
        double area;
    } cases[] = {
        {func_geometry_intersect, layer, layer, 2.37},
        {func_geometry_intersect, layer, middle, 0.58},
        {func_geometry_symdifference, layer, layer, 0},
        {func_geometry_symdifference, layer, middle, 1.79},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        owned_geometry out = overlay(c.op, c.a, c.b);
        EXPECT_NEAR(total_area(*out), c.area, 1e-9);
        EXPECT_TRUE(is_valid_and_storable(*out));
    }
}

// B is A's layer moved by about 1e-8 but for its first triangle, so the two copies of the vertex that three of A's
// triangles share lie 1.2e-8 apart, and the short edge between them carries edges of both layers, A's running one way
// only. A∩B must leave out the gap that A's triangles enclose, though a sliver common to both ends at that edge.
TEST(SetOperations, NearCopiesOfALayerKeepTheGapBetweenItsPolygons) {
    constexpr const char* a =
        "LIST{Polygon(-1.6032279282808304 30.10557751171291, 11.150821503251791 30.98507183790207, "
        "11.025928039103746 41.08363678306341, -1.6032279282808304 30.10557751171291), "
        "Polygon(10.56375402212143 20.407941851764917, 19.43229147233069 29.04947171919048, "
        "11.150821503251791 30.98507183790207, 10.56375402212143 20.407941851764917), "
        "Polygon(11.150821503251791 30.98507183790207, 20.235567394644022 40.36530947312713, "
        "11.025928039103746 41.08363678306341, 11.150821503251791 30.98507183790207), "
        "Polygon(19.43229147233069 29.04947171919048, 31.077049255371094 39.4300537686795, "
        "20.235567394644022 40.36530947312713, 19.43229147233069 29.04947171919048)}";
    constexpr const char* b =
        "LIST{Polygon(-0.7266182787716389 21.25152981095016, 11.150821512565017 30.98507184535265, "
        "-1.6032279189676046 30.10557751916349, -0.7266182787716389 21.25152981095016), "
        "Polygon(10.563754031434655 20.407941861078143, 19.432291481643915 29.04947172664106, "
        "11.150821512565017 30.98507184535265, 10.563754031434655 20.407941861078143), "
        "Polygon(11.150821512565017 30.98507184535265, 20.235567403957248 40.36530948057771, "
        "11.025928048416972 41.08363679051399, 11.150821512565017 30.98507184535265), "
        "Polygon(19.432291481643915 29.04947172664106, 31.07704926468432 39.43005377613008, "
        "20.235567403957248 40.36530948057771, 19.432291481643915 29.04947172664106)}";
    // The sum of the triangles' pairwise intersections, clipped in exact arithmetic; the gap would add 47.63.
    constexpr double common = 152.5383283635;
    owned_geometry out = overlay(func_geometry_intersect, a, b);
    EXPECT_NEAR(total_area(*out), common, 1e-6 * common);
    EXPECT_TRUE(is_valid_and_storable(*out));
}

TEST(SetOperations, ExteriorsRunClockwiseAndHolesTheOtherWay) {
    const owned_geometry out = overlay(func_geometry_difference, "Box(0 0, 4 4)", "Box(1 1, 2 2)");
    const st_polygon* polygon = vxgeo_have_polygon(out.get());
    ASSERT_TRUE(polygon && holes_of(*polygon).size() == 1);
    EXPECT_EQ(shoelace_area(coords_of(curves_of(polygon->exterior)[0])), -16);
    EXPECT_EQ(shoelace_area(coords_of(curves_of(holes_of(*polygon)[0])[0])), 1);
}

TEST(SetOperations, CurvedOperandsAgreeWithGeometryUpToDensifying) {
    const char* disc = "Polygon(Circle(0, 0, 1))";
    const char* neighbour = "Polygon(Circle(1, 0, 1))";
    const double lens = 2 * pi / 3 - std::sqrt(3) / 2, error = 4e-3;
    EXPECT_NEAR(total_area(*overlay(func_geometry_intersect, disc, neighbour)), lens, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_union, disc, neighbour)), 2 * pi - lens, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_difference, disc, neighbour)), pi - lens, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_symdifference, disc, neighbour)), 2 * (pi - lens), error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_intersect, disc, "Box(0 0, 2 2)")), pi / 4, error);

    const char* half_disc = "Polygon(Path(LIST{CircularArc(1 0, 0 1, -1 0), Line(-1 0, 1 0)}))";
    EXPECT_NEAR(total_area(*overlay(func_geometry_difference, half_disc, "Box(0 -1, 2 2)")), pi / 4, error);
    EXPECT_NEAR(line_length(*overlay(func_geometry_intersect, "Circle(0, 0, 1)", neighbour)), 2 * pi / 3, error);
    EXPECT_EQ(summary(*overlay(func_geometry_intersect, "Circle(0, 0, 1)", "CircularArc(0 0, 1 1, 2 0)")), "1 points");

    // The spline is its own mirror image in x = 1.
    const char* arch = "Curve(0 0, 1 1, 2 0)";
    EXPECT_NEAR(line_length(*overlay(func_geometry_intersect, arch, "Box(-1 -1, 1 2)")),
                total_length(*geometry_from(arch)) / 2, error);
}

// Far from the origin a union's edges along a spline are the spline's stroke points, and a later run strokes the spline
// onto those very points: the result overlaid with the spline again holds no sliver between the two.
TEST(SetOperations, ResultsAlongASplineFarOutLieOnItsStroke) {
    const struct {
        const char *polygon, *spline;
    } cases[] = {
        {"Polygon(Line(14999994 8999997.4, 15000006 9000010.8, 15000038.6 9000024, 15000025.7 9000040.6, "
         "14999994 8999997.4))",
         "Polygon(Curve(15000029.7 9000022.1, 15000010.3 9000012.2, 14999994.6 8999995.8, 15000046.9 8999967.1, "
         "15000029.7 9000022.1))"},
        {"Polygon(Line(15000105.2 9000039.4, 15000026.6 9000026.3, 15000000.4 8999973.9, 15000026.6 8999960.8, "
         "15000105.2 9000039.4), Line(15000026.6 9000013.2, 15000013.5 9000000.1, 15000026.6 8999987, "
         "15000026.6 9000013.2))",
         "Polygon(Curve(14999997.2 9000025.9, 14999976.9 9000024.2, 14999990.3 8999997.6, 15000018 9000000, "
         "14999997.2 9000025.9))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.polygon) + " with " + c.spline);
        owned_geometry polygon = geometry_from(c.polygon), spline = geometry_from(c.spline);
        owned_geometry either = output_of(func_geometry_union, polygon.get(), spline.get());
        owned_geometry rest = output_of(func_geometry_difference, either.get(), spline.get());
        EXPECT_TRUE(is_valid_and_storable(*rest));
        EXPECT_NEAR(total_area(*rest), total_area(*overlay(func_geometry_difference, c.polygon, c.spline)), 1e-6);
        EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, either.get(), spline.get())), total_area(*spline),
                    1e-6);
    }
}

// Far from the origin a run works on its operands moved near it, where the vertices it computes are finer than the
// doubles they land among on the way back. In each case rounding one such vertex there turns a sliver between near
// copies into a spike, two slivers that touch into two that share an edge, or a ring into one that crosses itself.
// The answer is either still valid where it lands, to this library and to another tool reading its WKB, or a failure
// with a report.
TEST(SetOperations, ResultsFarOutAreValidWhereTheyLandOrTheCallFails) {
    const struct {
        binary_operator op;
        const char *a, *b;
    } cases[] = {
        {func_geometry_union,
         "Polygon(Line(15005191.383148806 9003379.039902909, 15006038.867689122 9003483.262648966, "
         "15005676.213519664 9003833.740761766, 15005191.383148806 9003379.039902909))",
         "Polygon(Line(15005627.838523023 9003872.16638057, 15006038.867689112 9003483.262648975, "
         "15005676.213519659 9003833.740761768, 15005627.838523023 9003872.16638057))"},
        {func_geometry_symdifference,
         "Polygon(Line(15006038.867689122 9003483.262648966, 15005676.213519664 9003833.740761766, "
         "15006338.018888218 9004605.546561224, 15006038.867689122 9003483.262648966))",
         "Polygon(Line(15005627.838523023 9003872.16638057, 15006038.867689112 9003483.262648975, "
         "15005676.213519659 9003833.740761768, 15005627.838523023 9003872.16638057))"},
        {func_geometry_symdifference,
         "Polygon(Line(15004583.254999965 9007351.943161847, 15004693.433758901 9006573.010195158, "
         "15007328.910709891 9005061.51108606, 15007419.36977144 9005894.630259568, "
         "15004583.254999965 9007351.943161847))",
         "Polygon(Line(15004449.088016544 9008377.730173586, 15004583.254999978 9007351.943161752, "
         "15004693.433758883 9006573.01019518, 15007328.910709973 9005061.511086136, "
         "15004449.088016544 9008377.730173586))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        owned_geometry a = geometry_from(c.a), b = geometry_from(c.b), out;
        int result = VXGEO_UNDETERMINED, status = 0;
        const std::string codes = reported_codes([&] { status = c.op(a.get(), b.get(), out.get(), &result); });
        EXPECT_EQ(status, 1);
        if (result == VXGEO_UNDETERMINED) {
            EXPECT_FALSE(has_primitives(out.get()));
            EXPECT_FALSE(codes.empty());
            continue;
        }
        ASSERT_EQ(result, VXGEO_TRUE);
        ASSERT_TRUE(is_valid_and_storable(*out));
        void* wkb = nullptr;
        uint32_t size = 0, csid = 0;
        ASSERT_EQ(vxgeo_ogc_cast_from_geometry(out.get(), &wkb, &size, &csid), 1);
        EXPECT_FALSE(has_edges_meeting_between_vertices({static_cast<const char*>(wkb), size}));
        gx_free(wkb);
    }
}

// Near copies far out whose edges meet at small angles: crossings that the frame resolves lie within a rounding step
// (where they land) of another edge of the same ring, or of each other, so that rounding them there would turn a
// sliver into a spike or make two edges cross, and the inputs as they lie leave a stray line. With every crossing put
// where it lands as soon as it is found, the overlays of each pair are polygons that add up, valid where they land.
TEST(SetOperations, NearCopiesFarOutWhoseCrossingsRoundingWouldMoveComeOutRight) {
    const struct {
        const char *a, *b;
    } cases[] = {
        // A sliver triangle and a copy with every vertex moved by up to 1e-7.
        {"Polygon(Line(15003439.026247494 9004661.704343727, 15003394.116936835 9006294.655763332, "
         "15003402.042865457 9004729.05199713, 15003439.026247494 9004661.704343727))",
         "Polygon(Line(15003439.026247434 9004661.70434382, 15003394.116936835 9006294.65576326, "
         "15003402.042865383 9004729.0519972, 15003439.026247434 9004661.70434382))"},
        // A quadrilateral and a triangle on three of its corners, shifted by 1e-8.
        {"Polygon(Line(15003510.916134961 9002023.30807769, 15002341.538369983 9000974.783804122, "
         "15003264.277080672 9001754.942811098, 15007394.556736123 9002137.968563981, "
         "15003510.916134961 9002023.30807769))",
         "Polygon(Line(15003510.916134952 9002023.30807768, 15002341.538369974 9000974.783804113, "
         "15003264.277080663 9001754.942811089, 15003510.916134952 9002023.30807768))"},
        // A ring of 35 vertices and its copy, every vertex moved by up to 1e-7 and one by a few units.
        {"Polygon(Line("
         "15004805.526134912 9003446.824587874, 15004792.275873126 9003618.69717903, "
         "15004586.791871838 9004082.157439662, 15005764.072325958 9005091.567651229, "
         "15004961.288883213 9004541.089643646, 15003929.624668187 9005279.165100206, "
         "15004025.465384658 9006088.844818745, 15003733.254453449 9004864.14899809, "
         "15003729.473955406 9006085.81661233, 15003439.026247494 9004661.704343727, "
         "15003394.116936835 9006294.655763332, 15003402.042865457 9004729.05199713, "
         "15003040.215253716 9006189.473810345, 15002937.022174152 9005536.146713164, "
         "15002795.50229869 9006014.546830807, 15001971.407316009 9005566.218464985, "
         "15001945.984450214 9005406.197445845, 15001729.447157102 9004611.463840665, "
         "15002197.547035871 9004150.471302345, 15001043.192520829 9004652.909512572, "
         "15000906.670341931 9004526.558630748, 15000846.783143729 9004431.02226628, "
         "15001425.327927701 9004115.935837436, 15001335.908768114 9003574.02264737, "
         "15002178.319715165 9003343.853241747, 15000749.365504215 9003204.295942498, "
         "15001608.930923754 9002978.623729354, 15001550.429550473 9001488.375932341, "
         "15003169.184269514 9001797.993990626, 15003657.358379487 9000465.143967481, "
         "15004770.486531883 9001958.996070268, 15004386.353184 9002977.990697213, "
         "15006014.882534554 9002917.63768658, 15005000.57580751 9003251.547293779, "
         "15004618.876864117 9003352.594876796, 15004805.526134912 9003446.824587874"
         "))",

         "Polygon(Line("
         "15004805.526134865 9003446.824587869, 15004792.27587321 9003618.697179109, "
         "15004586.791871745 9004082.157439712, 15005764.07232605 9005091.567651168, "
         "15004961.288883146 9004541.089643728, 15003929.624668155 9005279.165100181, "
         "15004025.465384752 9006088.844818763, 15003733.254453402 9004864.148998085, "
         "15003729.47395539 9006085.816612326, 15003439.026247434 9004661.70434382, "
         "15003394.116936835 9006294.65576326, 15003402.042865383 9004729.0519972, "
         "15003040.215253813 9006189.473810257, 15002937.022174187 9005536.146713229, "
         "15002795.50229872 9006014.546830893, 15001971.40731607 9005566.218464915, "
         "15001945.984450174 9005406.197445799, 15001729.4471572 9004611.46384062, "
         "15002197.547035895 9004150.471302355, 15001506.728577878 9004344.84166714, "
         "15000906.67034185 9004526.558630794, 15000846.783143735 9004431.022266274, "
         "15001425.32792778 9004115.935837366, 15001335.908768129 9003574.022647306, "
         "15002178.319715194 9003343.853241762, 15000749.365504313 9003204.295942493, "
         "15001608.930923838 9002978.62372938, 15001550.429550398 9001488.375932254, "
         "15003169.18426944 9001797.993990675, 15003657.35837956 9000465.143967526, "
         "15004770.486531908 9001958.996070273, 15004386.353183964 9002977.990697267, "
         "15006014.88253446 9002917.63768652, 15005000.575807557 9003251.547293792, "
         "15004618.876864193 9003352.594876852, 15004805.526134865 9003446.824587869"
         "))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        const owned_geometry a = geometry_from(c.a), b = geometry_from(c.b);
        const double area_a = total_area(*a), area_b = total_area(*b);
        // Noding may move a boundary by the working tolerance, all along both outlines.
        const double slack = 2 * default_work_tolerance * (total_length(*a) + total_length(*b));
        double areas[4] = {};
        const binary_operator ops[] = {func_geometry_intersect, func_geometry_union, func_geometry_difference,
                                       func_geometry_symdifference};
        for (size_t k = 0; k < std::size(ops); ++k) {
            owned_geometry out = overlay(ops[k], c.a, c.b);
            const primitive_counts counts = vxgeo_scan_geometry(*out);
            EXPECT_EQ(counts.curves + counts.points, 0u) << summary(*out);
            EXPECT_TRUE(is_valid_and_storable(*out));
            areas[k] = total_area(*out);
        }
        const auto [common, either, first_only, one_only] = areas;
        EXPECT_NEAR(common + first_only, area_a, slack);
        EXPECT_NEAR(either, area_a + area_b - common, slack);
        EXPECT_NEAR(one_only, either - common, slack);
    }
}

TEST(SetOperations, APolygonDividesAnyLineIntoInsideAndOutside) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-2, 12);
    for (int round = 0; round < 100; ++round) {
        std::vector<st_coord> points(6);
        for (st_coord& p : points) p = xy(coordinate(random), coordinate(random));
        const std::string line = "Line(" + coords_text(points) + ")";
        const owned_geometry inside = overlay(func_geometry_intersect, line, frame);
        const owned_geometry outside = overlay(func_geometry_difference, line, frame);
        EXPECT_NEAR(line_length(*inside) + line_length(*outside), total_length(*geometry_from(line)), 1e-9) << line;
        EXPECT_EQ(vxgeo_scan_geometry(*inside).polygons, 0u) << line;
    }
}

TEST(SetOperations, CuttersEraseKeepOrSplit) {
    const struct {
        const char *target, *outside, *inside, *all;
    } cases[] = {
        {"Box(2 2, 6 6)", "1 polygons 12", "1 polygons 4", "2 polygons 16"},
        {"Line(-1 1, 6 1)", "lines 3", "lines 4", "lines 7"},
        {"Line(1 0, 3 0)", "empty", "empty", "lines 2"},
        {"LIST{Point(1 1), Point(5 5), Point(6 6)}", "2 points", "1 points", "3 points"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(*overlay(func_erase, c.target, "Box(0 0, 4 4)")), c.outside) << c.target;
        EXPECT_EQ(summary(*overlay(func_erase_outside, c.target, "Box(0 0, 4 4)")), c.inside) << c.target;
        EXPECT_EQ(summary(*overlay(func_split, c.target, "Box(0 0, 4 4)")), c.all) << c.target;
    }
}

TEST(SetOperations, WithinOneGeometry) {
    const char* squares = "LIST{Box(0 0, 2 2), Box(1 1, 3 3)}";
    const struct {
        unary_operator op;
        const char *input, *expected;
    } cases[] = {
        {func_aggregate_intersect, squares, "1 polygons 1"},
        {func_aggregate_intersect, "Box(0 0, 2 2)", "empty"},
        {func_aggregate_symdifference, squares, "2 polygons 6"},
        {func_dissolve, squares, "1 polygons 7"},
        {func_dissolve, "LIST{Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Box(4 4, 6 6)), Box(3 3, 7 7)}",
         "1 polygons 100"},
        {func_geometry_boundary, frame, "lines 48"},
        {func_geometry_boundary, "Line(0 0, 1 0, 1 1, 0 0)", "empty"},
        {func_geometry_boundary, "LIST{Line(0 0, 1 0), Line(1 0, 2 0)}", "2 points"},
        {func_geometry_boundary, "LIST{Line(0 0, 1 0), Line(1 0, 2 0), Line(1 0, 1 1)}", "4 points"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(*output_of(c.op, geometry_from(c.input).get())), c.expected) << c.input;
    }
}

TEST(SetOperations, ListsOfInputs) {
    const owned_geometry inputs[] = {geometry_from("Box(0 0, 4 4)"), geometry_from("Box(2 0, 6 4)"),
                                     geometry_from("Box(3 0, 9 4)"),
                                     geometry_from("LIST{Line(3.2 1, 3.7 1), Line(3.2 2, 3.7 2)}")};
    owned_list<spatialobject> list;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(list.append(*inputs[i]));
    EXPECT_EQ(summary(*output_of(func_geometry_intersect_bylist, list.get())), "1 polygons 4");
    EXPECT_EQ(summary(*output_of(func_geometry_union_bylist, list.get())), "1 polygons 36");
    EXPECT_EQ(summary(*output_of(func_geometry_symdifference_bylist, list.get())), "3 polygons 24");
    ASSERT_TRUE(list.append(*inputs[3]));
    EXPECT_EQ(summary(*output_of(func_geometry_intersect_bylist, list.get())), "lines 1");
    for (const auto op :
         {func_geometry_intersect_bylist, func_geometry_union_bylist, func_geometry_symdifference_bylist}) {
        EXPECT_EQ(summary(*output_of(op, nullptr)), "empty");
    }

    list[1].csid = 7;
    owned_geometry out;
    int result = 0;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(func_geometry_union_bylist(list.get(), out.get(), &result), 1); }),
              "UVX_M");
    EXPECT_EQ(result, VXGEO_UNDETERMINED);
}

TEST(SetOperations, NodesOfTheKindAskedFor) {
    // The lines share their first end and the inner vertex (2 0), and cross twice between vertices.
    owned_geometry a = geometry_from("Line(0 0, 2 0, 9 0)");
    owned_geometry b = geometry_from("Line(0 0, 1 1, 2 0, 3 1, 5 -1, 7 1)");
    const std::pair<int, const char*> cases[] = {
        {GX_TE_SECONDARY_COMMON_ENDS, "1 points"}, {GX_TE_SECONDARY_COMMON_EDGE, "2 points"},
        {GX_TE_SECONDARY_COMMON_ALL, "4 points"},  {GX_TE_SECONDARY_ALL_POINTS, "9 points"},
        {GX_TE_SECONDARY_LINEAR, "5 points"},
    };
    for (const auto& [secondary, expected] : cases) {
        EXPECT_EQ(summary(*output_of(func_node_intersect, a.get(), b.get(), secondary)), expected) << secondary;
    }
}

TEST(SetOperations, AdjacentShapesShareOnlyBoundary) {
    EXPECT_EQ(summary(*overlay(func_adjacent, "Box(0 0, 1 1)", "Box(1 0, 2 1)")), "lines 1");
    EXPECT_EQ(summary(*overlay(func_adjacent, "Box(0 0, 1 1)", "Box(1 1, 2 2)")), "1 points");
    EXPECT_EQ(summary(*overlay(func_adjacent, "Point(1 1)", "Point(1 1)")), "empty");
    const owned_geometry overlapping = overlay(func_adjacent, "Box(0 0, 2 2)", "Box(1 1, 3 3)");
    EXPECT_TRUE(overlapping->primitives && !has_primitives(overlapping.get()));
}

TEST(SetOperations, RefusalsAndUnusableInputs) {
    owned_geometry box = geometry_from("Box(0 0, 1 1)"), foreign = geometry_from("Spatial(Box(0 0, 1 1), 7)");
    owned_geometry empty, out;
    for (const binary_operator op : {func_geometry_intersect, func_geometry_union, func_geometry_difference,
                                     func_geometry_symdifference, func_erase, func_split, func_adjacent}) {
        int result = 9;
        const std::string codes = reported_codes([&] {
            EXPECT_EQ(op(box.get(), box.get(), out.get(), nullptr), 0);
            EXPECT_EQ(op(box.get(), box.get(), nullptr, &result), 0);
            EXPECT_EQ(op(box.get(), foreign.get(), out.get(), &result), 0);
            EXPECT_EQ(result, 9);
            EXPECT_EQ(op(box.get(), nullptr, out.get(), &result), 1);
        });
        EXPECT_EQ(codes, "UVX_1 UVX_1 UVX_M");
        EXPECT_EQ(result, VXGEO_UNDETERMINED);
    }

    int result = 0;
    EXPECT_EQ(func_geometry_union(empty.get(), empty.get(), out.get(), &result), 1);
    EXPECT_EQ(result, VXGEO_TRUE);
    EXPECT_EQ(summary(*output_of(func_geometry_union, empty.get(), box.get())), "1 polygons 1");
    EXPECT_EQ(output_of(func_geometry_intersect, foreign.get(), foreign.get())->csid, 7);
}

TEST(SetOperations, WithoutMemoryACallFailsOrIsRight) {
    const auto holds_without_memory = [](binary_operator op, spatialobject* a, spatialobject* b) {
        const std::string expected = summary(*output_of(op, a, b));
        for_each_failing_allocation([&] {
            owned_geometry out;
            int result = 0;
            const bool failed = !op(a, b, out.get(), &result) || result == VXGEO_UNDETERMINED;
            EXPECT_EQ(summary(*out), failed ? "empty" : expected);
        });
    };
    owned_geometry a = geometry_from(std::string("LIST{") + frame + ", Line(11 1, 14 1, 14 4), Point(12 12)}");
    owned_geometry b = geometry_from("LIST{Box(5 0, 12 5), Line(13 0, 13 3, 15 3)}");
    for (const binary_operator op : {func_geometry_intersect, func_geometry_union, func_geometry_difference,
                                     func_geometry_symdifference, func_split}) {
        holds_without_memory(op, a.get(), b.get());
    }
    // Polygons of one operand that share an edge within the other, whose faces the intersection merges.
    owned_geometry neighbours = geometry_from("LIST{Box(0 0, 2 2), Box(2 0, 4 2)}");
    owned_geometry across = geometry_from("Box(1 1, 3 3)");
    holds_without_memory(func_geometry_intersect, neighbours.get(), across.get());
}

}  // namespace
