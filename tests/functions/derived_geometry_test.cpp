// The functions that build a geometry from another without the engine: pieces, boxes, points, copies and filters.
#include <cmath>
#include <functional>
#include <limits>

#include "support/allocation.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/vxgeo.h"

namespace {

using maker = std::function<int(spatialobject* g, spatialobject* out, int* result)>;

// Points and the stored coordinates of curves, separated by bars.
std::string outline(const spatialobject& geometry) {
    std::string text;
    // The bar is added only once text is non-empty, so mixture reads "0 0 | 1 1, 2 2 | 10 10, 20
    // 10, 10 20, 10 10", and a geometry without primitives gives the empty string that the tables
    // below use for no result.
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : " | ") + part; };
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type == VXGEO_POINT) add(coords_text(primitive.body.point.coord));
        for_each_curve(primitive, [&](const st_curve& curve) {
            add(coords_text(coords_of(curve)));
            return true;
        });
    }
    return text;
}

// Wraps a function of either signature as a maker, so that one table can hold them all. The
// arguments between input and output are bound by value; for an array that is only its pointer, so
// what it points to must outlive the maker, as the constants at namespace scope do.
template <class Function, class... Arguments>
maker with(Function function, Arguments... arguments) {
    return [=](spatialobject* g, spatialobject* out, int* result) {
        // A function that can be called without a result pointer reports success alone, so the
        // answer is read off the output after the call: 1 if it holds primitives, 0 if not.
        if constexpr (std::is_invocable_v<Function, spatialobject*, Arguments..., spatialobject*>) {
            const int made = function(g, arguments..., out);
            *result = has_primitives(out);
            return made;
        } else {
            return function(g, arguments..., out, result);
        }
    };
}

// Vertex n lies at x = n, which makes indices readable in the answers: a subcurve from 1 over 2
// segments is "1 0, 2 0, 3 0", point 2 is "2 0", and point 5 is one past the end, so there is
// none.
const char* const polyline = "Line(0 0, 1 0, 2 0, 3 0, 4 0)";
// The hole is a triangle only 0.5 high, so a filter of 1 drops it and keeps the exterior.
const char* const holed = "Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(1 1, 8 1, 8 1.5, 1 1))";
// The second line runs towards the joint at (1 0), so expanding the path must turn it round: 0 0,
// 1 0, 2 5. The joint lies 5 / sqrt(29), about 0.93, from the chord between the ends, hence a
// filter of 1 removes it.
const char* const path = "Path(LIST{Line(0 0, 1 0), Line(2 5, 1 0)})";
const char* const mixture = "LIST{Point(0 0), Line(1 1, 2 2), Polygon(10 10, 20 10, 10 20, 10 10)}";
const char* const malformed_arc = "CircularArc(0 0, 1 1, 2 0, 3 3)";  // flagged invalid: no densified form

// Three numbers per axis: scale, shift and turn in degrees. scale_and_shift takes (1 1 5) to
// (1*2+10, 1*3+20, 5). In two_turns the angles add up to 90: (3 2) lies (2 1) from the centre (1
// 1), which turns to (-1 2) and lands on (0 3), with 4.4e-16 left by rounding.
const double scale_and_shift[] = {2, 10, 0, 3, 20, 0, 1, 0, 0}, two_turns[] = {1, 0, 30, 1, 0, 60, 0, 0, 0};
// The turns go about x, then y, then z, and the scale follows: (1 2 3) becomes (1 -3 2), (2 -3 -1)
// and (3 2 -1), and doubling z gives (3 2 -2).
const double three_turns[] = {1, 0, 90, 1, 0, 90, 2, 0, 90};
// Row by row, with the shift last in each row. shear_3d computes x + z, y and z + 7, so (1 1 2)
// goes to (3 1 9); a point without z keeps its x and gains no z.
const double shift_2d[] = {1, 0, 5, 0, 1, -3}, shear_3d[] = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 7};
const spatialobject about_1_1{.centroid = xy(1, 1)};

// An empty outline stands for the answer VXGEO_FALSE.
const struct {
    maker make;
    // The centre of gravity weighs by area: boxes of 1 and 3 centred at x = 0.5 and 5.5 give (0.5
    // + 3 * 5.5) / 4 = 4.25. A filter far larger than the polygon, 1e300, leaves just its centre.
    const char *input, *expected;
} derivations[] = {
    {with(func_extract_at, 1), mixture, "1 1, 2 2"},
    {with(func_extract_at, 3), mixture, ""},
    {with(func_extract_at, -1), mixture, ""},
    {with(func_extract_exterior_boundary), holed, "0 0, 9 0, 9 9, 0 9, 0 0"},
    {with(func_extract_exterior_boundary), mixture, ""},
    {with(func_extract_interior_boundary, 0), holed, "1 1, 8 1, 8 1.5, 1 1"},
    {with(func_extract_interior_boundary, 1), holed, ""},
    {with(func_extract_curve, 1), path, "2 5, 1 0"},
    {with(func_extract_expanded), path, "0 0, 1 0, 2 5"},
    {with(func_extract_subcurve, 1, 2), polyline, "1 0, 2 0, 3 0"},
    {with(func_extract_subcurve, 4, 1), polyline, ""},
    {with(func_extract_subcurve, 1, 0), polyline, ""},
    {with(func_extract_subcurve, 1, INT32_MAX), "CircularArc(0 0, 1 1, 2 0, 3 -1, 4 0)", "2 0, 3 -1, 4 0"},
    {with(func_extract_pointn, 2), polyline, "2 0"},
    {with(func_extract_pointn, 5), polyline, ""},
    {with(func_extract_begin_point), polyline, "0 0"},
    {with(func_extract_end_point), polyline, "4 0"},
    {with(func_envelope), "Point(0 0)", "-2e-10 -2e-10, 2e-10 -2e-10, 2e-10 2e-10, -2e-10 2e-10, -2e-10 -2e-10"},
    {with(func_envelope_mm), polyline, "-1e-10 -1e-10, 4 -1e-10, 4 1e-10, -1e-10 1e-10, -1e-10 -1e-10"},
    {with(func_envelope_mm), mixture, "0 0, 20 0, 20 20, 0 20, 0 0"},
    {with(func_centroid), "Box(0 0, 2 4)", "1 2"},
    {with(func_center_of_gravity), "LIST{Box(0 0, 1 1), Box(4 0, 7 1)}", "4.25 0.5"},
    {with(func_transform, nullptr, +scale_and_shift), "Line(1 1 5, 0 0 6)", "12 23 5, 10 20 6"},
    {with(func_transform, &about_1_1, +two_turns), "Point(3 2 5)", "4.4408921e-16 3 5"},
    {with(func_transform, nullptr, +three_turns), "Point(1 2 3)", "3 2 -2"},
    {with(func_affine_2d, +shift_2d), holed, "5 -3, 14 -3, 14 6, 5 6, 5 -3 | 6 -2, 13 -2, 13 -1.5, 6 -2"},
    {with(func_affine_3d, +shear_3d), "LIST{Point(1 1 2), Point(1 1)}", "3 1 9 | 1 1"},
    {with(func_filter_curves), mixture, "1 1, 2 2"},
    {with(func_filter_polygons), mixture, "10 10, 20 10, 10 20, 10 10"},
    {with(func_filter_paths), mixture, ""},
    {with(func_filter, 0.0), polyline, "0 0, 4 0"},
    {with(func_filter, 1.0), holed, "0 0, 9 0, 9 9, 0 9, 0 0"},
    {with(func_filter, 1.0), path, "0 0, 2 5"},
    {with(func_filter, 9.0), "Polygon(0 0, 9 0, 9 9, 0 9, 0 0)", "0 0, 9 0, 9 9, 0 9, 0 0"},
    {with(func_filter, 1e300), holed, "4.5 4.5"},
    {with(func_filter, 1.5), "CircularArc(1 0, 0 1, -1 0)", "1 0, -1 0"},
    {with(func_filter, 1.5), malformed_arc, "0 0, 1 1, 2 0, 3 3"},
    {with(func_extract_expanded), malformed_arc, ""},
};

TEST(DerivedGeometry, HasTheExpectedCoordinatesAndTheInputsCsid) {
    for (const auto& c : derivations) {
        SCOPED_TRACE(c.input);
        owned_geometry input = geometry_from(c.input), out;
        input->csid = 7;
        // No row expects -9, so a call that leaves result unwritten fails the comparison below.
        int result = -9;
        // Finding nothing is an answer and not a failure: rows with an empty outline must return 1
        // and report no code too.
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(c.make(input.get(), out.get(), &result), 1); }), "");
        EXPECT_EQ(outline(*out), c.expected);
        EXPECT_EQ(result, *c.expected != '\0');
        EXPECT_TRUE(!result || (out->csid == 7 && !is_unset(out->llb)));
    }
}

TEST(DerivedGeometry, IsRightOrFailsWhenMemoryRunsOut) {
    for (const auto& c : derivations) {
        SCOPED_TRACE(std::string(c.input) + " to " + c.expected);
        // Built outside the repeated body, so the input is whole in every repetition.
        owned_geometry input = geometry_from(c.input);
        for_each_failing_allocation([&] {
            owned_geometry out;
            int result = 0;
            // Giving up is allowed, but a call that returns success must have made everything: a
            // piece dropped for want of memory would show in the outline.
            if (!c.make(input.get(), out.get(), &result)) return;
            EXPECT_EQ(outline(*out), c.expected);
        });
    }
}

TEST(LineEnds, ThoseThatTouchAreFound) {
    // The direction decides which stored end counts as the start: under VXGEO_REVERSE polyline
    // starts at 4 0 and ends at 0 0. The ends in either come in stored order all the same. The
    // last box holds both ends in its interior, which does not count as touching.
    const struct {
        const char* target;
        int32_t direction;
        const char *start, *end, *either;
    } cases[] = {
        {"Point(0 0)", VXGEO_FORWARD, "0 0", "", "0 0"},
        {"Point(0 0)", VXGEO_REVERSE, "", "0 0", "0 0"},
        {"LIST{Line(4 -1, 4 1), Box(-1 -1, 0 1)}", VXGEO_REVERSE, "4 0", "0 0", "0 0 | 4 0"},
        {"Box(-1 -1, 5 1)", VXGEO_FORWARD, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        owned_geometry target = geometry_from(c.target), line = geometry_from(polyline);
        vxgeo_have_curve(line.get())->direction = c.direction;
        // The first tuple fixes the element type for the two braced ones after it. Each function
        // is paired with the predicate that must give the same answer.
        for (const auto& [function, predicate, expected] : {std::tuple{&func_start_of, &pred_at_start_of, c.start},
                                                            {func_end_of, pred_at_end_of, c.end},
                                                            {func_connect, pred_connected_to, c.either}}) {
            owned_geometry out;
            int made = -9, holds = -9;
            EXPECT_EQ(function(target.get(), line.get(), out.get(), &made), 1);
            EXPECT_EQ(predicate(target.get(), line.get(), &holds), 1);
            EXPECT_EQ(outline(*out), expected);
            EXPECT_EQ(made, *expected != '\0');
            EXPECT_EQ(holds, made);
        }
    }
}

TEST(Concat, CoversBothOperandsAndCanBeStored) {
    owned_geometry a = geometry_from("Point(0 0)"), b = geometry_from("Point(9 9)"), empty, both, stored, only_b;
    // The first operand declares itself a single point, which does not fit a result of two; the
    // copy below must accept that result nonetheless.
    a->ogc_type = VXGEO_OGC_POINT;
    ASSERT_EQ(func_concat(a.get(), b.get(), both.get()), 1);
    EXPECT_EQ(coords_text(both->urt), "9 9");
    ASSERT_EQ(vxgeo_copy_geometry(both.get(), stored.get()), 1);
    EXPECT_EQ(outline(*stored), "0 0 | 9 9");
    ASSERT_EQ(func_concat(empty.get(), b.get(), only_b.get()), 1);
    EXPECT_EQ(outline(*only_b), "9 9");
}

TEST(Contain, CopiesOnlyAContainedGeometry) {
    owned_geometry line = geometry_from("Line(1 1, 2 2)"), box = geometry_from("Box(0 0, 3 3)"), out;
    int result = -9;
    // The first operand is the one copied, and only if the second contains it. The box is not
    // within the line, so the call succeeds with the answer 0.
    EXPECT_EQ(func_contain(box.get(), line.get(), out.get(), &result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(func_contain(line.get(), box.get(), out.get(), &result), 1);
    EXPECT_EQ(outline(*out), "1 1, 2 2");
}

TEST(Centroids, FailForWhatHasNone) {
    owned_geometry empty, out;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(func_centroid(empty.get(), out.get()), 0); }), "UVX_1");
    // A line has no area to weigh. The polygon's ring crosses itself at x = 1, and its lobes of
    // 0.5 and 2 run opposite ways, so its signed area is 1.5: a check for zero area alone would
    // let it pass.
    for (const char* text : {polyline, "Polygon(0 0, 3 2, 3 0, 0 1, 0 0)"}) {
        EXPECT_EQ(func_center_of_gravity(geometry_from(text).get(), out.get()), 0) << text;
    }
}

// A point or a box computed from a coordinate that is no number would be no answer. The centre of gravity fails
// silently, as it does for everything else it cannot weigh.
TEST(Centroids, AndEnvelopesRefuseACoordinateThatIsNoFiniteNumber) {
    const struct {
        int (*function)(spatialobject*, spatialobject*);
        const char* code;
    } refusals[] = {
        {func_centroid, "UVX_1"}, {func_center_of_gravity, ""}, {func_envelope, "UVX_1"}, {func_envelope_mm, "UVX_1"}};
    // Both kinds are needed: comparisons with NaN are false, while infinity compares like a very
    // large number.
    for (const double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        owned_geometry hostile = geometry_with("Polygon(Points(0 0, 10 0, 99 10, 0 0))", 99, number), out;
        for (const auto& [function, code] : refusals) {
            EXPECT_EQ(reported_codes([&] { EXPECT_EQ(function(hostile.get(), out.get()), 0); }), code);
        }
        owned_list<spatialobject> list;
        ASSERT_TRUE(list.append(*hostile));
        int result = -9;
        // Unlike the four functions above, this one returns 1 and tells of the bad coordinate
        // through its result and the code.
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(func_boundingbox_bylist(list.get(), out.get(), &result), 1); }),
                  "UVX_1");
        EXPECT_EQ(result, VXGEO_UNDETERMINED);
    }
}

TEST(BoundingBox, HasZOnlyWhenAllElementsHaveAndNeedsOneCsid) {
    owned_geometry low = geometry_from("Point(0 0 1)"), high = geometry_from("Point(2 3 4)");
    owned_geometry flat = geometry_from("Point(5 5)");
    owned_list<spatialobject> list;
    int result = -9;
    // The list keeps growing from call to call, so each expectation below is about all elements
    // added so far, and their order matters.
    const auto corner_after_adding = [&](const spatialobject& element) {
        owned_geometry out;
        EXPECT_TRUE(list.append(element));
        EXPECT_EQ(func_boundingbox_bylist(list.get(), out.get(), &result), 1);
        return result == 1 ? coords_text(out->urt) : std::to_string(result);
    };
    // A blank geometry alone has no box. It stays in the list, yet neither widens the later boxes
    // nor takes their z away.
    EXPECT_EQ(corner_after_adding(blank_geometry), "0");
    EXPECT_EQ(corner_after_adding(*low), "1e-10 1e-10 1");
    EXPECT_EQ(corner_after_adding(*high), "2 3 4");
    EXPECT_EQ(corner_after_adding(*flat), "5 5");
    flat->csid = 3;
    EXPECT_EQ(reported_codes([&] { EXPECT_EQ(corner_after_adding(*flat), "-1"); }), "UVX_M");
}

TEST(Transform, AnOrientationPointMovesAtItsVertexsHeight) {
    owned_geometry point = geometry_from("Point(0 0 100)"), out;
    vxgeo_have_point(point.get())->dynamic = allocate_copy(st_point_dynamic{2, 2, xy(1, 0)}).release();
    int result = 0;
    ASSERT_EQ(func_affine_3d(point.get(), shear_3d, out.get(), &result), 1);
    // The shear adds z to x, and the orientation has no z of its own: with the vertex's 100 it
    // moves to 1 + 100 = 101, without it x would stay 1.
    EXPECT_EQ(coords_text(vxgeo_have_point(out.get())->dynamic->orientation), "101 0");
}

TEST(Filters, LeaveNothingOfWhatTheyRemoveAndKeepDirections) {
    owned_geometry points, thinned, arc = geometry_from("CircularArc(1 0, 0 1, -1 0)");
    ASSERT_EQ(func_filter_points(geometry_from(mixture).get(), points.get()), 1);
    // The centroid and the box must be those of the remaining point; the box of mixture reached to
    // 20 20.
    EXPECT_EQ(coords_text(points->centroid) + ", " + coords_text(points->urt), "0 0, 0 0");

    vxgeo_have_curve(arc.get())->direction = VXGEO_REVERSE;
    ASSERT_EQ(func_filter(arc.get(), 0.1, thinned.get()), 1);
    EXPECT_EQ(vxgeo_have_curve(thinned.get())->direction, VXGEO_REVERSE);
}

}  // namespace
