/*
 * Settles a point by the operator and by the regions it lies in. gx_te_walk_nodes is the way in:
 * it asks is_wanted, which reads the operand or the parent count off the node or queries the
 * region index, then outputs a wanted node and deletes it. The helpers answer in three states,
 * where an empty optional is a failure and false a plain rejection.
 */
#include "engine/formation/lone_nodes.hpp"

#include "engine/core/parents.hpp"
#include "engine/formation/node_formation.hpp"

namespace {

// Each of these tells whether the node is output; nothing without memory.

std::optional<bool> is_uncovered(gx_te_overlay_query query, region_index& regions) {
    const auto relation = gx_te_walk_chain_overlay(query, regions);
    if (!relation) return std::nullopt;
    return relation == region_relation::outside;
}

std::optional<bool> inherit_from_cutters(gx_te_chain& node, region_index& regions, bool needs_a_cutter) {
    scratch_list<region_hit> hits;
    if (!gx_te_walk_chain_overlay({.mode = region_mode::cutters, .chain = &node, .regions = &hits}, regions)) {
        return std::nullopt;
    }
    for (const region_hit& hit : hits) {
        if (!gx_te_parents_collect_transfer(node, hit.id, chain_side::both, regions.chains())) return std::nullopt;
    }
    // SPLIT keeps a point outside all cutters with the parents it had; ERASE_OUT drops it.
    return !needs_a_cutter || !hits.empty();
}

std::optional<bool> is_wanted(gx_te_chain& node, region_index& regions, uint32_t primary) {
    switch (primary) {
        case GX_TE_SPLIT:
        case GX_TE_ERASE_OUT:
            if (is_second_operand(node.lookup)) return false;
            return inherit_from_cutters(node, regions, primary == GX_TE_ERASE_OUT);
        case GX_TE_DISSOLVE: return is_uncovered({.chain = &node, .own_feature = true}, regions);
        case GX_TE_ERASE_IN:
        case GX_TE_DIFFERENCE:
            if (is_second_operand(node.lookup_max)) return false;
            return is_uncovered({.mode = region_mode::cutters, .chain = &node}, regions);
        case GX_TE_SYMMETRIC_DIFFERENCE: {
            const int32_t parents = gx_te_parents_count(node, chain_side::both);
            return parents < 0 ? std::nullopt : std::optional(parents % 2 == 1);
        }
        default: return true;
    }
}

}  // namespace

int gx_te_walk_nodes(gx_te_chain& node, region_index& regions, gx_te_rules& rules) {
    if (!is_live(node) || !is_node(node) || is_one_of(rules.primary, GX_TE_BUFFER_UNION, GX_TE_BUFFER_ALL)) return 1;
    const std::optional<bool> wanted = is_wanted(node, regions, rules.primary);
    // A rejected node counts as settled and gives 1; only a failed query or output gives 0. The
    // node is deleted even then.
    const bool settled = wanted && (!*wanted || gx_te_output_chain_node(node, rules));
    node.status = chain_status::deleted;
    return settled;
}
