// Copying and releasing chains and lists of them.
#include "engine/core/chain.hpp"

#include "engine/core/containers.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/clean_points.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_geo_chain"};

// Its status is not ok, so is_live is false for it and loops that test for live chains pass it
// over.
constexpr gx_te_chain sentinel_chain{.id = universe_row,
                                     .type = chain_type::line,
                                     .status = chain_status::sentinel,
                                     .mer = {-far_away, -far_away, 0, far_away, far_away, 0}};

}  // namespace

void gx_te_geo_free_chain(gx_te_chain& chain) {
    discard_list(chain.coords);
    discard_list(chain.right);
    discard_list(chain.left);
    if (chain.dyn) gx_free(std::exchange(chain.dyn, nullptr));
}

int gx_te_geo_point_dynamic(gx_te_chain& chain, const st_point_dynamic* dynamic) {
    // An earlier record would be overwritten without being freed, hence the rule that the chain
    // has none.
    chain.dyn = dynamic ? allocate_copy(*dynamic).release() : nullptr;
    return !dynamic || chain.dyn;
}

int gx_te_geo_copy_chain(const gx_te_chain& chain, gx_te_chain& copy, bool with_coords) {
    copy = chain;
    // The assignment above also copied the source's pointers. They must be cleared before the
    // merges, which would otherwise append to the source's lists, and before a failure, which
    // would free them. The dyn pointer is replaced by the first call below.
    copy.coords = copy.right = copy.left = nullptr;
    if (gx_te_geo_point_dynamic(copy, chain.dyn) && gx_te_merge_parents_lists(copy.right, chain.right) &&
        gx_te_merge_parents_lists(copy.left, chain.left) &&
        (!with_coords || gx_te_merge_points_lists(copy.coords, chain.coords))) {
        return 1;
    }
    gx_te_geo_free_chain(copy);
    return 0;
}

int gx_te_geo_chain_list_init(gx_te_chain_list** chains, int32_t n) {
    if (!chains) return report.engine_fault();
    const auto room = static_cast<uint32_t>(std::max(n, 0));
    *chains = nullptr;
    // One row more than asked for, to hold the sentinel; a negative n counts as 0.
    if (!make_room(*chains, sizeof(gx_te_chain), room + 1)) return 0;
    nlst_set_inc(*chains, std::max(room / 4, 1u));
    return gx_te_geo_chain_universal_init(*chains);
}

int gx_te_geo_chain_universal_init(nlst* chains) {
    return chains ? append(chains, sentinel_chain) : report.engine_fault();
}

int gx_te_geo_free_chain_list(gx_te_chain_list* chains, int32_t from) {
    if (from < 0) return report.engine_fault();
    // The contents go first, because shortening the list afterwards drops the only pointers to
    // them.
    for (int32_t row = from; row < row_count(chains); ++row) gx_te_geo_free_chain(chain_at(chains, row));
    keep_first(chains, from);
    return 1;
}

int gx_te_geo_chain_list_reset(nlst* chains) {
    if (!chains) return report.engine_fault();
    // Freeing starts at row 0 and so takes the old sentinel too; the new one is appended to an
    // empty list and lands in row 0 again.
    return gx_te_geo_free_chain_list(chains, universe_row) && gx_te_geo_chain_universal_init(chains);
}

int gx_te_merge_chain_lists(nlst*& target, const nlst* source) {
    for (const gx_te_chain& chain : chains_of(source)) {
        // Frees a half-finished copy on the early return. After a successful move it is back to
        // the defaults and has nothing left to free. Chains appended before a failure stay in the
        // target.
        owned_chain copy;
        if (!gx_te_geo_copy_chain(chain, copy, true) || !move_chain_to(target, copy)) return 0;
    }
    return 1;
}

int gx_te_geo_transfer_clean_chains(nlst* source, nlst*& target, double tol) {
    for (gx_te_chain& chain : chains_of(source)) {
        if (!gx_te_cluster_clean_points(chain, true, tol)) return 0;
        // Tested after the cleaning, which can itself end a chain's life. The source keeps its
        // number of rows: moved chains become default records, and dead ones lose their contents
        // but keep their status. After a failure the chains are split between both lists, so both
        // still need freeing.
        if (!is_live(chain)) {
            gx_te_geo_free_chain(chain);
        } else if (!move_chain_to(target, chain)) {
            return 0;
        }
    }
    return 1;
}
