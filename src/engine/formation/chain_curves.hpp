// From chains back to the curves of the geometry model. An `int` result is 1, or 0 after a report.
#pragma once

#include "engine/formation/output_feature.hpp"

// Owns a list of curves with their coordinates.
struct curve_list : owned_list<st_curve> {
    curve_list() = default;
    ~curve_list() { vxgeo_free_curve_list(release()); }
};

// Moves each curve of a list, which may be null, into the geometry as a primitive. The list is left empty.
[[nodiscard]] bool move_curves_into(spatialobject& geometry, nlst* curves);

// Fills a blank curve with the shape of a linear chain, or with the same shape run backwards, and counts it as output.
// A circle has no direction to turn. A polyline gets room for `room` more vertices, which chains that join on will
// fill. After a failure the curve must still be released.
int gx_te_create_new_curve(gx_te_rules& rules, const gx_te_chain& chain, st_curve& curve, bool reversed,
                           uint64_t room = 0);

// Appends that curve to a list (created on demand) or, with `join`, to the list's last curve if it can. A curve that
// is made anew gets the room as gx_te_create_new_curve gives it.
int gx_te_add_new_curve_to_list(const gx_te_chain& chain, nlst*& curves, bool reversed, gx_te_rules& rules, bool join,
                                uint64_t room = 0);

// Whether the curve is of the one kind that can be joined to another: a polyline.
inline bool is_joinable(const st_curve& curve) { return curve.kind == VXGEO_POLYLINE && count_of(curve.coords) >= 2; }

// When both are polylines and the second starts where the first ends, the first is extended by the second's points.
int gx_te_output_merge_curves(st_curve& first, const st_curve& second, bool& joined);

// Adds a live chain, in its own direction, to the feature as one curve or point, and its parents with it.
int gx_te_linear_chain_output(gx_te_chain& chain, output_feature& feature);

// Moves a curve of at least two coordinates into the geometry as a primitive without a direction.
int gx_te_linear_add_new_curve(owned_curve& curve, spatialobject& geometry);
