// The crossing kernels for splines, which hand two views to a driver of the kit.
#include "cogo/curve_crossing.hpp"
#include "engine/noding/chain_sweep.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/crossing.hpp"

namespace {

// `other` is what the driver takes between the curve and the result.
template <class Driver, class... Other>
int cross_curve(gx_te_chain& curve, Driver driver, hit_list& hits, const Other*... other) {
    curve_view spline;
    if (!gx_te_form_curve(curve, spline, false)) return 0;
    if (spline.skip) return 1;
    return append_hits_of([&](gx_te_cogo_intr* out) { return driver(&spline.shape, other..., out, nullptr); }, hits);
}

// The same with the splines that the sweep keeps. The views are tested in the same order, since a test can mark a
// chain invalid.
int cross_kept_curves(indexed_chain a, indexed_chain b, hit_list& hits) {
    if (!gx_te_form_start_end(b.chain) || !gx_te_form_start_end(a.chain)) return 1;
    const prepared_curve_crossing *one = nullptr, *other = nullptr;
    int status = a.sweep->prepared_crossing(a.chain, one);
    if (status == GX_TE_COGO_OK) status = a.sweep->prepared_crossing(b.chain, other);
    return append_hits_of(
        [&](gx_te_cogo_intr* out) {
            return status == GX_TE_COGO_OK ? gx_te_cogo_int_prepared_curves(*one, *other, out, nullptr) : status;
        },
        hits);
}

}  // namespace

int gx_te_fuzzy_int_curve_vect(indexed_chain curve, indexed_chain line, hit_list& hits) {
    const auto ends = gx_te_form_vect(line.chain);
    return !ends || cross_curve(curve.chain, gx_te_cogo_int_curve_vec, hits, ends->first, ends->last);
}

int gx_te_fuzzy_int_curve_path(indexed_chain curve, indexed_chain path, hit_list& hits) {
    polyline_view line;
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
    if (a.sweep && &a.chain != &b.chain) return cross_kept_curves(a, b, hits);
    curve_view other;
    return gx_te_form_curve(b.chain, other, false) &&
           (other.skip || cross_curve(a.chain, gx_te_cogo_int_curve_curve, hits, &other.shape));
}
