// The neighbour search behind every pass that takes the chains in link order and holds each against the later ones.
//
// The links run by xmin, so the plain search follows them until a chain starts right of the one in hand. That is
// the cheapest there is for a handful of chains, but quadratic when many share an x range:
//
//     ------------------      A sweep therefore counts the steps that the plain search wastes, and once they
//      -----------------      exceed what an index would have cost, it indexes the chains still ahead.
//      ------------------     Either way it finds the same chains in the same order.
//
// One sweep serves one walk over the list. While it lives, chains are inserted through it alone, and only chains
// that the walk has reached are unlinked.
#pragma once

#include "cogo/box_index.hpp"
#include "engine/core/chain.hpp"
#include "runtime/list.hpp"

// Rows, not pointers: inserting a chain may move every element of the list.
using chain_rows = scratch_list<int32_t>;

class sweep_index;

class chain_sweep {
public:
    explicit chain_sweep(nlst* chains) : chains_(chains) {}
    chain_sweep(const chain_sweep&) = delete;
    chain_sweep& operator=(const chain_sweep&) = delete;
    ~chain_sweep();

    nlst* chains() const { return chains_; }
    gx_te_chain& chain(int32_t row) const { return elements<gx_te_chain>(chains_)[static_cast<size_t>(row)]; }

    // Moves the walk on to `row` and replaces `rows` by the later OK chains whose mers meet its mer, in link order.
    // False without memory.
    [[nodiscard]] bool neighbours(int32_t row, chain_rows& rows);

    // The OK chains after the walk's present one whose mers meet the window, in link order.
    [[nodiscard]] bool ahead_meeting(const mer& window, chain_rows& rows);

    // Links a copy of the piece before the first later chain that does not start left of it, and answers its row;
    // 0 on failure. The copy takes over the piece's lists.
    int32_t insert(const gx_te_chain& piece);

    // To be called after vertices of a later chain were moved, which may have taken its mer elsewhere.
    [[nodiscard]] bool note_moved(int32_t row);

    // The index of a long chain's segments (see near_segments.hpp), kept for as long as the chain keeps its vertex
    // count; null for a short chain. False without memory.
    [[nodiscard]] bool segment_runs(int32_t row, const box_index*& runs);

private:
    struct cached_runs;

    [[nodiscard]] bool index_when_worthwhile();
    void forget_runs(int32_t row);

    nlst* chains_;
    int32_t present_ = 0;
    uint64_t wasted_steps_ = 0;
    sweep_index* index_ = nullptr;
    scratch_list<cached_runs*, 1> runs_by_row_;
};
