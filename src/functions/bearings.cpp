// Planar measures of direction, in degrees: the compass bearing and the slope.
#include "cogo/vector_2d.hpp"
#include "functions/measures.hpp"
#include "functions/single_line.hpp"

namespace {

constexpr double right_angle = 90;

// Clockwise from north; none between points that coincide in the plane.
std::optional<double> azimuth_between(const st_coord& from, const st_coord& to) {
    // A squared distance is compared with a squared tolerance, so no root is needed. Points this
    // close have no stable direction, and the caller answers VXGEO_FALSE for them.
    if (squared_distance(from, to) < model_squared_tolerance) return std::nullopt;
    const double heading = within_one_turn(heading_of(to - from) * degrees_per_radian, full_turn_degrees);
    // Turns a counterclockwise heading from east into a clockwise one from north: a heading of 0
    // gives 450, which wraps to 90, and a heading of 90 gives 360, which wraps to 0. Without the
    // added full turn a heading of 180 would give -90, because fmod keeps the sign of its
    // dividend.
    return std::fmod(full_turn_degrees - heading + right_angle, full_turn_degrees);
}

// None unless both have a z. Coinciding points count as vertical, whichever way they are walked.
std::optional<double> slope_between(const st_coord& from, const st_coord& to, bool backwards = false) {
    if (!has_z(from) || !has_z(to)) return std::nullopt;
    // Equal z values count as upward here, so a repeated vertex adds 90 to a line's slopes.
    if (same_model_point(from, to)) return from.z > to.z ? -right_angle : right_angle;
    // The distance is never negative, so the angle stays within -90 to 90. A rise of 1 over a
    // distance of 1 gives 45, or -45 when walked backwards.
    return std::atan2(backwards ? from.z - to.z : to.z - from.z, distance_2d(from, to)) * degrees_per_radian;
}

// Finding nothing is still an answer: the call returns 1 with VXGEO_FALSE, and the value is left
// untouched.
int answer_with_value(function_name function, std::optional<double> found, double* value, int* result) {
    return found ? answer_measure(function, *found, true, value, result) : answer_with(result, VXGEO_FALSE);
}

// The extremes start at the opposite ends of the slope range, so the first segment replaces or
// equals both.
struct slope_summary {
    double sum = 0;
    double largest = -right_angle;
    double smallest = right_angle;
    double segments = 0;

    // Each segment weighs the same whatever its length: a short one at 45 and a long one at 0
    // average 22.5. Needs at least one segment.
    double mean() const { return sum / segments; }
};

// Over the stored coordinates. False at a vertex without z.
bool add_slopes(const st_curve& curve, slope_summary& summary) {
    const std::span<const st_coord> coords = coords_of(curve);
    for (size_t i = 1; i < coords.size(); ++i) {
        // A reversed curve is still read in stored order; only the sign of each slope turns, which
        // is enough because sum and extremes don't depend on the order.
        const std::optional<double> slope = slope_between(coords[i - 1], coords[i], curve.direction == VXGEO_REVERSE);
        if (!slope) return false;
        summary = {summary.sum + *slope, std::max(summary.largest, *slope), std::min(summary.smallest, *slope),
                   summary.segments + 1};
    }
    return true;
}

// The figure is a pointer to a member of slope_summary, either a function or a field; std::invoke
// reads both alike.
template <class Figure>
int measure_segment_slopes(function_name function, Figure figure, const spatialobject* g, double* value, int* result) {
    const auto call = check_measure(function, g, measured_kind::lines, measured_in::space, value, result);
    if (call.ended()) return call.status();

    slope_summary summary;
    const bool walked = for_each_curve(*g, [&](const st_curve& curve) { return add_slopes(curve, summary); });
    // With no segments the mean would be 0/0 and the extremes would still hold their starting
    // values, so this test must come before the figure is read.
    if (!walked || summary.segments == 0) return answer_with(result, VXGEO_FALSE);
    return answer_with_value(function, std::invoke(figure, summary), value, result);
}

}  // namespace

int func_azimuth(spatialobject* g, double* value, int* result) {
    const auto call = check_measure("func_azimuth", g, measured_kind::single_line, measured_in::plane, value, result);
    if (call.ended()) return call.status();

    const std::optional<single_line_ends> ends = ends_of_single_line(*g);
    return ends && answer_with_value("func_azimuth", azimuth_between(ends->start(), ends->end()), value, result);
}

int func_azimuth_2pts(spatialobject* a, spatialobject* b, double* value, int* result) {
    const auto call = check_point_measure("func_azimuth_2pts", a, b, measured_in::plane, value, result);
    if (call.ended()) return call.status();

    return answer_with_value("func_azimuth_2pts",
                             azimuth_between(vxgeo_have_point(a)->coord, vxgeo_have_point(b)->coord), value, result);
}

// Measures the straight line from start to end, not the path between: a line that climbs and
// returns to its first height further on gives 0.
int func_slope(spatialobject* g, double* value, int* result) {
    const auto call = check_measure("func_slope", g, measured_kind::single_line, measured_in::space, value, result);
    if (call.ended()) return call.status();

    const std::optional<single_line_ends> ends = ends_of_single_line(*g);
    return ends && answer_with_value("func_slope", slope_between(ends->start(), ends->end()), value, result);
}

int func_slope_2pts(spatialobject* a, spatialobject* b, double* value, int* result) {
    const auto call = check_point_measure("func_slope_2pts", a, b, measured_in::space, value, result);
    if (call.ended()) return call.status();

    return answer_with_value("func_slope_2pts", slope_between(vxgeo_have_point(a)->coord, vxgeo_have_point(b)->coord),
                             value, result);
}

int func_slope_avg(spatialobject* g, double* value, int* result) {
    return measure_segment_slopes("func_slope_avg", &slope_summary::mean, g, value, result);
}

// Largest by sign, not by steepness: slopes of -60 and 10 give 10.
int func_slope_max(spatialobject* g, double* value, int* result) {
    return measure_segment_slopes("func_slope_max", &slope_summary::largest, g, value, result);
}

int func_slope_min(spatialobject* g, double* value, int* result) {
    return measure_segment_slopes("func_slope_min", &slope_summary::smallest, g, value, result);
}
