// A three-point arc, or a whole circle, as a list of points at equal angles. The arc's own ends are among them, and so
// is its middle point, unless that lies within the last, shorter step.
#include <algorithm>

#include "cogo/arc.hpp"
#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"
#include "runtime/list.hpp"
#include "vxgeo/cogo.h"

namespace {

constexpr double min_steps = 2;

// Points whose circle is this many times larger than their spread are collinear but for rounding.
constexpr double max_radius_to_chord = 1e8;

struct arc_course {
    st_coord first, last;
    st_coord centre;
    double radius;
    double start_angle;
    double sweep;            // negative when clockwise
    const st_coord* middle;  // a point to pass through, or null
    double sweep_to_middle;
};

arc_course whole_circle_about(const st_coord& centre, double radius) {
    const st_coord east = {centre.x + radius, centre.y, centre.z};
    return {east, east, centre, radius, 0, -two_pi, nullptr, 0};
}

// Nothing for collinear points.
std::optional<arc_course> arc_through(const st_coord& p0, const st_coord& p1, const st_coord& p2) {
    const auto circle = circle_through(p0, p1, p2, cogo_epsilon);
    if (!circle || circle->radius > max_radius_to_chord * std::max(distance_2d(p0, p1), distance_2d(p0, p2))) {
        return std::nullopt;
    }
    const st_coord centre = centre_of(*circle);
    const bool counter_clockwise = turn_at(p0, p1, p2) > 0;
    const double start = angle_about(centre, p0);
    const double sweep = sweep_between(start, angle_about(centre, p2), counter_clockwise);
    if (sweep == 0 || !std::isfinite(sweep)) return std::nullopt;
    const double sweep_to_middle = sweep_between(start, angle_about(centre, p1), counter_clockwise);
    return arc_course{p0, p2, centre, circle->radius, start, sweep, &p1, sweep_to_middle};
}

// The growing list, in which no point coincides with the one before. Far from the origin that takes in the rounding
// error, or a computed point would stay as a sliver beside the given point that it stands for.
class arc_points {
public:
    explicit arc_points(const arc_course& course) : rounding_(circle_rounding_error(course.centre, course.radius)) {}

    bool add_computed(const st_coord& p) { return repeats_last(p) || list.append(p); }

    // A given point displaces a computed one.
    bool add_given(const st_coord& p, size_t points_to_keep) {
        if (list.size() > points_to_keep && repeats_last(p)) list.pop_back();
        return list.append(p);
    }

    owned_list<st_coord> list;

private:
    bool repeats_last(const st_coord& p) const {
        return points_coincide(p, list.back()) || distance_2d(p, list.back()) < rounding_;
    }

    double rounding_;
};

nlst* densify(const arc_course& course, uint32_t setting) {
    const double nominal_steps = setting > 2 ? std::fabs(course.sweep) / (pi / (setting - 2)) : 0;
    const double steps = std::max(nominal_steps, min_steps);
    const uint32_t whole_steps = saturated<uint32_t>(steps);
    const double step = course.sweep / steps;

    arc_points points(course);
    if (!points.list.reserve(uint64_t{whole_steps} + 3) || !points.list.append(course.first)) return nullptr;
    const st_coord* middle = course.middle;
    for (uint32_t k = 1; k <= whole_steps; ++k) {
        if (middle && std::fabs(k * step) > std::fabs(course.sweep_to_middle)) {
            if (!points.add_given(*std::exchange(middle, nullptr), 1)) return nullptr;
        }
        st_coord p = course.centre + course.radius * unit_vector_at(course.start_angle + k * step);
        p.z = z_at_fraction(course.first, course.last, k / steps);
        if (!points.add_computed(p)) return nullptr;
    }
    return points.add_given(course.last, 0) ? points.list.release() : nullptr;
}

}  // namespace

nlst* gx_cogo_arc(const st_coord* p0, const st_coord* p1, const st_coord* p2, uint32_t n) {
    if (!model_kit_report.given({{"p0", p0}, {"p1", p1}, {"p2", p2}})) return nullptr;
    if (points_coincide(*p0, *p2)) return densify(whole_circle_about(*p1, distance_2d(*p0, *p1)), n);
    if (const auto course = arc_through(*p0, *p1, *p2)) return densify(*course, n);
    const st_coord given[] = {*p0, *p1, *p2};
    owned_list<st_coord> straight;
    return straight.append_all(given) ? straight.release() : nullptr;
}
