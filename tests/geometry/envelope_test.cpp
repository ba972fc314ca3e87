/*
 * Builds geometries from text and checks the envelope corners and centroids that preparing them
 * yields, mostly by comparing printed coordinates. Three tests go behind the text form: they unset
 * or overwrite stored centroids and corners, or assemble a polygon by hand, and then call the
 * preparing functions again to show what is derived afresh and what is kept. For the randomly
 * shaped polygons no exact centroid is expected, only one that lies inside.
 */
#include <random>

#include "geometry/check.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

// The call's own result says whether the question could be answered, and the answer itself arrives
// in `where`. The order of the two tests matters: `where` starts without a value and must not be
// read when the call fails.
bool is_inside(const st_coord& p, st_polygon& polygon) {
    int where;
    return vxgeo_inside_coord_polygon(&p, &polygon, &where) && where == VXGEO_INSIDE;
}

TEST(Envelope, CoversVerticesAndOnlyRealZValues) {
    // A vertex without z takes no part in the z range: the line's first vertex has none, so z runs
    // from 3 to 7 and not from 0. The arc's top at (0, 1) counts although neither end reaches it.
    const struct {
        const char *text, *llb, *urt;
    } cases[] = {
        {"Point(1 2)", "1 2", "1 2"},
        {"Line(0 0, 4 -1 7, 2 5 3)", "0 -1 3", "4 5 7"},
        {"LIST{Point(9 9), Line(0 0 2, 1 1 4), Point(-1 3)}", "-1 0 2", "9 9 4"},
        {"CircularArc(1 0, 0 1, -1 0)", "-1 0", "1 1"},
    };
    for (const auto& c : cases) {
        const owned_geometry g = geometry_from(c.text);
        EXPECT_EQ(coords_text(g->llb), c.llb) << c.text;
        EXPECT_EQ(coords_text(g->urt), c.urt) << c.text;
    }
    EXPECT_TRUE(is_unset(geometry_from("Empty")->llb));
}

TEST(Envelope, OfAnArcWithTheWrongNumberOfPointsIsThatOfItsPointsAndNoError) {
    for (const char* text : {"CircularArc(0 0, 1 1, 2 0, 3 3)", "Polygon(CircularArc(0 0, 1 1, 2 0, 3 3))"}) {
        owned_geometry g;
        EXPECT_EQ(reported_codes([&] { g = geometry_from(text); }), "") << text;
        EXPECT_EQ(coords_text(g->llb) + ", " + coords_text(g->urt), "0 0, 3 3") << text;
    }
}

TEST(Centroid, IsAPointOfTheFirstPrimitiveOfTheHighestDimension) {
    // A centre that falls outside the shape is moved sideways at its own y. The box with a hole
    // has its centre (2, 2) in the hole, so (0.5, 2), the middle of the strip from x = 0 to x = 1,
    // is expected. The line's vertex mean is (8/3, 1), and at y = 1 the line is at x = 4. The
    // crossed ring's mean (3, 1.5) goes to x = 2.25, the nearest of the ring's crossings at that
    // height.
    const struct {
        const char* text;
        double x, y;
    } cases[] = {
        {"Polygon(0 0, 1 0, 2 0, 6 0, 0 6, 0 0)", 2, 2},  // the centre of area, not of the vertices
        {"Polygon(Box(0 0, 4 4), Box(1 1, 3 3))", 0.5, 2},
        {"Polygon(Line(0 0, 4 0, 4 4, 0 4, 0 0), Point(1 3))", 1, 3},
        {"Line(0 0, 4 0, 4 3)", 4, 1},
        {"Polygon(0 0, 6 4, 6 0, 0 2, 0 0)", 2.25, 1.5},  // crosses itself, so the mean is put on the ring
        {"Polygon(0 0, 4 0, 4 3)", 4, 1},                 // and so it is when the ring is open
        {"Path(LIST{Line(0 0, 2 0), Line(0 4, 2 4)})", 1, 2},
        {"LIST{Point(9 9), Line(5 5, 7 7), Box(0 0, 2 2), Box(3 3, 4 4)}", 1, 1},
        {"LIST{Point(9 9), Line(5 5, 7 7)}", 6, 6},
        {"Spatial(Box(0 0, 2 2), Point(7 8))", 7, 8},
    };
    for (const auto& c : cases) {
        const owned_geometry g = geometry_from(c.text);
        EXPECT_NEAR(g->centroid.x, c.x, 1e-8) << c.text;
        EXPECT_NEAR(g->centroid.y, c.y, 1e-8) << c.text;
    }
    // Unlike x and y, z is drawn from the whole list: (6 + 1 + 2) / 3 = 3, with the vertex that
    // has no z left out. The line alone would give 1.5.
    EXPECT_EQ(geometry_from("LIST{Point(0 0 6), Line(0 0 1, 1 1, 2 2 2)}")->centroid.z, 3);
}

TEST(Centroid, OfAPolygonIsReplacedWhenItLiesOutside) {
    const owned_geometry g = geometry_from("Polygon(Line(0 0, 4 0, 4 4, 0 4, 0 0), Point(9 9))");
    EXPECT_EQ(coords_text(vxgeo_have_polygon(g.get())->centroid), "2 2");
}

// A maker's word that an exterior is simple holds only for the polygon it names: a ring that crosses itself and is
// named by the wrong row or another polygon's curves still has its mean put on the ring.
TEST(Centroid, TrustsASimpleExteriorOnlyWhereRowAndCurvesAgree) {
    owned_geometry g = geometry_from("LIST{Box(10 10, 12 12), Polygon(0 0, 6 4, 6 0, 0 2, 0 0)}");
    const std::span<st_geometric_primitive> primitives = primitives_of(*g);
    const nlst* const box = primitives[0].body.polygon.exterior.curves;
    const nlst* const crossing = primitives[1].body.polygon.exterior.curves;
    // The first pairing has the crossing polygon's row but the box's curves, the second has the
    // crossing polygon's curves but the box's row. Neither may spare that polygon the check for
    // crossings.
    for (const simple_exterior vouched : {simple_exterior{1, box}, simple_exterior{0, crossing}}) {
        // Without this the second round could pass on centroids left over from the first.
        for (st_geometric_primitive& primitive : primitives) primitive.body.polygon.centroid = unset_coord;
        ASSERT_TRUE(try_prepare_geometry(*g, centroid_choice::derive, {&vouched, 1}));
        EXPECT_EQ(coords_text(primitives[0].body.polygon.centroid), "11 11");
        EXPECT_EQ(coords_text(primitives[1].body.polygon.centroid), "2.25 1.5");
    }
}

// Each ring sweeps 5 of the 6.28 radians of a circle, out at radius 100 to 110 and back at 70 to
// 80, so its centre of area falls in the hollow and has to be moved. The fixed seed gives the same
// shapes on each run of the same library.
TEST(Centroid, LiesInsideJaggedCrescentsAtMapCoordinates) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit;
    for (int round = 0; round < 50; ++round) {
        std::ostringstream text;
        // Seventeen digits bring a double back unchanged from text, which the closing corner
        // relies on at coordinates this large.
        text.precision(17);
        const double turn = two_pi * unit(random);
        const auto corner = [&](int step, double radius) {
            const double angle = turn + step * 0.1;
            text << 500000 + radius * std::cos(angle) << ' ' << 4000000 + radius * std::sin(angle);
        };
        // Corner 0 has a radius of exactly 100 so that the last call, which repeats it without a
        // trailing comma, closes the ring.
        for (int i = 0; i <= 50; ++i) corner(i, i ? 100 + 10 * unit(random) : 100), text << ',';
        for (int i = 50; i >= 0; --i) corner(i, 70 + 10 * unit(random)), text << ',';
        corner(0, 100);
        const owned_geometry g = geometry_from("Polygon(" + text.str() + ")");
        EXPECT_TRUE(is_inside(g->centroid, *vxgeo_have_polygon(g.get())));
    }
}

TEST(Centroid, SearchEndsWhereStepsVanishInRounding) {
    // Near 1e7 neighbouring doubles are about 1.9e-9 apart, so these boxes are only some five
    // steps wide. A search that halves the width soon gets a midpoint equal to one of its ends and
    // has to stop there.
    const owned_geometry g = geometry_from("Polygon(Box(1e7 0, 10000000.00000001 4), Box(1e7 1, 10000000.00000001 3))");
    EXPECT_NEAR(g->centroid.x, 1e7, 1e-6);
}

TEST(Envelope, DoesNotTrustStoredFlags) {
    // This curve says it is closed but has an empty coordinate list, and the polygon around it
    // claims to be valid, closed and contiguous. The only real coordinates are those of the
    // interior box, so the upper corner can come from nowhere else.
    owned_curve curve;
    curve->closed = 1;
    curve->coords = vxgeo_create_coord_list();
    owned_polygon polygon;
    polygon->valid = polygon->exterior.closed = polygon->exterior.contiguous = 1;
    polygon->centroid = xy(1, 1);
    ASSERT_TRUE(move_into(polygon->exterior.curves, curve));
    ASSERT_TRUE(vxgeo_util_append_path_to_list(vxgeo_have_polygon(geometry_from("Box(0 0, 2 2)").get())->exterior,
                                               polygon->interiors));
    owned_geometry g;
    ASSERT_TRUE(move_into(*g, polygon));
    captured_output([&] { EXPECT_EQ(vxgeo_envelop_geometry(g.get()), 1); });
    EXPECT_EQ(coords_text(g->urt), "2 2");
}

TEST(Envelope, OfAShapeAloneLeavesTheCentroidsAsTheyAre) {
    owned_geometry g = geometry_from("Polygon(Box(0 0, 4 4), Box(1 1, 3 3))");
    st_polygon& polygon = *vxgeo_have_polygon(g.get());
    // The point (9 9) lies outside the shape, so a centroid derived by mistake would show at once.
    // The corners are unset so that the values checked below must have been computed by this call.
    g->centroid = polygon.centroid = polygon.exterior.centroid = xy(9, 9);
    g->llb = g->urt = unset_coord;
    ASSERT_TRUE(try_prepare_geometry(*g, centroid_choice::keep));
    EXPECT_EQ(coords_text(g->llb), "0 0");
    EXPECT_EQ(coords_text(g->urt), "4 4");
    for (const st_coord& kept : {g->centroid, polygon.centroid, polygon.exterior.centroid}) {
        EXPECT_EQ(coords_text(kept), "9 9");
    }
    ASSERT_TRUE(try_prepare_geometry(*g));
    EXPECT_EQ(coords_text(g->centroid), "9 9");         // a geometry's own centroid, once set, is kept
    EXPECT_TRUE(is_inside(polygon.centroid, polygon));  // derived afresh, as (9 9) lies outside
}

}  // namespace
