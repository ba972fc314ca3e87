/*
 * Checks the readers and writers of four kinds of point list: point, path, polygon and set. Most
 * tests go through rewritten, which parses a text and writes the geometry back, or through
 * written, which starts from a geometry; both show a refusal as "(null)". The other tests look at
 * the reported codes, damaged text and failing allocations.
 */
#include "vxgeo/pointlist.h"

#include "support/allocation.hpp"
#include "support/bytes.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"

namespace {

// Pairs the reader of one kind with its writer, so that one test can run over several kinds. parse
// returns zero on refusal, and output may return null.
struct list_kind {
    int (*parse)(const char*, spatialobject*);
    char* (*output)(spatialobject*);
};

constexpr list_kind point{vxgeo_kt2pnt_parse, vxgeo_kt2pnt_output}, path{vxgeo_kt2path_parse, vxgeo_kt2path_output},
    polygon{vxgeo_kt2poly_parse, vxgeo_kt2poly_output}, set{vxgeo_kt2pset_parse, vxgeo_kt2pset_output};

std::string written(const list_kind& kind, owned_geometry&& geometry) {
    const owned<char> text(kind.output(geometry.get()));
    return text ? text.get() : "(null)";
}

// Every refused text also has to leave the geometry without primitives, whichever test calls this.
std::string rewritten(const list_kind& kind, const std::string& text) {
    owned_geometry geometry;
    if (kind.parse(text.c_str(), geometry.get())) return written(kind, std::move(geometry));
    EXPECT_EQ(geometry->primitives, nullptr);
    return "(null)";
}

// A hole, an island in it, and then a second hole of the outer polygon.
const std::string nested = "4(-1(0,0,0,9,9,0,0,0))(0(1,1,1,5,5,1,1,1))(1(2,2,2,3,3,2,2,2))(0(6,1,7,1,6,2,6,1))";
// The number before each ring is the index of the ring around it, or -1 for none. The island,
// index 2 inside ring 1, becomes a polygon of its own and moves to the end with -1. Outer rings
// are written clockwise and holes counterclockwise, so the first hole is turned round and the
// second stays.
const std::string unnested = "4(-1(0,0,0,9,9,0,0,0))(0(1,1,5,1,1,5,1,1))(0(6,1,7,1,6,2,6,1))(-1(2,2,2,3,3,2,2,2))";

TEST(PointList, EachKindReadsAndIsWrittenInItsNormalForm) {
    EXPECT_EQ(rewritten(point, " ( 1.5 , -2e-11 ) "), "(1.5,0)");
    // Points that repeat their predecessor are dropped: six pairs become three.
    EXPECT_EQ(rewritten(path, "(0,0,0,0,1,1,1,1,1,1,2e20,-3)"), "(0,0,1,1,2e+20,-3)");
    EXPECT_EQ(rewritten(polygon, "(0,0,9,0,0,9,0,0)"), "(0,0,0,9,9,0,0,0)");
    EXPECT_EQ(rewritten(set, nested), unnested);
    EXPECT_EQ(rewritten(set, "0"), "0");
}

TEST(PointList, WritersTakeOnlyTheirKind) {
    // The second line is turned round, so that it starts at 1 0 where the first one ends.
    EXPECT_EQ(written(path, geometry_from("Path(LIST{Line(0 0, 1 0), Line(2 0, 1 0)})")), "(0,0,1,0,2,0)");
    const char* mixture = "LIST{Box(0 0, 2 2), Point(1 1), Polygon(Box(0 0, 3 3), Box(1 1, 2 2))}";
    EXPECT_EQ(written(polygon, geometry_from(mixture)), "(0,0,0,3,3,3,3,0,0,0)");
    for (const list_kind& kind : {point, path, set}) EXPECT_EQ(written(kind, geometry_from(mixture)), "(null)");
}

TEST(PointList, ARingThatCannotBeJoinedIsPassedOver) {
    const auto damaged = [] {
        owned_geometry geometry = geometry_from("LIST{Box(0 0, 9 9), Triangle(0 0, 0 1, 1 0)}");
        st_path& ring = primitives_of(*geometry).front().body.polygon.exterior;
        // With its vertices and its only coordinates gone, the box has no ring left to write.
        discard_list(ring.vertices);
        discard_list(curves_of(ring).front().coords);
        return geometry;
    };
    captured_output([&] {
        EXPECT_EQ(written(polygon, damaged()), "(0,0,0,1,1,0,0,0)");
        // The set still counts the lost ring and writes it as an empty one, whereas the polygon
        // writer goes on to the triangle.
        EXPECT_EQ(written(set, damaged()), "2(-1())(-1(0,0,0,1,1,0,0,0))");
    });
}

TEST(PointList, FaultsGetTheirCodes) {
    // A polygon must return to its first point and enclose something, so 0,0,0,9,0,0 is refused
    // although it closes. Ring 0 cannot lie inside ring 0. An unfinished number after the list
    // keeps its own code instead of the one for trailing text.
    const std::tuple<list_kind, const char*, const char*> cases[] = {
        {point, "1,2", "UVX2C"},
        {point, "(1,+2)", "UVX2A"},
        {point, "(1,-1e999)", "UVX2A"},
        {point, "(1 2)", "UVX2Z"},
        {point, "(1,2", "UVX2B"},
        {point, "(1,2) x", "UVX2Q"},
        {point, "(1,2) 1e", "UVX2J"},
        {polygon, "(0,0,0,9,9,9,9,0)", "UVX_6"},
        {polygon, "(0,0,0,9,0,0)", "UVX_6"},
        {set, "1e30", "UVX2A"},
        {set, "1073741823(-1(0,0,0,1,1,1,0,0))", "UVX2C"},
        {set, "1(0(0,0,0,1,1,1,0,0))", "UVX_F"},
        {set, "2(-1(0,0,0,1,1,1,0,0))(1e30(", "UVX_F"},
    };
    for (const auto& c : cases) {
        const std::string codes =
            reported_codes([&] { EXPECT_EQ(rewritten(std::get<0>(c), std::get<1>(c)), "(null)"); });
        EXPECT_EQ(codes, std::get<2>(c)) << std::get<1>(c);
    }
}

TEST(PointList, DamageAndLackOfMemoryAreSurvived) {
    captured_output([] {
        // The results are dropped, but rewritten itself checks that a refusal leaves no
        // primitives.
        for (const std::string& damaged : damaged_copies(nested, "(),-019e.")) rewritten(set, damaged);
    });
    for_each_failing_allocation([] {
        const std::string text = rewritten(set, nested);
        // A refusal is accepted only if an allocation did fail.
        EXPECT_TRUE(text == unnested || (allocation_has_failed() && text == "(null)")) << text;
    });
}

}  // namespace
