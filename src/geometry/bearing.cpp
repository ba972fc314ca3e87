// Reading and setting the tangents of a spline and the rotation of a dynamic point.
#include "geometry/bearing.hpp"

#include "runtime/report.hpp"

namespace {

// Converts between stored direction points and angles in radians, for both ends of a spline and
// for a dynamic point. The curve functions share get_tangent and set_tangent, which learn from a
// spline_end which end to work on; the point functions make their own checks. Getters write the
// angle through a pointer once the checks have passed, and setters replace the stored point.
constexpr reporter curve_report{"vxgeo_curve"};
constexpr reporter point_report{"vxgeo_point"};

struct spline_end {
    int32_t tangent_bit;
    st_coord st_curve_tangents::*tangent;
    const char* parameter;

    // Needs at least one coordinate; get_tangent and set_tangent make sure of two before they call
    // it.
    const st_coord& coord(const st_curve& curve) const {
        return tangent_bit == VXGEO_TANGENT_START ? coords_of(curve).front() : coords_of(curve).back();
    }
};

constexpr spline_end at_start{VXGEO_TANGENT_START, &st_curve_tangents::start, "start_tangent"};
constexpr spline_end at_end{VXGEO_TANGENT_END, &st_curve_tangents::end, "end_tangent"};

// As a default argument, __builtin_FUNCTION() is evaluated at the call, so reports name the public
// function, such as vxgeo_curve_end_tangent.
bool get_tangent(const spline_end& end, const st_curve* curve, float* angle,
                 const char* function = __builtin_FUNCTION()) {
    if (!curve || curve->kind != VXGEO_SPLINE) return curve_report.bad_argument("curve", function);
    if (!angle) return curve_report.bad_argument("angle", function);
    if (!has_tangent(*curve, end.tangent_bit)) return curve_report.bad_argument(end.parameter, function);
    if (count_of(curve->coords) < 2) return curve_report.bad_argument("st_points", function);
    // An unset tangent reads as an angle of 0, not as an error.
    const st_coord& tangent = curve->tangents.*end.tangent;
    *angle = is_unset(tangent) ? 0 : static_cast<float>(bearing_towards(end.coord(*curve), tangent));
    return true;
}

bool set_tangent(const spline_end& end, st_curve* curve, float angle, const char* function = __builtin_FUNCTION()) {
    if (!curve) return curve_report.bad_argument("curve", function);
    // Unlike in get_tangent, a wrong kind or an absent tangent does not end the call: each is
    // reported, the tangent is stored all the same, and the answer is false.
    const bool is_spline = curve->kind == VXGEO_SPLINE || curve_report.bad_argument("curve", function);
    const bool is_given = has_tangent(*curve, end.tangent_bit) || curve_report.bad_argument(end.parameter, function);
    if (count_of(curve->coords) < 2) return curve_report.bad_argument("st_points", function);
    // An angle of pi/2 at an end (10, 20) stores (10, 21) without z. Reading goes through atan2,
    // so an angle of 4 comes back as about -2.283.
    curve->tangents.*end.tangent = unit_step_from(end.coord(*curve), angle);
    return is_spline && is_given;
}

}  // namespace

int vxgeo_curve_start_tangent(const st_curve* curve, float* angle) { return get_tangent(at_start, curve, angle); }
int vxgeo_curve_end_tangent(const st_curve* curve, float* angle) { return get_tangent(at_end, curve, angle); }

int vxgeo_curve_start_tangent_orientation(st_curve* curve, float angle) { return set_tangent(at_start, curve, angle); }
int vxgeo_curve_end_tangent_orientation(st_curve* curve, float angle) { return set_tangent(at_end, curve, angle); }

int vxgeo_point_dynamic_rotation(const st_point* point, float* angle) {
    constexpr const char* function = "vxgeo_dynamic_rotation";
    if (!point || !point->dynamic) return point_report.bad_argument("point", function);
    if (!angle) return point_report.bad_argument("angle", function);
    *angle = static_cast<float>(bearing_towards(point->coord, point->dynamic->orientation));
    return 1;
}

int vxgeo_point_dynamic_orientation(st_point* point, float angle) {
    if (!point || !point->dynamic) return point_report.bad_argument("point", "vxgeo_dynamic_orientation");
    // The orientation is an absolute place one unit from the point, so it has to be moved along or
    // set again when the point's coordinate changes.
    point->dynamic->orientation = unit_step_from(point->coord, angle);
    return 1;
}
