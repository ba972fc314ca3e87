// Where lines, segments, circles and arcs meet a circle or an arc. An arc is intersected as its whole circle, and
// the points that lie off the arc are then dropped.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "cogo/arc.hpp"
#include "cogo/kit_report.hpp"
#include "cogo/segment.hpp"

namespace {

// The point at a parameter along a segment. Beyond an end it counts only within the tolerance, and is then that end.
std::optional<st_coord> point_within_segment(const st_coord& start, const st_coord& end, double parameter, double tol) {
    st_coord point = start + parameter * (end - start);
    // The snap is tried when the parameter lies off the segment, so a point already between the
    // ends is returned as computed and never pulled to an end.
    if (is_on_segment(parameter) || snap_to_nearer_end(start, end, tol, point, parameter)) return point;
    return std::nullopt;
}

// Narrows the result of a test against whole circles to the points on all the arcs; other results pass through.
int keep_points_on(std::initializer_list<const gx_te_cogo_arc*> arcs, st_coord points[2], int result,
                   const double* tol) {
    // The circle callers pass the relation code of gx_te_cogo_int_cir_cir as if it were a count,
    // so the narrowing depends on the tangent code being 1 and the crossing code being 2.
    if (result != 1 && result != 2) return result;
    // Two points that agree within the tolerance count as one, so no caller receives a near
    // duplicate. With a result of 1 the second point may never have been written, and the test on
    // result comes first to avoid reading it.
    const int distinct = result == 2 && !same_fuzzy_point(points[0], points[1], work_tolerance_of(tol)) ? 2 : 1;
    int kept = 0;
    for (int k = 0; k < distinct; ++k) {
        const auto holds_point = [&](const gx_te_cogo_arc* arc) { return gx_te_cogo_arc_pt(arc, &points[k]); };
        // Kept points move to the front in place. kept never exceeds k, so no point is overwritten
        // before it is tested: when the first is dropped and the second holds, the second is
        // copied to slot 0 and 1 is returned. Slots from the returned count on hold leftovers.
        if (std::ranges::all_of(arcs, holds_point)) points[kept++] = points[k];
    }
    return kept;
}

// Near a touch, rounding can push the radicand just below zero, where a plain root would give NaN.
// A NaN radicand gives 0 too, since the comparison fails.
double root_or_zero(double radicand) { return radicand > 0 ? std::sqrt(radicand) : 0; }

// How far from the first centre the common chord lies, and half its length, for centres `gap` apart on an axis.
std::pair<double, double> common_chord(double gap, double r1, double r2) {
    // The gap is signed and must not be 0. For a gap of 5 and radii 4 and 3, along is (25 + 16 -
    // 9) / 10 = 3.2 and half the chord is the root of 16 - 10.24, or 2.4. A gap of -5 turns along
    // to -3.2, towards the second centre again.
    const double along = (square(gap) + square(r1) - square(r2)) / (2 * gap);
    return {along, root_or_zero(square(r1) - square(along))};
}

void write_crossing_points(const gx_te_cogo_circle& c1, const gx_te_cogo_circle& c2, st_coord out[2],
                           const double* tol) {
    const st_coord centre = centre_of(c1);
    const vector_2d gap = centre_of(c2) - centre;
    if (is_below_tolerance(gap.x, tol)) {
        const auto [along, half] = common_chord(gap.y, c1.radius, c2.radius);
        out[0] = centre + vector_2d{half, along};
        out[1] = centre + vector_2d{-half, along};
    } else if (is_below_tolerance(gap.y, tol)) {
        const auto [along, half] = common_chord(gap.x, c1.radius, c2.radius);
        out[0] = centre + vector_2d{along, half};
        out[1] = centre + vector_2d{along, -half};
    } else {
        // Both are scaled by the distance of the centres.
        const double along = (square(c1.radius) + squared_norm(gap) - square(c2.radius)) / 2;
        // Dividing by the squared distance below removes this scale and makes the direction a unit
        // one, without a root for the distance. For a gap of (3, 4) and radii 4 and 3, along is 16
        // and half is 12, which gives the offsets (0, 4) and (3.84, 1.12).
        const double half = root_or_zero(square(c1.radius) * squared_norm(gap) - square(along));
        out[0] = centre + (along * gap - half * right_normal(gap)) / squared_norm(gap);
        out[1] = centre + (along * gap + half * right_normal(gap)) / squared_norm(gap);
    }
}

st_coord touching_point(const gx_te_cogo_circle& c1, const gx_te_cogo_circle& c2, const double* tol) {
    const st_coord centre = centre_of(c1);
    const vector_2d gap = centre_of(c2) - centre;
    const double r1 = c1.radius, r2 = c2.radius;
    // Tries the point at +r1 on the axis: if it is r2 away from the second centre the circles
    // touch there, otherwise at -r1. With radii 2 and 3, an offset of 5 gives | 5 - 2 | - 3 = 0
    // and so +2, while -5 leaves 4 and gives -2.
    const auto on_axis = [&](double offset) { return is_below_tolerance(std::fabs(offset - r1) - r2, tol) ? r1 : -r1; };
    if (is_below_tolerance(gap.x, tol)) return centre + vector_2d{0, on_axis(gap.y)};
    if (is_below_tolerance(gap.y, tol)) return centre + vector_2d{on_axis(gap.x), 0};
    // Touching from outside, the point divides the line of centres in proportion to the radii: 2/5
    // of the way for radii 2 and 3.
    if (is_below_tolerance(norm(gap) - std::max(r1, r2) - std::min(r1, r2), tol)) return centre + r1 / (r1 + r2) * gap;
    // One circle lies inside the other. Seen from the first centre, the touch is towards the
    // second centre if the first circle is the larger, and directly away from it if it is the
    // smaller. The division relies on the tangent verdict having ruled out coinciding centres.
    return centre + (r1 > r2 ? r1 : -r1) / norm(gap) * gap;
}

bool arc_from_points(const st_coord points[3], gx_te_cogo_arc& arc) {
    return gx_te_cogo_arc_3pts(&points[0], &points[1], &points[2], &arc, nullptr) == GX_TE_COGO_OK;
}

}  // namespace

int gx_te_cogo_int_lin_cir(const st_coord* l0, const st_coord* l1, const gx_te_cogo_circle* c, st_coord out[2],
                           const double* tol) {
    if (!engine_kit_report.given({{"l0", l0}, {"l1", l1}, {"c", c}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(*c, tol)) return GX_TE_COGO_BAD_ARG;
    const auto direction = direction_between(*l0, *l1, tol);
    if (!direction) return 0;
    const st_coord origin = *l0;
    const vector_2d to_centre = centre_of(*c) - origin;
    // foot is the signed distance from l0 to the point of the line nearest the centre, which takes
    // the direction to have length 1. For a line along x from (0, 3) and a circle of radius 5
    // about (4, 0), foot is 4 and the half chord is 4, giving (0, 3) and (8, 3).
    const double foot = dot(to_centre, *direction);
    const double squared_half_chord = square(c->radius) - square(cross(*direction, to_centre));
    // Written as a negation so that a NaN also ends here with no points.
    if (!(squared_half_chord >= -te_cogo_epsilon)) return 0;
    if (squared_half_chord < te_cogo_epsilon) {
        out[0] = origin + foot * *direction;
        return 1;
    }
    const double half_chord = std::sqrt(squared_half_chord);
    out[0] = origin + (foot - half_chord) * *direction;
    out[1] = origin + (foot + half_chord) * *direction;
    return same_fuzzy_point(out[0], out[1], work_tolerance_of(tol)) ? 1 : 2;
}

int gx_te_cogo_int_vec_cir(const st_coord* s0, const st_coord* s1, const gx_te_cogo_circle* c, st_coord out[2],
                           const double* tol) {
    if (!engine_kit_report.given({{"s0", s0}, {"s1", s1}, {"c", c}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(*c, tol)) return GX_TE_COGO_BAD_ARG;
    const double squared_length = squared_distance(*s0, *s1);
    if (squared_length < te_cogo_epsilon) return 0;
    // This is the centre's distance from the line divided by the segment's length, which saves a
    // root; multiplying its square by the squared length restores the squared distance.
    const double sideways = cross(*s0 - centre_of(*c), *s1 - *s0) / squared_length;
    const double squared_half_chord = square(c->radius) - square(sideways) * squared_length;
    if (!(squared_half_chord >= -te_cogo_epsilon)) return 0;

    const double tolerance = work_tolerance_of(tol);
    const double foot = foot_parameter(*s0, *s1, centre_of(*c));
    // Here the half chord is a fraction of the segment, to match foot. A segment from (0, 3) to
    // (8, 3) and a circle of radius 5 about (4, 0) give sqrt(16 / 64) = 0.5, so the parameters are
    // 0 and 1.
    const double half_chord = squared_half_chord < te_cogo_epsilon ? 0 : std::sqrt(squared_half_chord / squared_length);
    const auto entry = point_within_segment(*s0, *s1, foot - half_chord, tolerance);
    const auto exit = point_within_segment(*s0, *s1, foot + half_chord, tolerance);
    // The points are compared after snapping, because both may have been drawn to the same end.
    if (entry && exit && !same_fuzzy_point(*entry, *exit, tolerance)) {
        out[0] = *entry;
        out[1] = *exit;
        return 2;
    }
    if (!entry && !exit) return 0;
    out[0] = exit ? *exit : *entry;
    return 1;
}

int gx_te_cogo_int_vec_arc(const st_coord* s0, const st_coord* s1, const gx_te_cogo_arc* arc, st_coord out[2],
                           const double* tol) {
    if (!engine_kit_report.given({{"s0", s0}, {"s1", s1}, {"arc", arc}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // Tested before the call below, which would answer a degenerate circle with GX_TE_COGO_BAD_ARG
    // instead of 0.
    if (is_degenerate_circle(arc->circle, tol)) return 0;
    return keep_points_on({arc}, out, gx_te_cogo_int_vec_cir(s0, s1, &arc->circle, out, tol), tol);
}

int gx_te_cogo_int_vec_arc3(const st_coord* s0, const st_coord* s1, const st_coord arc[3], st_coord out[2],
                            const double* tol) {
    if (!engine_kit_report.given({{"s0", s0}, {"s1", s1}, {"arc", arc}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    gx_te_cogo_arc record;
    return arc_from_points(arc, record) ? gx_te_cogo_int_vec_arc(s0, s1, &record, out, tol) : GX_TE_COGO_BAD_ARG;
}

int gx_te_cogo_int_cir_cirdet(const gx_te_cogo_circle* c1, const gx_te_cogo_circle* c2, const double* tol) {
    if (!engine_kit_report.given({{"c1", c1}, {"c2", c2}})) return GX_TE_COGO_BAD_ARG;
    if (is_degenerate_circle(*c1, tol) || is_degenerate_circle(*c2, tol)) return GX_TE_COGO_BAD_ARG;
    const double gap = distance_2d(centre_of(*c1), centre_of(*c2));
    const auto [smaller, larger] = std::minmax(c1->radius, c2->radius);
    // With radii 2 and 5, a gap of 8 leaves the circles apart and a gap of 2 leaves the smaller
    // wholly inside. The negated test sends a NaN gap here too.
    if (!(gap <= smaller + larger) || smaller + gap < larger) return GX_TE_COGO_NONE;
    if (is_below_tolerance(gap, tol) || gap == 0) {
        return is_below_tolerance(larger - smaller, tol) ? GX_TE_COGO_CIR_SAME : GX_TE_COGO_CIR_CONCENTRIC;
    }
    // The two ways to touch are from outside and from inside: for radii 2 and 5, gaps of 7 and 3.
    // Anything between them is a crossing.
    const bool touch =
        is_below_tolerance(gap - larger - smaller, tol) || is_below_tolerance(smaller + gap - larger, tol);
    return touch ? GX_TE_COGO_CIR_TANGENT : GX_TE_COGO_CIR_CROSSING;
}

int gx_te_cogo_int_cir_cir(const gx_te_cogo_circle* c1, const gx_te_cogo_circle* c2, st_coord out[2],
                           const double* tol) {
    if (!engine_kit_report.given({{"c1", c1}, {"c2", c2}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // The return value is this relation, not a count. One point is written for a touch, two for a
    // crossing, and out stays untouched for any other relation.
    const int relation = gx_te_cogo_int_cir_cirdet(c1, c2, tol);
    if (relation == GX_TE_COGO_CIR_TANGENT) out[0] = touching_point(*c1, *c2, tol);
    if (relation == GX_TE_COGO_CIR_CROSSING) write_crossing_points(*c1, *c2, out, tol);
    return relation;
}

int gx_te_cogo_int_cir_arc(const gx_te_cogo_circle* c, const gx_te_cogo_arc* arc, st_coord out[2], const double* tol) {
    if (!engine_kit_report.given({{"c", c}, {"arc", arc}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    mer arc_box, circle_box;
    // The arc's own box can rule out a circle that meets just the rest of the arc's circle, before
    // any points are computed. A box that cannot be made also yields 0 rather than an error.
    if (gx_te_cogo_arc_mer(arc, &arc_box, tol) != GX_TE_COGO_OK ||
        gx_te_cogo_cir_mer(c, &circle_box, tol) != GX_TE_COGO_OK || !mers_meet(arc_box, circle_box)) {
        return 0;
    }
    return keep_points_on({arc}, out, gx_te_cogo_int_cir_cir(c, &arc->circle, out, tol), tol);
}

int gx_te_cogo_int_arc_arc(const gx_te_cogo_arc* a1, const gx_te_cogo_arc* a2, st_coord out[2], const double* tol) {
    if (!engine_kit_report.given({{"a1", a1}, {"a2", a2}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    // A point must lie on both arcs to be kept. If the arcs share one circle, the relation code
    // comes back as it is, without a test of whether the arcs overlap.
    return keep_points_on({a1, a2}, out, gx_te_cogo_int_cir_cir(&a1->circle, &a2->circle, out, tol), tol);
}

int gx_te_cogo_int_arc3_arc3(const st_coord a1[3], const st_coord a2[3], st_coord out[2], const double* tol) {
    if (!engine_kit_report.given({{"a1", a1}, {"a2", a2}, {"out", out}})) return GX_TE_COGO_BAD_ARG;
    gx_te_cogo_arc first, second;
    // Both arcs are built without the caller's tolerance, which first takes effect in the
    // intersection below.
    if (!arc_from_points(a1, first) || !arc_from_points(a2, second)) return GX_TE_COGO_BAD_ARG;
    return gx_te_cogo_int_arc_arc(&first, &second, out, tol);
}
