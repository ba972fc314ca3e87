/*
 * Closes the gaps left by dead chains, fits the universe round what remains, and writes row
 * numbers and region links into the chains. The order of the steps matters: removal comes first,
 * so that dead chains do not widen the universe, and numbering last, because ids and links are
 * rows and a later move would make them stale.
 */
#include "engine/formation/compaction.hpp"

#include "engine/core/chain_shape.hpp"
#include "engine/core/links.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_leaving"};

// The latest region met so far of each kind; `no_row` ends a list.
struct region_heads {
    int32_t targets = no_row, cutters = no_row, all = no_row;
};

void set_links(gx_te_chain& chain, const region_heads& heads) {
    chain.fore = heads.targets;
    chain.back = heads.cutters;
    chain.free = heads.all;
}

// Each gap is filled with the last chain. The order in which results come out depends on that.
bool remove_dead_chains(nlst* chains, compaction_options options, const gx_te_rules& rules) {
    for (int32_t row = first_chain_row; row < row_count(chains);) {
        if (!announce_progress(rules)) return false;
        gx_te_chain& chain = chain_at(chains, row);
        const bool kept = is_live(chain) || (options.keep_regions && chain.status == chain_status::region);
        // `drop_cutters` wins over both reasons to keep a chain.
        if (kept && !(options.drop_cutters && is_second_operand(chain.lookup))) {
            ++row;
            continue;
        }
        gx_te_geo_free_chain(chain);
        // The row is not advanced, since the chain moved in has yet to be examined. If the freed
        // chain was itself the last, it is merely cut off.
        chain = chains_of(chains).back();
        keep_first(chains, count_of(chains) - 1);
    }
    return true;
}

void renumber(nlst* chains, bool mark_regions, gx_te_statistics& stats) {
    region_heads heads;
    stats.linked_regions_unkeyed = stats.linked_regions_keyed = 0;
    for (int32_t row = first_chain_row; row < row_count(chains); ++row) {
        gx_te_chain& chain = chain_at(chains, row);
        chain.id = row;
        chain.polyl = chain.polyr = no_face;
        chain.el = chain.lr = 0;
        // Done before the heads move on, so links point to earlier rows. With target regions at
        // rows 2 and 5 and a cutter at 4, row 5 gets `fore` 2, `back` 4 and `free` 4. Chains that
        // are no regions get links too.
        set_links(chain, heads);
        if (!is_region(chain)) continue;

        const bool is_cutter = is_second_operand(chain.lookup);
        heads.all = (is_cutter ? heads.cutters : heads.targets) = row;
        ++(is_cutter ? stats.linked_regions_keyed : stats.linked_regions_unkeyed);
        if (mark_regions) chain.status = chain_status::region;
    }
    gx_te_chain& universe = chain_at(chains, universe_row);
    universe.id = universe_row;
    set_links(universe, heads);
}

}  // namespace

int gx_te_reassign_chain_id(nlst* chains, compaction_options options, gx_te_rules& rules) {
    if (!has_chains(chains)) return 1;
    if (!announce_progress(rules) || !remove_dead_chains(chains, options, rules)) return 0;

    gx_te_chain& universe = chain_at(chains, universe_row);
    bool has_regions = false;
    for (const gx_te_chain& chain : chains_after_sentinel(chains)) {
        gx_te_geo_mer_union(universe.mer, chain.mer);
        has_regions = has_regions || is_region(chain);
    }
    gx_te_geo_enlarge_mer(universe.mer, universe_margin);
    gx_te_geo_enlarge_mer(universe.mer, universe_margin);
    if (!gx_te_reassign_universal_polygon(universe)) return 0;

    if (has_regions) sort_chains(chains);
    renumber(chains, options.mark_regions, rules.stats);
    return 1;
}

int gx_te_reassign_universal_polygon(gx_te_chain& universe) {
    const auto corners = gx_te_geo_mer_ring(universe.mer);
    const std::span<gx_te_coord> vertices = coords_of(universe);
    if (vertices.size() < corners.size()) return report.engine_fault();
    // Only the position is replaced; each vertex keeps its own tolerance.
    for (size_t i = 0; i < corners.size(); ++i) vertices[i] = {corners[i], vertices[i].tol};
    return 1;
}
