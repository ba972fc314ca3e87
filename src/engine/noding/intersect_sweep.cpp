// The intersection pass. A chain is held against its later neighbours one by one until one of them cuts it; its
// pieces then take their own turns. A chain that comes through whole meets the others only at its ends.
#include "engine/core/chain_shape.hpp"
#include "engine/noding/chain_pair.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/clearance.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/noding.hpp"

namespace {

// Takes rows in a scattered order that is the same in every run.
class random_order {
public:
    int32_t take_from(chain_rows& rows) {
        std::swap(rows[next_place(rows.size())], rows.back());
        return rows.pop_back();
    }

    // Where in a list of that many rows the next one is taken.
    uint32_t next_place(uint32_t count) {
        state_ = state_ * multiplier + increment;
        return (state_ >> weak_bits) % count;
    }

private:
    // A linear congruential generator, whose lowest bits repeat too soon to be of use.
    static constexpr uint32_t multiplier = 1664525, increment = 1013904223, weak_bits = 8;

    uint32_t state_ = 1;
};

// The neighbours that a chain has yet to meet.
//
// Many neighbours are taken at random, and the first of them mostly cuts the chain, which ends its turn. So they
// are listed only once a second one is wanted; until then the list is the one that would have been, less the first.
class pending_neighbours {
public:
    explicit pending_neighbours(chain_sweep& sweep) : sweep_(sweep) {}

    [[nodiscard]] bool start(int32_t row) {
        if (!sweep_.neighbours(row, finds_, sweep_finds::no_regions)) return false;
        shuffled_ = finds_.size() > most_in_link_order;
        return shuffled_ || list();
    }

    bool empty() const { return listed_ ? rows_.empty() : finds_.size() == (first_taken_ ? 1 : 0); }

    // False without memory.
    [[nodiscard]] bool take(int32_t& row) {
        if (!listed_ && !first_taken_) {
            // The list would be in reverse link order, the next one last.
            const uint32_t count = finds_.size();
            first_place_ = order_.next_place(count);
            first_taken_ = true;
            row = finds_.at(count - 1 - first_place_);
            return true;
        }
        if (!list()) return false;
        row = shuffled_ ? order_.take_from(rows_) : rows_.pop_back();
        return true;
    }

    // A piece of a neighbour, which takes its place in link order.
    [[nodiscard]] bool add(int32_t row) {
        if (!list() || !rows_.append(row)) return false;
        const double xmin = sweep_.chain(row).mer.xmin;
        for (size_t k = rows_.size() - 1; !shuffled_ && k > 0 && sweep_.chain(rows_[k - 1]).mer.xmin < xmin; --k) {
            std::swap(rows_[k - 1], rows_[k]);
        }
        return true;
    }

private:
    // In link order every cut takes a short piece off the left end, and the long rest is copied and searched anew.
    // With many neighbours they are therefore taken at random, which halves the chain as quicksort halves its range.
    static constexpr size_t most_in_link_order = 48;

    [[nodiscard]] bool list() {
        if (listed_) return true;
        if (!finds_.list_in_order(rows_)) return false;
        std::reverse(rows_.begin(), rows_.end());
        if (first_taken_) {
            std::swap(rows_[first_place_], rows_.back());
            rows_.pop_back();
        }
        listed_ = true;
        return true;
    }

    chain_sweep& sweep_;
    neighbour_finds finds_;
    chain_rows rows_;  // once listed; the next one last
    bool listed_ = false;
    bool shuffled_ = false;
    bool first_taken_ = false;
    uint32_t first_place_ = 0;
    random_order order_;
};

// Ends that only rounding keeps apart are one node. The chain in hand gives its place, since the chains that the walk
// has passed have already given it theirs. An end without z takes the other's.
void weld_ends(gx_te_chain& chain, gx_te_chain& later) {
    const auto has_ends = [](const gx_te_chain& each) { return is_live(each) && each.type != chain_type::circle; };
    if (!has_ends(chain) || !has_ends(later)) return;
    for (gx_te_coord* fixed : {&coords_of(chain).front(), &coords_of(chain).back()}) {
        for (gx_te_coord* end : {&coords_of(later).front(), &coords_of(later).back()}) {
            if (!same_fuzzy_point(*fixed, *end, rounding_at(*fixed))) continue;
            end->x = fixed->x;
            end->y = fixed->y;
            if (!has_z(*fixed) || !has_z(*end)) gx_te_merge_z(*fixed, *end);
        }
    }
}

int node_pair(chain_pair& pair, bool project, bool cross) {
    weld_ends(pair.sweep.chain(pair.a), pair.sweep.chain(pair.b));
    bool same = false;
    if (!gx_te_duplicates_prim(pair.sweep.chain(pair.a), pair.sweep.chain(pair.b), nullptr, pair.rules, same)) return 0;
    if (same || surely_meet_at_ends_only(pair.sweep.chain(pair.a), pair.sweep.chain(pair.b), pair.tol)) return 1;
    if (cross && !gx_te_fuzzy_int_prim(pair)) return 0;
    return !project || !pair.pieces.empty() || gx_te_fuzzy_proj_prim(pair);
}

// A long path that lies ahead can be whittled down in the same way, by one short chain after another. When that is
// under way, it is crossed out of turn with random neighbours until one cuts it. The pieces join those of `cut`.
int halve_if_whittled(chain_pair& cut, int32_t row) {
    constexpr uint32_t least_segments = 256, least_generation = 4;
    chain_sweep& sweep = cut.sweep;
    const uint32_t segments = segment_count(sweep.chain(row));
    if (segments < least_segments || sweep.generation_of(row) < least_generation) return 1;

    chain_rows others;
    if (!sweep.ahead_meeting(sweep.chain(row).mer, others)) return 0;
    random_order order;
    // These tries cost no more than the copy that has just been made.
    for (uint32_t tries = segments / segments_per_run; tries > 0 && !others.empty(); --tries) {
        chain_pair pair{sweep, row, order.take_from(others), cut.tol, cut.rules};
        if (pair.b == row || !is_straight(sweep.chain(pair.b))) continue;
        bool same = false;
        if (!gx_te_duplicates_prim(sweep.chain(row), sweep.chain(pair.b), nullptr, cut.rules, same) ||
            !gx_te_fuzzy_int_prim(pair) || !cut.pieces.append_all(pair.pieces.span())) {
            return 0;
        }
        if (!is_live(sweep.chain(row))) break;
    }
    return 1;
}

}  // namespace

int gx_te_intersect_chains(chain_sweep& sweep, int32_t row, bool project, bool cross, double tol,
                           const gx_te_rules& rules) {
    if (is_region(sweep.chain(row))) return 1;
    pending_neighbours pending(sweep);
    if (!gx_te_cluster_clean_points(sweep.chain(row), false, tol) || !pending.start(row)) return 0;

    int32_t other = no_row;
    while (is_live(sweep.chain(row)) && !pending.empty()) {
        if (!pending.take(other)) return 0;
        chain_pair pair{sweep, row, other, tol, rules};
        if (!node_pair(pair, project, cross)) return 0;
        for (size_t k = 0, count = pair.pieces.size(); cross && k < count; ++k) {
            if (!halve_if_whittled(pair, pair.pieces[k])) return 0;
        }
        if (!is_live(sweep.chain(row))) break;
        for (const int32_t piece : pair.pieces) {
            if (mers_meet(sweep.chain(piece).mer, sweep.chain(row).mer) && !pending.add(piece)) return 0;
        }
    }
    return 1;
}
