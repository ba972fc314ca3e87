// Circles and arcs on their own: from three points, points on them, their lengths, rectangles and offsets.
#include "cogo/arc.hpp"

#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"
#include "vxgeo/cogo.h"

namespace {

// How far a point's squared distance from the centre may differ from the squared radius.
constexpr double on_circle_squared_slack = 1e-8;

constexpr double quarter_turn_degrees = full_turn_degrees / 4;
constexpr int quadrant_count = 4;

double degrees_about(const gx_te_cogo_circle& circle, const st_coord& p) {
    return within_one_turn(angle_about(centre_of(circle), p) * degrees_per_radian, full_turn_degrees);
}

// From 0 to 3, counter-clockwise; a boundary belongs to the quadrant before it, except for 0 degrees.
int quadrant_of(double degrees) {
    // Counts the quarter turns that lie strictly below the angle: 90 gives 0, 91 gives 1 and 270
    // gives 2. The cap at 3 also keeps a full 360 in the last quadrant.
    int quadrant = 0;
    while (quadrant < quadrant_count - 1 && degrees > (quadrant + 1) * quarter_turn_degrees) ++quadrant;
    return quadrant;
}

// Passes when either test does. The squared slack shrinks in terms of distance as the radius
// grows: about 5e-9 at radius 1, but 5e-12 at radius 1000. The second test compares plain
// distances and allows for the circle's own rounding.
bool lies_on_circle(const gx_te_cogo_circle& circle, const st_coord& p) {
    const st_coord centre = centre_of(circle);
    if (std::fabs(squared_distance(centre, p) - square(circle.radius)) <= on_circle_squared_slack) return true;
    return std::fabs(distance_2d(centre, p) - circle.radius) <=
           std::max(default_work_tolerance, circle_rounding_error(centre, circle.radius));
}

// 1 when p lies left of the line from arc[0] to arc[2], -1 when right, 0 exactly on it.
int side_of_chord(const st_coord arc[3], const st_coord& p) {
    const double area = cross(arc[0] - p, arc[2] - p);
    return (area > 0) - (area < 0);
}

}  // namespace

// Works relative to p0, so large coordinates do not enter the products. For (0, 0), (1, 0), (0, 1)
// the doubled area is -1 and the normal (-1, -1), which gives the centre (0.5, 0.5). The area is
// negative for a left turn; its sign cancels that of the normal.
std::optional<gx_te_cogo_circle> circle_through(const st_coord& p0, const st_coord& p1, const st_coord& p2,
                                                double min_doubled_area) {
    const vector_2d first = p1 - p0, second = p2 - p0;
    const double doubled_area = cross(second, first);
    // The separate test for 0 keeps the division below defined when the caller passes a minimum of
    // 0.
    if (std::fabs(doubled_area) < min_doubled_area || doubled_area == 0) return std::nullopt;
    const vector_2d towards_centre = right_normal(squared_norm(second) * first - squared_norm(first) * second);
    const st_coord centre = p0 + 0.5 / doubled_area * towards_centre;
    return gx_te_cogo_circle{centre.x, centre.y, VXGEO_ZNULL, distance_2d(p0, centre)};
}

// Coinciding ends stand for a whole circle with p1 as its centre: (3, 0), (0, 0), (3, 0) gives the
// centre (0, 0) and radius 3. Only then does the centre carry a z, that of p1. A failure leaves
// both results unwritten.
int gx_cogo_arc_center_radius(const st_coord* p0, const st_coord* p1, const st_coord* p2, st_coord* centre,
                              double* radius) {
    if (!model_kit_report.given({{"p0", p0}, {"p1", p1}, {"p2", p2}, {"centre", centre}, {"radius", radius}})) return 0;
    const auto circle = points_coincide(*p0, *p2) ? gx_te_cogo_circle{p1->x, p1->y, p1->z, distance_2d(*p0, *p1)}
                                                  : circle_through(*p0, *p1, *p2, cogo_epsilon);
    if (!circle) return 0;
    *centre = centre_of(*circle);
    *radius = circle->radius;
    return 1;
}

int gx_te_cogo_cir_3pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, gx_te_cogo_circle* out,
                        const double* tol) {
    if (!engine_kit_report.given({{"p0", p0}, {"p1", p1}, {"p2", p2}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // The threshold is an area, hence the squared tolerance. Coinciding ends enclose no area, so
    // here they give NONE and not a whole circle.
    const auto circle = circle_through(*p0, *p1, *p2, squared_tolerance_of(tol));
    if (!circle) return GX_TE_COGO_NONE;
    *out = *circle;
    return GX_TE_COGO_OK;
}

// The record always runs counter-clockwise from start to end, so a clockwise path has its ends
// swapped: a quarter from (0, 1) down to (1, 0) becomes 0 to 90 degrees. The direction of the path
// is lost, and callers that need it must ask turn_at again.
int gx_te_cogo_arc_3pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, gx_te_cogo_arc* out,
                        const double* tol) {
    if (!engine_kit_report.given({{"p0", p0}, {"p1", p1}, {"p2", p2}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    const auto circle = circle_through(*p0, *p1, *p2, squared_tolerance_of(tol));
    const double turn = turn_at(*p0, *p1, *p2);
    // The negated comparison also refuses a turn that is NaN.
    if (!circle || !(std::fabs(turn) > te_cogo_epsilon)) return GX_TE_COGO_NONE;
    *out = {*circle, degrees_about(*circle, turn > 0 ? *p0 : *p2), degrees_about(*circle, turn > 0 ? *p2 : *p0)};
    return GX_TE_COGO_OK;
}

// Halves the arc on each side of p1: q1 lies between p0 and p1, q2 between p1 and p2. For a half
// circle from 0 to 180 degrees with p1 at 90, they lie at 45 and 135.
int gx_te_cogo_arc_2mid_pts(const st_coord* p0, const st_coord* p1, const st_coord* p2, st_coord* q1, st_coord* q2,
                            const double* tol) {
    if (!engine_kit_report.given({{"p0", p0}, {"p1", p1}, {"p2", p2}, {"q1", q1}, {"q2", q2}})) {
        return GX_TE_COGO_BAD_ARG;
    }
    gx_te_cogo_arc arc;
    if (gx_te_cogo_arc_3pts(p0, p1, p2, &arc, tol) != GX_TE_COGO_OK) return GX_TE_COGO_NONE;
    const st_coord centre = centre_of(arc.circle);
    const double middle = angle_about(centre, *p1);
    // Reducing the difference to one turn matters when the arc crosses 0 degrees: from 350 to 10
    // it is 20, not -340, and the half way point comes out at 0.
    const double before = middle - within_one_turn(middle - arc.start * radians_per_degree, two_pi) / 2;
    const double after = middle + within_one_turn(arc.end * radians_per_degree - middle, two_pi) / 2;
    // The record starts at p2 when the path is clockwise, so the two halves change places.
    const bool counter_clockwise = turn_at(*p0, *p1, *p2) > 0;
    *q1 = centre + arc.circle.radius * unit_vector_at(counter_clockwise ? before : after);
    *q2 = centre + arc.circle.radius * unit_vector_at(counter_clockwise ? after : before);
    return GX_TE_COGO_OK;
}

int gx_te_cogo_arc_pt(const gx_te_cogo_arc* arc, const st_coord* p) {
    if (!engine_kit_report.given({{"arc", arc}, {"p", p}})) return 0;
    // An arc from 300 to 60 degrees crosses 0 and sweeps 120. A point at 30 degrees is then 90
    // from the start, and so within it.
    const double sweep = arc->end - arc->start + (arc->end < arc->start ? full_turn_degrees : 0);
    const double from_start = within_one_turn(degrees_about(arc->circle, *p) - arc->start, full_turn_degrees);
    // A point a rounding error before the start comes out as a whole turn, which is the start.
    return (from_start <= sweep || from_start == full_turn_degrees) && lies_on_circle(arc->circle, *p);
}

int gx_te_cogo_arc3_pt(const st_coord arc[3], const st_coord* p, const double* tol) {
    if (!engine_kit_report.given({{"arc", arc}, {"p", p}})) return 0;
    const auto circle = circle_through(arc[0], arc[1], arc[2], squared_tolerance_of(tol));
    if (!circle) return 0;
    const double tolerance = work_tolerance_of(tol);
    // The three given points are accepted before anything computed from them, so rounding in the
    // centre cannot exclude them.
    if (is_at_either_end(*p, arc[0], arc[2], tolerance) || same_fuzzy_point(*p, arc[1], tolerance)) return 1;
    // The chord cuts the circle in two, and the arc is the part on the middle point's side. This
    // needs no angles and holds for either direction.
    const int side = side_of_chord(arc, *p);
    return is_below_tolerance(distance_2d(centre_of(*circle), *p) - circle->radius, tol) &&
           (side == 0 || side == side_of_chord(arc, arc[1]));
}

void gx_te_cogo_pt_degree(const st_coord* centre, double distance, double degrees, st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"centre", centre}, {"out", out}})) return;
    *out =
        is_below_tolerance(distance, tol) ? *centre : *centre + distance * unit_vector_at(degrees * radians_per_degree);
}

// An arc from 300 to 60 degrees with radius 3 sweeps 120 degrees and has length 2 pi.
int gx_te_cogo_arc_length(const gx_te_cogo_arc* arc, double* length, const double* tol) {
    if (!engine_kit_report.given({{"arc", arc}, {"length", length}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(arc->circle, tol)) return GX_TE_COGO_BAD_ARG;
    *length = within_one_turn(arc->end - arc->start, full_turn_degrees) * arc->circle.radius * radians_per_degree;
    return GX_TE_COGO_OK;
}

int gx_te_cogo_cir_mer(const gx_te_cogo_circle* c, mer* out, const double* tol) {
    if (!engine_kit_report.given({{"c", c}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(*c, tol)) return GX_TE_COGO_BAD_ARG;
    *out = {c->cx - c->radius, c->cy - c->radius, VXGEO_ZNULL, c->cx + c->radius, c->cy + c->radius, VXGEO_ZNULL};
    return GX_TE_COGO_OK;
}

// Starts from the rectangle of the two ends, then takes a side from the circle's rectangle for
// each axis direction that the arc passes.
int gx_te_cogo_arc_mer(const gx_te_cogo_arc* arc, mer* out, const double* tol) {
    if (!engine_kit_report.given({{"arc", arc}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    mer whole;
    if (gx_te_cogo_cir_mer(&arc->circle, &whole, tol) != GX_TE_COGO_OK) return GX_TE_COGO_BAD_ARG;
    const double start = within_one_turn(arc->start, full_turn_degrees);
    const double end = within_one_turn(arc->end, full_turn_degrees);
    // Such an arc, say from 80 to 10 degrees, goes round through all four extremes. The loop below
    // would see equal quadrants and add none of them.
    if (quadrant_of(start) == quadrant_of(end) && end <= start) {
        *out = whole;
        return GX_TE_COGO_OK;
    }

    const auto point_at = [&](double degrees) {
        return centre_of(arc->circle) + arc->circle.radius * unit_vector_at(degrees * radians_per_degree);
    };
    *out = mer_of(point_at(arc->start), point_at(arc->end));
    // On leaving a quadrant the arc touches one side of the circle's rectangle.
    constexpr double mer::*side_after[quadrant_count] = {&mer::ymax, &mer::xmin, &mer::ymin, &mer::xmax};
    // From 45 to 200 degrees it leaves quadrants 0 and 1, which sets ymax and xmin. From 300 to 30
    // the remainder wraps 3 to 0, which sets xmax.
    for (int quadrant = quadrant_of(start); quadrant != quadrant_of(end); quadrant = (quadrant + 1) % quadrant_count) {
        out->*side_after[quadrant] = whole.*side_after[quadrant];
    }
    return GX_TE_COGO_OK;
}

int gx_te_cogo_arc3_mer(const st_coord arc[3], mer* out, const double* tol) {
    gx_te_cogo_arc record;
    const int status = gx_te_cogo_arc_3pts(&arc[0], &arc[1], &arc[2], &record, tol);
    return status == GX_TE_COGO_OK ? gx_te_cogo_arc_mer(&record, out, tol) : status;
}

// Moves p along its ray from the centre: for radius 5 about the origin, (6, 8) goes to (3, 4). A
// point at the centre has no such ray and gives NONE. One already on the circle within the
// tolerance is returned unchanged, z included.
int gx_te_cogo_proj_pt_cir(const gx_te_cogo_circle* c, const st_coord* p, st_coord* out, const double* tol) {
    if (!engine_kit_report.given({{"c", c}, {"p", p}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(*c, tol)) return GX_TE_COGO_BAD_ARG;
    const auto outwards = direction_between(centre_of(*c), *p, tol);
    if (!outwards) return GX_TE_COGO_NONE;
    const st_coord foot = centre_of(*c) + c->radius * *outwards;
    *out = same_fuzzy_point(foot, *p, work_tolerance_of(tol)) ? *p : foot;
    return GX_TE_COGO_OK;
}

int gx_te_cogo_parallel_arc(const st_coord arc[3], double offset, st_coord out[3], const double* tol) {
    if (!engine_kit_report.given({{"arc", arc}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // Coinciding ends must be refused here, because the call below would take them for a whole
    // circle about the middle point.
    if (is_below_tolerance(offset, tol) || same_fuzzy_point(arc[0], arc[2], work_tolerance_of(tol))) {
        return GX_TE_COGO_BAD_ARG;
    }
    st_coord centre;
    double radius;
    if (!gx_cogo_arc_center_radius(&arc[0], &arc[1], &arc[2], &centre, &radius)) return GX_TE_COGO_NONE;

    int status = GX_TE_COGO_OK;
    for (int k = 0; k < 3; ++k) {
        // The copy, with the centre already computed, lets `out` be the same array as `arc`.
        const st_coord p = arc[k];
        const auto inwards = direction_between(p, centre, tol);
        if (!inwards) {
            // The other points are still computed, so after this NONE `out` may be partly written.
            status = GX_TE_COGO_NONE;
            continue;
        }
        // An offset that carries the arc just past its centre is mirrored back to the point's own side.
        const st_coord mirrored = centre + (radius + offset) * *inwards;
        // With radius 5, an offset of 2 puts the mirrored point 12 away from p, so the other is
        // taken, 7 from the centre. An offset of -7 puts it 3 away, and it is kept, 2 from the
        // centre on p's side.
        out[k] = distance_2d(mirrored, p) <= radius ? mirrored : centre + -(radius + offset) * *inwards;
        out[k].z = p.z;
    }
    return status;
}
