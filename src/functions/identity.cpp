// Whether two geometries are the same, primitive by primitive and curve by curve. Within a curve only the vertices
// count, not their order; callers rely on that to see a reversed line as the same line.
#include <tuple>

#include "cogo/tolerance.hpp"
#include "functions/convention.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/predicates.h"

namespace {

// An exact order by x, then y, then z, with no tolerance. The pairing below relies on x coming
// first.
bool func_identical_crd_compare(const st_coord& a, const st_coord& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

// Pairs each vertex of a with an unused one of b that coincides. Both arrays are reordered.
bool func_identical_crd_array(std::span<st_coord> a, std::span<st_coord> b) {
    // Two empty lists do not count as identical.
    if (a.size() != b.size() || a.empty()) return false;
    sort_stably(a, func_identical_crd_compare);
    sort_stably(b, func_identical_crd_compare);

    // Used vertices gather at the front of b, and the rest stays sorted.
    auto unused = b.begin();
    for (const st_coord& vertex : a) {
        // The search may stop at the first vertex whose x lies beyond the tolerance, because the
        // sorted ones after it lie at least as far away. Were the tolerance 0.1, a vertex at x = 5
        // would give up at x = 5.2.
        const auto partner = std::find_if(unused, b.end(), [&](const st_coord& other) {
            return points_coincide(vertex, other) || other.x - vertex.x > model_tolerance;
        });
        if (partner == b.end() || !points_coincide(vertex, *partner)) return false;
        // Moves the partner to the front of the unused part without disturbing the order of the
        // others: with p, q, r unused and r matched, the array reads r, p, q and the next search
        // starts at p. Each vertex is thus used once, so p, p, q does not match p, q, q.
        std::rotate(unused++, partner, partner + 1);
    }
    return true;
}

bool func_identical_crd_list(std::span<const st_coord> a, std::span<const st_coord> b) {
    if (a.size() != b.size() || a.empty()) return false;
    // Lists that agree in order are settled here without any copying.
    if (std::ranges::equal(a, b, points_coincide)) return true;
    // The pairing sorts its arrays, so it works on copies; the geometries must keep their vertex
    // order.
    scratch_list<st_coord> a_copy, b_copy;
    if (!a_copy.append_all(a) || !b_copy.append_all(b)) return reporter{"func_identical"}.cannot_create();
    return func_identical_crd_array(a_copy.span(), b_copy.span());
}

bool func_identical_point(const st_point& a, const st_point& b) { return points_coincide(a.coord, b.coord); }

// Kind, direction and tangents are not compared, only the vertices.
bool func_identical_curve(st_curve& a, st_curve& b) { return func_identical_crd_list(vertices_of(a), vertices_of(b)); }

// Curves are paired by position, so the same line cut at different places is a different path: one
// curve of five vertices does not equal two of three. Two paths without curves are equal.
bool func_identical_path(const st_path& a, const st_path& b) {
    return !a.curves == !b.curves && std::ranges::equal(curves_of(a), curves_of(b), func_identical_curve);
}

bool identical_holes(st_path& a, st_path& b) {
    return vxgeo_util_check_expanded_path(a) && vxgeo_util_check_expanded_path(b) && func_identical_path(a, b);
}

// Holes are compared in list order, so the same holes listed in another order make the polygons
// differ.
bool func_identical_polygon(st_polygon& a, st_polygon& b) {
    return vxgeo_util_check_expanded_polygon(a) && vxgeo_util_check_expanded_polygon(b) &&
           func_identical_path(a.exterior, b.exterior) && std::ranges::equal(holes_of(a), holes_of(b), identical_holes);
}

bool func_identical_primitive(st_geometric_primitive& a, st_geometric_primitive& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case VXGEO_POINT: return func_identical_point(a.body.point, b.body.point);
        case VXGEO_CURVE: return func_identical_curve(a.body.curve, b.body.curve);
        case VXGEO_PATH: return func_identical_path(a.body.path, b.body.path);
        case VXGEO_POLYGON: return func_identical_polygon(a.body.polygon, b.body.polygon);
        default: return true;
    }
}

// What can be told without looking at a coordinate.
bool func_identical_precheck(const spatialobject& a, const spatialobject& b) {
    // Projecting both sides to `type` compares the number of primitives and the sequence of their
    // types in one go.
    constexpr auto type = &st_geometric_primitive::type;
    return std::ranges::equal(primitives_of(a), primitives_of(b), {}, type, type) && vxgeo_quick_check_geometry(a) &&
           vxgeo_quick_check_geometry(b);
}

bool func_identical_geometries(const spatialobject& a, const spatialobject& b) {
    return std::ranges::equal(primitives_of(a), primitives_of(b), func_identical_primitive);
}

int test_equality(function_name function, spatialobject* a, spatialobject* b, int* result) {
    const auto call = call_checks(function, result).usable_if(a && b).same_csid(a, b);
    if (call.ended()) return call.status();

    // Two geometries without primitives are equal, which has to be settled before the checks for
    // usable coordinates.
    if (!has_primitives(a) && !has_primitives(b)) return answer_with(result, VXGEO_TRUE);
    const auto usable_here = [](const spatialobject& g) {
        return vxgeo_quick_check_geometry(g) && has_finite_coordinates(g);
    };
    const bool usable = usable_here(*a) && usable_here(*b);
    // Input that cannot be compared gives an undetermined answer, not a false one.
    return answer_with(result, usable ? func_identical(a, b) : VXGEO_UNDETERMINED);
}

}  // namespace

// Two null pointers are identical, and a null never equals a geometry. A different csid decides
// the matter before any primitive is looked at.
int func_identical(spatialobject* a, spatialobject* b) {
    if (!a || !b) return a == b;
    return a->csid == b->csid && func_identical_precheck(*a, *b) && func_identical_geometries(*a, *b);
}

int pred_equals(spatialobject* a, spatialobject* b, int* result) { return test_equality("pred_equals", a, b, result); }

int pred_notequals(spatialobject* a, spatialobject* b, int* result) {
    return negated(test_equality("pred_notequals", a, b, result), result);
}
