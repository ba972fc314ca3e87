// What each function answers for null pointers, empty inputs and inputs of different coordinate systems.
#include <cmath>
#include <functional>

#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/vxgeo.h"

namespace {

// Preset in result before a call. No row of the table expects -9, so finding it afterwards means
// that a call succeeded without writing an answer.
constexpr int untouched = -9;
// In place of an answer: the call returns 0 after "UVX_1".
constexpr int refused = -8;

// What one call may be given. The pointers are borrowed, and the tests set single ones to null to
// see how a function reacts.
struct arguments {
    spatialobject *a, *b;
    double* value;
    spatialobject* out;
    int* result;
};

// One row of the table: a function reduced to a common call, and the outcomes it must have. inputs
// is 1 or 2; for_null and for_empty hold either an answer or `refused`.
struct function_case {
    const char* name;
    std::function<int(const arguments&)> call;
    int inputs;
    bool has_value, has_output;
    int for_null, for_empty;
};

// Hands each parameter what its type asks for. Geometries beyond the inputs are the output.
template <class... Parameters>
function_case describe(const char* name, int (*function)(Parameters...), int inputs, int for_null, int for_empty) {
    // Everything is captured by value, since the call is stored in the table and runs after
    // describe has returned.
    const auto call = [=](const arguments& given) {
        // Twelve entries are enough for the longest matrix used here, that of func_affine_3d.
        static const double numbers[12] = {};
        // With one input both later places hold the output, so a second or a third geometry
        // parameter receives it. With two inputs, b comes in between.
        spatialobject* const geometries[] = {given.a, inputs == 2 ? given.b : given.out, given.out};
        int next = 0;
        const auto supply = [&]<class T>(std::type_identity<T>) -> T {
            if constexpr (std::is_same_v<T, spatialobject*>)
                return geometries[next++];
            else if constexpr (std::is_same_v<T, double*>)
                return given.value;
            else if constexpr (std::is_same_v<T, int*>)
                return given.result;
            else if constexpr (std::is_same_v<T, const double*>)
                return numbers;
            else if constexpr (std::is_same_v<T, const char*>)
                return "*********";
            else
                return T{};
        };
        // Braces make the arguments evaluate from left to right, and next depends on that. In a
        // parenthesised list the order would be unspecified, and a and b could change places.
        return std::apply(function, std::tuple<Parameters...>{supply(std::type_identity<Parameters>{})...});
    };
    // Counts the parameters of type spatialobject*. func_length has one such parameter and one
    // input, so it has no output; func_affine_2d has two, so the second is its output. A matrix,
    // being a const double*, does not count as a place for a value, which is a double*.
    const int geometries = (std::is_same_v<Parameters, spatialobject*> + ...);
    return {name, call, inputs, (std::is_same_v<Parameters, double*> || ...), geometries > inputs, for_null, for_empty};
}

#define UNARY(function, for_null, for_empty) describe(#function, function, 1, for_null, for_empty)
#define BINARY(function, for_null, for_empty) describe(#function, function, 2, for_null, for_empty)

// The two numbers are the outcomes for a null input and for empty ones. They differ where
// emptiness still allows an answer: two empty geometries are equal, so pred_equals gives 1 and
// pred_notequals 0, while both give -1 for a null. Tests that loop over the table pick up a new
// row without further code.
const function_case functions[] = {
    BINARY(func_geometry_intersect, -1, -1),
    BINARY(func_geometry_union, -1, 1),
    BINARY(func_geometry_difference, -1, -1),
    BINARY(func_geometry_symdifference, -1, -1),
    BINARY(func_node_intersect, -1, -1),
    BINARY(func_erase, -1, -1),
    BINARY(func_erase_outside, -1, -1),
    BINARY(func_split, -1, -1),
    BINARY(func_adjacent, -1, -1),
    BINARY(func_start_of, -1, -1),
    BINARY(func_end_of, -1, -1),
    BINARY(func_connect, -1, -1),
    BINARY(func_distance, 0, 0),
    BINARY(func_distance_max, 0, 0),
    BINARY(func_geometry_distance_as_pts, 0, 0),
    BINARY(func_LL_distance, 0, 0),
    BINARY(func_LL_distance_max, 0, 0),
    BINARY(func_separation, 0, 0),
    BINARY(func_azimuth_2pts, 0, 0),
    BINARY(func_slope_2pts, 0, 0),
    BINARY(pred_overlaps, -1, -1),
    BINARY(pred_overlaps_wstate, -1, -1),
    BINARY(pred_outside, -1, -1),
    BINARY(pred_outside_wstate, -1, -1),
    BINARY(pred_contained_by, -1, -1),
    BINARY(pred_contained_by_wstate, -1, -1),
    BINARY(pred_contains, -1, -1),
    BINARY(pred_contains_wstate, -1, -1),
    BINARY(pred_relate, -1, -1),
    BINARY(pred_equals, -1, 1),
    BINARY(pred_notequals, -1, 0),
    BINARY(pred_above, -1, -1),
    BINARY(pred_below, -1, -1),
    BINARY(pred_level, -1, -1),
    BINARY(pred_at_start_of, -1, -1),
    BINARY(pred_at_end_of, -1, -1),
    BINARY(pred_connected_to, -1, -1),
    BINARY(pred_adjacent_to, -1, -1),
    BINARY(pred_cross, -1, -1),
    UNARY(pred_issimple, -1, -1),
    UNARY(func_aggregate_intersect, -1, -1),
    UNARY(func_aggregate_node_intersect, -1, -1),
    UNARY(func_aggregate_symdifference, -1, -1),
    UNARY(func_aggregate_symdifference_parms, -1, -1),
    UNARY(func_dissolve, -1, -1),
    UNARY(func_geometry_boundary, -1, -1),
    UNARY(func_clean, -1, -1),
    UNARY(func_clean_withparams, -1, -1),
    UNARY(func_aggregate_distance, 0, 0),
    UNARY(func_convexhull, 0, 0),
    UNARY(func_buffer, 0, 0),
    UNARY(func_LL_buffer, 0, 0),
    UNARY(func_LL_area, 0, 1),
    UNARY(func_LL_perimeter, 0, 1),
    UNARY(func_LL_length, 0, 0),
    UNARY(func_area, 0, 0),
    UNARY(func_length, 0, 0),
    UNARY(func_length_3d, 0, 0),
    UNARY(func_perimeter, 0, 0),
    UNARY(func_perimeter_3d, 0, 0),
    UNARY(func_azimuth, 0, 0),
    UNARY(func_slope, 0, 0),
    UNARY(func_slope_avg, 0, 0),
    UNARY(func_slope_max, 0, 0),
    UNARY(func_slope_min, 0, 0),
    UNARY(func_extract_at, refused, 0),
    UNARY(func_extract_exterior_boundary, refused, 0),
    UNARY(func_extract_interior_boundary, refused, 0),
    UNARY(func_extract_curve, refused, 0),
    UNARY(func_extract_subcurve, refused, 0),
    UNARY(func_extract_expanded, refused, 0),
    UNARY(func_extract_pointn, refused, 0),
    UNARY(func_extract_begin_point, refused, 0),
    UNARY(func_extract_end_point, refused, 0),
    UNARY(func_transform, refused, 1),
    UNARY(func_affine_2d, refused, 1),
    UNARY(func_affine_3d, refused, 1),
};

class Convention : public testing::Test {
protected:
    // The answer, or `refused`; any other outcome fails the test.
    int outcome(const function_case& function, const arguments& given) {
        result = untouched;
        int returned = -1;
        const std::string codes = reported_codes([&] { returned = function.call(given); });
        // Success must come without a report and failure with exactly UVX_1. A call that returns 0
        // silently, or reports something and still returns nonzero, fails here.
        EXPECT_EQ(codes, returned ? "" : "UVX_1");
        // The calls of a test share out, so what one call put into it is released before the next.
        vxgeo_free_geometry(out.get());
        return returned ? result : refused;
    }

    // empty is a geometry object without primitives, which many functions answer differently from
    // a null pointer. googletest builds a new fixture for each test, so no state carries over
    // between tests.
    owned_geometry point = geometry_from("Point(1 2 3)"), empty, out;
    double value = 0;
    int result = untouched;
};

TEST_F(Convention, NullPointersForTheAnswerAreRefused) {
    for (const function_case& f : functions) {
        SCOPED_TRACE(f.name);
        // Both inputs are valid points, so the missing place for the result is the one thing wrong
        // with the call.
        EXPECT_EQ(outcome(f, {point.get(), point.get(), &value, out.get(), nullptr}), refused);
        // Functions without such a parameter are skipped, as the null would not reach them.
        EXPECT_TRUE(!f.has_value || outcome(f, {point.get(), point.get(), nullptr, out.get(), &result}) == refused);
        EXPECT_TRUE(!f.has_output || outcome(f, {point.get(), point.get(), &value, nullptr, &result}) == refused);
    }
}

TEST_F(Convention, NullAndEmptyInputsGetEachFunctionsOwnAnswer) {
    for (const function_case& f : functions) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(outcome(f, {nullptr, point.get(), &value, out.get(), &result}), f.for_null);
        // With two inputs the null now stands second. A function of one input ignores b and gets
        // its null in first place again.
        EXPECT_EQ(outcome(f, {f.inputs == 2 ? point.get() : nullptr, nullptr, &value, out.get(), &result}), f.for_null);
        EXPECT_EQ(outcome(f, {empty.get(), empty.get(), &value, out.get(), &result}), f.for_empty);
    }
}

// Where a text has the marker 99, its hostile copy has a number that is not finite and its twin keeps the 99.
TEST_F(Convention, ACoordinateThatIsNoFiniteNumberMakesAnInputUnusable) {
    constexpr double marker = 99;
    // The marker stands in a later vertex, in a y, or in the second member of a list, so a
    // function that looked at the first x alone would miss it.
    const char* const texts[] = {"Polygon(Points(0 0, 10 0, 99 10, 0 0))", "Line(5 5, 99 6, 7 7)", "Point(1 99)",
                                 "LIST{Point(1 1), Box(2 2, 3 99)}"};
    for (const double number : {std::nan(""), infinity, -infinity}) {
        for (const char* text : texts) {
            // twin has the same shape with finite numbers, so the replaced number is all that sets
            // the two apart.
            owned_geometry hostile = geometry_with(text, marker, number), twin = geometry_from(text);
            for (const function_case& f : functions) {
                SCOPED_TRACE(testing::Message() << f.name << " of " << text << " with " << number);
                // An unusable input must be answered like a null one, in first place here and in
                // second place below.
                EXPECT_EQ(outcome(f, {hostile.get(), twin.get(), &value, out.get(), &result}), f.for_null);
                const arguments hostile_second{twin.get(), hostile.get(), &value, out.get(), &result};
                EXPECT_TRUE(f.inputs < 2 || outcome(f, hostile_second) == f.for_null);
            }
        }
    }
}

// Each case answers what the function answers for an input that it cannot use: those that copy a geometry refuse
// it as they refuse a null one.
TEST_F(Convention, NumbersThatAreNotFiniteAreRefusedWhereverTheyEnter) {
    const double nan = std::nan("");
    owned_geometry box = geometry_from("Box(-5 -5, 15 15)"), line = geometry_from("Line(0 0, 1 1)");
    owned_geometry far_point = geometry_with("Point(99 0)", 99, -infinity);
    owned_geometry nan_line = geometry_with("Line(0 0, 99 1)", 99, nan);
    owned_geometry nan_ring = geometry_with("Polygon(0 0, 99 0, 0 1, 0 0)", 99, nan);
    owned_geometry nan_centroid = geometry_from("Box(0 0, 2 2)");
    owned_geometry nan_tangent = geometry_from("Curve(10, Points(0 0, 1 1, 2 0))");
    // Set after parsing, so the coordinates stay finite and just a stored value is bad: the
    // centroid here, the start tangent of a curve below.
    nan_centroid->centroid = xy(nan, nan);
    vxgeo_have_curve(nan_tangent.get())->tangents.start.y = nan;
    owned_list<spatialobject> members;
    ASSERT_TRUE(members.append(*far_point) && members.append(*box));

    // Each of the matrices with a nan or an infinity has a single such entry. huge_scale is finite
    // throughout, but it takes an x of 2 to 2e308, beyond the largest double of about 1.8e308.
    const double shift_by_nan[] = {1, 0, nan, 0, 1, 0}, shift_by_infinity[] = {1, 0, 0, 0, 1, -infinity};
    const double turn_by_nan[] = {1, 0, nan, 1, 0, 0, 1, 0, 0}, no_turn[] = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    const double far_shift[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, infinity}, huge_scale[] = {1e308, 0, 0, 0, 1, 0};
    const st_point points[] = {{xy(1, 1), nullptr}, {xy(nan, 1), nullptr}};
    int flags[2] = {};
    // n selects what is wrong: 2 includes the point with the nan, while 1 stops at the finite
    // point, so that the polygon alone is at issue.
    const auto query = [&](int n, spatialobject& polygon) {
        return pred_overlaps_pointlist_polygon_wstate(points, flags, n, vxgeo_have_polygon(&polygon), 0, nullptr);
    };
    // Calls that do not fit the table, because they take a list, a tolerance or a matrix of their
    // own, or have no result parameter.
    const struct {
        const char* what;
        std::function<int()> call;
        int answer;  // `refused`, or what the result holds
        const char* codes;
    } cases[] = {
        {"a list member", [&] { return func_geometry_symdifference_bylist(members.get(), out.get(), &result); },
         VXGEO_UNDETERMINED, ""},
        {"an extraction", [&] { return func_extract_begin_point(nan_line.get(), out.get(), &result); }, refused,
         "UVX_1"},
        {"a type filter", [&] { return func_filter_polygons(nan_ring.get(), out.get()); }, refused, "UVX_1"},
        {"a thinning", [&] { return func_filter(nan_line.get(), 1, out.get()); }, refused, "UVX_1"},
        {"a tolerance", [&] { return func_filter(line.get(), nan, out.get()); }, refused, "UVX_1"},
        {"an infinite tolerance", [&] { return func_filter(line.get(), infinity, out.get()); }, refused, "UVX_1"},
        {"a concatenation", [&] { return func_concat(line.get(), nan_line.get(), out.get()); }, refused, "UVX_1"},
        {"a matrix", [&] { return func_affine_2d(line.get(), shift_by_nan, out.get(), &result); }, refused, "UVX_1"},
        {"a shift", [&] { return func_affine_2d(line.get(), shift_by_infinity, out.get(), &result); }, refused,
         "UVX_1"},
        {"a turn", [&] { return func_transform(line.get(), nullptr, turn_by_nan, out.get(), &result); }, refused,
         "UVX_1"},
        {"an origin", [&] { return func_transform(line.get(), nan_line.get(), no_turn, out.get(), &result); }, refused,
         "UVX_1"},
        {"a shift in space", [&] { return func_affine_3d(line.get(), far_shift, out.get(), &result); }, refused,
         "UVX_1"},
        {"a scale beyond range", [&] { return func_affine_2d(nan_tangent.get(), huge_scale, out.get(), &result); },
         refused, "UVX_1"},
        {"a point queried", [&] { return query(2, *box); }, refused, "UVX_1"},
        {"a polygon queried", [&] { return query(1, *nan_ring); }, refused, "UVX_1"},
        {"a stored centroid", [&] { return func_centroid(nan_centroid.get(), out.get()); }, refused, "UVX_1"},
        {"a stored tangent", [&] { return func_length(nan_tangent.get(), &value, &result); }, VXGEO_FALSE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A call without a result parameter leaves the -9 in place, so if it succeeded its answer
        // would be -9 and not `refused`.
        result = untouched;
        int returned = -1;
        EXPECT_EQ(reported_codes([&] { returned = c.call(); }), c.codes);
        EXPECT_EQ(returned ? result : refused, c.answer);
        // Whether a case is refused or answered, it may not leave anything in the output.
        EXPECT_FALSE(has_primitives(out.get()));
        vxgeo_free_geometry(out.get());
    }
}

// Finite input near the range of a double may give a measure, a coordinate or a centroid that a double cannot hold.
// None is handed out: each is reported, and answered as the function's failure.
TEST_F(Convention, AResultBeyondTheRangeOfADoubleIsAFailure) {
    // This helper and made_by turn a function into a call that takes the input alone. The function
    // is copied because the parameter is gone when the inner lambda runs; value, out and result
    // belong to the fixture and are still there.
    const auto measured_by = [&](auto measure) {
        return [&, measure](spatialobject* g) { return measure(g, &value, &result); };
    };
    const auto made_by = [&](auto make) { return [&, make](spatialobject* g) { return make(g, out.get(), &result); }; };
    const double doubling[] = {2, 0, 0, 0, 2, 0};
    const struct {
        const char* input;
        std::function<int(spatialobject*)> call;
        const char* what;
    } cases[] = {
        {"Circle(0, 0, 1e308)", measured_by(func_length), "length"},
        {"Line(-1e308 0, 1e308 0)", measured_by(func_length), "length"},
        {"Box(-1e308 -1e308, 1e308 1e308)", measured_by(func_area), "area"},
        {"Box(-1e308 -1e308, 1e308 1e308)", measured_by(func_perimeter), "perimeter"},
        {"Box(1e307 1e307, 1.7e308 1.7e308)", [&](spatialobject* g) { return func_center_of_gravity(g, out.get()); },
         "centre of gravity"},
        {"Circle(0, 0, 1e308)", made_by(func_extract_expanded), "densified circle"},
        {"Circle(0, 0, 1e308)", [&](spatialobject* g) { return func_envelope(g, out.get()); }, "envelope"},
        {"Box(-1e308 -1e308, 1e308 1e308)", [&](spatialobject* g) { return func_extract_at(g, 0, out.get(), &result); },
         "centroid of a copy"},
        {"Box(-1e308 -1e308, 1e308 1e308)", [&](spatialobject* g) { return func_contain(g, g, out.get(), &result); },
         "centroid of a copy"},
        {"Box(-1e308 -1e308, 1e308 1e308)", [&](spatialobject* g) { return func_filter_polygons(g, out.get()); },
         "centroid of a copy"},
        {"Box(0 0, 1e308 1e308)", [&](spatialobject* g) { return func_affine_2d(g, doubling, out.get(), &result); },
         "transform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " of " << c.input);
        owned_geometry g = geometry_from(c.input);
        // No length or area can be -1, so finding it after the call shows that nothing was stored.
        value = -1;
        result = untouched;
        int returned = -1;
        EXPECT_EQ(reported_codes([&] { returned = c.call(g.get()); }), "UVX_1");
        // Two forms of failure are accepted: a return of 0, or a nonzero return with VXGEO_FALSE
        // as the answer. Both come with a report, which outcome() would reject for a nonzero
        // return, so the call is made without it.
        EXPECT_TRUE(returned == 0 || result == VXGEO_FALSE) << returned << " " << result;
        EXPECT_EQ(value, -1);
        EXPECT_FALSE(has_primitives(out.get()));
        vxgeo_free_geometry(out.get());
    }
}

// A z is unusable only to a function that computes with it.
TEST_F(Convention, AHeightThatIsNoFiniteNumberMattersOnlyInSpace) {
    for (const double height : {std::nan(""), infinity}) {
        owned_geometry high = geometry_with("Point(1 2 99)", 99, height),
                       line = geometry_with("Line(0 0 0, 3 4 99)", 99, height);
        owned_geometry level = geometry_from("Point(1 3 0)");
        for (const auto function : {func_length_3d, func_slope, func_slope_avg}) {
            // describe() gives the function the same form as a row of the table. The name and the
            // two expected numbers are mere fillers, since outcome() does not read them.
            EXPECT_EQ(outcome(describe("", function, 1, 0, 0), {line.get(), nullptr, &value, nullptr, &result}), 0);
        }
        // Neither yes nor no can be said of a height that is not finite, so all three comparisons
        // leave the question open.
        for (const auto function : {pred_above, pred_below, pred_level}) {
            EXPECT_EQ(outcome(describe("", function, 2, 0, 0), {high.get(), level.get(), nullptr, nullptr, &result}),
                      VXGEO_UNDETERMINED);
        }
        EXPECT_EQ(outcome(describe("", func_separation, 2, 0, 0), {high.get(), level.get(), &value, nullptr, &result}),
                  0);
        // Seen in the plane, the same line runs from 0 0 to 3 4, so its length is 5 whatever the
        // height. The next check reads the value that this call has stored.
        EXPECT_EQ(outcome(describe("", func_length, 1, 0, 0), {line.get(), nullptr, &value, nullptr, &result}), 1);
        EXPECT_EQ(value, 5);
    }
}

TEST_F(Convention, InputsOfDifferentCsidAreRefused) {
    // The coordinates are those of point, so the csid is what makes the pair unacceptable.
    owned_geometry elsewhere = geometry_from("Spatial(Point(1 2 3), 7)");
    for (const function_case& f : functions) {
        // A single input has no other csid to disagree with.
        if (f.inputs < 2) continue;
        SCOPED_TRACE(f.name);
        const arguments given{point.get(), elsewhere.get(), &value, out.get(), &result};
        // The code is UVX_M, not the UVX_1 that outcome() insists on, so the call is made
        // directly. Functions that answer a null input with -1 or 0 have to refuse here too.
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(f.call(given), 0); }), "UVX_M");
        EXPECT_FALSE(has_primitives(out.get()));
    }
}

}  // namespace
