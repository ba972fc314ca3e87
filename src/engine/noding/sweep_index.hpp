// What a chain_sweep switches to when following the links gets slow: the chains still ahead, by place and by order.
//
// By place: the chains found at the start get one box index. Later pieces gather in a list, which spills into indexes
// of growing size, each rebuilt when the smaller ones are poured into it. Chains that are gone drop out then. The list
// spills only when a search comes and it has grown long, so that a chain cut into thousands of pieces at once costs
// one build and not one for each few dozen.
//
// By order: every chain gets a key that ascends along the links, so that finds can be sorted without walking them.
// A new piece's place is found by bisection among the first chains and in a treap of the other pieces.
#pragma once

#include "cogo/box_index.hpp"
#include "engine/noding/chain_sweep.hpp"

// Whatever answers a bool answers false when memory ran out.
class sweep_index {
public:
    explicit sweep_index(const nlst* chains) : chains_(chains) {}

    // Takes in the live chains linked after that row.
    [[nodiscard]] bool build(int32_t present);

    // The walk has reached this chain, which is therefore no longer ahead.
    void pass(int32_t row);

    // Replaces the finds by the live chains ahead whose mers meet the window, of those `which` names, with their places
    // in link order. Shelves the pieces filed since the last search first, if there are enough of them.
    [[nodiscard]] bool find_meeting(const mer& window, sweep_finds which, neighbour_finds& finds);

    // The row before which a piece of that xmin belongs; no_row for the end of the list.
    int32_t successor_of(double xmin, int32_t present) const;

    // Takes in a chain that was linked in at that place.
    [[nodiscard]] bool add_piece(int32_t row);

    // Files a chain ahead under its present mer.
    [[nodiscard]] bool refile(int32_t row);

private:
    static constexpr int32_t no_entry = -1;
    static constexpr uint32_t loose_limit = 32;
    static constexpr uint32_t shelf_growth = 4;
    static constexpr uint32_t piece_shelves = 13;  // the last has room for any number

    struct entry {
        double x;      // the greatest xmin up to this chain
        int32_t rank;  // among equal x: pieces are negative, the newest first
        int32_t row;
        box2d box;
        int32_t left = no_entry, right = no_entry;
    };

    // What a search needs of an entry, kept beside the others of its shelf in the order of their boxes: on a line
    // that runs across the sweep, chains near each other lie far apart in the list of entries.
    struct filed {
        double x;
        int32_t rank, row, id;
    };

    // Entries, and the index of their boxes. An entry that falls behind, or that a newer one of its row replaces,
    // stays until the shelf is built again; a shelf whose searches keep meeting such entries is built again without
    // them.
    struct shelf {
        scratch_list<filed, 1> entries;
        box_index boxes;
        size_t stale_meetings = 0;  // since it was built
    };

    filed filed_entry(int32_t id) const {
        const entry& each = entries_[id];
        return {each.x, each.rank, each.row, id};
    }
    bool is_current(const filed& each) const;
    bool is_ahead(const filed& each) const;
    bool file(const entry& added);
    bool shelve_loose_entries();
    bool drop_stale_entries(shelf& worn);
    bool index_boxes(shelf& filled) const;
    void add_to_treap(int32_t id);

    const nlst* chains_;
    scratch_list<entry, 1> entries_;  // first those found at the start, in link order, so that id = rank
    scratch_list<int32_t, 1> entry_by_row_;

    shelf first_chains_, first_regions_;  // the regions apart, as most searches pass them over
    bool regions_indexed_ = false;        // once a search for them has come
    size_t first_chain_count_ = 0;        // the entries of the chains found at the start
    shelf pieces_[piece_shelves];
    std::ptrdiff_t shelves_in_use_ = 0;
    scratch_list<int32_t, loose_limit> loose_;
    int32_t treap_root_ = no_entry;

    double present_x_ = -infinity;
    int32_t passed_rank_ = -1;
};
