// The order in which the noding stages visit a run's chains. The list is sorted from left to right once and then
// threaded by row numbers, so that chains come and go without any other moving:
//
//     row 0 (universe) --fore--> first --fore--> ... last      `back` runs the other way; row 0's is the last chain
//           |free
//           +--> unused row --fore--> unused row               taken again by the next insertion
//
// A chain that loses its OK status stays linked until a walk reaches it. An inconsistent link is reported ("UVX1M")
// and answers 0. Formation later reuses the three link fields for its lists of regions.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/core/events.hpp"

// Sentinel first; then mer xmin, ymin and type ascending, xmax and ymax descending. Answers -1, 0 or 1.
int gx_te_chain_compare(const gx_te_chain& a, const gx_te_chain& b);
// Sorts the rows in that order, keeping ties as they are. Ids and links are not updated.
void sort_chains(nlst* chains);

// Makes every id its row and links the chains in row order, with no unused rows.
void gx_te_link_setup(nlst* chains);

// How far the universe stays clear of every chain, at the least.
inline constexpr double universe_margin = 1e-8;
// Makes the sentinel the universe chain: a clockwise rectangle round the extent, clear of it by the distance.
int gx_te_link_largest_mer(nlst* chains, mer extent, double distance);

// The chain after or before a row, or null.
int gx_te_link_fore_chain(nlst* chains, int32_t row, gx_te_chain*& next);
int gx_te_link_back_chain(nlst* chains, int32_t row, gx_te_chain*& previous);
// Moves `row` on to the next chain; at the end the chain is null and the row 0.
int gx_te_link_get_next_chain(nlst* chains, int32_t& row, gx_te_chain*& next);

// Frees and unlinks the chain, and moves `row` back to the one before it so that a walk can go on.
int gx_te_link_remove_chain(nlst* chains, int32_t& row);
// Does that when the chain is no longer live.
int gx_te_process_chains_verify(nlst* chains, int32_t& row);

// Links the chain in before the one at `position`, or last when that is row_count(chains), in constant time. The list
// takes over its contents, so the caller must reset its record; the record's `id` tells the row it got. The list may
// move. After a failure nothing has changed.
int gx_te_link_insert_chain(nlst* chains, int32_t position, gx_te_chain& chain);

// Removes every row that is not live, then sorts and links the rest anew. 0 when the host cancels.
int gx_te_process_chains_cleanup(nlst* chains, const gx_te_rules& rules);

// The rows linked after a given one, live or not: `for (int32_t row : linked_rows(chains))`. Each link is read only
// when the loop moves on, so chains may be inserted meanwhile; the current one must not be removed.
class linked_rows {
public:
    explicit linked_rows(const nlst* chains, int32_t after = universe_row)
        : chains_(chains), row_(count_of(chains) ? chain_at(chains, after).fore : no_row) {}

    linked_rows begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    int32_t operator*() const { return row_; }
    void operator++() { row_ = chain_at(chains_, row_).fore; }
    bool operator==(std::default_sentinel_t) const { return row_ == no_row; }

private:
    const nlst* chains_;
    int32_t row_;
};

// The same as references, for loops that insert nothing.
class linked_chains {
public:
    explicit linked_chains(nlst* chains, int32_t after = universe_row) : chains_(chains), rows_(chains, after) {}

    linked_chains begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    gx_te_chain& operator*() const { return chain_at(chains_, *rows_); }
    void operator++() { ++rows_; }
    bool operator==(std::default_sentinel_t end) const { return rows_ == end; }

private:
    nlst* chains_;
    linked_rows rows_;
};

// The walk of a noding stage: announces progress, calls step(row) for each live chain in link order, and unlinks each
// chain that is not live once it has had its turn. The step may insert chains and answers false to fail the walk.
template <class Step>
[[nodiscard]] bool walk_live_chains(nlst* chains, const gx_te_rules& rules, Step step) {
    if (!has_chains(chains)) return true;
    for (int32_t row = universe_row; (row = chain_at(chains, row).fore) != no_row;) {
        if (!announce_progress(rules)) return false;
        if (is_live(chain_at(chains, row)) && !step(row)) return false;
        if (!is_live(chain_at(chains, row)) && !gx_te_process_chains_verify(chains, row)) return false;
    }
    return true;
}
