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

#include <array>
#include <optional>

#include "engine/core/chain.hpp"
#include "engine/noding/near_segments.hpp"
#include "runtime/list.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/te_cogo.h"

// Rows, not pointers: inserting a chain may move every element of the list.
using chain_rows = scratch_list<int32_t>;

class sweep_index;
class prepared_curve_projection;
class prepared_curve_crossing;

// The later neighbours of a chain, put in link order only as far as they are asked for: a walk over many of them
// mostly ends at the first one it takes, when that cuts the chain.
class neighbour_finds {
public:
    uint32_t size() const { return finds_.size(); }

    // The row of the neighbour that stands k-th in link order.
    int32_t at(uint32_t k) {
        if (!in_order_) select_in_order(finds_, k, precedes);
        return finds_[k].row;
    }

    // Replaces `rows` by all of them, in link order. False without memory.
    [[nodiscard]] bool list_in_order(chain_rows& rows);

private:
    friend class chain_sweep;
    friend class sweep_index;

    // Where the chain stands in link order: by the greatest xmin up to it, then by rank.
    struct find {
        double x;
        int32_t rank, row;
    };
    // An object rather than a function, so that the sorts, which take hundreds of finds, call it inline.
    static constexpr auto precedes = [](const find& a, const find& b) {
        return a.x != b.x ? a.x < b.x : a.rank < b.rank;
    };

    void clear(bool in_order) {
        finds_.clear();
        in_order_ = in_order;
    }

    scratch_list<find> finds_;
    bool in_order_ = true;  // as found along the links
};

// Which later chains a search names. Most passes leave regions alone, and a polygon has one for each ring, which where
// rings share their borders is one for each few edges.
enum class sweep_finds { all_chains, no_regions };

// Whether a search for `which` names the chain.
constexpr bool is_named(const gx_te_chain& chain, sweep_finds which) {
    return which == sweep_finds::all_chains || !is_region(chain);
}

class chain_sweep {
public:
    explicit chain_sweep(nlst* chains);
    chain_sweep(const chain_sweep&) = delete;
    chain_sweep& operator=(const chain_sweep&) = delete;
    ~chain_sweep();

    nlst* chains() const { return chains_; }
    gx_te_chain& chain(int32_t row) const { return chain_at(chains_, row); }

    // Moves the walk on to `row` and replaces `rows` by the later live chains whose mers meet its mer, of those `which`
    // names, in link order. False without memory.
    [[nodiscard]] bool neighbours(int32_t row, chain_rows& rows, sweep_finds which = sweep_finds::all_chains);
    // The same, to be put in order as far as they are taken.
    [[nodiscard]] bool neighbours(int32_t row, neighbour_finds& finds, sweep_finds which = sweep_finds::all_chains);

    // The same for any window, while the walk stays where it is.
    [[nodiscard]] bool ahead_meeting(const mer& window, chain_rows& rows, sweep_finds which = sweep_finds::all_chains);
    [[nodiscard]] bool ahead_meeting(const mer& window, neighbour_finds& finds,
                                     sweep_finds which = sweep_finds::all_chains);

    // Links the piece in before the first later chain that does not start left of it, or last when the walk has not
    // begun. The list takes over its contents and may move; the record keeps only `id`, its row. False after a report.
    [[nodiscard]] bool insert(gx_te_chain& piece);

    // How many cuts of this walk lie between the chain and one that was there at the start.
    uint32_t generation_of(int32_t row) const { return descent_of(row).generation; }

    // To be called after vertices of a chain were moved, which may have taken its mer elsewhere.
    [[nodiscard]] bool note_moved(int32_t row);

    // Indexes the segments of a long polyline chain, unless that is done already. False without memory.
    [[nodiscard]] bool index_segments_of(int32_t row);
    // The chain with the index of its segments, if it has one, and this sweep to keep its spline.
    indexed_chain indexed(int32_t row);

    // Indexes the segments of a long piece about to be inserted, which was cut from the chain at `row` and copies some
    // of its vertices, in the runs of that chain when that has an index: most of the boxes are then at hand. The
    // index passes to the piece when it is inserted; forget_pieces() drops those not inserted. False without memory.
    [[nodiscard]] bool index_piece(int32_t row, const gx_te_chain& piece, const copied_vertices& copied);
    void forget_pieces();

    // The spline of a CURVE chain whose view is not empty, prepared for projection or for crossing. A chain is held
    // against many neighbours, so the spline is kept until the chain's shape differs from the one it was made from.
    // Answers OK and sets `found`, or NO_MEMORY, or why the shape has no spline, as the preparation does.
    [[nodiscard]] int prepared_spline(gx_te_chain& curve, const prepared_curve_projection*& found);
    [[nodiscard]] int prepared_crossing(gx_te_chain& curve, const prepared_curve_crossing*& found);

private:
    struct segment_index;
    struct spline;
    // The index made for a piece, which its vertices' list names until it is inserted.
    struct indexed_piece {
        const nlst* coords;
        segment_index* index;
    };

    // How a piece came to be: the row of the chain that it was first cut from, how many cuts lie behind it, how many
    // of those made a piece in the shape of one of its nearest forebears, and the shapes of itself and of those
    // forebears, 0 where unknown.
    struct descent {
        static constexpr uint32_t shapes_kept = 3;

        int32_t root = no_row;
        uint32_t generation = 0;
        uint32_t returns = 0;
        std::array<uint32_t, shapes_kept> shapes{};
    };

    descent descent_of(int32_t row) const {
        return static_cast<uint32_t>(row) < descents_.size() ? descents_[row] : descent{};
    }

    void move_to(int32_t row);
    // Hands `take` the later live chains whose mers meet the window, in link order. False as soon as `take` is.
    template <class Take>
    [[nodiscard]] bool along_links(const mer& window, sweep_finds which, Take take);
    [[nodiscard]] bool index_when_worthwhile();
    [[nodiscard]] bool count_cut(int32_t parent, int32_t row);
    int32_t gx_te_split_find_position(const mer& piece);
    segment_index* segment_index_of(int32_t row) const;
    // Gives the inserted piece the index made for it, if any. False without memory.
    [[nodiscard]] bool adopt_piece_index(int32_t row, const nlst* coords);
    void forget_indexes_of(int32_t row);
    // The kept spline of the chain, made afresh when its shape has changed; null without memory.
    spline* spline_of(gx_te_chain& curve);
    template <class Prepared>
    [[nodiscard]] int prepared(gx_te_chain& curve, std::optional<int> spline::*status, Prepared spline::*part,
                               const Prepared*& found);

    nlst* chains_;
    int32_t present_ = universe_row;
    int64_t steps_saved_ = 0;  // by searching along the links instead of in an index; negative once that is slower
    sweep_index* index_ = nullptr;
    scratch_list<segment_index*, 1> segment_indexes_;  // by row
    scratch_list<spline*, 1> splines_;                 // by row
    scratch_list<descent> descents_;                   // by row
    scratch_list<uint32_t> pieces_by_root_;            // by the row of the chain that they were first cut from
    scratch_list<indexed_piece, 1> indexed_pieces_;    // not yet inserted
    uint32_t pieces_ = 0;
    double first_vertices_ = 0;  // of all chains, before any was cut
};
