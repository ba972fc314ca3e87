/*
 * Checks that geometry text survives parsing and printing. The helper printed() parses a text,
 * prints it in the full or the brief form and hands the characters back as a string, so that a
 * text can be compared with its own reprint, once directly and once by way of the indented layout.
 * The remaining tests look at the dumps, at extreme coordinates and at what the printer returns
 * when memory runs out.
 */
#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

enum style { full, brief };

// Both temporaries, the parsed geometry and the printed buffer, live until the returned string has
// copied the characters. A pretty of 1 asks for the indented layout.
std::string printed(const std::string& text, style in, int pretty = 0) {
    return owned<char>(vxgeo_output_geometry_opt(geometry_from(text).get(), pretty, in == brief)).get();
}

// The text with ".#" standing for a point and twelve zeros.
std::string with_decimals(std::string text) {
    // Each replacement removes one mark and adds none, so the loop ends. For example, 1.# becomes
    // 1.000000000000.
    for (size_t at; (at = text.find('#')) != std::string::npos;) text.replace(at, 1, 12, '0');
    return text;
}

TEST(Printer, ShortTextsPrintAsThemselves) {
    for (const char* text : {
             "Empty",
             "Spatial(LIST{Point(1e-07 2e+20),Point(1.5 2 3)}, 4)",
             "Polyline(0 0,0.333333333333 1)",
             "PiecewiseBezier(0 0,1 1,2 1,3 0)",
             "Path(LIST{CircularArc(0 0,1 1,2 0),Curve(2 0,3 1,4 0)})",
             "LIST{Circle(Point(1 2),3),Curve(30, points(0 0,1 1)),Curve(-45, points(0 0,1 1),90)}",
             "Polygon(0 0,4 0,4 4,2 5,0 4,0 0)",
             "Quad(0 0,3 1,2 2,-1 1)",         // the area and the sides of a box, but not its corners
             "Quad(0 0 1,4 0 2,4 4 3,0 4 4)",  // a box would lose two z values
             "Polygon(Path(CircularArc(0 0,1 1,2 0,1 -1,0 0)))",
             "Polygon(Box(-9 -9,9 9),LIST{Triangle(5 5,6 5,5 6),Polygon(CircularArc(0 0,1 1,2 0,1 -1,0 0))})",
             "Polygon(Box(-9 -9,9 9),LIST{Path(Polyline(5 5,6 5,5 6,5 5)),Path(Circle(Point(0 0),1))})",
         }) {
        EXPECT_EQ(printed(text, brief), text);
        // The indented form is parsed again and printed flat, so its line breaks and spaces must
        // not change what the text means.
        EXPECT_EQ(printed(printed(text, brief, 1), brief), text);
    }
}

TEST(Printer, FullTextsPrintAsThemselves) {
    for (const char* pattern : {
             "VX_Assembled(ST_Spatial(),true)",
             "ST_Spatial(ST_Point(1.#,2.#,-3.#))",
             "ST_Spatial(VX_PointDynamic(ST_Point(1.#,1.#), 2, 0.5, ST_Point(2.000000, 1.000000)))",
             "ST_Spatial(VX_Box(ST_Point(0.#,0.#),ST_Point(4.#,4.#)),ST_Point(2.#,2.#))",
             "ST_Spatial(VX_Curve(30, LIST{ST_Point(0.#,0.#),ST_Point(1.#,1.#)},60),ST_Point(0.#,0.#))",
             "ST_Spatial(LIST{ST_Point(1.#,1.#),VX_DirectionForward(ST_Path(LIST{VX_DirectionReverse(ST_Polyline(LIST{"
             "ST_Point(0.#,0.#),ST_Point(1.#,0.#)})),VX_Circle(ST_Point(1.#,2.#),3)}))},ST_Point(0.#,0.#))",
             "ST_Spatial(ST_Polygon(ST_Path(VX_Circle(ST_Point(0.#,0.#),9)),LIST{ST_Path(VX_Circle(ST_Point(3.#,0.#),1)"
             "),"
             "ST_Path(VX_Circle(ST_Point(6.#,0.#),1))}),ST_Point(0.#,0.#))",
         }) {
        const std::string text = with_decimals(pattern);
        EXPECT_EQ(printed(text, full), text);
        EXPECT_EQ(printed(printed(text, full, 1), full), text);
    }
}

TEST(Printer, DumpsAreIndentedByTheirBrackets) {
    owned_geometry g = geometry_from("Line(0 0, 2 2)");
    EXPECT_EQ(captured_output([&] { vxgeo_tdump_geometry(g.get()); }), with_decimals(R"(   ST_Spatial(
    ST_Polyline(
     LIST{
      ST_Point(0.#, 0.#),
      ST_Point(2.#, 2.#)
     }
    ),
    ST_Point(1.#, 1.#)
   )
)"));
    g = geometry_from("Polygon(Box(0 0, 4 4), Triangle(1 1, 2 1, 1 2))");
    const std::string dump = captured_output([&] { vxgeo_dump_geometry(g.get()); });
    // The cut keeps just the comment lines ahead of the geometry. The triangle is given with three
    // points and listed with four because its ring gets closed. The centroid is exactly 2 2; a
    // centre of gravity would lie near 2.02 2.02, since the hole of area 0.5 sits around 1.33
    // 1.33.
    EXPECT_EQ(dump.substr(0, dump.find("   ST_Spatial(")), with_decimals(R"(--
-- 1 geometric primitive (1 polygon, 0 paths, 0 curves, 0 points)
--
-- Closed ST_Polygon with 1 exterior boundary curve and 1 interior boundary (
--  exterior boundary is an ST_Path with 1 curve (
--   Closed ST_Path with 1 curve (
--    Closed ST_Polyline with 5 points
--   )
--  )
--  interior boundary is a list of 1 path (
--   Closed ST_Path with 1 curve (
--    Closed ST_Polyline with 4 points
--   )
--  )
-- )
--
-- Centroid(2.#, 2.#)
-- Envelope(ll(0.#, 0.#), ur(4.#, 4.#))
)"));
}

TEST(Printer, SnapsTinyValuesInTheGeometryAndHasRoomForHugeOnes) {
    owned_geometry g = geometry_from("Point(-1e-11 1.7e308)");
    const owned<char> text(vxgeo_output_geometry(g.get()));
    // Printing changes the geometry itself: the x of -1e-11 has become 0 in g, not just in the
    // text. This check therefore has to follow the call above.
    EXPECT_EQ(vxgeo_have_point(g.get())->coord.x, 0);
    EXPECT_EQ(vxgeo_have_point(geometry_from(text.get()).get())->coord.y, 1.7e308);
}

TEST(Printer, GivesTheWholeTextOrNone) {
    owned_geometry g = geometry_from("LIST{Box(0 0, 9 9), Path(0 0, 1 1, 2 0), Polygon(Box(0 0, 9 9), Box(1 1, 2 2))}");
    const std::string whole = owned<char>(vxgeo_output_geometry_opt(g.get(), 1, 0)).get();
    for_each_failing_allocation([&] {
        const owned<char> text(vxgeo_output_geometry_opt(g.get(), 1, 0));
        // A null result is accepted just when an allocation did fail. Any other result must equal
        // the text printed beforehand with memory available, so a shortened text fails.
        EXPECT_TRUE(text ? whole == text.get() : allocation_has_failed());
    });
}

}  // namespace
