// Sorting the chain list and keeping its links. Row 0 closes the links into a ring on the `back` side only, so
// "the chain after the last" is row 0 when a `back` link is to be written and no_row when a `fore` link is.
#include "engine/core/links.hpp"

#include "engine/core/chain_shape.hpp"
#include "engine/core/containers.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

// Chains are rows of one list, joined in order by the row numbers `fore` and `back`, with row 0 as
// the sentinel. Removed rows stay in the list on a stack headed by row 0's `free`, and insertion
// takes them from there before it appends. Cleanup drops dead rows for good, sorts, and has
// `gx_te_link_setup` number and link everything anew, so row numbers held from before it no longer
// apply.
constexpr reporter report{"gx_te_assembly"};

// Up to here, moving whole chains while sorting costs less than allocating keys.
constexpr size_t short_list = 16;

bool is_sentinel(const gx_te_chain& chain) { return chain.status == chain_status::sentinel; }
bool has_row(const nlst* chains, int32_t row) { return row >= 0 && row < row_count(chains); }
// A free row uses `fore` for the next free row, so following it would leave the order of chains.
bool is_linked_row(const nlst* chains, int32_t row) {
    return has_row(chains, row) && chain_at(chains, row).status != chain_status::free;
}

gx_te_chain* chain_or_null(nlst* chains, int32_t row) { return row == no_row ? nullptr : &chain_at(chains, row); }

// Writes both directions at once. Linking row 2 to no_row sets row 2's `fore` to no_row and row
// 0's `back` to 2, which is how the last chain is found.
void link_together(nlst* chains, int32_t before, int32_t after) {
    chain_at(chains, before).fore = after;
    chain_at(chains, after == no_row ? universe_row : after).back = before;
}

struct sort_key {
    double xmin;
    uint32_t row;
};

// Puts the chain of order[k].row into row k, moving each chain once.
void rearrange(std::span<gx_te_chain> chains, std::span<sort_key> order) {
    for (uint32_t start = 0; start < order.size(); ++start) {
        // Also passes over rows that an earlier cycle has filled, since the loop below marks each
        // as its own source.
        if (order[start].row == start) continue;
        const gx_te_chain displaced = chains[start];
        uint32_t hole = start;
        // Follows one cycle of the permutation. For source rows 2, 0, 1, row 0 is set aside, row 2
        // moves to 0, row 1 to 2, and the chain set aside goes to row 1.
        for (uint32_t from; (from = std::exchange(order[hole].row, hole)) != start; hole = from) {
            chains[hole] = chains[from];
        }
        chains[hole] = displaced;
    }
}

}  // namespace

// The sentinel comes before all else, which keeps it in row 0.
int gx_te_chain_compare(const gx_te_chain& a, const gx_te_chain& b) {
    if (is_sentinel(a) != is_sentinel(b)) return is_sentinel(a) ? -1 : 1;
    if (const int order = compare_values(a.mer.xmin, b.mer.xmin)) return order;
    if (const int order = compare_values(a.mer.ymin, b.mer.ymin)) return order;
    if (const int order = compare_values(a.type, b.type)) return order;
    // The operands are swapped: of two boxes with the same lower corner and type, the wider comes
    // first, then the taller.
    if (const int order = compare_values(b.mer.xmax, a.mer.xmax)) return order;
    return compare_values(b.mer.ymax, a.mer.ymax);
}

void sort_chains(nlst* chains) {
    const std::span<gx_te_chain> all = chains_of(chains);
    const auto before = [](const gx_te_chain& a, const gx_te_chain& b) { return gx_te_chain_compare(a, b) < 0; };
    const owned<sort_key[]> keys(
        all.size() > short_list ? static_cast<sort_key*>(try_allocate_items(all.size(), sizeof(sort_key))) : nullptr);
    // No keys means a short list or a failed allocation. Both sort the chains in place, so sorting
    // cannot fail for want of memory. 16 chains are sorted here, 17 through keys.
    if (!keys) return sort_stably(all, before);

    const std::span order(keys.get(), all.size());
    for (uint32_t row = 0; row < all.size(); ++row) {
        // Negative infinity keeps the sentinel in front without looking at its box.
        order[row] = {is_sentinel(all[row]) ? -infinity : all[row].mer.xmin, row};
    }
    sort_stably(order, [&](const sort_key& a, const sort_key& b) {
        // Most of the comparison needs only the keys; equal xmin falls back on the chains, which
        // do not move until `rearrange`, so the row numbers still hold.
        return a.xmin < b.xmin || (!(b.xmin < a.xmin) && before(all[a.row], all[b.row]));
    });
    rearrange(all, order);
}

// Takes the order from the rows, so the list must be sorted first. It also empties the stack of
// free rows.
void gx_te_link_setup(nlst* chains) {
    const int32_t count = row_count(chains);
    for (int32_t row = 0; row < count; ++row) {
        gx_te_chain& chain = chain_at(chains, row);
        chain.id = row;
        chain.free = no_row;
        link_together(chains, row, row + 1 < count ? row + 1 : no_row);
    }
}

int gx_te_link_largest_mer(nlst* chains, mer extent, double distance) {
    if (!chains) return report.engine_fault();
    if (!has_chains(chains)) return 1;
    gx_te_chain& universe = chain_at(chains, universe_row);
    if (!is_sentinel(universe)) return report.engine_fault();

    // The extent is enlarged twice, so the ring lies a margin beyond the larger of margin and
    // distance. The caller's extent is a copy and does not change.
    gx_te_geo_enlarge_mer(extent, std::max(universe_margin, distance));
    gx_te_geo_enlarge_mer(extent, universe_margin);
    universe.id = universe_row;
    universe.type = chain_type::line;
    universe.mer = extent;
    universe.polyl = universe.polyr = no_face;
    universe.el = universe.lr = 0;

    const auto corners = gx_te_geo_mer_ring(extent);
    std::array<gx_te_coord, corners.size()> ring{};
    std::ranges::transform(corners, ring.begin(), [](const st_coord& corner) { return gx_te_coord{corner, 0}; });
    // Emptied first, so that a second call replaces the ring instead of adding to it.
    keep_first(universe.coords, 0);
    return append_all<gx_te_coord>(universe.coords, ring);
}

int gx_te_link_fore_chain(nlst* chains, int32_t row, gx_te_chain*& next) {
    if (!is_linked_row(chains, row)) return report.engine_fault();
    // At the last chain `next` becomes null and the answer is still 1; 0 means a bad row.
    next = chain_or_null(chains, chain_at(chains, row).fore);
    return 1;
}

int gx_te_link_back_chain(nlst* chains, int32_t row, gx_te_chain*& previous) {
    // Free rows pass here: their `back` is no_row, so the result is null. For row 0 it is the last
    // chain.
    if (!has_row(chains, row)) return report.engine_fault();
    previous = chain_or_null(chains, chain_at(chains, row).back);
    return 1;
}

int gx_te_link_get_next_chain(nlst* chains, int32_t& row, gx_te_chain*& next) {
    if (!gx_te_link_fore_chain(chains, row, next)) return 0;
    // After the last chain the row returns to row 0, ready for another pass.
    row = next ? chain_at(chains, row).fore : universe_row;
    return 1;
}

int gx_te_link_remove_chain(nlst* chains, int32_t& row) {
    if (row == universe_row || !is_linked_row(chains, row)) return report.engine_fault();
    gx_te_chain& chain = chain_at(chains, row);
    if (chain.back == no_row) return report.engine_fault();

    // Has to come before `fore` is reused for the stack of free rows.
    link_together(chains, chain.back, chain.fore);
    gx_te_geo_free_chain(chain);
    chain.status = chain_status::free;
    chain.fore = std::exchange(chain_at(chains, universe_row).free, row);
    // Steps back to the chain before, so that `gx_te_link_get_next_chain` goes on with the one
    // after the removed. Removing 2 from 1, 2, 3 links 1 to 3 and leaves the row at 1.
    row = std::exchange(chain.back, no_row);
    return 1;
}

int gx_te_process_chains_verify(nlst* chains, int32_t& row) {
    if (chains && row_count(chains) == 0) return 1;
    if (!has_row(chains, row)) return report.engine_fault();
    // When a dead chain is removed, the row moves back as well.
    return is_live(chain_at(chains, row)) || gx_te_link_remove_chain(chains, row);
}

int gx_te_link_insert_chain(nlst* chains, int32_t position, gx_te_chain& chain) {
    const int32_t count = row_count(chains);
    if (position < first_chain_row || position > count) return report.engine_fault();
    // `position` is the row to insert before, and the row count stands for the end.
    const int32_t after = position == count ? no_row : position;
    const int32_t before = chain_at(chains, after == no_row ? universe_row : after).back;
    // A free row has no `back`, so it is refused as a position.
    if (before == no_row) return report.engine_fault();

    int32_t row = chain_at(chains, universe_row).free;
    if (row == no_row) {
        row = count;
        if (!append(chains, chain)) return 0;
    } else {
        // The next free row is read from `fore` before the new chain overwrites it.
        chain_at(chains, universe_row).free = chain_at(chains, row).fore;
        chain_at(chains, row) = chain;
    }
    // The caller's chain learns its row too, but the links are set only in the list.
    chain.id = chain_at(chains, row).id = row;
    link_together(chains, before, row);
    link_together(chains, row, after);
    return 1;
}

int gx_te_process_chains_cleanup(nlst* chains, const gx_te_rules& rules) {
    // The sentinel is exempt, since links and sorting need it in row 0.
    const auto is_dead = [](const gx_te_chain& chain) { return !is_live(chain) && !is_sentinel(chain); };
    for (gx_te_chain& chain : chains_of(chains)) {
        if (!announce_progress(rules)) return 0;
        if (is_dead(chain)) gx_te_geo_free_chain(chain);
    }
    // Removal shifts the rows and makes the links stale, so sorting and linking must follow, in
    // that order.
    remove_where<gx_te_chain>(chains, is_dead);
    sort_chains(chains);
    gx_te_link_setup(chains);
    return 1;
}
