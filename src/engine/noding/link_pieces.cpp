// Putting the pieces of a cut into the chain list.
#include <cmath>
#include <optional>

#include "engine/core/links.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/identical.hpp"
#include "engine/noding/split.hpp"
#include "runtime/sort.hpp"

namespace {

// Bounds the pairs gathered ahead, which a tangle could make quadratic in number.
constexpr uint64_t most_pairs_per_piece = 16;
constexpr uint64_t most_pairs_anyway = 4096;

// A pair of rows, the lower in the high half, so that pairs sort in the order of the plain loop over rows.
uint64_t pair_key(uint32_t row, uint32_t other) { return uint64_t{row} << 32 | other; }

enum class gathered { all, too_many, no_memory };

// The least corner of the box round a chain's ends.
st_coord least_end_corner(const gx_te_chain& piece) {
    const std::span<const gx_te_coord> ends = coords_of(piece);
    return {std::min(ends.front().x, ends.back().x), std::min(ends.front().y, ends.back().y)};
}

// Two straight pieces that the screen passes have their ends matched within the reach of the pair, and so the least
// corners of their ends too, unless one is short enough to have collapsed onto an end of the other. The reach that
// covers every pair, when no piece is that short and none is left to the full test by the screen itself.
std::optional<double> reach_of_corners(std::span<const gx_te_chain> pieces) {
    double tol = 0;
    for (const gx_te_chain& piece : pieces) {
        const std::span<const gx_te_coord> ends = coords_of(piece);
        if (ends.size() < 2) return std::nullopt;
        tol = std::max({tol, ends.front().tol, ends.back().tol});
        if (std::isnan(ends.front().tol + ends.back().tol)) return std::nullopt;
    }
    const double reach = straight_end_reach(tol);
    for (const gx_te_chain& piece : pieces) {
        const std::span<const gx_te_coord> ends = coords_of(piece);
        const double length =
            std::max(std::fabs(ends.front().x - ends.back().x), std::fabs(ends.front().y - ends.back().y));
        if (!(length > 2 * reach)) return std::nullopt;
    }
    return reach;
}

// Indexes the pieces under their mers, or under the least corners of their ends widened by the reach, which along a
// coverage meet far fewer of each other.
bool index_pieces(std::span<const gx_te_chain> pieces, std::optional<double> corner_reach, box_index& boxes) {
    if (!corner_reach) {
        return boxes.build(pieces.size(), box_layout::scattered, [&](uint32_t row) { return box_of(pieces[row].mer); });
    }
    return boxes.build(pieces.size(), box_layout::scattered,
                       [&](uint32_t row) { return widened(box_of(least_end_corner(pieces[row])), *corner_reach); });
}

// Finds the pairs that may be duplicates in one walk of the index. One search for each piece would visit the tree in
// the order of the list, which along a cut line running north or south jumps all over it.
gathered gather_meeting_pairs(std::span<const gx_te_chain> pieces, scratch_list<uint64_t, 1>& pairs) {
    const std::optional<double> corner_reach = reach_of_corners(pieces);
    box_index boxes;
    if (!index_pieces(pieces, corner_reach, boxes)) return gathered::no_memory;
    const uint64_t most = most_pairs_per_piece * boxes.size() + most_pairs_anyway;
    bool too_many = false;
    const bool done = boxes.for_each_meeting_pair([&](uint32_t row, uint32_t other) {
        if (corner_reach && !mers_meet(pieces[row].mer, pieces[other].mer)) return true;
        if (!may_be_identical_straight(pieces[row], pieces[other], nullptr)) return true;
        too_many = pairs.size() >= most;
        return !too_many && pairs.append(pair_key(row, other));
    });
    if (!done) return too_many ? gathered::too_many : gathered::no_memory;
    sort_stably(pairs);
    return gathered::all;
}

}  // namespace

int gx_te_split_remove_duplicate_chains(nlst* pieces, const gx_te_rules& rules) {
    const auto all = chains_of(pieces);
    const auto try_pair = [&](uint32_t row, uint32_t other) {
        bool same = false;
        return gx_te_duplicates_prim(all[row], all[other], nullptr, rules, same) != 0;
    };

    // Merging straight pieces moves no mer, so the pairs can be known before any is tried. A piece that has gone
    // meanwhile is passed over by the test itself.
    if (std::ranges::all_of(all, is_straight)) {
        scratch_list<uint64_t, 1> pairs;
        switch (gather_meeting_pairs(all, pairs)) {
            case gathered::no_memory: return 0;
            case gathered::too_many: break;
            case gathered::all:
                return std::ranges::all_of(pairs, [&](uint64_t key) {
                    return try_pair(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key));
                });
        }
    }

    box_index boxes;
    if (!index_pieces(all, std::nullopt, boxes)) return 0;
    scratch_list<uint32_t> later;
    for (uint32_t row = 0; row + 1 < all.size(); ++row) {
        if (!is_live(all[row])) continue;
        later.clear();
        const auto take_if_later = [&](uint32_t other) { return other <= row || later.append(other); };
        if (!boxes.for_each_meeting(box_of(all[row].mer), take_if_later)) return 0;
        sort_stably(later);
        for (const uint32_t other : later) {
            if (!try_pair(row, other)) return 0;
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
