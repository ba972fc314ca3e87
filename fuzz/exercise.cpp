/*
 * Turns choice bytes into library calls and engine runs and compares their outcomes. For an
 * operator, ask picks a table entry or an engine run and its inputs; exercise_operator first asks
 * undisturbed and counts the allocations, then may ask again with one of them failing. Choices are
 * passed to ask by value, so each attempt replays the same bytes. An outcome is a string, or
 * nothing for a failure, so attempts compare directly. The order in which bytes are taken gives a
 * saved input its meaning, and a change to it makes old inputs ask for something else.
 */
#include "exercise.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/rules.hpp"
#include "runtime/fail.hpp"
#include "runtime/numeric.hpp"
#include "support/allocator.hpp"
#include "support/requests.hpp"

namespace {

using outcome = std::optional<std::string>;  // nothing for a failure

// A byte picks by its remainder, so with 24 widths both 1 and 25 choose 0.5. Adding an entry to a
// table changes what existing inputs select. The first entry matters most, as it also stands for
// exhausted choices.
constexpr double widths[] = {1,    0.5,  -1,    -0.5,  0.25,  -0.25, 2,     -2,    0.7,   -0.3,     10,        0,
                             1e-3, 1e-9, 1e-10, -1e-9, 1e-12, 1e9,   -1e20, 1e100, 1e300, infinity, -infinity, NAN};
constexpr double tolerances[] = {0, 1e-10, 1e-8, 1e-3, 0.1, 0.3, 0.5, 1, 1.5, 3, 1e9, 1e300, -1, infinity, NAN};
constexpr int numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24, 100, -1, INT32_MIN, INT32_MAX};
constexpr int secondaries[] = {GX_TE_SECONDARY_LINEAR,       GX_TE_SECONDARY_NONE,
                               GX_TE_SECONDARY_DISCARD,      GX_TE_SECONDARY_INCURSION,
                               GX_TE_SECONDARY_EXCURSION,    GX_TE_SECONDARY_COMMON_EDGE,
                               GX_TE_SECONDARY_COMMON_CROSS, GX_TE_SECONDARY_COMMON_TOUCH,
                               GX_TE_SECONDARY_COMMON_ENDS,  GX_TE_SECONDARY_COMMON_ALL,
                               GX_TE_SECONDARY_CROSSING,     GX_TE_SECONDARY_ALL_CROSSING,
                               GX_TE_SECONDARY_ALL_POINTS,   GX_TE_SECONDARY_MIN,
                               GX_TE_SECONDARY_MAX,          INT32_MAX};

// The settings of a run that are on or off.
constexpr uint32_t gx_te_rules::*switches[] = {
    &gx_te_rules::linearize,         &gx_te_rules::no_tolerance,       &gx_te_rules::cluster_path_mode,
    &gx_te_rules::no_touch,          &gx_te_rules::dissolve,           &gx_te_rules::join_dissolve,
    &gx_te_rules::join_drop_unkeyed, &gx_te_rules::self_cross_check,   &gx_te_rules::join_keep_negative_keys,
    &gx_te_rules::path_mode,         &gx_te_rules::per_feature_buffer, &gx_te_rules::keep_line_direction,
    &gx_te_rules::reconnect_lines};

void require(bool promise_kept, const char* what) {
    if (promise_kept) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// Members of a braced list are evaluated in order, so these five choices take their bytes from top
// to bottom.
request_inputs choose_inputs(choices& chosen, operands& given) {
    return {.a = given.a.get(),
            .b = given.b.get(),
            .width = chosen.pick(widths) * given.unit,
            .tolerance = chosen.pick(tolerances) * given.unit,
            .n = chosen.pick(numbers),
            .topology = chosen.byte() % (GX_TE_TOPOLOGY_SURFACE + 1),
            .secondary = chosen.pick(secondaries)};
}

// ---- Engine runs

// The host's side of a run.
struct listener {
    std::string results;
    int events_until_cancel;  // 0: never
    bool cancelled = false;

    // Finished geometries and loose ends go into one string in order of arrival, so two runs are
    // equal only if they deliver the same things in the same order.
    static int on_output(spatialobject* geometry, nlst*, void* self) { return on_loose_end(geometry, self); }
    static int on_loose_end(spatialobject* geometry, void* self) {
        static_cast<listener*>(self)->results += fingerprint(*geometry);
        return 1;
    }
    static int on_event(gx_te_event*, void* data) {
        listener& self = *static_cast<listener*>(data);
        // Counts down before comparing: 3 cancels at the third event, while 0 moves on to -1 and
        // so does not cancel. Once set, the flag stays set.
        self.cancelled |= --self.events_until_cancel == 0;
        return !self.cancelled;
    }
    static int on_error(int32_t*, void*) { return 1; }
};

gx_te_rules choose_rules(choices& chosen, const request_inputs& inputs, double unit) {
    gx_te_rules rules;
    gx_te_rules_init(&rules);
    rules.primary = chosen.byte() % (GX_TE_DISTANCE_SPHERICAL + 1);
    rules.topology = inputs.topology;
    rules.secondary = inputs.secondary;
    rules.tol.end_tol = rules.tol.vertex_tol = inputs.tolerance;
    rules.buffer.widths.width = rules.buffer.widths.left = inputs.width;
    // Clamped before the cast, as -1 would otherwise become over four billion points.
    rules.buffer.arc_points = static_cast<uint32_t>(std::clamp(inputs.n, 0, 100));

    const int flipped = chosen.byte() | chosen.byte() << 8;
    // Exclusive or flips a default rather than setting a value, so a zero bit leaves the switch as
    // gx_te_rules_init set it. The 13 switches use the low 13 bits.
    for (size_t i = 0; i < std::size(switches); ++i) rules.*switches[i] ^= flipped >> i & 1;
    // One byte feeds five settings. For example, 173 gives postprocess 5, mixture 1,
    // negative_allowed 1, sided 0 and ellipse_mode 1.
    const uint8_t modes = chosen.byte();
    rules.postprocess = modes & 7;
    rules.mixture = modes >> 3 & 3;
    rules.buffer.negative_allowed = modes >> 5 & 1;
    rules.buffer.widths.sided = modes >> 6 & 1;
    rules.buffer.widths.ellipse_mode = modes >> 7;
    rules.buffer.widths.right = chosen.pick(widths) * unit;

    double* const refinements[] = {&rules.tol.third_tol,   &rules.tol.end_tol,  &rules.tol.bend_filter,
                                   &rules.tol.dist_filter, &rules.tol.min_area, &rules.tol.same_tol};
    // Picked in a statement of its own so that its byte comes before the tolerance's; an
    // assignment evaluates its right side first. The pick may replace the end_tol set above.
    double* const refined = chosen.pick(refinements);
    *refined = chosen.pick(tolerances) * unit;
    return rules;
}

// Each bit or pair of bits turns on one departure from a plain pack. For example, 81 = 64 + 16 + 1
// makes a second operand with clip mode 1 and key id 1 in place of the given id.
gx_te_pack choose_pack(uint8_t bits, spatialobject* geometry, int32_t id, const request_inputs& inputs) {
    gx_te_pack pack = make_pack(geometry, id, 0, bits & 1 ? second_operand : first_operand);
    if (bits & 2) pack.keys.tol.mode = GX_TE_TOL_EXACT;
    if (bits & 4) pack.keys.tol.end_tol = inputs.width;
    if (bits & 8) pack.keys.buffer = {GX_TE_WIDTH_OF_INPUT, inputs.width / 2, inputs.width / 2, inputs.width / 2};
    pack.clip = {inputs.b, bits >> 4 & 3};
    if (bits & 64) pack.keys.key.id = 1;
    return pack;
}

outcome run_engine(choices& chosen, const request_inputs& inputs, double unit) {
    gx_te_rules rules = choose_rules(chosen, inputs, unit);
    // The flipped bit makes zero bytes give the usual pair, with a as first operand and b as
    // second. Other bytes can swap the roles or put both on one side.
    gx_te_pack packs[] = {choose_pack(chosen.byte(), inputs.a, 1, inputs),
                          choose_pack(chosen.byte() ^ 1, inputs.b, 2, inputs)};
    owned_list<gx_te_adjust_pair> moves;
    owned_list<gx_te_pack> list;
    if (!gx_te_add_distance_item(&inputs.a->centroid, &inputs.b->centroid, inputs.width, &moves.slot())) return {};
    if (rules.primary == GX_TE_ADJUST) packs[0].extra = moves.get();
    if (!list.append_all(packs)) return {};

    // The callbacks hold the address of this listener, so it must outlive the run.
    listener host{.events_until_cancel = chosen.byte()};
    rules.output = make_callback(listener::on_output, &host);
    rules.eafs = make_callback(listener::on_loose_end, &host);
    rules.event = make_callback(listener::on_event, &host);
    rules.error = make_callback(listener::on_error, nullptr);
    if (!gx_te_func_abstract(list.get(), &rules)) return {};
    // Reached only when the run reports success, which it must not do after on_event has told it
    // to stop.
    require(!host.cancelled, "a cancelled run fails");
    return host.results;
}

// The choices beyond the tables of requests all stand for an engine run.
outcome ask(choices chosen, operands& given) {
    const size_t which = chosen.byte(), functions = function_requests().size();
    // The inputs are chosen before the branch, so they take the same bytes whichever kind of
    // request follows.
    const request_inputs inputs = choose_inputs(chosen, given);
    if (which < functions) return function_requests()[which](inputs);
    if (which < functions + model_requests().size()) return model_requests()[which - functions](inputs);
    return run_engine(chosen, inputs, given.unit);
}

}  // namespace

void exercise_formats(spatialobject& geometry) {
    for (const request& each : model_requests()) each({.a = &geometry, .b = &geometry, .n = geometry.csid & 1});
}

void exercise_operator(choices chosen, const std::function<operands()>& make_operands) {
    // With these two bytes, an engine run takes 18 in all. New choices must fit within
    // operator_choices, or they would run on into the bytes that describe the shapes.
    const int failing = chosen.byte() | chosen.byte() << 8;
    operands given = make_operands();
    fail_allocation(0);
    const outcome undisturbed = ask(chosen, given);
    const int allocations = allocations_attempted();
    // Only one value in four goes on to the failing attempt, and exhausted choices do not. A call
    // without allocations has nothing to fail, and the remainder below would divide by zero.
    if (failing % 4 != 1 || allocations == 0) return;

    given = make_operands();
    // Set only after the operands are made, so that the failure falls in the call. With failing =
    // 21 and 3 allocations, 21 / 4 = 5 and 5 % 3 = 2, so the third one fails.
    fail_allocation(1 + failing / 4 % allocations);
    const outcome disturbed = ask(chosen, given);
    fail_allocation(0);
    require(!disturbed || disturbed == undisturbed, "a call that is short of memory fails or answers right");
    // Asks once more with the operands that the disturbed call has used, now with memory
    // available. The answer is not compared; the call itself is the test that they can still be
    // used.
    ask(chosen, given);
}
