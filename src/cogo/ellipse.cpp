// Ellipses parallel to the axes, and their stroking into points for buffer outlines.
#include <algorithm>

#include "cogo/arc.hpp"
#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"
#include "runtime/list.hpp"

namespace {

constexpr uint32_t min_steps = 3;

// However low the point setting, an arc gets at least this many steps per radian.
constexpr double min_steps_per_radian_by_arc = 8;
constexpr double min_steps_per_radian_by_turn = 12;

struct ellipse {
    st_coord centre;
    double rx, ry;

    st_coord at(double angle) const { return centre + vector_2d{rx * std::cos(angle), ry * std::sin(angle)}; }
};

// The points of one stroke, appended to a list; none is the same fuzzy point as the one before.
template <class List>
class stroke {
public:
    stroke(List& points, const double* tol) : points_(points), tolerance_(work_tolerance_of(tol)) {}

    bool begin(const st_coord& first, double steps) {
        return points_.reserve(uint64_t{points_.size()} + saturated<uint32_t>(steps) + 2) && points_.append(first);
    }

    bool add(const st_coord& p) { return same_fuzzy_point(p, points_.back(), tolerance_) || points_.append(p); }

    bool finish(const st_coord& last) {
        if (same_fuzzy_point(last, points_.back(), tolerance_)) points_.pop_back();
        return points_.append(last);
    }

private:
    List& points_;
    double tolerance_;
};

// The positive angle between the points of an arc.
double stroke_step(double sweep, double setting, int mode) {
    const bool by_arc = mode == GX_TE_COGO_STROKE_PER_ARC;
    const double divided = by_arc ? sweep : two_pi;
    const double least_density = by_arc ? min_steps_per_radian_by_arc : min_steps_per_radian_by_turn;
    double parts = setting;
    if (by_arc) parts = 2 * setting;
    if (mode == GX_TE_COGO_STROKE_BY_SWEEP) parts = std::trunc(setting * sweep) + 1;
    if (divided / parts > 1 / least_density) parts = std::trunc(least_density * divided) + 1;
    return std::min(divided / parts, sweep / min_steps);
}

template <class List>
bool stroke_whole(const ellipse& figure, double z, uint32_t steps, const double* tol, List& list) {
    const st_coord east = {figure.centre.x + figure.rx, figure.centre.y, z};
    stroke points(list, tol);
    if (!points.begin(east, steps)) return false;
    for (uint32_t k = 1; k < steps; ++k) {
        st_coord p = figure.at(k * (-two_pi / steps));
        p.z = z;
        if (!points.add(p)) return false;
    }
    return points.finish(east);
}

template <class List>
bool stroke_arc(const ellipse& figure, const st_coord& start, const st_coord& ref, const st_coord& end,
                uint32_t setting, int mode, const double* tol, List& list) {
    const double turn = turn_at(start, ref, end);
    const double start_angle = angle_about(figure.centre, start);
    const double sweep = sweep_between(start_angle, angle_about(figure.centre, end), turn > 0);
    const double extent = std::fabs(sweep), step = stroke_step(extent, setting, mode);

    stroke points(list, tol);
    if (!points.begin(start, extent / step)) return false;
    // Each point's polar direction is that of the point before turned by the step, starting from the start's own: one
    // sine and cosine for the whole arc rather than one for each point.
    const vector_2d radial = start - figure.centre;
    const double radius = norm(radial), turn_sin = std::sin(std::copysign(step, sweep)), turn_cos = std::cos(step);
    vector_2d towards = radius > 0 ? radial / radius : vector_2d{std::cos(start_angle), std::sin(start_angle)};
    for (double swept = step; swept < extent; swept += step) {
        towards = {turn_cos * towards.x - turn_sin * towards.y, turn_sin * towards.x + turn_cos * towards.y};
        st_coord p = figure.centre + vector_2d{figure.rx * towards.x, figure.ry * towards.y};
        p.z = z_at_fraction(start, end, swept / extent);
        // The angles are the ends' polar ones, so on a flat ellipse a point can stray across the chord.
        const double side = cross(end - start, p - start);
        const bool beside_ref = side == 0 || (side < 0 && turn > 0) || (side > 0 && turn < 0);
        if (beside_ref && !points.add(p)) return false;
    }
    return points.finish(end);
}

template <class List>
bool append_stroke(const ellipse_stroke& figure, List& points) {
    const ellipse shape = {figure.centre, std::fabs(figure.rx), std::fabs(figure.ry)};
    const uint32_t setting = std::max(figure.points, min_steps);
    if (same_fuzzy_point(figure.start, figure.end, fuzzy_floor)) {
        return stroke_whole(shape, mean_z(figure.start, figure.end), setting, figure.tol, points);
    }
    return stroke_arc(shape, figure.start, figure.ref, figure.end, setting, figure.mode, figure.tol, points);
}

}  // namespace

void gx_te_cogo_ellipse_pt_expend(const st_coord* centre, st_coord* out, double angle, double rx, double ry) {
    if (!engine_kit_report.given({{"centre", centre}, {"out", out}})) return;
    const st_coord p = ellipse{*centre, std::fabs(rx), std::fabs(ry)}.at(angle);
    out->x = p.x;
    out->y = p.y;
}

double gx_te_cogo_dist_pt_ellipse(const st_coord* centre, const st_coord* p, double rx, double ry, const double* tol) {
    if (!engine_kit_report.given({{"centre", centre}, {"p", p}})) return 0;
    const auto u = direction_between(*centre, *p, tol);
    if (!u) return 0;
    const double divisor = square(rx) * square(u->y) + square(ry) * square(u->x);
    // An ellipse flattened to a segment, or to a point, has a radius only along that segment.
    if (divisor == 0) return std::fabs(rx * u->x) + std::fabs(ry * u->y);
    return std::sqrt(square(rx) * square(ry) / divisor);
}

int gx_te_cogo_pt_inside_ellipse(const st_coord* p, const st_coord* centre, double rx, double ry, const double* tol) {
    if (!engine_kit_report.given({{"p", p}, {"centre", centre}})) return 0;
    const double tolerance = work_tolerance_of(tol);
    const double radius = gx_te_cogo_dist_pt_ellipse(centre, p, rx, ry, nullptr);
    return distance_2d(*centre, *p) + tolerance - radius <= tolerance;
}

void gx_te_cogo_proj_pt_ellipse(const st_coord* p, const st_coord* centre, st_coord* out, double rx, double ry,
                                const double* tol) {
    if (!engine_kit_report.given({{"p", p}, {"centre", centre}, {"out", out}})) return;
    const auto u = direction_between(*centre, *p, tol);
    *out = u ? st_coord{centre->x + std::fabs(rx) * u->x, centre->y + std::fabs(ry) * u->y, p->z} : *p;
}

nlst* gx_te_cogo_ellipse(const st_coord* centre, const st_coord* start, const st_coord* end, const st_coord* ref,
                         double rx, double ry, uint32_t n, int mode, const double* tol) {
    if (!engine_kit_report.given({{"centre", centre}, {"start", start}, {"end", end}, {"ref", ref}})) return nullptr;
    owned_list<st_coord> points;
    return append_stroke({*centre, *start, *end, *ref, rx, ry, n, mode, tol}, points) ? points.release() : nullptr;
}

bool append_ellipse_stroke(const ellipse_stroke& figure, scratch_list<st_coord>& points) {
    return append_stroke(figure, points);
}
