#include "support/blobs.hpp"

namespace {

std::string header(uint32_t type) { return bytes_of("\1", type); }
std::string point(double x, double y) { return bytes_of(header(1), x, y); }

const std::string line = bytes_of(header(2), 2, 0., 0., 3., 4.);
const std::string holed_polygon =
    bytes_of(header(3), 2, 4, 0., 0., 9., 0., 0., 9., 0., 0., 4, 1., 1., 1., 2., 2., 1., 1., 1.);
const std::string collection = bytes_of(header(7), 3, point(1, 2), line, holed_polygon);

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
        {bytes_of(header(3), 0), "Polygon"},
        {bytes_of(header(4), 2, point(1, 2), point(3, 4)), "MultiPoint"},
        {header(4), "MultiPoint"},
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

TEST(Wkb, AStoredEmptyGeometryBecomesAnEmptyCollection) {
    for (const std::string& blob : {blob_of("VX02", 0, "dfbb0"), blob_of("VX01", "fdbb0"), blob_of("VX00", "f0")}) {
        EXPECT_EQ(wkb_of(blob), header(7));
    }
}

TEST(Wkb, IsNormalisedOnWriting) {
    const std::string big_endian_point("\0\0\0\0\1\x3F\xF0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0", 21);
    const std::string rings_turned =
        bytes_of(header(3), 2, 4, 0., 0., 0., 9., 9., 0., 0., 0., 4, 1., 1., 2., 1., 1., 2., 1., 1.);
    std::string deep;
    for (int i = 0; i < 300000; ++i) deep += bytes_of(header(7), 1);
    const std::pair<std::string, std::string> cases[] = {
        {big_endian_point, point(1, 2)},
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

TEST(Wkb, FaultsGetTheirCodes) {
    for (const std::string& wkb : {line + "x", line.substr(0, line.size() - 1), header(8), header(1001),
                                   bytes_of(header(2), 0x0AAAAAAA, 0., 0.), bytes_of(header(7), -1, line)}) {
        EXPECT_EQ(refusal_of(blob_of("OGC0", wkb)), "UVX_1");
    }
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

TEST(Wkb, DamageIsSurvived) { expect_damage_is_survived(blob_of("OGC1", 7, collection)); }

}  // namespace
