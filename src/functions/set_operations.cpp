// The overlays: intersection, union, differences, cutting and boundary. Each comes down to one engine run, over two
// operands, over a list, or over the primitives of one geometry.
#include "cogo/tolerance.hpp"
#include "functions/engine_call.hpp"
#include "functions/measures.hpp"
#include "functions/operators.hpp"
#include "geometry/records.hpp"
#include "vxgeo/predicates.h"

namespace {

constexpr const char* intersect_source = "func_geometry_intersect";
constexpr const char* node_intersect_source = "func_node_intersect";
constexpr const char* symdifference_source = "func_geometry_symdifference";
constexpr const char* union_source = "func_geometry_union";

// What sets one overlay apart from another: the name it reports under, the engine operation and
// the secondary rule, which is linear unless a caller chooses otherwise.
struct operation {
    function_name function;
    uint32_t primary;
    int32_t secondary = GX_TE_SECONDARY_LINEAR;
};

// The answer for a null or empty list.
int answer_no_inputs(spatialobject& out, int* result) {
    // With no input there is no csid to take over, so the output gets 0. The answer is false, not
    // undetermined, because an empty list is no error.
    reset_output(out, 0);
    return answer_with(result, VXGEO_FALSE);
}

int overlay_pair(const operation& op, spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    const auto call = call_checks(op.function, result).output(out).operands(a, b);
    if (call.ended()) return call.status();
    // A difference depends on which input is which: a less b is not b less a. There b enters as
    // the second operand; where the roles are equal, both enter as the first.
    const bool b_cuts = is_cutting(op.primary) || op.primary == GX_TE_DIFFERENCE;
    engine_call run(op.primary, *out, a->csid);
    run.rules.secondary = op.secondary;
    run.add(a);
    run.add(b, b_cuts ? second_operand : first_operand);
    return run.answer(result);
}

int overlay_list(const operation& op, nlst* list, spatialobject* out, int* result) {
    const auto call = call_checks(op.function, result).output(out);
    if (call.ended()) return call.status();
    const std::span<spatialobject> inputs = elements<spatialobject>(list);
    if (inputs.empty()) return answer_no_inputs(*out, result);
    // Every input must be usable and agree with the first one's csid. A single misfit makes the
    // whole answer undetermined before an engine run is set up.
    for (const spatialobject& input : inputs) {
        if (!is_usable(&input) || !op.function.check_csid(input, inputs.front())) {
            return answer_with(result, VXGEO_UNDETERMINED);
        }
    }
    engine_call run(op.primary, *out, inputs.front().csid);
    run.rules.secondary = op.secondary;
    run.add_elements(list);
    return run.answer(result);
}

// The geometry goes in as one input, so its primitives are not set against each other as separate
// operands, as add_primitives would have it.
int overlay_one(const operation& op, spatialobject* g, spatialobject* out, int* result) {
    const auto call = call_checks(op.function, result).output(out).usable(g);
    if (call.ended()) return call.status();
    engine_call run(op.primary, *out, g->csid);
    run.rules.secondary = op.secondary;
    run.add(g);
    return run.answer(result);
}

// Spikes, and whatever loose lines lie inside a surface, are dropped.
int dissolve_together(std::initializer_list<spatialobject*> inputs, spatialobject& out, int* result) {
    // The csid comes from the first input, so the list must not be empty, and callers must have
    // checked that all inputs share it.
    engine_call run(GX_TE_DISSOLVE, out, (*inputs.begin())->csid);
    run.rules.secondary = GX_TE_SECONDARY_INCURSION;
    run.rules.nested = 1;
    for (spatialobject* input : inputs) run.add(input);
    return run.answer(result);
}

// The run itself merges the faces on either side of a border that an operand had within the result. Its lines and
// points may still lie on each other or within its polygons; mostly there are none, and a second run would change
// nothing.
bool is_dissolved(const spatialobject& intersection, const gx_te_statistics& stats) {
    const primitive_counts counts = vxgeo_scan_geometry(intersection);
    // Three polygons with no inner border are finished; two polygons and a line are not, since the
    // line may lie within one of them.
    return counts.polygons == counts.total && stats.outputs[GX_TE_COUNT_INNER_BORDERS] == 0;
}

// How far merging the faces of an intersection may move its border, in closing the slivers between them.
constexpr double widest_closed_sliver = 10 * default_work_tolerance;

double polygon_area(spatialobject& geometry) {
    double area = 0;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type == VXGEO_POLYGON) add_polygon_area(primitive.body.polygon, area);
    }
    return area;
}

// The faces of an intersection do not overlap, so merging them keeps their area but for the slivers that it closes. A
// face gained or lost means that a sliver was closed the wrong way, onto both of its sides.
bool keeps_the_area(spatialobject& faces, spatialobject& merged) {
    // The allowance grows with the border, since a sliver can run along all of it. With rims 40
    // long, the area may change by 40 times the widest sliver, which is 400 work tolerances.
    double rims = 0;
    for_each_curve(faces, [&](st_curve& curve) { return vxgeo_sum_length(&curve, &rims) != 0; });
    return std::fabs(polygon_area(merged) - polygon_area(faces)) <= widest_closed_sliver * rims;
}

// Null is refused, while an empty geometry passes without having to be usable.
bool is_empty_or_usable(const spatialobject* input) { return input && (!has_primitives(input) || is_usable(input)); }

// Whether `shared` lies on the boundaries of a and b; returns and answers as a predicate does.
int lies_on_boundaries(spatialobject* shared, spatialobject* a, spatialobject* b, int* result) {
    owned_geometry rim_a, rim_b, rims;
    int status = func_geometry_boundary(a, rim_a.get(), result);
    // Looks at the latest status and answer each time it is called. An answer of false does not
    // stop the chain: one geometry may have no boundary while the other has one.
    const auto goes_on = [&] { return status == 1 && *result != VXGEO_UNDETERMINED; };
    if (goes_on()) status = func_geometry_boundary(b, rim_b.get(), result);
    // The rims are merged before the test because the shared part may follow a's boundary in one
    // stretch and b's in another, and then lies within neither alone.
    if (goes_on()) status = func_geometry_union(rim_a.get(), rim_b.get(), rims.get(), result);
    if (!goes_on()) return status;
    // If neither geometry has a boundary, nothing can lie on one, and the answer is false without
    // a containment test.
    return has_primitives(rims.get()) ? pred_contained_by(shared, rims.get(), result)
                                      : answer_with(result, VXGEO_FALSE);
}

}  // namespace

// Intersects in one run and, only if that leaves lines, points or inner borders, dissolves the
// result in a second. The second result is accepted only if it keeps the area of the first.
int func_geometry_intersect(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    const auto call = call_checks(intersect_source, result).output(out).operands(a, b);
    if (call.ended()) return call.status();
    engine_call run(GX_TE_INTERSECT, *out, a->csid);
    run.rules.dissolve = 1;
    run.add(a);
    run.add(b);
    const int status = run.answer(result);
    if (*result != VXGEO_TRUE || is_dissolved(*out, run.rules.stats)) return status;

    // The faces of the first run are held apart from the output, because they are the input of the
    // dissolve and are needed again for the comparison of areas.
    owned_geometry faces(*out);
    reset_output(*out, a->csid);
    if (!func_dissolve(faces.get(), out, result)) return answer_with(result, VXGEO_UNDETERMINED);
    // An answer other than true goes back as it is, since there is no merged shape to compare.
    if (*result != VXGEO_TRUE || keeps_the_area(*faces, *out)) return 1;
    // The merged shape has the wrong area, so it is freed and the output reset. The caller gets an
    // empty geometry with a's csid and an undetermined answer instead of a wrong shape.
    vxgeo_free_geometry(out);
    reset_output(*out, a->csid);
    reporter{intersect_source}.engine_fault();
    return answer_with(result, VXGEO_UNDETERMINED);
}

// Unlike the version for two geometries, a list gets a single run, with no second dissolve and no
// comparison of areas.
int func_geometry_intersect_bylist(nlst* list, spatialobject* out, int* result) {
    return overlay_list({{intersect_source, __func__}, GX_TE_INTERSECT}, list, out, result);
}

int func_aggregate_intersect(spatialobject* g, spatialobject* out, int* result) {
    const auto call = call_checks({intersect_source, "func_intersect"}, result).output(out).usable(g);
    if (call.ended()) return call.status();
    engine_call run(GX_TE_INTERSECT, *out, g->csid);
    // Each primitive becomes an input of its own, so the result is what the primitives of g share
    // with each other.
    run.add_primitives(*g);
    return run.answer(result);
}

int func_node_intersect(spatialobject* a, spatialobject* b, int secondary, spatialobject* out, int* result) {
    return overlay_pair({node_intersect_source, GX_TE_INTERSECT_NODES, secondary}, a, b, out, result);
}

int func_node_intersect_bylist(nlst* list, int secondary, spatialobject* out, int* result) {
    return overlay_list({{node_intersect_source, __func__}, GX_TE_INTERSECT_NODES, secondary}, list, out, result);
}

int func_aggregate_node_intersect(spatialobject* g, int secondary, spatialobject* out, int* result) {
    return overlay_one({{node_intersect_source, __func__}, GX_TE_INTERSECT_NODES, secondary}, g, out, result);
}

int func_geometry_symdifference(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return overlay_pair({symdifference_source, GX_TE_SYMMETRIC_DIFFERENCE}, a, b, out, result);
}

int func_geometry_symdifference_bylist(nlst* list, spatialobject* out, int* result) {
    const auto call = call_checks({symdifference_source, __func__}, result).output(out);
    if (call.ended()) return call.status();
    if (count_of(list) == 0) return answer_no_inputs(*out, result);
    gx_te_rules rules;
    // The rules must be initialised before the operation is set in them. This list does not pass
    // through engine_call, which sets up the rules for the other overlays here.
    gx_te_rules_init(&rules);
    gx_te_func_abstract_set_rules(&rules, GX_TE_SYMMETRIC_DIFFERENCE, nullptr, 0, 0);
    return gx_te_func_abstract_bygeomlist(list, out, &rules, result);
}

int func_aggregate_symdifference(spatialobject* g, spatialobject* out, int* result) {
    return func_aggregate_symdifference_parms(g, GX_TE_TOPOLOGY_ANY, GX_TE_SECONDARY_LINEAR, 0, out, result);
}

int func_aggregate_symdifference_parms(spatialobject* g, int topology, int secondary, int dissolve, spatialobject* out,
                                       int* result) {
    const auto call = call_checks({symdifference_source, "func_aggregate_symdifference"}, result).output(out).usable(g);
    if (call.ended()) return call.status();
    // A difference needs two sides. A geometry with a single primitive is answered with false, not
    // with a copy of itself.
    if (count_of(g->primitives) < 2) return answer_with(result, VXGEO_FALSE);
    engine_call run(GX_TE_SYMMETRIC_DIFFERENCE, *out, g->csid);
    run.rules.topology = topology;
    run.rules.secondary = secondary;
    run.rules.dissolve = static_cast<uint32_t>(dissolve);
    run.add_primitives(*g);
    return run.answer(result);
}

// Empty operands are welcome here, unlike in overlay_pair: the union with an empty geometry is the
// other one, dissolved.
int func_geometry_union(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    const auto call =
        call_checks(union_source, result).output(out).usable_if(is_empty_or_usable(a) && is_empty_or_usable(b));
    if (call.ended()) return call.status();
    // Two empty operands give an empty result and the answer true, with a's csid. This comes
    // before the csid comparison, so two empty geometries are never refused for differing there.
    if (!has_primitives(a) && !has_primitives(b)) {
        reset_output(*out, a->csid);
        return answer_with(result, VXGEO_TRUE);
    }
    return call.same_csid(a, b).ended() ? 0 : dissolve_together({a, b}, *out, result);
}

int func_geometry_union_bylist(nlst* list, spatialobject* out, int* result) {
    // The list keeps the default linear rule, not the incursion rule and nesting of
    // dissolve_together, so spikes and loose lines may be treated differently than in a union of
    // two.
    return overlay_list({{union_source, __func__}, GX_TE_DISSOLVE}, list, out, result);
}

int func_dissolve(spatialobject* g, spatialobject* out, int* result) {
    const auto call = call_checks(__func__, result).output(out).usable(g);
    return call.ended() ? call.status() : dissolve_together({g}, *out, result);
}

int func_geometry_difference(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return overlay_pair({__func__, GX_TE_DIFFERENCE}, a, b, out, result);
}

int func_erase(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return overlay_pair({__func__, GX_TE_ERASE_IN}, a, b, out, result);
}

int func_erase_outside(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return overlay_pair({__func__, GX_TE_ERASE_OUT}, a, b, out, result);
}

int func_split(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return overlay_pair({__func__, GX_TE_SPLIT}, a, b, out, result);
}

int func_geometry_boundary(spatialobject* g, spatialobject* out, int* result) {
    return overlay_one({__func__, GX_TE_BOUNDARY}, g, out, result);
}

// Two geometries are adjacent if they share something and all of it lies on their boundaries.
// Squares from 0 to 1 and from 1 to 2 share just a side and are adjacent; squares from 0 to 2 and
// from 1 to 3 share an area and are not. The shared part is the output.
int func_adjacent(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    const auto pointers = call_checks(__func__, result).output(out);
    if (pointers.ended()) return pointers.status();
    // The output is reset between the two rounds of checks, so it is already empty when an operand
    // is refused.
    reset_output(*out, 0);
    const auto call = pointers.operands(a, b);
    if (call.ended()) return call.status();

    int status = func_geometry_intersect(a, b, out, result);
    if (status == 1 && *result == VXGEO_TRUE) status = lies_on_boundaries(out, a, b, result);
    // A step that failed may have left the true of an earlier one in the result. Without this line
    // that would pass for success just below.
    if (status != 1) *result = VXGEO_UNDETERMINED;
    if (*result == VXGEO_TRUE) return 1;

    // Whatever was shared does not count as adjacency, or could not be judged, so it is not handed
    // out.
    vxgeo_free_geometry(out);
    // Keeps the status, so callers can tell an undetermined answer from a call that failed.
    if (*result == VXGEO_UNDETERMINED) return status;
    reset_output(*out, 0);
    // A plain no comes with an empty list of primitives, not a null one, and the call fails if
    // that list cannot be made.
    out->primitives = vxgeo_create_geometry_list();
    return out->primitives != nullptr;
}
