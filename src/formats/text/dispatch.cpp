// The type system of the language: which arguments each function takes, and which builder makes its value.
#include <cmath>

#include "cogo/vector_2d.hpp"
#include "formats/text/builders.hpp"
#include "formats/text/lexer.hpp"

namespace {

constexpr reporter report{"vxgeo_pfunction"};

// A set of value kinds, one bit each. Bit 0, which no value has, lets the argument be left out.
using kinds = uint32_t;

// Has to be bit 0: accepts refuses a value of that kind before it tests the bits, so this bit only
// speaks about places left empty.
constexpr kinds optional = 1 << VXGEO_VALUE_NONE;
constexpr kinds geometry = 1 << VXGEO_VALUE_GEOMETRY;
constexpr kinds point = 1 << VXGEO_VALUE_POINT;
constexpr kinds curve = 1 << VXGEO_VALUE_CURVE;
constexpr kinds path = 1 << VXGEO_VALUE_PATH;
constexpr kinds polygon = 1 << VXGEO_VALUE_POLYGON;
constexpr kinds number = 1 << VXGEO_VALUE_NUMBER;
constexpr kinds boolean = 1 << VXGEO_VALUE_BOOLEAN;
constexpr kinds points = 1 << VXGEO_VALUE_POINT_LIST;
constexpr kinds curves = 1 << VXGEO_VALUE_CURVE_LIST;
constexpr kinds paths = 1 << VXGEO_VALUE_PATH_LIST;
constexpr kinds polygons = 1 << VXGEO_VALUE_POLYGON_LIST;
constexpr kinds primitives = 1 << VXGEO_VALUE_PRIMITIVE_LIST;

constexpr kinds centroid = point | optional;
constexpr kinds ring = curve | path | points | curves;
// There is no single point in this set; that gap lets a point in second place mean the centroid
// instead of a hole.
constexpr kinds holes = ring | polygon | paths | polygons;
constexpr kinds content = holes | point | primitives;

// Angles are degrees in the language and radians in the C++ functions: SIN of 30 passes about
// 0.5236 on and returns about 0.5, and ATAN2 of 1, 1 turns about 0.7854 back into 45. The second
// number is read only for the two tokens whose rows demand one.
double maths_result(const constructor_call& call) {
    const double a = call.number(0);
    switch (call.token) {
        case VXGEO_TOKEN_SIN: return std::sin(a * radians_per_degree);
        case VXGEO_TOKEN_COS: return std::cos(a * radians_per_degree);
        case VXGEO_TOKEN_TAN: return std::tan(a * radians_per_degree);
        case VXGEO_TOKEN_ASIN: return std::asin(a) * degrees_per_radian;
        case VXGEO_TOKEN_ACOS: return std::acos(a) * degrees_per_radian;
        case VXGEO_TOKEN_ATAN: return std::atan(a) * degrees_per_radian;
        case VXGEO_TOKEN_ATAN2: return std::atan2(a, call.number(1)) * degrees_per_radian;
        case VXGEO_TOKEN_SQRT: return std::sqrt(a);
        case VXGEO_TOKEN_POW: return std::pow(a, call.number(1));
        // Serves ABS, the one remaining token whose row names build_number. A new function with
        // that builder needs a case above, or it would return the absolute value.
        default: return std::fabs(a);
    }
}

bool build_number(constructor_call& call) { return call.yield(value_of(maths_result(call))); }
bool pass_on(constructor_call& call) { return call.yield(take_value(call.args[0])); }

// One row of the table. Through the dispatch a builder runs only after accepts has succeeded, so
// it can read an argument without testing its kind; vxgeo_spatial_csid relies on this for its last
// number. Changing a row therefore means checking its builder.
struct form {
    int16_t token;
    kinds arguments[4];  // 0 where the form has no more
    value_builder* build;

    // Compares position by position, then requires the places left over to be empty or optional.
    // For the first point row, two numbers pass: the third place is optional and the fourth is 0.
    // One number fails, because the second place is neither.
    bool accepts(std::span<const vxgeo_value> args) const {
        if (args.size() > std::size(arguments)) return false;
        for (size_t i = 0; i < args.size(); ++i) {
            const int kind = args[i].kind;
            // NONE is refused first, as its bit would match an optional place. The upper bound
            // keeps the shift within the known kinds, and a place of 0 refuses every kind, so
            // surplus arguments need no test of their own.
            if (kind == VXGEO_VALUE_NONE || kind > VXGEO_VALUE_PRIMITIVE_LIST || !(arguments[i] >> kind & 1)) {
                return false;
            }
        }
        return std::ranges::all_of(std::span(arguments).subspan(args.size()),
                                   [](kinds k) { return k == 0 || k & optional; });
    }
};

// Points come first, since a long text is mostly points.
constexpr form forms[] = {
    {VXGEO_TOKEN_POINT, {number, number, number | optional}, build_point},
    {VXGEO_TOKEN_POINT, {point | points}, pass_on},
    {VXGEO_TOKEN_POINT_DYNAMIC, {point, number, number, point}, build_dynamic_point},

    {VXGEO_TOKEN_POLYLINE, {point, point | optional}, build_plain_curve},
    {VXGEO_TOKEN_POLYLINE, {points, centroid}, build_plain_curve},
    {VXGEO_TOKEN_ARC, {point, point, point}, build_plain_curve},
    {VXGEO_TOKEN_ARC, {points, centroid}, build_plain_curve},
    {VXGEO_TOKEN_BEZIER, {points, centroid}, build_plain_curve},
    {VXGEO_TOKEN_CIRCLE, {point, point | number}, build_circle},
    {VXGEO_TOKEN_CIRCLE, {number, number, number}, build_circle},
    {VXGEO_TOKEN_SPLINE, {points, centroid}, build_spline_by_angles},
    {VXGEO_TOKEN_SPLINE, {number, points, centroid}, build_spline_by_angles},
    {VXGEO_TOKEN_SPLINE, {points, number, centroid}, build_spline_by_angles},
    {VXGEO_TOKEN_SPLINE, {number, points, number, centroid}, build_spline_by_angles},
    {VXGEO_TOKEN_SPLINE, {point, points, point, centroid}, build_spline_by_points},
    {VXGEO_TOKEN_PATH, {curve | points | curves, centroid}, build_path},

    {VXGEO_TOKEN_POLYGON, {ring, centroid}, build_polygon},
    {VXGEO_TOKEN_POLYGON, {ring | polygon, holes, centroid}, build_polygon},
    {VXGEO_TOKEN_BOX, {points}, build_box},
    {VXGEO_TOKEN_BOX, {point, point}, build_box},
    {VXGEO_TOKEN_BOX, {number, number, number, number}, build_box},
    {VXGEO_TOKEN_BOX_WH, {number, number, number, number}, build_box_by_size},
    {VXGEO_TOKEN_QUAD, {points}, build_quad},
    {VXGEO_TOKEN_QUAD, {point, point, point, point}, build_quad},
    {VXGEO_TOKEN_TRIANGLE, {points}, build_triangle},
    {VXGEO_TOKEN_TRIANGLE, {point, point, point}, build_triangle},

    {VXGEO_TOKEN_SPATIAL, {content | optional, centroid}, vxgeo_spatial},
    {VXGEO_TOKEN_SPATIAL, {number}, vxgeo_spatial_csid},
    {VXGEO_TOKEN_SPATIAL, {content, number}, vxgeo_spatial_csid},
    {VXGEO_TOKEN_SPATIAL, {content, point, number}, vxgeo_spatial_csid},
    {VXGEO_TOKEN_ASSEMBLED, {geometry, boolean}, build_assembled},
    {VXGEO_TOKEN_ASSEMBLED, {content}, build_assembled},
    {VXGEO_TOKEN_CLOSED, {curve | path | polygon, boolean}, build_closed},
    {VXGEO_TOKEN_FORWARD, {curve | path}, build_directed},
    {VXGEO_TOKEN_REVERSE, {curve | path}, build_directed},

    {VXGEO_TOKEN_SIN, {number}, build_number},
    {VXGEO_TOKEN_COS, {number}, build_number},
    {VXGEO_TOKEN_TAN, {number}, build_number},
    {VXGEO_TOKEN_ASIN, {number}, build_number},
    {VXGEO_TOKEN_ACOS, {number}, build_number},
    {VXGEO_TOKEN_ATAN, {number}, build_number},
    {VXGEO_TOKEN_ATAN2, {number, number}, build_number},
    {VXGEO_TOKEN_SQRT, {number}, build_number},
    {VXGEO_TOKEN_ABS, {number}, build_number},
    {VXGEO_TOKEN_POW, {number, number}, build_number},
};

}  // namespace

// The first row that matches token and kinds decides: its builder's result is returned at once,
// and a builder that fails does not lead to another row being tried.
int vxgeo_parse_dispatch(vxgeo_lex_state* lex, int16_t token, vxgeo_args* args, vxgeo_value* out) {
    if (!report.given({{"args", args}, {"value", out}})) return 0;
    // Tested before the span is formed; a larger count skips the search and ends in the same
    // report as an unmatched call.
    if (args->count <= VXGEO_MAX_ARGS) {
        constructor_call call{lex, token, {args->values, args->count}, *out};
        for (const form& candidate : forms) {
            if (candidate.token == token && candidate.accepts(call.args)) return candidate.build(call);
        }
    }
    return report_syntax(report, syntax_code::no_such_form, lex);
}
