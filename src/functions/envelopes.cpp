// Envelopes as box polygons. A box is never flat, so that it is a valid polygon even round a single point.
#include <optional>

#include "engine/core/chain_shape.hpp"
#include "functions/convention.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "vxgeo/construct.h"

namespace {

constexpr const char* source = "func_envelope";

bool output_box(function_name function, const mer& box, int32_t csid, spatialobject& out) {
    st_coord corners[5];
    vxgeo_make_box(&box, corners);
    owned_curve ring;
    if (!vxgeo_make_apolyline(corners, std::size(corners), ring.get()) || !vxgeo_make_polygon(ring.get(), &out)) {
        return false;
    }
    ring.release();
    out.csid = csid;
    return finish_output(function, out);
}

// Whether the geometry has no envelope. One that overflowed near the range of a double is not missing: it makes a box
// out of range, which is refused as it is handed out.
bool lacks_envelope(const spatialobject& geometry) { return is_unset(geometry.llb) && is_finite(geometry.llb); }

void grow_twice(mer& box) {
    gx_te_geo_enlarge_mer(box, model_tolerance);
    gx_te_geo_enlarge_mer(box, model_tolerance);
}

// Each step grows both axes, so the second is needed only when the first was not taken.
template <class Compare>
void grow_if_flat(mer& box, Compare is_below) {
    if (is_below(box.xmax - box.xmin, model_tolerance)) gx_te_geo_enlarge_mer(box, model_tolerance);
    if (is_below(box.ymax - box.ymin, model_tolerance)) gx_te_geo_enlarge_mer(box, model_tolerance);
}

int output_envelope(spatialobject* g, spatialobject* out, void (*grow)(mer&)) {
    constexpr function_name function = source;
    if (!out) return function.bad_argument("so_result");
    // A box round a coordinate that is no number would be one too.
    if (!is_finite_input(g) || (is_unset(g->llb) && !vxgeo_envelop_geometry(*g))) {
        return function.bad_argument("so1");
    }
    if (lacks_envelope(*g)) {
        reset_output(*out, 0);
        return 1;
    }
    mer box = envelope_of(*g);
    grow(box);
    return output_box(function, box, g->csid, *out);
}

bool has_height(const mer& box) { return box.zmin > VXGEO_ZNULL; }

// The result has a z range only if both have one.
mer enclosing_box(const mer& a, const mer& b) {
    const bool with_z = has_height(a) && has_height(b);
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), with_z ? std::min(a.zmin, b.zmin) : VXGEO_ZNULL,
            std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax), with_z ? std::max(a.zmax, b.zmax) : VXGEO_ZNULL};
}

// `box` stays empty when no geometry has primitives. False after a report.
bool enclose_all(function_name function, std::span<spatialobject> geometries, std::optional<mer>& box) {
    for (spatialobject& geometry : geometries) {
        const bool counts = has_primitives(&geometry);
        const bool enclosable =
            has_finite_coordinates(geometry) && (!is_unset(geometry.llb) || vxgeo_envelop_geometry(geometry));
        if (counts && !enclosable) return function.bad_argument("lst");
        if (!function.check_csid(geometry, geometries.front())) return false;
        if (!counts || lacks_envelope(geometry)) continue;
        box = box ? enclosing_box(*box, envelope_of(geometry)) : envelope_of(geometry);
    }
    return true;
}

}  // namespace

int func_envelope(spatialobject* g, spatialobject* out) { return output_envelope(g, out, grow_twice); }

int func_envelope_mm(spatialobject* g, spatialobject* out) {
    return output_envelope(g, out, [](mer& box) { grow_if_flat(box, std::less()); });
}

int func_boundingbox_bylist(nlst* geometries, spatialobject* out, int* result) {
    constexpr function_name function{source, "func_boundingbox_bylist"};
    const auto call = call_checks(function, result).output(out);
    if (call.ended()) return call.status();

    const std::span<spatialobject> all = elements<spatialobject>(geometries);
    std::optional<mer> box;
    if (!enclose_all(function, all, box)) return answer_with(result, VXGEO_UNDETERMINED);
    reset_output(*out, 0);
    if (!box) return answer_with(result, VXGEO_FALSE);

    grow_if_flat(*box, std::less_equal());
    if (has_height(*box) && box->zmax - box->zmin <= model_tolerance) {
        box->zmin -= 2 * model_tolerance;
        box->zmax += 2 * model_tolerance;
    }
    return output_box(function, *box, all.front().csid, *out) && answer_with(result, VXGEO_TRUE);
}
