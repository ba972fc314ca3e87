// The engine-driven functions that make a new shape from one geometry: cleaning, adjusting, hull and buffer.
#include "engine/encode/hole_dissolve.hpp"
#include "functions/engine_call.hpp"
#include "functions/operators.hpp"
#include "geometry/records.hpp"

int func_clean(spatialobject* g, spatialobject* out, int* result) {
    const auto call = call_checks(__func__, result).output(out);
    if (call.ended()) return call.status();
    return func_clean_withparams(g, GX_TE_TOPOLOGY_ANY, GX_TE_SECONDARY_NONE, engine_tolerance, out, result);
}

// Runs the engine over g, then merges overlapping holes in what comes out. If that second step
// fails, the output is freed and the answer is undetermined, so no half-treated geometry is handed
// over.
int func_clean_withparams(spatialobject* g, int topology, int secondary, double tolerance, spatialobject* out,
                          int* result) {
    const auto call = call_checks({"func_clean", __func__}, result).output(out).usable(g);
    if (call.ended()) return call.status();
    engine_call run(GX_TE_ALL_PRESERVE, *out, g->csid);
    run.rules.topology = topology;
    run.rules.secondary = secondary;
    run.rules.intersect_mode = 1;  // asks for the island pass, which keeps holes from coming out as faces too
    // The pack is filled by hand because the tolerances belong to the input, not to the rules, and
    // they must be set before the pack is added.
    gx_te_pack input = run.next_pack(g);
    input.keys.tol.end_tol = input.keys.tol.vertex_tol = tolerance;
    run.add(input);

    const int status = run.answer(result);
    if (*result != VXGEO_TRUE) return status;
    // The answer is taken afresh from the output, because the island pass may have dropped
    // polygons since the run gave its own.
    if (func_clean_dissolve_islands(*out, run.rules)) return answer_with(result, answer_for(*out));
    vxgeo_free_geometry(out);
    return answer_with(result, VXGEO_UNDETERMINED);
}

int func_clean_dissolve_islands(spatialobject& geometry, const gx_te_rules& rules) {
    bool succeeded = true, changed = false;
    remove_where<st_geometric_primitive>(geometry.primitives, [&](st_geometric_primitive& primitive) {
        // Returning false keeps a primitive. After a failure the rest are kept unseen, and
        // primitives without holes never count as a change.
        if (!succeeded || primitive.type != VXGEO_POLYGON || holes_of(primitive.body.polygon).empty()) return false;
        changed = true;
        int32_t status = GX_TE_STATUS_OK;
        succeeded = gx_te_islands_dissolve(primitive.body.polygon, rules, status, nullptr);
        // Two outcomes are told apart here: a false return ends the whole pass, while a status
        // other than OK condemns this polygon alone and the others go on.
        if (!succeeded || status == GX_TE_STATUS_OK) return false;
        vxgeo_free_polygon(primitive.body.polygon);
        return true;
    });
    // If no polygon had holes, the geometry is as it was and needs no new preparation.
    if (!succeeded || !changed) return succeeded;
    // The centroid belongs to the shape before its holes were merged or polygons dropped, so it is
    // unset before the geometry is finished again.
    geometry.centroid = unset_coord;
    return finish_output("func_clean", geometry);
}

int func_adjust_fuzzy(spatialobject* g, spatialobject* reference, double tolerance, spatialobject* out, int* result) {
    const st_point* target = vxgeo_have_point(reference);
    const auto call =
        call_checks("func_adjust", result).output(out).usable(g).usable(reference).usable_if(target != nullptr);
    if (call.ended()) return call.status();
    owned_list<gx_te_adjust_pair> moves;
    // The reference point serves as both ends of the pair, with the tolerance as its distance. The
    // list stays owned by moves, which is declared before the run and so outlives it; the pack
    // only borrows the pointer.
    if (!gx_te_add_distance_item(&target->coord, &target->coord, tolerance, &moves.slot())) return 0;

    engine_call run(GX_TE_ADJUST, *out, g->csid);
    gx_te_pack input = run.next_pack(g);
    input.extra = moves.get();
    run.add(input);
    return run.answer(result);
}

int func_convexhull(spatialobject* g, spatialobject* out, int* result) {
    const auto call = call_checks(__func__, result, VXGEO_FALSE).output(out).usable(g);
    if (call.ended()) return call.status();
    engine_call run(GX_TE_CONVEX_HULL, *out, g->csid);
    run.rules.topology = GX_TE_TOPOLOGY_SURFACE;
    run.add(g);
    return run.answer(result);
}

int func_buffer(spatialobject* g, double width, double tolerance, spatialobject* out, int* result) {
    const auto call = call_checks(__func__, result, VXGEO_FALSE).output(out).usable(g);
    if (call.ended()) return call.status();
    // A width of exactly 0 leaves nothing to widen, so the geometry is only dissolved and the
    // tolerance is not used. Negative widths go on to the engine.
    if (width == 0) return func_dissolve(g, out, result);

    engine_call run(GX_TE_BUFFER, *out, g->csid);
    run.rules.secondary = GX_TE_SECONDARY_EXCURSION;
    run.rules.nested = 1;
    run.rules.buffer.widths.width = width;
    run.rules.buffer.buffer_option = 0;
    gx_te_pack input = run.next_pack(g);
    // A tolerance that is negative or not a number becomes 0: -1 gives 0, and 0.5 stays 0.5.
    input.keys.tol.bend_filter = tolerance > 0 ? tolerance : 0;
    run.add(input);
    return run.answer(result);
}
