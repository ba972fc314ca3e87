/*
 * Checks the GML writer and reader, mostly as a pair: geometry_from builds a geometry from short
 * text, gml_of writes it as GML, and element_chain takes a document or a fragment that read_into
 * turns back into a geometry and a result code. A geometry that was read goes through
 * vxgeo_prepare_geometry before it is measured or written again. Two tests repeat the reading
 * while allocations fail, and accept either a clear failure or the full result, but nothing in
 * between.
 */
#include "vxgeo/gml.h"

#include "support/allocation.hpp"
#include "support/bytes.hpp"
#include "support/geometry.hpp"
#include "support/gml.hpp"
#include "support/output.hpp"
#include "support/requests.hpp"

namespace {

std::string coordinates(const std::string& text) { return "<coordinates>" + text + "</coordinates>"; }

// The kinds stand out of order, with a line between the two areas and a curve after them, so a
// writer that kept this order would fail the grouping test.
const char* const mixture =
    "LIST{Polygon(Box(0 0, 9 9), Box(1 1, 2 2)), Point(1 2 3), Line(0 0, 3 4), Box(20 0, 21 1), PiecewiseBezier(0 0, 1 "
    "1, 2 1, 3 0)}";

TEST(Gml, APointIsWrittenInSevenLines) {
    owned_geometry point = geometry_from("Point(2e20, -3e-11)");
    // With twelve decimals -3e-11 would still show as -0.000000000030, so the writer has to take
    // it for zero and drop the sign as well. 2e20 gets an exponent instead of a long row of
    // digits.
    EXPECT_EQ(gml_of(point, 1),
              "  <GeometryCollection>\n    <geometryMember>\n      <Point>\n"
              "          <coordinates>2e+20,0.000000000000</coordinates>\n"
              "      </Point>\n    </geometryMember>\n  </GeometryCollection>\n");
}

TEST(Gml, KindsAreGroupedAndReadBack) {
    owned_geometry geometry = geometry_from(mixture), read;
    const std::string document = gml_of(geometry);
    EXPECT_LT(document.find("</Point>"),
              document.find("<MultiLineString>\n      <lineStringMember>\n        <LineString>"));
    EXPECT_LT(document.find("</MultiLineString>"), document.find("<MultiPolygon>\n      <polygonMember>"));

    EXPECT_EQ(element_chain(document).read_into(read), GX_XML_READ);
    vxgeo_prepare_geometry(read.get());
    // The first polygon gives 81 - 1 = 80 and the small box adds 1, so a lost hole or a lost
    // polygon changes the sum.
    EXPECT_DOUBLE_EQ(total_area(*read), 81);
    EXPECT_EQ(gml_of(read), document);
}

TEST(Gml, WhatHasNoVerticesIsWrittenEmptyWhateverItsFlagsSayAndUnreported) {
    owned_geometry geometry;
    const std::string codes = reported_codes([&] {
        geometry = geometry_from(
            "LIST{CircularArc(0 0, 1 1), Path(CircularArc(0 0, 1 1)), Polygon(CircularArc(0 0, 1 1, 2 0, 3 3))}");
        // The flags now claim a valid curve and a contiguous path, so the writer must look at the
        // vertices themselves.
        primitives_of(*geometry)[0].body.curve.invalid = 0;
        primitives_of(*geometry)[1].body.path.contiguous = 1;
        const std::string document = gml_of(geometry);
        size_t empties = 0;
        // Steps from one tag to the next and compares the 14 characters of the empty element at
        // each.
        for (size_t at = document.find("<coordinates/>"); at != std::string::npos; at = document.find('<', at + 1)) {
            empties += document.compare(at, 14, "<coordinates/>") == 0;
        }
        EXPECT_EQ(empties, 3u) << document;
    });
    EXPECT_EQ(codes, "");
}

TEST(Gml, TheReaderSaysWhatStoppedIt) {
    // The closing tags decide what becomes of the coordinates: a Box counts as a primitive in a
    // geometryMember but not in a boundedBy. What was read before a failure stays, so the Point
    // before the broken text still counts as 1. A LineString of one point is a fault of its
    // coordinates, not of the sequence.
    const struct {
        std::string document;
        int result;
        uint32_t primitives;
    } cases[] = {
        {coordinates("1,2,  3e  1e5.5,.5") + "</LineString>", GX_XML_READ, 1},
        {coordinates("0,0 1,1") + "</Box></boundedBy>", GX_XML_READ, 0},
        {coordinates("0,0 1,1") + "</Box></geometryMember>", GX_XML_READ, 1},
        {coordinates("0,0 1,0 0,1 0,0") + "</LinearRing></outerBoundaryIs>", GX_XML_READ, 0},
        {coordinates("1,2") + "</Point><a>Line(0 0, 1 1)</ST_Spatial>", GX_XML_READ, 2},
        {coordinates("1,2") + "</Point><a>Line(</ST_Spatial>", GX_XML_UNKNOWN_SEQUENCE, 1},
        {coordinates("0,0 1,1") + "</LinearRing></Polygon>", GX_XML_UNKNOWN_SEQUENCE, 0},
        {coordinates("1,2"), GX_XML_UNKNOWN_SEQUENCE, 0},
        {coordinates("1,2") + "</LineString>", GX_XML_BAD_COORDINATES, 0},
        {"", GX_XML_NO_INPUT, 0},
    };
    for (const auto& c : cases) {
        owned_geometry geometry;
        captured_output([&] { EXPECT_EQ(element_chain(c.document).read_into(geometry), c.result); });
        EXPECT_EQ(count_of(geometry->primitives), c.primitives) << c.document;
    }
    // A Point takes one tuple, so a second tuple or a fourth number is refused, and so are a
    // missing number, a tab and values beyond the range of a double.
    for (const char* bad :
         {"1,2 3,4", "1,2,3,4", "1,,2", "1,", "1,2\t", "1,nan", "1,--2", "1,.e5", "1,1.2.3", "1e999,0", "0,-1e999"}) {
        owned_geometry geometry;
        EXPECT_EQ(element_chain(coordinates(bad) + "</Point>").read_into(geometry), GX_XML_BAD_COORDINATES) << bad;
    }
}

// A text geometry that cannot be read for want of memory is no text that does not parse.
TEST(Gml, ReadingThatRunsOutOfMemoryFailsInsteadOfStopping) {
    const element_chain chain(coordinates("1,2") + "</Point><a>LIST{Box(0 0, 4 4), Line(0 0, 3 4)}</ST_Spatial>");
    owned_geometry whole;
    ASSERT_EQ(chain.read_into(whole), GX_XML_READ);
    const int failing = for_each_failing_allocation([&] {
        owned_geometry read;
        const int result = chain.read_into(read);
        // Lack of memory may end the reading with 99, but must not pass for unreadable text or for
        // a success with fewer primitives.
        if (result == 99) return;
        EXPECT_EQ(result, GX_XML_READ);
        EXPECT_EQ(fingerprint(*read), fingerprint(*whole));
    });
    // Without at least one failed allocation the checks above would prove nothing.
    EXPECT_GT(failing, 0);
}

TEST(Gml, DamageAndLackOfMemoryAreSurvived) {
    owned_geometry geometry = geometry_from(mixture);
    const std::string document = gml_of(geometry);
    for (const std::string& damaged : damaged_copies(document, ", .e-")) {
        owned_geometry read;
        EXPECT_NE(element_chain(damaged).read_into(read), 99);
    }
    const element_chain chain(document);
    for_each_failing_allocation([&] {
        owned_geometry read;
        if (chain.read_into(read) != GX_XML_READ) return;
        vxgeo_prepare_geometry(read.get());
        const std::string written = gml_of(read);
        // The writer may run out of memory too; then it must give no text at all, not the first
        // part of one.
        EXPECT_TRUE(written.empty() || written == document);
    });
}

}  // namespace
