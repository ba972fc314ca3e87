// The crossing kernels that hand two views to a routine of the kit.
#include "cogo/curve_crossing.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/crossing.hpp"

namespace {

// For the routines that answer how many of two points they wrote; any other answer is a relation without points.
// `line_start` is null unless operand A is a line.
template <class Routine>
int append_points_of(Routine routine, const st_coord* line_start, hit_list& hits) {
    // Two slots are enough, since a line meets a circle, and a circle another one, in at most two
    // separate points.
    st_coord points[2];
    const int count = routine(points);
    // A pair without points is done, not failed, so it answers 1; 0 is kept for a hit that could
    // not be appended.
    if (count != 1 && count != 2) return 1;
    for (const st_coord& point : std::span(points, count)) {
        // A line is one segment, so a position on it is segment 0 and the distance from its start:
        // on a line from (2, 0), a hit at (5, 0) lies at 3. Operand B is circular in both callers,
        // hence the fixed on_circle.
        const line_position on_a = line_start ? line_position{0, distance_2d(*line_start, point)} : on_circle;
        if (!hits.append(make_intr_item(point, on_a, on_circle))) return 0;
    }
    return 1;
}

template <class Shape, class Routine>
int cross_line(gx_te_chain& line, const std::optional<Shape>& shape, Routine routine, hit_list& hits) {
    // A line without ends, or a shape that could not be formed, leaves nothing to cross, and the
    // pair counts as done.
    const auto ends = gx_te_form_vect(line);
    if (!ends || !shape) return 1;
    // The lambda binds the operands, so that append_points_of sees a routine that takes only the
    // output array.
    return append_points_of([&](st_coord* out) { return routine(ends->first, ends->last, &*shape, out, nullptr); },
                            ends->first, hits);
}

template <class ShapeA, class ShapeB, class Routine>
int cross_circular(const std::optional<ShapeA>& a, const std::optional<ShapeB>& b, Routine routine, hit_list& hits) {
    // The chain of ors answers 1 for a missing shape before the routine could dereference it. The
    // null line start gives both operands the on_circle position.
    return !a || !b || append_points_of([&](st_coord* out) { return routine(&*a, &*b, out, nullptr); }, nullptr, hits);
}

template <class Shape, class Driver>
int cross_path(gx_te_chain& path, const std::optional<Shape>& shape, Driver driver, hit_list& hits) {
    polyline_view line;
    // Failure to form the view is passed on as 0, whereas a skipped view is an ordinary pair
    // without hits.
    if (!gx_te_form_polyline(path, line, false)) return 0;
    if (line.skip || !shape) return 1;
    return append_hits_of([&](gx_te_cogo_intr* out) { return driver(&line.shape, &*shape, out, 0, nullptr); }, hits);
}

// `other` is what the driver takes between the curve and the result.
template <class Driver, class... Other>
int cross_curve(gx_te_chain& curve, Driver driver, hit_list& hits, const Other*... other) {
    curve_view spline;
    if (!gx_te_form_curve(curve, spline, false)) return 0;
    if (spline.skip) return 1;
    // The pack stands between the curve and the output, so one template serves drivers that take
    // one shape and the one that takes two end points. The pointers are borrowed, and the caller's
    // objects must live until this returns.
    return append_hits_of([&](gx_te_cogo_intr* out) { return driver(&spline.shape, other..., out, nullptr); }, hits);
}

}  // namespace

int gx_te_fuzzy_int_vect_circle(indexed_chain line, indexed_chain circle, hit_list& hits) {
    return cross_line(line.chain, gx_te_form_circle(circle.chain), gx_te_cogo_int_vec_cir, hits);
}

int gx_te_fuzzy_int_vect_arc(indexed_chain line, indexed_chain arc, hit_list& hits) {
    return cross_line(line.chain, gx_te_form_arc(arc.chain, false), gx_te_cogo_int_vec_arc, hits);
}

int gx_te_fuzzy_int_cir_cir(indexed_chain a, indexed_chain b, hit_list& hits) {
    // The formed shapes are temporaries that last until the whole call has ended, so passing them
    // by reference is enough.
    return cross_circular(gx_te_form_circle(a.chain), gx_te_form_circle(b.chain), gx_te_cogo_int_cir_cir, hits);
}

int gx_te_fuzzy_int_cir_arc(indexed_chain circle, indexed_chain arc, hit_list& hits) {
    return cross_circular(gx_te_form_circle(circle.chain), gx_te_form_arc(arc.chain, false), gx_te_cogo_int_cir_arc,
                          hits);
}

int gx_te_fuzzy_int_arc_arc(indexed_chain a, indexed_chain b, hit_list& hits) {
    return cross_circular(gx_te_form_arc(a.chain, false), gx_te_form_arc(b.chain, false), gx_te_cogo_int_arc_arc, hits);
}

int gx_te_fuzzy_int_path_circle(indexed_chain path, indexed_chain circle, hit_list& hits) {
    return cross_path(path.chain, gx_te_form_circle(circle.chain), gx_te_cogo_int_poly_circle, hits);
}

int gx_te_fuzzy_int_path_arc(indexed_chain path, indexed_chain arc, hit_list& hits) {
    return cross_path(path.chain, gx_te_form_arc(arc.chain, false), gx_te_cogo_int_poly_arc, hits);
}

int gx_te_fuzzy_int_curve_vect(indexed_chain curve, indexed_chain line, hit_list& hits) {
    const auto ends = gx_te_form_vect(line.chain);
    // The driver takes the line as two points instead of a shape, so both ends go through the
    // pack.
    return !ends || cross_curve(curve.chain, gx_te_cogo_int_curve_vec, hits, ends->first, ends->last);
}

int gx_te_fuzzy_int_curve_path(indexed_chain curve, indexed_chain path, hit_list& hits) {
    polyline_view line;
    // A failed view gives 0, a skipped one gives 1 without the curve being formed at all.
    return gx_te_form_polyline(path.chain, line, false) &&
           (line.skip || cross_curve(curve.chain, gx_te_cogo_int_curve_path, hits, &line.shape));
}

int gx_te_fuzzy_int_curve_circle(indexed_chain curve, indexed_chain circle, hit_list& hits) {
    const auto shape = gx_te_form_circle(circle.chain);
    return !shape || cross_curve(curve.chain, gx_te_cogo_int_curve_cir, hits, &*shape);
}

int gx_te_fuzzy_int_curve_arc(indexed_chain curve, indexed_chain arc, hit_list& hits) {
    const auto shape = gx_te_form_arc(arc.chain, false);
    return !shape || cross_curve(curve.chain, gx_te_cogo_int_curve_arc, hits, &*shape);
}

int gx_te_fuzzy_int_curve_curve(indexed_chain a, indexed_chain b, hit_list& hits) {
    curve_view other;
    // Only the second curve is viewed here; cross_curve views the first, which so stays operand A
    // in the hits.
    return gx_te_form_curve(b.chain, other, false) &&
           (other.skip || cross_curve(a.chain, gx_te_cogo_int_curve_curve, hits, &other.shape));
}
