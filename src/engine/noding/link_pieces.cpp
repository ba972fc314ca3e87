// Putting the pieces of a cut into the chain list.
#include "engine/core/links.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/split.hpp"
#include "runtime/sort.hpp"

int gx_te_split_remove_duplicate_chains(nlst* pieces, const gx_te_rules& rules) {
    const auto all = chains_of(pieces);
    box_index boxes;
    if (!boxes.build(all.size(), box_layout::scattered, [&](uint32_t row) { return box_of(all[row].mer); })) return 0;

    scratch_list<uint32_t> later;
    for (uint32_t row = 0; row + 1 < all.size(); ++row) {
        if (!is_live(all[row])) continue;
        later.clear();
        const auto take_if_later = [&](uint32_t other) { return other <= row || later.append(other); };
        if (!boxes.for_each_meeting(box_of(all[row].mer), take_if_later)) return 0;
        sort_stably(later);
        for (const uint32_t other : later) {
            bool same = false;
            if (!gx_te_duplicates_prim(all[row], all[other], nullptr, rules, same)) return 0;
        }
    }
    return 1;
}

int gx_te_split_chain_by_list(nlst* pieces, chain_sweep& sweep, const gx_te_rules& rules, chain_rows& inserted) {
    sort_chains(pieces);
    if (!gx_te_split_remove_duplicate_chains(pieces, rules)) return 0;
    for (gx_te_chain& piece : chains_of(pieces)) {
        if (is_live(piece) && !(sweep.insert(piece) && inserted.append(piece.id))) return 0;
    }
    return 1;
}
