#include <limits>
#include <random>

#include "support/allocation.hpp"
#include "support/blobs.hpp"
#include "support/wkb.hpp"
#include "vxgeo/operators.h"

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

std::string header(uint32_t type) { return bytes_of("\1", type); }
std::string point(double x, double y) { return bytes_of(header(1), x, y); }

const std::string line = bytes_of(header(2), 2, 0., 0., 3., 4.);
const std::string holed_polygon =
    bytes_of(header(3), 2, 4, 0., 0., 9., 0., 0., 9., 0., 0., 4, 1., 1., 1., 2., 2., 1., 1., 1.);
const std::string collection = bytes_of(header(7), 3, point(1, 2), line, holed_polygon);

// Numbers most significant byte first, as a big-endian writer gives them.
template <class... Numbers>
std::string big_endian(Numbers... numbers) {
    std::string bytes;
    for (const std::string& number : {bytes_of(numbers)...}) bytes.append(number.rbegin(), number.rend());
    return bytes;
}

std::string wkb_of(const std::string& blob) {
    void* wkb = nullptr;
    uint32_t size = 0, csid = 0;
    EXPECT_EQ(vxgeo_ogc_cast_from_blob(blob.data(), &wkb, &size, &csid), 1);
    return take_bytes(wkb, size);
}

TEST(Wkb, EachTypeReadsAndIsWrittenBackUnchanged) {
    const std::pair<std::string, const char*> cases[] = {
        {point(1, 2), "Point"},
        {line, "LineString"},
        {holed_polygon, "Polygon"},
        {bytes_of(header(4), 2, point(1, 2), point(3, 4)), "MultiPoint"},
        {bytes_of(header(5), 1, line), "MultiLineString"},
        {bytes_of(header(6), 1, holed_polygon), "MultiPolygon"},
        {collection, "GeometryCollection"},
    };
    for (const auto& [wkb, type] : cases) {
        for (const std::string& blob : {blob_of("OGC0", wkb), blob_of("OGC1", 7, wkb)}) {
            owned_geometry geometry = read_blob(blob);
            char name[20];
            ASSERT_EQ(vxgeo_ogc_type_string(static_cast<uint32_t>(geometry->ogc_type), name, sizeof name), 1);
            EXPECT_STREQ(name, type);
            EXPECT_EQ(stored(geometry), blob) << type;
            EXPECT_EQ(wkb_of(blob), wkb);
        }
    }
}

TEST(Wkb, EmptiesReadWithoutPrimitivesAndAreWrittenInTheStandardForm) {
    const std::string empty_point = point(not_a_number, not_a_number);
    const std::pair<std::string, std::string> cases[] = {
        {empty_point, empty_point},
        {bytes_of(header(2), 0), bytes_of(header(2), 0)},
        {bytes_of(header(3), 0), bytes_of(header(3), 0)},
        {bytes_of(header(6), 0), bytes_of(header(6), 0)},
        {bytes_of(header(7), 0), bytes_of(header(7), 0)},
        // the header alone, which stored blobs hold
        {header(1), empty_point},
        {header(4), bytes_of(header(4), 0)},
        {header(7), bytes_of(header(7), 0)},
    };
    for (const auto& [given, written] : cases) {
        const std::string blob = blob_of("OGC0", given);
        owned_geometry geometry;
        EXPECT_EQ(reported_codes([&] { geometry = read_blob(blob); }), "");
        EXPECT_FALSE(has_primitives(geometry.get()));
        EXPECT_EQ(stored(geometry), blob_of("OGC0", written));
    }
}

// Members, some of them empty, in a collection or a multi: the empty ones are left out, and what is written back
// holds the others in their order.
TEST(Wkb, EmptyMembersAreLeftOutOfWhatIsWrittenBack) {
    const std::string members[] = {point(1, 2),   point(not_a_number, not_a_number),
                                   line,          bytes_of(header(2), 0),
                                   holed_polygon, bytes_of(header(3), 0)};
    const auto is_empty = [](size_t member) { return member % 2 == 1; };
    std::mt19937 random(26);
    const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    for (int round = 0; round < 200; ++round) {
        const bool multi = below(2) == 1;
        const uint32_t kind = below(3);  // of a multi's members
        std::string given, written;
        const uint32_t given_count = below(5);
        uint32_t written_count = 0;
        for (uint32_t i = 0; i < given_count; ++i) {
            const size_t member = multi ? 2 * kind + below(2) : below(std::size(members));
            given += members[member];
            if (is_empty(member)) continue;
            written += members[member];
            ++written_count;
        }
        const uint32_t type = multi ? 4 + kind : 7;
        const std::string blob = blob_of("OGC0", header(type), given_count, given);
        owned_geometry geometry;
        EXPECT_EQ(reported_codes([&] { geometry = read_blob(blob); }), "") << round;
        EXPECT_EQ(stored(geometry), blob_of("OGC0", header(type), written_count, written)) << round;
    }
}

TEST(Wkb, AStoredEmptyGeometryBecomesAnEmptyCollection) {
    for (const std::string& blob : {blob_of("VX02", 0, "dfbb0"), blob_of("VX01", "fdbb0"), blob_of("VX00", "f0")}) {
        EXPECT_EQ(wkb_of(blob), bytes_of(header(7), 0));
    }
}

TEST(Wkb, IsNormalisedOnWriting) {
    const std::string big_endian_point("\0\0\0\0\1\x3F\xF0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0", 21);
    const std::string big_endian_polygon =
        std::string(1, '\0') + big_endian(3, 2, 4, 0., 0., 9., 0., 0., 9., 0., 0., 4, 1., 1., 1., 2., 2., 1., 1., 1.);
    const std::string rings_turned =
        bytes_of(header(3), 2, 4, 0., 0., 0., 9., 9., 0., 0., 0., 4, 1., 1., 2., 1., 1., 2., 1., 1.);
    std::string deep;
    for (int i = 0; i < 300000; ++i) deep += bytes_of(header(7), 1);
    const std::pair<std::string, std::string> cases[] = {
        {big_endian_point, point(1, 2)},
        {big_endian_polygon, holed_polygon},
        {rings_turned, holed_polygon},
        {bytes_of(header(4), 1, line), bytes_of(header(5), 1, line)},
        {deep + line, bytes_of(header(7), 1, line)},
    };
    for (const auto& [given, written] : cases) {
        EXPECT_EQ(stored(read_blob(blob_of("OGC0", given))), blob_of("OGC0", written));
    }
    EXPECT_EQ(wkb_of(stored(geometry_from("Path(LIST{Line(0 0 5, 1 0 5), Line(2 0 5, 1 0 5)})"))),
              bytes_of(header(7), 1, header(2), 3, 0., 0., 1., 0., 2., 0.));
}

// The WKB that the geometry is written as, under the OGC type its primitives give it.
std::string wkb_of(owned_geometry& geometry) {
    void* wkb = nullptr;
    uint32_t size = 0, csid = 0;
    EXPECT_EQ(vxgeo_ogc_derive_type(geometry.get(), 0), 1);
    EXPECT_EQ(vxgeo_ogc_cast_from_geometry(geometry.get(), &wkb, &size, &csid), 1);
    return take_bytes(wkb, size);
}

// Written as WKB, the polygon has rings that do not touch themselves, and read back it covers the same points.
std::vector<size_t> expect_written_as_rings_without_touches(owned_geometry& polygon, double area) {
    const std::string wkb = wkb_of(polygon);
    std::vector<size_t> rings;
    for (const wkb_polygon& written : polygons_in_wkb(wkb)) {
        rings.push_back(written.size());
        for (const wkb_ring& ring : written) EXPECT_FALSE(touches_itself(ring)) << coords_text(ring);
    }
    owned_geometry read;
    EXPECT_EQ(vxgeo_ogc_cast_to_geometry(read.get(), wkb.data(), static_cast<uint32_t>(wkb.size()), 0), 1);
    EXPECT_DOUBLE_EQ(total_area(*read), area);
    owned_geometry either_only;
    int result = VXGEO_UNDETERMINED;
    EXPECT_EQ(func_geometry_symdifference(polygon.get(), read.get(), either_only.get(), &result), 1);
    EXPECT_FALSE(has_primitives(either_only.get())) << total_area(*either_only);
    std::ranges::sort(rings);
    return rings;
}

TEST(Wkb, RingsThatTouchThemselvesAreWrittenAsTheRingsTheyBound) {
    const struct {
        const char* polygon;
        std::vector<size_t> rings;  // of each polygon written, fewest first
        double area;
    } cases[] = {
        // a shell that runs round a hole touching it
        {"Polygon(Line(2 4, 3 2, 2 2, 1 2, 2 4, 0 4, 0 0, 2 0, 4 0, 4 4, 2 4))", {2}, 14},
        // and round two, at one vertex
        {"Polygon(Line(2 4, 3 3, 2.5 2, 2 4, 1.5 2, 1 3, 2 4, 0 4, 0 0, 4 0, 4 4, 2 4))", {3}, 14.5},
        // and at two
        {"Polygon(Line(0 0, 6 0, 6 6, 4 6, 4.5 5, 3.5 5, 4 6, 2 6, 2.5 5, 1.5 5, 2 6, 0 6, 0 0))", {3}, 35},
        // one hole ring round two holes that meet at a point
        {"Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Line(1 1, 4 1, 5 5, 9 6, 9 9, 5 5, 1 1))", {3}, 88},
        // a figure of eight, which is two polygons
        {"Polygon(Line(0 0, 2 0, 2 2, 4 2, 4 4, 2 4, 2 2, 0 2, 0 0))", {1, 1}, 8},
        // a hole ring that runs round an island touching it, which is a polygon of its own
        {"Polygon(Line(0 0, 10 0, 10 10, 0 10, 0 0), Line(2 2, 8 2, 8 8, 5 8, 6 6, 4 6, 5 8, 2 8, 2 2))", {1, 2}, 66},
        // a lobe with a hole of its own, and one pinched off it
        {"Polygon(Line(0 0, 2 0, 2 2, 4 2, 4 3, 3.5 2.5, 3.5 3.5, 4 3, 4 4, 2 4, 2 2, 0 2, 0 0),"
         " Line(2.5 2.5, 2.5 3, 3 3, 2.5 2.5))",
         {1, 3},
         8 - 0.25 - 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.polygon);
        owned_geometry polygon = geometry_from(c.polygon);
        EXPECT_EQ(expect_written_as_rings_without_touches(polygon, c.area), c.rings);
        EXPECT_EQ(wkb_of(polygon)[1], c.rings.size() > 1 ? 6 : 3);  // a MultiPolygon where there are several
    }
}

TEST(Wkb, ARingSplitShortOfMemoryIsWrittenWholeOrNotAtAll) {
    std::string bottom;
    for (int k = 1; k < 200; ++k) bottom += std::to_string(k * 0.02) + " 0, ";
    owned_geometry polygon =
        geometry_from("Polygon(Line(2 4, 3 2, 2 2, 1 2, 2 4, 0 4, 0 0, " + bottom + "4 0, 4 4, 2 4))");
    const std::string whole = wkb_of(polygon);
    ASSERT_EQ(polygons_in_wkb(whole).size(), 1u);
    EXPECT_GT(for_each_failing_allocation([&] {
                  void* wkb = nullptr;
                  uint32_t size = 0, csid = 0;
                  if (vxgeo_ogc_cast_from_geometry(polygon.get(), &wkb, &size, &csid) == 1) {
                      EXPECT_EQ(take_bytes(wkb, size), whole);
                  } else {
                      EXPECT_EQ(wkb, nullptr);
                  }
              }),
              2);
}

// Such rings come out of overlays: here the union of two shapes that touch at a point on either side of a gap.
TEST(Wkb, UnionsThatEncloseAHoleTouchingTheirShellAreWrittenWithTheHoleApart) {
    const struct {
        const char *a, *b;
        std::vector<size_t> rings;
    } cases[] = {
        {"Polygon(Line(0 0, 2 0, 2 2, 1 2, 2 4, 0 4, 0 0))", "Polygon(Line(2 0, 4 0, 4 4, 2 4, 3 2, 2 2, 2 0))", {2}},
        {"Polygon(Line(21.44 47, 26 49, 26.6 48.3, 68 69, 21.44 47))",
         "Polygon(Line(41 56, 29 49, 26.6 48.3, 21 47, 24 42, 41 56))",
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        owned_geometry a = geometry_from(c.a), b = geometry_from(c.b), either;
        int result = VXGEO_UNDETERMINED;
        ASSERT_EQ(func_geometry_union(a.get(), b.get(), either.get(), &result), 1);
        const double area = total_area(*either);
        EXPECT_EQ(expect_written_as_rings_without_touches(either, area), c.rings);
    }
}

// OGC lets the polygons of a MultiPolygon meet only at points; the model lets them share edges, as the parts of a
// symmetric difference that come from either operand do.
TEST(Wkb, PolygonsThatShareAnEdgeAreWrittenAsOne) {
    const struct {
        const char* geometry;
        std::vector<size_t> rings;
        double area;
    } cases[] = {
        // two halves of a frame, which enclose its hole together
        {"LIST{Polygon(Line(0 0, 2 0, 2 1, 1 1, 1 3, 2 3, 2 4, 0 4, 0 0)),"
         " Polygon(Line(2 0, 4 0, 4 4, 2 4, 2 3, 3 3, 3 1, 2 1, 2 0))}",
         {2},
         12},
        // a square beside a polygon that touches it at a point elsewhere, and one apart
        {"LIST{Polygon(Line(0 0, 2 0, 2 2, 0 2, 0 0)), Polygon(Line(2 0, 4 0, 4 2, 2 2, 2 0)),"
         " Polygon(Line(4 2, 5 2, 5 3, 4 2)), Polygon(Line(7 0, 8 0, 8 1, 7 0))}",
         {1, 1, 1},
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        owned_geometry geometry = geometry_from(c.geometry);
        EXPECT_EQ(expect_written_as_rings_without_touches(geometry, c.area), c.rings);
    }

    const struct {
        const char *a, *b;
        std::vector<size_t> rings;
    } overlays[] = {
        {"Polygon(Line(0 0, 1 0, 1 1, 0 1, 0 0))", "Polygon(Line(1 0, 2 0, 2 1, 1 1, 1 0))", {1}},
        {"Polygon(Line(0 0, 2 0, 2 2, 1 2, 2 4, 0 4, 0 0))", "Polygon(Line(2 0, 4 0, 4 4, 2 4, 3 2, 2 2, 2 0))", {2}},
    };
    for (const auto& c : overlays) {
        SCOPED_TRACE(c.a);
        owned_geometry a = geometry_from(c.a), b = geometry_from(c.b), either_only;
        int result = VXGEO_UNDETERMINED;
        ASSERT_EQ(func_geometry_symdifference(a.get(), b.get(), either_only.get(), &result), 1);
        EXPECT_EQ(expect_written_as_rings_without_touches(either_only, total_area(*either_only)), c.rings);
    }
}

TEST(Wkb, FaultsGetTheirCodes) {
    for (const std::string& wkb : {line + "x", line.substr(0, line.size() - 1), header(8), header(1001),
                                   bytes_of(header(2), 0x0AAAAAAA, 0., 0.), bytes_of(header(7), -1, line)}) {
        EXPECT_EQ(refusal_of(blob_of("OGC0", wkb)), "UVX_1");
    }
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(vxgeo_ogc_cast_to_blob(nullptr, 21, 0), nullptr); }), "UVX_1");
    // A blob whose size its own length field cannot hold; the bytes are never read.
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(vxgeo_ogc_cast_to_blob(line.data(), UINT32_MAX - 4, 0), nullptr); }),
              "UVX_1");
    const auto codes_as = [](int32_t type, const char* text) {
        owned_geometry geometry = geometry_from(text);
        geometry->ogc_type = type;
        return reported_codes([&] { EXPECT_EQ(stored(geometry), ""); });
    };
    EXPECT_EQ(codes_as(VXGEO_OGC_POINT, "LIST{Point(1 2), Point(3 4)}"), "UVX_5");
    EXPECT_EQ(codes_as(VXGEO_OGC_MULTIPOLYGON, "Line(1 2, 3 4)"), "UVX_5");
    EXPECT_EQ(codes_as(VXGEO_OGC_SURFACE, "Box(1 2, 3 4)"), "UVX_1");
    EXPECT_EQ(codes_as(VXGEO_OGC_POLYGON, "Polygon(0 0, 1 0, 1 1, 0 1)"), "UVX_6");
}

TEST(Wkb, DamageIsSurvived) {
    expect_damage_is_survived(blob_of("OGC1", 7, collection));
    expect_each_cut_is_read_or_refused_once(blob_of("OGC1", 7, collection));
}

}  // namespace
