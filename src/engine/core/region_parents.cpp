#include "engine/core/region_parents.hpp"

namespace {

// Merging keeps the boundary flag only where every record has it, so a source that covers the side stays unflagged.
bool inherit_from(const gx_te_chain& region, uint32_t flags, nlst*& list) {
    for (const nlst* sources : {region.left, region.right}) {
        for (gx_te_parent parent : parents_in(sources)) {
            gx_te_parent_flag_set(parent, flags);
            if (!append(list, parent)) return false;
        }
    }
    gx_te_parents_compress(list);
    return true;
}

}  // namespace

int gx_te_parents_overlay_transfer(gx_te_chain& chain, region_mode mode, chain_side side, region_index& regions) {
    gx_te_overlay_query query{.mode = mode, .chain = &chain};
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return 0;
    if (query.relation != region_relation::inside) return 1;
    return gx_te_parents_collect_transfer(chain, query.region_id, side, regions.chains());
}

int gx_te_parents_inherit_transfer(gx_te_chain& chain, chain_side side, gx_te_overlay_query query,
                                   region_index& regions) {
    scratch_list<region_hit> hits;
    query.chain = &chain;
    query.regions = &hits;
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return 0;

    const bool to_left = side == chain_side::left || side == chain_side::both;
    const bool to_right = side == chain_side::right || side == chain_side::both;
    for (const region_hit& hit : hits) {
        if (hit.relation == region_relation::on_edge) continue;
        const gx_te_chain& region = chain_at(regions.chains(), hit.id);
        const uint32_t flags = hit.relation == region_relation::along_boundary ? GX_TE_PARENT_BOUNDARY : 0;
        if (to_left && !inherit_from(region, flags, chain.left)) return 0;
        if (to_right && !inherit_from(region, flags, chain.right)) return 0;
    }
    return 1;
}
