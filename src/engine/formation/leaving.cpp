/*
 * Prepares the noded chains for building output, in three steps that each need the one before.
 * First the parents are settled in the way that the operator and the highest dimension call for,
 * which may delete chains. Then the list is compacted and renumbered, and last the chains are
 * linked where the builder needs it. A second entry point repeats only the compaction and the
 * linking, for a list whose parents are already settled.
 */
#include "engine/formation/leaving.hpp"

#include "engine/core/events.hpp"
#include "engine/core/parents.hpp"
#include "engine/formation/compaction.hpp"
#include "engine/formation/inheritance.hpp"
#include "engine/formation/linear_dissolve.hpp"
#include "engine/formation/node_inheritance.hpp"
#include "engine/formation/node_order.hpp"

namespace {

// Left in, the lines would open the faces that they touch, and those would come out as loose curves.
bool subtracts_from_lines_and_surfaces(const nlst* chains, const gx_te_rules& rules) {
    return rules.primary == GX_TE_DIFFERENCE && rules.stats.max_dim == GX_TE_TOPOLOGY_SURFACE &&
           std::ranges::any_of(chains_of(chains), is_first_operand_line);
}

bool settle_parents(nlst* chains, gx_te_rules& rules) {
    if (needs_two_features(rules.primary)) {
        // An operator that compares two inputs has nothing to compare here, so the list is reset
        // instead of being searched for parents.
        if (rules.stats.features < 2) return gx_te_geo_chain_list_reset(chains);
        return gx_te_leaving_chain_inherit_parents(chains, rules) &&
               (!subtracts_from_lines_and_surfaces(chains, rules) ||
                gx_te_leaving_chain_linear_dissolve(chains, rules));
    }
    // Without surfaces there are no borders to dissolve, and only the symmetric difference still
    // needs inherited parents.
    if (rules.stats.max_dim != GX_TE_TOPOLOGY_SURFACE) {
        return rules.primary != GX_TE_SYMMETRIC_DIFFERENCE || gx_te_leaving_chain_inherit_parents(chains, rules);
    }
    switch (rules.primary) {
        case GX_TE_SPLIT:
        case GX_TE_DISSOLVE:
        case GX_TE_ERASE_IN:
        case GX_TE_ERASE_OUT: return gx_te_leaving_chain_linear_dissolve(chains, rules);
        case GX_TE_SYMMETRIC_DIFFERENCE:
            // Chains that noding left without an owner get their inputs back before the dissolve,
            // which would otherwise meet them without parents.
            return gx_te_leaving_chain_inherit_nodes(chains, rules) &&
                   gx_te_leaving_chain_inherit_shared_edges(rules, chains) &&
                   gx_te_leaving_chain_linear_dissolve(chains, rules);
        case GX_TE_BREAK:
            // The other way round from the symmetric difference: inheritance runs on what the
            // dissolve leaves, and does nothing for a single input.
            return gx_te_leaving_chain_linear_dissolve(chains, rules) &&
                   gx_te_leaving_chain_inherit_parents(chains, rules);
        default: return true;
    }
}

bool drops_cutters(const gx_te_rules& rules) {
    return rules.primary == GX_TE_OVERLAY_NODES ||
           (rules.primary == GX_TE_BRANCH && rules.stats.max_dim == GX_TE_TOPOLOGY_SURFACE);
}

// Surfaces need links for all operators but the distance ones, lines only for those listed, and
// bare nodes for none.
bool needs_links(const gx_te_rules& rules) {
    if (rules.stats.max_dim == GX_TE_TOPOLOGY_SURFACE) return !is_distance(rules.primary);
    return rules.stats.max_dim == GX_TE_TOPOLOGY_LINEAR &&
           (is_cutting(rules.primary) || is_buffering(rules.primary) ||
            is_one_of(rules.primary, GX_TE_BRANCH, GX_TE_CONTIGUOUS, GX_TE_BUFFER_UNION, GX_TE_DIFFERENCE));
}

}  // namespace

int gx_te_leaving(nlst* chains, gx_te_rules& rules) {
    if (!has_chains(chains)) return 1;
    if (!is_one_of(rules.stats.max_dim, GX_TE_TOPOLOGY_NODE, GX_TE_TOPOLOGY_LINEAR, GX_TE_TOPOLOGY_SURFACE)) {
        return abort_run(rules, GX_TE_ERROR_BAD_TOPOLOGY);
    }
    // Linking comes last because compaction gives the chains new ids.
    return settle_parents(chains, rules) &&
           gx_te_reassign_chain_id(chains, {.drop_cutters = drops_cutters(rules), .mark_regions = true}, rules) &&
           (!needs_links(rules) || gx_te_leaving_chain_set_el_lr(chains, rules, engine_tolerance));
}

// Regions are kept in the list, and links are set whatever the operator, without asking
// needs_links.
int gx_te_leaving_again(nlst* chains, gx_te_rules& rules) {
    return gx_te_reassign_chain_id(chains, {.keep_regions = true}, rules) &&
           gx_te_leaving_chain_set_el_lr(chains, rules, engine_tolerance);
}
