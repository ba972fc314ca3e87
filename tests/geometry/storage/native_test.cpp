/*
 * Checks the stored form of geometries byte by byte: the short layouts for simple shapes, the
 * general format and the two older formats that are still read. Blobs are put together by hand
 * from tags and numbers, or written from text, then read, written again and compared. The later
 * tests cut, damage or mislabel them and expect either a geometry or a single reported code. A
 * four-byte length stands at the front of each blob and counts itself.
 */
#include "support/allocation.hpp"
#include "support/blobs.hpp"

namespace {

// Eight items, a number the copying tests below expect, so adding one here means changing it there
// as well.
const char* const every_kind =
    "LIST{PointDynamic(Point(1 2), 2, 3, Point(1 3)), Line(0 0 1, 1 1 2), CircularArc(1 0, 0 1, -1 0),"
    "PiecewiseBezier(0 0, 1 1, 2 1, 3 0), Curve(30, Points(0 0, 1 1, 2 0), 80), Curve(0 0, 1 1, 2 0),"
    "Path(LIST{Line(0 0, 1 0), CircularArc(1 0, 2 1, 3 0)}), Polygon(Box(0 0, 9 9), Circle(4, 4, 1))}";

// A count of 4, then each coordinate with its own tag and two doubles: a closed triangle with area
// 4.5. It has to stay above `vx00_mixture`, which uses it, because objects like these are
// initialised in the order of their declaration.
const std::string triangle_coords = bytes_of(4, "2", 0., 0., "2", 3., 0., "2", 0., 3., "2", 0., 0.);
const std::string vx01_spline =
    blob_of("VX01", "s", 7, "t", "e2", 0., 0., 2., 1., "bb", "lbfFfH", 2, "2", 0., 0., "2", 2., 0., "<", 0.f, "d0");
const std::string vx00_mixture =
    blob_of("VX00", "t", "c2", 5., 6., "pD2", 1., 2., 2.f, 3.f, 99.f, 0.f, "rtI", "lLN", triangle_coords, "0", "rtO",
            "lAN", 3, "2", 1.5, 1., "2", 1., 1., "2", 1.5, 1., "00");

TEST(NativeBlob, CompactFormsHaveTheirLayout) {
    // The point has only its coordinate, while the others put a centroid and a vertex count first.
    // For the 3D path that centroid is (1 0 2), with z the mean of 1 and 3. The small d in the
    // second tag goes with a csid of 7 written straight after it.
    const std::pair<const char*, std::string> cases[] = {
        {"Point(1 2)", blob_of("P2DP", 1., 2.)},
        {"Spatial(Point(1 2 3), 7)", blob_of("P3dP", 7, 1., 2., 3.)},
        {"Line(0 0, 2 0)", blob_of("L2DL", 1., 0., 2, 0., 0., 2., 0.)},
        {"Path(0 0 1, 2 0 3)", blob_of("L3DP", 1., 0., 2., 2, 0., 0., 1., 2., 0., 3.)},
        {"Polygon(0 0, 3 0, 0 3, 0 0)", blob_of("A2DA", 1., 1., 4, 0., 0., 3., 0., 0., 3., 0., 0.)},
    };
    for (const auto& [text, blob] : cases) EXPECT_EQ(stored(geometry_from(text)), blob) << text;

    // When an arc's ends coincide, the middle coordinate is the centre. The circle is thus stored
    // as centre (1 2) and radius 5, the distance to (1 7), and is read back as starting at (6 2),
    // to the right of the centre. The 16 bytes left out of the comparison are the centroid.
    const std::string circle = stored(geometry_from("Polygon(CircularArc(1 7, 1 2, 1 7))"));
    EXPECT_EQ(circle.substr(0, 8) + circle.substr(24), bytes_of(48, "A2DC", 1., 2., 5.));
    EXPECT_EQ(coords_text(coords_of(*sole_curve_of(*vxgeo_have_polygon(read_blob(circle).get())))), "6 2, 1 2, 6 2");
    EXPECT_EQ(stored(geometry_from("Polygon(CircularArc(1 0, 0 1, -1 0))")).substr(4, 4), "VX02");  // no circle
}

TEST(NativeBlob, AllCompactTagsAndNoOthersReadAndAreWrittenBack) {
    int known = 0;
    // The loops try 5 x 5 x 8 = 200 tags. Counting the accepted ones at the end catches a tag that
    // is newly refused as well as one newly let in, neither of which the checks inside the loop
    // would notice.
    for (const char first : std::string("PFLRA")) {
        for (const std::string middle : {"2D", "2d", "3D", "3d", "4D"}) {
            for (const char last : std::string("PLACplac")) {
                const std::string tag = first + middle + last;
                // This only asks whether the tag is known: there is no geometry to fill, and the 8
                // bytes are just the length and the tag.
                if (!vxgeo_cast_or_test_from_blob(blob_of(tag).data(), nullptr, 1, 8)) continue;
                ++known;
                // Writes one coordinate, with 9 for z when the tag is a 3D one.
                const auto at = [&](double x, double y) {
                    return bytes_of(x, y, middle[0] == '3' ? bytes_of(9.) : "");
                };
                // Three bodies occur: a lone coordinate for points, a centroid with centre and
                // radius 2 for circles, and otherwise a centroid, a count of 4 and a closed
                // triangle.
                const std::string body = first == 'P' ? at(1, 2)
                                         : last == 'C' || last == 'c'
                                             ? at(1, 1) + at(1, 1) + bytes_of(2.)
                                             : bytes_of(at(1, 1), 4, at(0, 0), at(3, 0), at(0, 3), at(0, 0));
                const std::string blob = blob_of(tag, middle[1] == 'd' ? bytes_of(7) : "", body);
                EXPECT_EQ(stored(read_blob(blob)), blob) << tag;
                // Dropping the first four bytes and wrapping the rest again gives a correct length
                // with one byte too many at the end, which must be refused.
                EXPECT_EQ(refusal_of(blob_of(blob.substr(4), "x")), "UVX_1") << tag;
            }
        }
    }
    EXPECT_EQ(known, 68);
}

TEST(NativeBlob, TheGeneralFormatHasItsLayoutAndRecomputesNothing) {
    owned_geometry point = geometry_from("Point(1 2)");
    // Without its centroid and lower corner the point no longer gets the short layout, and the
    // writer records them as absent instead of filling them in.
    point->centroid = point->llb = unset_coord;
    EXPECT_EQ(stored(point), blob_of("VX02", 0, "dfbb", "pP2", 1., 2., "d0"));

    // The envelope from (1 2 3) to (4 5 6) and the centroid (8 9) do not fit the shapes that
    // follow, on purpose. Getting the same bytes back proves that stored values are believed and
    // not derived again.
    const std::string blob =
        blob_of("VX02", 7, "e3", 1., 2., 3., 4., 5., 6., "t", "c2", 8., 9., "c3", 1., 1., 1., "rbtI", "hbttN", "lbtRfL",
                triangle_coords, "0", "0", "d", "lbfFfH", 2, "2", 0., 0., "3", 2., 0., 5., "X", 0.f, 1.f, 1.f, 0.f,
                "e2", 0., 0., 2., 1., "pD2", 1., 2., 2.f, 3.f, 0.f, 1.f, "d0");
    owned_geometry geometry = read_blob(blob);
    EXPECT_EQ(stored(geometry), blob);
    EXPECT_EQ(geometry->csid, 7);
    EXPECT_EQ(coords_text(geometry->urt), "4 5 6");
    const auto primitives = primitives_of(*geometry);
    EXPECT_EQ(curves_of(primitives[0].body.polygon.exterior)[0].direction, VXGEO_REVERSE);
    EXPECT_EQ(coords_text(primitives[1].body.curve.tangents.end), "3 0");
    EXPECT_EQ(coords_text(primitives[2].body.point.dynamic->orientation), "1 3");
    EXPECT_EQ(coords_text(primitives[2].urt), "1 2");
}

TEST(NativeBlob, EveryKindSurvivesWriteReadWrite) {
    for (const int csid : {0, -7}) {
        owned_geometry geometry = geometry_from(every_kind), copy;
        geometry->csid = csid;
        ASSERT_EQ(vxgeo_copy_geometry(geometry.get(), copy.get()), 1);
        EXPECT_EQ(count_of(copy->primitives), 8u);
        EXPECT_EQ(stored(copy), stored(geometry));
    }
    // A spline may have no coordinates at all in this form. The same bytes with "<" in place of
    // "-" are among the faults below.
    const std::string spline_without_coords = blob_of("VX02", 0, "dfbb", "lbfNtH", 0, "-d0");
    EXPECT_EQ(stored(read_blob(spline_without_coords)), spline_without_coords);
}

TEST(NativeBlob, OlderFormatsRead) {
    const owned_geometry spline = read_blob(vx01_spline);
    EXPECT_EQ(spline->csid, 7);
    EXPECT_EQ(spline->assembled, 1);
    EXPECT_EQ(coords_text(vxgeo_have_curve(spline.get())->tangents.start), "1 0");
    EXPECT_EQ(coords_text(vxgeo_have_curve(spline.get())->tangents.end), "2 0");

    const owned_geometry mixture = read_blob(vx00_mixture);
    EXPECT_EQ(coords_text(mixture->centroid), "5 6");
    EXPECT_EQ(coords_text(mixture->urt), "3 3");
    EXPECT_EQ(coords_text(primitives_of(*mixture)[0].body.point.dynamic->orientation), "2 2");
    // The hole is a circle given as centre (1 1) and a point at 1.5, so its radius is 0.5 and its
    // area pi / 4, to be taken from the triangle's 4.5.
    EXPECT_NEAR(total_area(*mixture), 4.5 - pi / 4, 1e-3);
}

TEST(NativeBlob, FaultsGetTheirCodes) {
    // This prefix ends just before the coordinate count, so each case that uses it can put in a
    // count of its own. One coordinate follows, and a count that is negative or far beyond that
    // has to be refused.
    const std::string line_head = bytes_of("VX02", 0, "dfbb", "lbfNfL");
    const std::string general = stored(geometry_from(every_kind));
    // An unknown version has a code of its own, and the other faults share one. They include a
    // length smaller than its own four bytes, a valid blob cut to half, a stray byte at the end
    // and text that stops in the middle of a primitive.
    const std::pair<std::string, const char*> cases[] = {
        {blob_of("VX"), "UVX_1"},
        {bytes_of(3, "VX02", 0, "dfbb0"), "UVX_1"},
        {blob_of("VX03"), "UVX_I"},
        {blob_of("OGC1", "ab"), "UVX_1"},
        {blob_of("MX01", "ab"), "UVX_1"},
        {blob_of("VX02", 0, "e4"), "UVX_1"},
        {blob_of("VX02", 0, "dfbb0", "x"), "UVX_1"},
        {blob_of("VX02", 0, "dfbb", "lb2", 1., 1., "fNfL", triangle_coords, "d0"), "UVX_1"},  // 'b' where 'c' was
        {blob_of(general.substr(4, general.size() / 2)), "UVX_1"},
        {blob_of(line_head, 0x0AAAAAAA, "2", 0., 0.), "UVX_1"},
        {blob_of(line_head, INT32_MIN, "2", 0., 0.), "UVX_1"},
        {blob_of(line_head, -1, "2", 0., 0.), "UVX_1"},
        {blob_of("VX02", 0, "dfbb", "lbfNtH", 0, "<d0"), "UVX_1"},
        {blob_of("L2DL", 0., 0., -1, 0., 0.), "UVX_1"},
        {blob_of("L2DL", 0., 0., INT32_MAX, 0., 0.), "UVX_1"},
        {blob_of("VX00", "t"), "UVX_1"},
        {blob_of("VX00", "th"), "UVX_1"},
    };
    for (const auto& [blob, codes] : cases) EXPECT_EQ(refusal_of(blob), codes) << blob;

    // A flag that is no letter of its own leaves the value of a new curve, and is not worth a report.
    const std::string bad_flag = blob_of("VX02", 0, "dfbb", "lb?NfL", triangle_coords, "d0");
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(vxgeo_have_curve(read_blob(bad_flag).get())->closed, 0); }), "");

    // A buffer shorter than its blob, or than any blob.
    for (const int32_t length : {7, 8}) {
        // The blob claims 1000 bytes while 7 or 8 are on offer. Seven do not even cover the length
        // and the tag, so the reader has to compare the size of the buffer before it looks at
        // either.
        owned_geometry geometry;
        EXPECT_EQ(reported_codes([&] {
                      const std::vector<char> blob = exact_copy(bytes_of(1000, "OGC0"));
                      EXPECT_EQ(vxgeo_cast_or_test_from_blob(blob.data(), geometry.get(), 0, length), 0);
                  }),
                  "UVX_1");
    }
}

TEST(NativeBlob, EachCutIsReadOrRefusedWithOneReport) {
    // The first blob is in the general format, the next two are short layouts for a path and a
    // circle, and the last two are the older formats.
    for (const std::string& blob : {stored(geometry_from(every_kind)), stored(geometry_from("Path(0 0 1, 2 0 3)")),
                                    stored(geometry_from("Polygon(Circle(0, 0, 1))")), vx01_spline, vx00_mixture}) {
        expect_each_cut_is_read_or_refused_once(blob);
    }
}

TEST(NativeBlob, EnvelopeIsTheStoredOneOrElseComputed) {
    // The four blobs reach the same envelope, (0 0) to (2 1), by different routes. In the first it
    // is stored, and the words after it are no valid primitive, so the answer must come without
    // reading on. The second stores none, and its two points have to be combined: x from one, y
    // from the other.
    const std::string blobs[] = {
        blob_of("VX02", 0, "e2", 0., 0., 2., 1., "never read"),
        blob_of("VX02", 0, "dfbb", "pP2", 0., 1., "d", "pP2", 2., 0., "d0"),
        vx01_spline,
        stored(geometry_from("Line(0 0, 2 1)")),
    };
    for (const std::string& blob : blobs) {
        mer box{};
        ASSERT_EQ(vxgeo_blob_envelope(blob.data(), &box), 1) << blob;
        // Comparing bytes is stricter than comparing numbers, since a negative zero would fail
        // here.
        EXPECT_EQ(bytes_of(box.xmin, box.ymin, box.xmax, box.ymax), bytes_of(0., 0., 2., 1.)) << blob;
    }
    mer box;
    EXPECT_EQ(reported_codes([&] { vxgeo_blob_envelope(blob_of("MX02").data(), &box); }), "UVX_1");
}

TEST(NativeBlob, DamageIsSurvived) {
    for (const char* text :
         {every_kind, "Point(1 2 3)", "Path(0 0, 1 1, 2 0)", "Box(0 0, 1 1)", "Polygon(Circle(0, 0, 1))"}) {
        expect_damage_is_survived(stored(geometry_from(text)));
    }
    expect_damage_is_survived(vx01_spline);
    expect_damage_is_survived(vx00_mixture);
}

TEST(NativeBlob, CopyingFailsCleanlyWithoutMemory) {
    owned_geometry geometry = geometry_from(every_kind);
    const std::string expected = stored(geometry);
    for_each_failing_allocation([&] {
        owned_geometry copy;
        const bool copied = vxgeo_copy_geometry(geometry.get(), copy.get());
        // Unlike a copy made primitive by primitive, this one is all or nothing: a failure part of
        // the way through must leave the target with no primitives.
        EXPECT_EQ(count_of(copy->primitives), copied ? 8u : 0u);
        EXPECT_EQ(copied, !allocation_has_failed());
    });
    // The failed attempts must not have touched the source, which still has to be written exactly
    // as before.
    EXPECT_EQ(stored(geometry), expected);
}

}  // namespace
