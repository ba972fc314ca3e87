// A curve as a polyline: densifying arcs and splines, and measuring and filtering the result.
#include "cogo/polyline.hpp"
#include "cogo/ring.hpp"
#include "cogo/tolerance.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/cogo.h"

namespace {

constexpr reporter report{"vxgeo_curve"};
constexpr reporter get_report{"vxgeo_get"};
constexpr reporter length_report{"vxgeo_length"};
constexpr reporter length_3d_report{"vxgeo_length_3d"};

// The kit steps along a curve from its start and leaves a short step at the end. But two parcels run along their common
// border in opposite directions and must get the same vertices, so an open curve is stepped from its western end.
bool is_stepped_backwards(const st_coord& first, const st_coord& last) {
    return !points_coincide(first, last) && (last.x != first.x ? last.x < first.x : last.y < first.y);
}

// A closed spline, the hole of one polygon and the exterior of another, is stepped clockwise round its points.
bool is_stepped_backwards(std::span<const st_coord> coords) {
    if (coords.empty()) return false;
    if (!points_coincide(coords.front(), coords.back())) return is_stepped_backwards(coords.front(), coords.back());
    return clockwise_doubled_area(coords) < 0;
}

owned_list<st_coord> densify_arc(const st_coord& start, const st_coord& middle, const st_coord& end) {
    const bool backwards = is_stepped_backwards(start, end);
    owned_list<st_coord> arc(
        gx_cogo_arc(backwards ? &end : &start, &middle, backwards ? &start : &end, vxgeo_arc_densify()));
    if (backwards) std::ranges::reverse(arc.span());
    return arc;
}

// A given tangent is the direction of travel at its end, so the reversed spline has it turned round at its other end.
st_curve_tangents tangents_of_reverse(const st_curve& curve) {
    const std::span<const st_coord> coords = coords_of(curve);
    const auto turned = [](const st_coord& vertex, const st_coord& tangent) {
        return is_unset(tangent)
                   ? tangent
                   : st_coord{vertex.x - (tangent.x - vertex.x), vertex.y - (tangent.y - vertex.y), vertex.z};
    };
    const int32_t mode = curve.tangents.mode;
    return {.mode = (mode & VXGEO_TANGENT_START ? VXGEO_TANGENT_END : 0) |
                    (mode & VXGEO_TANGENT_END ? VXGEO_TANGENT_START : 0),
            .start = turned(coords.back(), curve.tangents.end),
            .end = turned(coords.front(), curve.tangents.start)};
}

// The kit rounds given tangents to single precision, so neighbours agree exactly where their tangent points mirror each
// other about the ends, and all but exactly where they give the same directions.
nlst* densify_spline(const st_curve& curve) {
    const std::span<const st_coord> coords = coords_of(curve);
    if (!is_stepped_backwards(coords)) return gx_cogo_curve(curve.coords, &curve.tangents, vxgeo_curve_densify());
    owned_list<st_coord> reversed;
    if (!reversed.append_all(coords)) return nullptr;
    std::ranges::reverse(reversed.span());
    // The kit closes a spline on its first point, which stays its start whichever way it is stepped.
    if (points_coincide(coords.front(), coords.back())) reversed.front() = coords.front();
    const st_curve_tangents tangents = tangents_of_reverse(curve);
    nlst* const spline = gx_cogo_curve(reversed.get(), &tangents, vxgeo_curve_densify());
    std::ranges::reverse(elements<st_coord>(spline));
    return spline;
}

// Every arc after the first drops its first point, which is the end of the one before. The first keeps its own, since
// a densified circle starts due east wherever its coordinates start.
nlst* densify_arcs(std::span<const st_coord> coords) {
    const auto arc_from = [&](size_t start) {
        return densify_arc(coords[start], coords[start + 1], coords[start + 2]);
    };
    owned_list<st_coord> all = arc_from(0);
    for (size_t start = 2; !all.empty() && start + 2 < coords.size(); start += 2) {
        const owned_list<st_coord> arc = arc_from(start);
        if (arc.empty() || !all.append_all(arc.span().subspan(1))) return nullptr;
    }
    return all.release();
}

nlst* densify(const st_curve& curve) {
    if (!can_densify(curve)) return nullptr;
    return curve.kind == VXGEO_ARC ? densify_arcs(coords_of(curve)) : densify_spline(curve);
}

int add_length(int (*measure)(st_curve*, double*), st_curve* curve, double* sum,
               const char* function = __builtin_FUNCTION()) {
    if (!length_report.given({{"sum", sum}}, function)) return 0;
    double length;
    if (!measure(curve, &length)) return 0;
    *sum += length;
    return 1;
}

}  // namespace

int vxgeo_curve(st_curve* curve) {
    if (!curve) return report.bad_argument("curve");
    nlst* const expanded = densify(*curve);
    if (!expanded && is_densified_kind(*curve)) return report.bad_argument("curve");
    discard_list(curve->expanded);
    curve->expanded = expanded;
    return 1;
}

nlst* vxgeo_get_coord_list(st_curve* curve) {
    if (curve && is_densified_kind(*curve) && !curve->expanded) vxgeo_curve(curve);
    nlst* const list = curve ? ready_vertex_list(*curve) : nullptr;
    if (!list) get_report.bad_argument("result");
    return list;
}

nlst* vxgeo_filter(const nlst* coords, double tolerance) { return gx_cogo_dp_filter(coords, tolerance); }

nlst* vxgeo_curve_filter(st_curve* curve, double tolerance) {
    const nlst* vertices = vxgeo_get_coord_list(curve);
    return vertices ? vxgeo_filter(vertices, tolerance) : nullptr;
}

int vxgeo_length(st_curve* curve, double* length) {
    if (!length_report.given({{"curve", curve}, {"length", length}})) return 0;
    const nlst* vertices = vxgeo_get_coord_list(curve);  // reports a curve without them
    *length = length_of_points(elements<st_coord>(vertices));
    return vertices != nullptr;
}

int vxgeo_length_3d(st_curve* curve, double* length) {
    if (!length_3d_report.given({{"curve", curve}, {"length", length}})) return 0;
    *length = 0;
    const nlst* list = vxgeo_get_coord_list(curve);  // reports a curve without vertices
    if (!list) return 0;
    const std::span<const st_coord> vertices = elements<st_coord>(list);
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!has_z(vertices[i])) return length_3d_report(error_code::missing_z, "what%s", "ST_Curve");
        if (i > 0) *length += distance_3d(vertices[i - 1], vertices[i]);
    }
    return 1;
}

int vxgeo_sum_length(st_curve* curve, double* sum) { return add_length(vxgeo_length, curve, sum); }
int vxgeo_sum_length_3d(st_curve* curve, double* sum) { return add_length(vxgeo_length_3d, curve, sum); }
