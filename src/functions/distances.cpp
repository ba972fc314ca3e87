// Planar distances. The engine measures between points, lines and rings; that one input may lie inside the other is
// looked into beforehand, and only by func_distance.
#include "functions/engine_call.hpp"
#include "functions/operators.hpp"
#include "geometry/records.hpp"

namespace {

constexpr const char* distance_source = "func_distance";
constexpr function_name as_points_name{distance_source, "func_geometry_distance_as_pts"};
constexpr function_name distance_name{distance_source, "func_distance"};

// Expects a run whose inputs are already added. `value` is handed on for writing only when the run
// answers VXGEO_TRUE; otherwise the run's own status and `*result` stand.
int answer_with_distance(engine_call& run, int extremum, double& value, int* result) {
    // Has to precede `answer`, which runs the engine with these rules.
    run.rules.secondary = extremum;
    const int status = run.answer(result);
    if (*result != VXGEO_TRUE) return status;
    const gx_te_statistics& stats = run.rules.stats;
    // Any `extremum` other than GX_TE_SECONDARY_MAX reads the minimum.
    const double distance = extremum == GX_TE_SECONDARY_MAX ? stats.max_distance : stats.min_distance;
    // The comparison is false for a negative distance and also for a NaN, so neither is passed on
    // as a valid measure.
    return answer_measure(distance_source, distance, distance >= 0, &value, result);
}

// The operands have passed their checks.
int measure_as_points(spatialobject* a, spatialobject* b, double& value, spatialobject& out, int extremum,
                      int* result) {
    engine_call run(GX_TE_DISTANCE, out, a->csid);
    // Both inputs take the default side and are told apart by their numbers, 1 for `a` and 2 for
    // `b`.
    run.add(a);
    run.add(b);
    return answer_with_distance(run, extremum, value, result);
}

}  // namespace

int func_geometry_distance_as_pts(spatialobject* a, spatialobject* b, double* value, spatialobject* out, int extremum,
                                  int* result) {
    const auto pointers = call_checks(as_points_name, result, VXGEO_FALSE).value(value).output(out);
    if (pointers.ended()) return pointers.status();
    // The checks are split in two around this step: `out` must be known to be usable before it is
    // initialised, and it is initialised before the operands are looked at, so a call refused for
    // its operands still leaves a defined geometry behind.
    gx_te_spatialobject_init(*out, 0);
    const auto call = pointers.operands(a, b);
    if (call.ended()) return call.status();
    return measure_as_points(a, b, *value, *out, extremum, result);
}

// Measures within one geometry: each primitive of `g` becomes an input of its own, through windows
// onto its list, so `g` has to stay unchanged until the run has answered.
int func_aggregate_distance(spatialobject* g, double* value, int extremum, int* result) {
    const auto call = call_checks({distance_source, __func__}, result, VXGEO_FALSE).value(value).usable(g);
    if (call.ended()) return call.status();
    // The engine needs somewhere to put its output geometry, though this caller is given only the
    // number.
    owned_geometry witnesses;
    engine_call run(GX_TE_DISTANCE, *witnesses, g->csid);
    run.add_primitives(*g);
    return answer_with_distance(run, extremum, *value, result);
}

// For callers that want no witness geometry: a temporary one takes its place and goes when the
// call returns.
int func_distance_extremum(spatialobject* a, spatialobject* b, double* value, int extremum, int* result) {
    owned_geometry witnesses;
    return func_geometry_distance_as_pts(a, b, value, witnesses.get(), extremum, result);
}

int func_distance_max(spatialobject* a, spatialobject* b, double* value, int* result) {
    return func_distance_extremum(a, b, value, GX_TE_SECONDARY_MAX, result);
}

int func_distance(spatialobject* a, spatialobject* b, double* value, int* result) {
    return func_distance_wstate(a, nullptr, b, nullptr, value, result);
}

int func_distance_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                         double* value, int* result) {
    const auto call = call_checks(distance_name, result, VXGEO_FALSE).value(value).operands(a, b);
    if (call.ended()) return call.status();
    // The measurement is passed as a callback that writes to the same `value` and `result`.
    return distance_unless_overlapping(a, state_a, b, state_b, value, result, [&] {
        owned_geometry witnesses;
        gx_te_spatialobject_init(*witnesses, 0);
        return measure_as_points(a, b, *value, *witnesses, GX_TE_SECONDARY_MIN, result);
    });
}
