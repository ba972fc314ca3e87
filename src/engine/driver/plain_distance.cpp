#include "engine/driver/plain_distance.hpp"

#include "engine/core/links.hpp"
#include "engine/driver/frame.hpp"
#include "engine/encode/plain_inputs.hpp"
#include "engine/formation/distance.hpp"
#include "runtime/fail.hpp"

namespace {

// The chains are those that the run would measure after sorting them, in the same rows.
bool measure_plain_inputs(nlst* packs, gx_te_rules& rules) {
    plain_chains chains;
    if (!chains.make(packs, rules)) return false;
    sort_chains(chains.list());
    return gx_te_output_distance(chains.list(), rules);
}

}  // namespace

int gx_te_func_distance_of_plain_inputs(nlst* packs, gx_te_rules& rules, bool& measured) {
    measured = false;
    if (!gx_te_rules_verify(&rules) || !are_plain_distance_inputs(packs, rules)) return 1;
    measured = true;
    const scoped_forwarding forwarding(&rules.error);
    return run_in_frame(packs, rules, measure_plain_inputs);
}
