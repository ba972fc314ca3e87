// One run of the engine from packs to results, and the shorter ways for a host to ask for one.
#include "engine/core/chain.hpp"
#include "engine/core/events.hpp"
#include "engine/driver/frame.hpp"
#include "engine/driver/postprocess.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/encode.h"

namespace {

// Takes packs to results through gx_te_func_abstract, which verifies the rules, announces the run
// and has run_stages_of encode the packs into chains and assemble them. The other ways to run
// build rules or an output target around that call: a list, one geometry, or the host's own
// callbacks. Where the output callback in the caller's rules is replaced for a run, its new data
// lives on the stack, so the old callback is put back whatever the outcome.
constexpr reporter report{"gx_te_func_assembly"};

// What gx_te_func_abstract_bygeomlist writes to its result.
constexpr int32_t result_failed = -1;

bool encode_inputs(nlst* packs, gx_te_rules& rules, nlst* chains) {
    return is_pruning(rules.primary) ? gx_te_chains_from_object_list_prune(packs, &rules, chains)
                                     : gx_te_chains_from_object_list(packs, &rules, chains);
}

bool assemble(nlst* chains, gx_te_rules& rules) {
    if (!postprocesses_output(rules)) return gx_te_assemble_chains(chains, &rules);
    // The wrapper needs the host's callback, so the copy is taken before output is replaced. It
    // must live until the assembly returns, because the wrapper's data points at it.
    gx_te_rules host_rules = rules;
    rules.output = make_callback(gx_te_func_abstract_output_wrapper, &host_rules);
    const bool assembled = gx_te_assemble_chains(chains, &rules);
    rules.output = host_rules.output;
    return assembled;
}

bool run_stages_of(nlst* packs, gx_te_rules& rules) {
    owned_chain_list chains;
    return gx_te_geo_chain_list_init(&chains.slot(), rules.chain_list_size) &&
           encode_inputs(packs, rules, chains.get()) && assemble(chains.get(), rules);
}

int run_into_list(uint32_t primary, nlst* packs, nlst** output) {
    gx_te_func_output target;
    gx_te_rules rules;
    return gx_te_func_abstract_set_output_list(&target, output, nullptr) && gx_te_rules_init(&rules) &&
           gx_te_func_abstract_set_rules(&rules, primary, &target, 1, 0) && gx_te_func_abstract(packs, &rules);
}

bool are_usable_together(std::span<const spatialobject> geometries) {
    return std::ranges::all_of(geometries, [&](const spatialobject& geometry) {
        const bool usable =
            has_primitives(&geometry) && vxgeo_quick_check_geometry(geometry) && has_finite_coordinates(geometry);
        // An unusable geometry is refused quietly, whereas a csid that differs from the first
        // one's is reported as a fault.
        if (!usable) return false;
        return geometry.csid == geometries.front().csid || report.engine_fault("gx_te_func_abstract_bygeomlist");
    });
}

bool run_into_geometry(nlst* packs, gx_te_rules& rules, spatialobject& output) {
    gx_te_func_output target{&output};
    const gx_te_callback own =
        std::exchange(rules.output, make_callback(gx_te_func_abstract_output_geom_method, &target));
    const bool ran = gx_te_func_abstract(packs, &rules);
    rules.output = own;
    return ran;
}

}  // namespace

int gx_te_func_abstract(nlst* packs, gx_te_rules* rules) {
    if (!packs || !rules) return report.engine_fault();
    // An empty list succeeds before the rules are looked at, so they are not verified and no
    // events are announced.
    if (count_of(packs) == 0) return 1;

    const scoped_forwarding forwarding(&rules->error);
    // GX_TE_EVENT_RUN_END is announced only after success, so a host cannot count on it to follow
    // each GX_TE_EVENT_RUN_START.
    return gx_te_rules_verify(rules) && announce(*rules, GX_TE_EVENT_RUN_START) &&
           run_in_frame(packs, *rules, run_stages_of) && announce(*rules, GX_TE_EVENT_RUN_END);
}

void gx_te_fail_set_mxerr(gx_te_rules* rules) { forward_to_run(rules ? &rules->error : nullptr); }

int gx_te_operator(uint32_t primary, nlst* packs, const gx_te_callback callbacks[GX_TE_CALLBACKS],
                   const int32_t* topology) {
    if (!callbacks) return report.engine_fault();
    if (count_of(packs) == 0) return 1;
    gx_te_rules rules;
    gx_te_rules_init(&rules);
    rules.primary = primary;
    if (topology) rules.topology = *topology;
    rules.output = callbacks[GX_TE_CALLBACK_OUTPUT];
    rules.eafs = callbacks[GX_TE_CALLBACK_EAFS];
    // Replaces the data pointer along with the function, so the trace set by gx_te_rules_init is
    // no longer the event's data.
    rules.event = callbacks[GX_TE_CALLBACK_EVENT];
    rules.error = callbacks[GX_TE_CALLBACK_ERROR];
    return gx_te_func_abstract(packs, &rules);
}

// The return value does not tell how the run went: refused inputs and a failed run also return 1.
// The outcome is in result, which is -1 for those two and otherwise says whether any primitives
// came out.
int gx_te_func_abstract_bygeomlist(nlst* geometries, spatialobject* output, gx_te_rules* rules, int32_t* result) {
    if (!geometries || !output || !rules || !result) return report.engine_fault();
    const std::span<spatialobject> inputs = elements<spatialobject>(geometries);
    *output = blank_geometry;
    *result = inputs.empty() ? 0 : result_failed;
    if (inputs.empty()) return 1;

    output->csid = inputs.front().csid;
    if (!are_usable_together(inputs)) return 1;
    rules->csid = output->csid;

    owned_list<gx_te_pack> packs;
    for (spatialobject& input : inputs) {
        // The size is read before the append, so three inputs become (1, 1), (1, 2) and (1, 3),
        // all under id 1. The packs only refer to the inputs, which must stay in place during the
        // run.
        if (!packs.append(make_pack(&input, 1, static_cast<int32_t>(packs.size() + 1)))) return 0;
    }
    if (run_into_geometry(packs.get(), *rules, *output)) {
        *result = has_primitives(output);
    } else {
        // Drops whatever a failed run had already written, so that no partial result goes out
        // along with the -1.
        vxgeo_free_geometry(output);
    }
    return 1;
}

int gx_te_func_single(nlst* packs, nlst** output) { return run_into_list(GX_TE_SINGLE, packs, output); }
// Packs with a side_id of 0 or more are the cutters and the others are what gets cut; the erase
// calls below work the same way.
int gx_te_func_split(nlst* packs, nlst** output) { return run_into_list(GX_TE_SPLIT, packs, output); }
int gx_te_func_all(nlst* packs, nlst** output) { return run_into_list(GX_TE_ALL, packs, output); }
int gx_te_func_branch(nlst* packs, nlst** output) { return run_into_list(GX_TE_BRANCH, packs, output); }
int gx_te_func_contiguous(nlst* packs, nlst** output) { return run_into_list(GX_TE_CONTIGUOUS, packs, output); }
int gx_te_func_dissolve(nlst* packs, nlst** output) { return run_into_list(GX_TE_DISSOLVE, packs, output); }
int gx_te_func_erase_in(nlst* packs, nlst** output) { return run_into_list(GX_TE_ERASE_IN, packs, output); }
int gx_te_func_erase_out(nlst* packs, nlst** output) { return run_into_list(GX_TE_ERASE_OUT, packs, output); }
int gx_te_func_buffer(nlst* packs, nlst** output) { return run_into_list(GX_TE_BUFFER, packs, output); }
int gx_te_func_adjacent(nlst* packs, nlst** output) { return run_into_list(GX_TE_ADJACENT, packs, output); }
int gx_te_func_preserve(nlst* packs, nlst** output) { return run_into_list(GX_TE_PRESERVE, packs, output); }
int gx_te_func_unclosed(nlst* packs, nlst** output) { return run_into_list(GX_TE_UNCLOSED, packs, output); }
int gx_te_func_intersect(nlst* packs, nlst** output) { return run_into_list(GX_TE_INTERSECT, packs, output); }
// Gets its output straight from gx_te_process_chains, without the formation stage.
int gx_te_func_intersect_nodes(nlst* packs, nlst** output) {
    return run_into_list(GX_TE_INTERSECT_NODES, packs, output);
}
// Encoded with pruning like split and erase, but its results are not collected by source.
int gx_te_func_overlay_nodes(nlst* packs, nlst** output) { return run_into_list(GX_TE_OVERLAY_NODES, packs, output); }
int gx_te_func_buffer_all(nlst* packs, nlst** output) { return run_into_list(GX_TE_BUFFER_ALL, packs, output); }
int gx_te_func_buffer_split(nlst* packs, nlst** output) { return run_into_list(GX_TE_BUFFER_SPLIT, packs, output); }
// The same operator under a second name.
int gx_te_func_overlap(nlst* packs, nlst** output) { return gx_te_func_intersect(packs, output); }
