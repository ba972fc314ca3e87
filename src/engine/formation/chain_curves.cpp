// A chain's vertices become a curve's coordinates as they are, except for a circle: the chain holds only its centre,
// and the model writes it as west point, centre, west point.
#include "engine/formation/chain_curves.hpp"

#include <optional>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/events.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_poly_ff"};

// Ties a chain type to the curve kind it becomes and the output counter it raises. Paths and lines
// share the polyline kind, so either can continue the other; a circle is written as an arc.
struct curve_form {
    chain_type type;
    int32_t kind;
    int counter;
};

constexpr curve_form curve_forms[] = {
    {chain_type::path, VXGEO_POLYLINE, GX_TE_COUNT_PATHS}, {chain_type::line, VXGEO_POLYLINE, GX_TE_COUNT_LINES},
    {chain_type::arc, VXGEO_ARC, GX_TE_COUNT_ARCS},        {chain_type::circle, VXGEO_ARC, GX_TE_COUNT_CIRCLES},
    {chain_type::curve, VXGEO_SPLINE, GX_TE_COUNT_CURVES},
};

// Needs a chain with at least one vertex, as a circle reads the first without a check. `list` is
// set only on success; until then the local owner holds the points.
bool copy_coords(const gx_te_chain& chain, bool reversed, uint64_t room, nlst*& list) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    owned_list<st_coord> points;
    if (chain.type == chain_type::circle) {
        const st_coord centre = vertices.front();
        // A centre at (5, 2) with radius 3 gives (2, 2), (5, 2), (2, 2): three coordinates from
        // one stored vertex, and the same list when reversed.
        const st_coord west{centre.x - chain.radius, centre.y, centre.z};
        const st_coord circle[] = {west, centre, west};
        if (!points.append_all(circle)) return false;
    } else {
        // `room` adds capacity only, and the size stays that of the chain. The new elements hold
        // nothing useful until one of the two copies below has written them all.
        if (!points.reserve(vertices.size() + room) || !points.resize_uninitialised(vertices.size())) return false;
        if (reversed) {
            std::reverse_copy(vertices.begin(), vertices.end(), points.begin());
        } else {
            std::copy(vertices.begin(), vertices.end(), points.begin());
        }
    }
    list = points.release();
    return true;
}

// Null for a type without a row in the table, such as a node.
const curve_form* form_of(const gx_te_chain& chain) {
    const curve_form* form = std::ranges::find(curve_forms, chain.type, &curve_form::type);
    return form == std::end(curve_forms) ? nullptr : form;
}

// Counts what the chain stores, so a circle adds one vertex and no segment. The count must not be
// zero, or the unsigned subtraction wraps round.
void count_curve(gx_te_rules& rules, const curve_form& form, uint32_t vertex_count) {
    count_output(rules, form.counter);
    count_output(rules, GX_TE_COUNT_VERTICES, vertex_count);
    count_output(rules, GX_TE_COUNT_SEGMENTS, vertex_count - 1);
}

// Extends the curve by a polyline chain that starts where it ends, in the chain's direction or against it, without a
// curve of the chain's own to merge: a ring along a long input is otherwise copied twice over. False when the chain
// does not join on, and then nothing changes; nothing without memory.
std::optional<bool> extend_by_chain(st_curve& curve, const gx_te_chain& chain, bool reversed, gx_te_rules& rules) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    const curve_form* form = form_of(chain);
    if (!form || form->kind != VXGEO_POLYLINE || vertices.size() < 2 || !is_joinable(curve)) return false;
    const st_coord& start = reversed ? vertices.back() : vertices.front();
    // The match is fuzzy, and the curve's own last point stays while the chain's first is left
    // out, so the joint is stored once.
    if (!same_fuzzy_point(coords_of(curve).back(), start, engine_tolerance)) return false;
    const size_t added = vertices.size() - 1;
    if (!make_room(curve.coords, sizeof(st_coord), added)) return std::nullopt;
    // Taken after make_room, so that it holds even where growth has moved the elements.
    st_coord* const out = elements<st_coord>(curve.coords).data() + count_of(curve.coords);
    // For a chain A, B, C, D three points are added: B, C, D going forward, or C, B, A when
    // reversed, where the curve already ends at D.
    for (size_t i = 0; i < added; ++i) out[i] = reversed ? vertices[added - 1 - i] : vertices[i + 1];
    curve.coords->tally += static_cast<uint32_t>(added);
    // The full vertex count, joint included, as gx_te_create_new_curve would have counted it.
    count_curve(rules, *form, static_cast<uint32_t>(vertices.size()));
    return true;
}

}  // namespace

// Both pointers are cast unchecked, so they must be an st_curve and a spatialobject. A curve that
// the geometry does not take is released here.
int gx_te_output_add_new_curve_to_geom(void* curve, void* geometry) {
    if (!curve || !geometry) return report.engine_fault();
    st_curve& record = *static_cast<st_curve*>(curve);
    if (vxgeo_util_add_new_primitive(primitive_of(record), *static_cast<spatialobject*>(geometry))) return 1;
    vxgeo_free_curve(record);
    return 0;
}

bool move_curves_into(spatialobject& geometry, nlst* curves) {
    for (st_curve& curve : elements<st_curve>(curves)) {
        if (!gx_te_output_add_new_curve_to_geom(&curve, &geometry)) return false;
        // The geometry has the coordinates now, so the list's entry must no longer refer to them.
        curve = blank_curve;
    }
    keep_first(curves, 0);
    return true;
}

// A chain without vertices succeeds and leaves the curve untouched; callers recognise that by its
// null `coords`.
int gx_te_create_new_curve(gx_te_rules& rules, const gx_te_chain& chain, st_curve& curve, bool reversed,
                           uint64_t room) {
    const uint32_t vertex_count = count_of(chain.coords);
    if (vertex_count == 0) return 1;
    const curve_form* form = form_of(chain);
    if (!form) return abort_run(rules, GX_TE_ERROR_UNKNOWN_TYPE);
    const uint64_t extra = form->kind == VXGEO_POLYLINE ? room : 0;
    if (!copy_coords(chain, reversed, extra, curve.coords)) return report.engine_memory();

    curve.kind = form->kind;
    curve.direction = VXGEO_FORWARD;
    count_curve(rules, *form, vertex_count);
    // Only this type carries tangents, and they have to be turned round together with the
    // coordinates.
    if (chain.type != chain_type::curve) return 1;
    return gx_te_geo_decode_curve_tangent(curve, reversed ? reversed_tangents(tangents_of(chain)) : tangents_of(chain));
}

int gx_te_add_new_curve_to_list(const gx_te_chain& chain, nlst*& curves, bool reversed, gx_te_rules& rules, bool join,
                                uint64_t room) {
    if (join && count_of(curves) > 0) {
        // Tried first because it copies the points straight into the last curve. Success returns
        // at once, so the chain is counted only here and not again below.
        const std::optional<bool> extended = extend_by_chain(elements<st_curve>(curves).back(), chain, reversed, rules);
        if (!extended) return 0;
        if (*extended) return 1;
    }
    owned_curve curve;
    if (!gx_te_create_new_curve(rules, chain, *curve, reversed, room)) return 0;
    if (!curve->coords) return 1;
    bool joined = false;
    if (join && count_of(curves) > 0 && !gx_te_output_merge_curves(elements<st_curve>(curves).back(), *curve, joined)) {
        return 0;
    }
    // After a merge the points have been copied, and `curve` releases its own on return; otherwise
    // it moves into the list.
    return joined || move_into(curves, curve);
}

// The result tells only whether memory sufficed, and `joined` whether the curves met. Curves of 4
// and 3 points become one of 6, without the second's first point.
int gx_te_output_merge_curves(st_curve& first, const st_curve& second, bool& joined) {
    joined = is_joinable(first) && is_joinable(second) &&
             same_fuzzy_point(coords_of(first).back(), coords_of(second).front(), engine_tolerance);
    return !joined || append_all<st_coord>(first.coords, coords_of(second).subspan(1));
}

// A chain that is dead or empty adds nothing and still counts as success.
int gx_te_linear_chain_output(gx_te_chain& chain, output_feature& feature) {
    if (!is_live(chain) || coords_of(chain).empty()) return 1;
    if (!feature.add_parents_of(chain)) return 0;
    if (is_node(chain)) {
        if (!feature.add_point(coords_of(chain).front(), chain.dyn)) return 0;
        // The point has taken `dyn` over, so the chain lets go of it. If add_point fails, the
        // chain keeps it.
        chain.dyn = nullptr;
        return 1;
    }
    owned_curve curve;
    return gx_te_create_new_curve(feature.rules(), chain, *curve, false) &&
           gx_te_linear_add_new_curve(curve, feature.geometry());
}

int gx_te_linear_add_new_curve(owned_curve& curve, spatialobject& geometry) {
    if (count_of(curve->coords) < 2) return reporter{"gx_te_linear_ff"}.engine_fault();
    // Replaces the forward direction that gx_te_create_new_curve has set.
    curve->direction = VXGEO_NO_DIRECTION;
    return move_into(geometry, curve);
}
