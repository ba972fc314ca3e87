/*
 * Tests transfer records in both directions: geometries are written to records, and records are
 * read back, measured, listed and wrapped in blobs. The helpers assemble records field by field,
 * so expected layouts and damaged input do not depend on the encoder under test. classic() builds
 * a record of one type with a rectangle in front, extended() a list of sub-records with types of
 * their own. A blob puts MX00, or MX01 and a csid, before such a record. The shared constants are
 * initialised in the order they stand in, so no_angles and pens must precede the records that
 * contain them.
 */
#include "vxgeo/transfer.h"

#include "support/allocation.hpp"
#include "support/blobs.hpp"
#include "support/null_arguments.hpp"

namespace {

const std::string no_angles = bytes_of(0);
const std::string pens(14, '\1');

std::string square_ring(double low, double high) {
    return bytes_of(low, low, high, low, high, high, low, high, low, low);
}

template <class... Body>
std::string classic(uint8_t type, const Body&... body) {
    return bytes_of(type, 0., 0., 10., 20., body...);
}

// Each sub-record is given from its type on.
std::string extended(const std::vector<std::string>& sub_records) {
    // The size starts from 5, four bytes for the size field and one for the version byte 100, and
    // each sub-record adds the 1 that it declares for itself below. Three sub-records give 8. The
    // outer rectangle is all zeros, so an envelope has to come from the sub-records.
    std::string record = bytes_of('\0', 0., 0., 0., 0., uint8_t{100}, static_cast<int32_t>(5 + sub_records.size()));
    for (const std::string& each : sub_records) record += bytes_of(1, each);
    return record;
}

template <class... Payload>
std::string sub_record(uint16_t type, const Payload&... payload) {
    return bytes_of(type, '\1', payload...);
}

// The head of one ring or line. within is 1 where the next section lies inside this one and 0
// where nothing does.
std::string section(int16_t count, int16_t within) { return bytes_of(count, within); }

const std::string classic_text =
    classic(6, no_angles, 1., 1., 0., 0., int16_t{1}, pens, 0., 0., 4., 1., '\0', "a", '\0');
// The third ring counts six points because its first, 4 4, is given twice. The reader drops the
// repetition.
const std::string nested_rings = classic(5, no_angles, 0., 0., 0., 0., int16_t{3}, section(5, 1), square_ring(0, 10),
                                         section(5, 1), square_ring(2, 8), section(6, 0), 4., 4., square_ring(4, 6));
// In order: a point, a line of length 5, a full circle of radius 1 as an arc of 3600 tenths of a
// degree, a record without payload that adds nothing to the measures, a text of 7 by 2 and a
// rectangle of 1 by 5.
const std::string many_objects = extended({
    sub_record(1, -1., 0.),
    sub_record(2, 0., 0., 3., -4.),
    sub_record(3, 0., 0., 2., 2., int16_t{0}, int16_t{3600}),
    bytes_of(uint16_t{9}, '\0'),
    sub_record(6, int16_t{0}, 1., 7., 2., pens, 0., 0., 4., 1., '\0', int16_t{0}, '\0'),
    sub_record(7, 0., 0., 1., 5.),
});

// The return value is not looked at: a cast that fails leaves no record, and the empty string that
// results is what the test of large counts expects.
std::string record_of(owned_geometry&& geometry) {
    void* record = nullptr;
    uint32_t size = 0, csid = 0;
    mxtran_cast_from_geometry(geometry.get(), &record, &size, &csid);
    return take_bytes(record, size);
}

owned_geometry read_record(const std::string& record) { return read_blob(blob_of("MX00", record)); }

std::string envelope_text(const std::string& record) {
    mer box{};
    EXPECT_EQ(vxgeo_blob_envelope(blob_of("MX01", 7, record).data(), &box), 1);
    return coords_text(std::array{st_coord{box.xmin, box.ymin, box.zmin}, st_coord{box.xmax, box.ymax, box.zmax}});
}

TEST(Transfer, RecordsHaveTheirLayout) {
    // One type byte, 32 bytes of rectangle, 4 of angles and 16 for the coordinate pair make the 53
    // used below. The z of the geometry is not written.
    const std::string point = bytes_of('\1', 1., 2., 1., 2., no_angles, 1., 2.);
    EXPECT_EQ(record_of(geometry_from("Point(1 2 3)")), point);
    EXPECT_EQ(take_blob(mxtran_cast_to_blob(point.data(), 53, 7)), blob_of("MX01", 7, point));
    EXPECT_EQ(read_blob(blob_of("MX01", 7, point))->csid, 7);
    EXPECT_EQ(record_of(geometry_from("Line(0 0, 10 20)")), classic(2, no_angles, 0., 0., 10., 20.));
    // A list of points becomes one sub-record of type 13. The outer size of 176 is the 171 that
    // the sub-record declares plus 5 for the size field and version.
    EXPECT_EQ(record_of(geometry_from("LIST{Point(1 2), Point(3 4), Point(5 6)}")),
              bytes_of('\0', 0., 0., 0., 0., uint8_t{100}, 176, 171,
                       sub_record(13, 1., 2., 5., 6., 1., 2., 3, 1., 2., 3., 4., 5., 6.)));
    // The polygon's ring does not return to its first point, and it gives the same one-byte null
    // record as an empty geometry.
    for (const char* nothing : {"Empty", "Polygon(0 0, 1 0, 1 1, 0 1)"}) {
        EXPECT_EQ(record_of(geometry_from(nothing)), std::string(1, '\0'));
    }
    // The one byte passed here is the terminating zero of the empty literal.
    EXPECT_EQ(mxtran_is_null("", 1), 1);
    EXPECT_EQ(mxtran_is_null(point.data(), 53), 0);
}

TEST(Transfer, AFieldIsEncodedOnlyWhereItFits) {
    unsigned char bytes[9] = {}, *const end = std::end(bytes);
    const int16_t narrow = -2;
    const int32_t wide = 0x01020304;
    const double real = 1;
    // A null end lifts the limit for this field. After 2 and 4 bytes, three of the nine are left,
    // too few for a double: the failing call returns end and leaves those three at zero.
    unsigned char* cursor = mxtran_encode_i4(&wide, mxtran_encode_i2(&narrow, bytes, end), nullptr);
    EXPECT_EQ(reported_codes([&] { cursor = mxtran_encode_f8(&real, cursor, end); }), "UVX_1");
    EXPECT_EQ(cursor, end);
    EXPECT_EQ(std::string(bytes, end), std::string("\xFE\xFF\4\3\2\1\0\0\0", 9));
}

TEST(Transfer, ABlobOfAnotherFormatIsConverted) {
    void* record = nullptr;
    uint32_t size = 0, csid = 7;
    ASSERT_EQ(mxtran_cast_from_blob(blob_of("P2DP", 1., 2.).data(), &record, &size, &csid), 1);
    EXPECT_EQ(take_bytes(record, size), record_of(geometry_from("Point(1 2)")));
    EXPECT_EQ(csid, 0u);
}

TEST(Transfer, WhatIsWrittenReadsBackAndNoCutOfItDoes) {
    // The first size is 71 bytes up to and including the number of sections, then 36 for each
    // line, 4 for its head and 32 for its two points: 143. The polygon takes 71 + 84 + 68 = 223.
    const std::pair<const char*, size_t> cases[] = {
        {"LIST{Line(0 0, 1 1), Line(2 2, 3 4)}", 143},
        {"Polygon(Box(0 0, 9 9), Line(1 1, 2 1, 1 2, 1 1))", 223},
        {"LIST{Point(1 1), Path(LIST{Line(0 0, 1 0), Line(1 0, 1 5)}), Box(0 0, 2 3)}", 80 + 68 + 126 + 136},
    };
    for (const auto& [text, size] : cases) {
        const std::string record = record_of(geometry_from(text));
        EXPECT_EQ(record.size(), size) << text;
        EXPECT_EQ(record_of(read_record(record)), record) << text;
        EXPECT_DOUBLE_EQ(total_length(*read_record(record)), total_length(*geometry_from(text)));
        // Cuts start at 2 because no bytes at all, or a lone zero byte, are a null record and not
        // a damaged one.
        for (size_t cut = 2; cut < size; ++cut) EXPECT_EQ(refusal_of(blob_of("MX00", record.substr(0, cut))), "UVX_1");
    }
}

TEST(Transfer, LargeCountsNeedTheExtendedFormOrFail) {
    owned_geometry long_line, many_lines;
    std::vector<st_coord> coords;
    // 40000 points exceed the int16_t count of a classic section but fit the int32_t count of an
    // extended one.
    for (int i = 0; i < 40000; ++i) coords.push_back(xy(i, i % 2));
    vxgeo_util_add_new_curve(*long_line, VXGEO_POLYLINE, coords);
    EXPECT_EQ(count_of(vxgeo_have_curve(read_record(record_of(std::move(long_line))).get())->coords), 40000u);

    // The number of lines, unlike the number of points, is an int16_t in the extended form too, so
    // 32768 is one too many and no record comes out.
    for (size_t i = 0; i < 32768; ++i) vxgeo_util_add_new_curve(*many_lines, VXGEO_POLYLINE, {&coords[i], 2});
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(record_of(std::move(many_lines)), ""); }), "UVX_9");
}

TEST(Transfer, ShapesFillTheirRectangles) {
    // Type 7 is the whole rectangle, 10 by 20. Type 8 loses 2 * (4 - pi), as four elliptical
    // corners with half-axes 1 and 2 would, and type 9 is an ellipse with half-axes 5 and 10. The
    // classic text measures 4 by 1, whatever its rectangle says. Nested rings alternate between
    // solid and hole. In many_objects the text gives 7 * 2 and the rectangle 1 * 5, while the
    // circle, being a curve, adds no area.
    const std::pair<std::string, double> areas[] = {{classic(7), 200},
                                                    {classic(8), 200 * (1 - 0.01 * (4 - pi))},
                                                    {classic(9), 50 * pi},
                                                    {classic_text, 4},
                                                    {nested_rings, 100 - 36 + 4},
                                                    {many_objects, 14 + 5}};
    for (const auto& [record, area] : areas) EXPECT_NEAR(total_area(*read_record(record)), area, area * 1e-3);
    // The line gives 5, the circle two_pi, the outline of the text 2 * (7 + 2) and that of the
    // rectangle 2 * (1 + 5).
    EXPECT_NEAR(total_length(*read_record(many_objects)), 5 + two_pi + 18 + 12, 1e-2);

    // 900 tenths of a degree are a quarter turn, counter-clockwise on the ellipse around 5 10,
    // from its rightmost point to its top.
    const owned_geometry arc = read_record(classic(3, int16_t{0}, int16_t{900}));
    const auto ends = coords_of(*vxgeo_have_curve(arc.get()));
    EXPECT_EQ(coords_text(std::array{ends.front(), ends.back()}), "10 10, 5 20");

    const owned_geometry island_first = read_record(nested_rings);
    EXPECT_EQ(coords_text(vertices_of(primitives_of(*island_first)[0].body.polygon.exterior)),
              "4 4, 6 4, 6 6, 4 6, 4 4");
}

TEST(Transfer, EnvelopesComeFromTheRectangles) {
    // The record has no rings at all; the rectangle in its head is enough for an envelope.
    EXPECT_EQ(envelope_text(classic(5)), "0 0, 10 20");
    EXPECT_EQ(envelope_text(many_objects), "-1 -4, 7 5");
    EXPECT_EQ(envelope_text(record_of(geometry_from("LIST{Point(1 1), Line(0 0, 1 7), Box(0 0, 2 3)}"))), "0 0, 2 7");
    // With a version byte of 99 in place of 100 the call still succeeds, but the rectangle 1 1, 2
    // 2 is not used and the box is all zeros.
    EXPECT_EQ(envelope_text(bytes_of('\0', 1., 1., 2., 2., uint8_t{99})), "0 0, 0 0");
    mer box;
    // Called directly, this function refuses a blob of another format, whereas
    // mxtran_cast_from_blob converts one.
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(mxtran_blob_envelope(blob_of("P2DP", 1., 2.).data(), &box), 0); }),
              "UVX_1");
}

TEST(Transfer, CountsAreNotTrusted) {
    const auto sections = [](uint8_t type, int16_t count, const std::string& body) {
        return classic(type, no_angles, 0., 0., 0., 0., count, body);
    };
    // Among these are a last section that announces another inside it, negative counts, and point
    // counts of INT32_MAX with no points behind them.
    for (const std::string& record :
         {classic(10), extended({sub_record(11)}), sections(4, 1, section(0, 1)), sections(4, 1, section(-1, 0)),
          sections(5, -1, ""), sections(5, 1, section(0, 1)),
          extended({sub_record(13, 0., 0., 0., 0., 0., 0., INT32_MAX)}),
          extended({sub_record(4, 0., 0., 0., 0., 0., 0., int16_t{1}, INT32_MAX, int16_t{0})})}) {
        EXPECT_EQ(refusal_of(blob_of("MX00", record)), "UVX_1");
    }
    // Rings without points, each inside the one before, up to the largest count an int16_t holds.
    // Solid and hole alternate, so two rings make one polygon and the last, being odd, makes its
    // own: (32767 + 1) / 2 = 16384.
    std::string deep;
    for (int ring = 1; ring <= INT16_MAX; ++ring) deep += section(0, ring < INT16_MAX);
    EXPECT_EQ(count_of(read_record(sections(5, INT16_MAX, deep))->primitives), 16384u);
}

// The declared size counts its own field and the version besides the sub-records, each of which counts itself down
// from it; the two points below count 1 each. A size that runs out before the last sub-record, or promises more, is
// refused.
TEST(Transfer, ADeclaredSizeHoldsTheSubRecordsThatFollowIt) {
    // With these two points 7 is the one size accepted, 5 for the fixed part and 1 for each point.
    // A size of 6 ends after the first point and 8 expects a third.
    const std::string two_points = bytes_of(1, sub_record(1, 1., 2.), 1, sub_record(1, 3., 4.));
    const struct {
        int32_t size;
        std::string sub_records;
        int points;  // -1 for a record that is refused
    } cases[] = {
        {INT32_MIN, two_points, -1}, {-1, two_points, -1}, {0, two_points, -1}, {3, two_points, -1},
        {5, two_points, -1},         {6, two_points, -1},  {7, two_points, 2},  {8, two_points, -1},
        {INT32_MAX, two_points, -1}, {3, "", -1},          {5, "", 0},          {6, "", -1},
    };
    for (const auto& c : cases) {
        const std::string record = bytes_of('\0', 0., 0., 0., 0., uint8_t{100}, c.size, c.sub_records);
        SCOPED_TRACE(std::to_string(c.size) + " with " + std::to_string(c.sub_records.size()) + " bytes");
        if (c.points < 0) {
            EXPECT_EQ(refusal_of(blob_of("MX00", record)), "UVX_1");
            // Finding the envelope walks the sub-records as well, so it has to refuse the same
            // sizes.
            mer box;
            EXPECT_EQ(
                reported_codes([&] { EXPECT_EQ(vxgeo_blob_envelope(blob_of("MX01", 7, record).data(), &box), 0); }),
                "UVX_1");
        } else {
            EXPECT_EQ(count_of(read_record(record)->primitives), static_cast<size_t>(c.points));
        }
    }
}

TEST(Transfer, ATextRecordIsHandedOutOnlyWhenThereIsOne) {
    // The type decides: sub_record(6) has no payload and is still handed out, while many_objects
    // holds a text among other things and is not. The call succeeds in all these cases, so the
    // answer lies in found, which starts at -1 to show that it was written.
    const std::pair<std::string, bool> cases[] = {{classic_text, true},
                                                  {extended({sub_record(6)}), true},
                                                  {nested_rings, false},
                                                  {many_objects, false},
                                                  {"", false}};
    for (const auto& [record, is_text] : cases) {
        void* copy = nullptr;
        uint32_t size = 0, csid = 0;
        int found = -1;
        EXPECT_EQ(mxtran_cast_text_from_blob(blob_of("MX01", 7, record).data(), &copy, &size, &csid, &found), 1);
        EXPECT_EQ(found, is_text);
        EXPECT_EQ(take_bytes(copy, size), is_text ? record : "");
    }
}

TEST(Transfer, TheListingShowsFieldsAsFarAsTheyDecode) {
    const auto listing = [](const std::string& record) {
        return captured_output([&] { mxtran_dump(blob_of("MX00", record).data()); });
    };
    EXPECT_EQ(listing(classic(3, int16_t{1}, int16_t{-2})),
              "size: 37\nType: arc (3)\n"
              "\tRect: (llx=0.0000000000, lly=0.0000000000, urx=10.0000000000, ury=20.0000000000)\n"
              "\tAngles: begangle=1, endangle=-2\n");
    EXPECT_TRUE(listing(classic_text).ends_with("\tString:\n\t\t[    0]: a (61)\n\t\t[    1]:  (00)\n"));
    EXPECT_TRUE(listing(classic(200)).ends_with("type code 200 is not in the range (type < 10)\n"));
    // The listing names no multipoint, so it leaves the payload unread and may not take that for a lost sub-record.
    EXPECT_TRUE(listing(record_of(geometry_from("LIST{Point(1 2), Point(3 4)}")))
                    .ends_with("type code 13 is not in the range (type < 10)\n"));
    // The head of the first ring ends at byte 75 and its first point at 91, so 100 bytes cut the
    // second point in two.
    EXPECT_TRUE(listing(nested_rings.substr(0, 100)).ends_with("UVX_1\ndecode failed\n"));
}

TEST(Transfer, DamageAndLackOfMemoryAreSurvived) {
    for (const std::string& record : {classic_text, nested_rings, many_objects}) {
        expect_damage_is_survived(blob_of("MX01", 7, record));
        expect_each_cut_is_read_or_refused_once(blob_of("MX00", record));
        expect_each_cut_is_read_or_refused_once(blob_of("MX01", 7, record));
        captured_output([&] {
            for (const std::string& damaged : damaged_copies(record, "\4\5\6\x7F\xFF")) {
                mxtran_dump_bulk(exact_copy(damaged).data(), static_cast<uint32_t>(damaged.size()));
            }
        });
        for_each_failing_allocation([&] {
            owned_geometry geometry;
            const int read =
                mxtran_cast_to_geometry(geometry.get(), record.data(), static_cast<uint32_t>(record.size()), 0);
            // A read that succeeds must have produced primitives, and one that fails for want of
            // memory must leave the geometry empty, not half filled.
            EXPECT_EQ(read, has_primitives(geometry.get()));
        });
    }
}

// A decoding given no cursor passes that on without a report, so that a chain of them stops at its first failure.
TEST(Transfer, FieldsRefuseNullPointers) {
    alignas(double) unsigned char storage[16] = {};
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_pointer_v<T>) return reinterpret_cast<T>(storage);
        return T{};
    };
    // Positions of the parameters that may be null. A decoder takes a null in either place; an
    // encoder takes a null end but refuses a null cursor.
    constexpr size_t cursor = 1, end = 2;
    EXPECT_NULLS_REFUSED(mxtran_decode_uc1, supply, nullptr, {cursor, end});
    EXPECT_NULLS_REFUSED(mxtran_decode_i2, supply, nullptr, {cursor, end});
    EXPECT_NULLS_REFUSED(mxtran_decode_ui2, supply, nullptr, {cursor, end});
    EXPECT_NULLS_REFUSED(mxtran_decode_i4, supply, nullptr, {cursor, end});
    EXPECT_NULLS_REFUSED(mxtran_decode_f8, supply, nullptr, {cursor, end});
    EXPECT_NULLS_REFUSED(mxtran_encode_uc1, supply, nullptr, {end});
    EXPECT_NULLS_REFUSED(mxtran_encode_i2, supply, nullptr, {end});
    EXPECT_NULLS_REFUSED(mxtran_encode_ui2, supply, nullptr, {end});
    EXPECT_NULLS_REFUSED(mxtran_encode_i4, supply, nullptr, {end});
    EXPECT_NULLS_REFUSED(mxtran_encode_f8, supply, nullptr, {end});
    EXPECT_NULLS_REFUSED(mxtran_dump, supply, nullptr);
    EXPECT_NULLS_REFUSED(mxtran_dump_bulk, supply, nullptr);
}

TEST(Transfer, BlobsAndGeometriesRefuseNullPointers) {
    const std::vector<char> blob = exact_copy(blob_of("MX01", 7, classic_text));
    owned_geometry geometry;  // each call that is given one refuses before it writes to it
    void* record = nullptr;
    uint32_t number = 0;
    int found = 0;
    mer box{};
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, const void*>) return blob.data();
        if constexpr (std::is_same_v<T, spatialobject*>) return geometry.get();
        if constexpr (std::is_same_v<T, void**>) return &record;
        if constexpr (std::is_same_v<T, uint32_t*>) return &number;
        if constexpr (std::is_same_v<T, int*>) return &found;
        if constexpr (std::is_same_v<T, mer*>) return &box;
        return T{};
    };
    EXPECT_NULLS_REFUSED(mxtran_cast_to_geometry, supply, 0);
    EXPECT_NULLS_REFUSED(mxtran_cast_from_geometry, supply, 0);
    EXPECT_NULLS_REFUSED(mxtran_cast_from_blob, supply, 0);
    EXPECT_NULLS_REFUSED(mxtran_cast_text_from_blob, supply, 0);
    EXPECT_NULLS_REFUSED(mxtran_blob_envelope, supply, 0);

    // No bytes make the null record, which may be wrapped; absent bytes of some size may not.
    EXPECT_EQ(take_blob(mxtran_cast_to_blob(nullptr, 0, 7)), blob_of("MX01", 7));
    EXPECT_EQ(reported_codes([] { EXPECT_EQ(mxtran_cast_to_blob(nullptr, 53, 7), nullptr); }), "UVX_1");
}

}  // namespace
