/*
 * Finds the first step of a ring and each step after it from the signed links at the chain ends,
 * and tests cheaply whether a ring's steps repeat a node. Rows are checked before a chain is
 * looked up, so a broken link ends in a report.
 */
#include "engine/formation/ring_walk.hpp"

#include <cmath>

#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_walk_form"};

bool is_chain_row(const nlst* chains, int32_t row) { return row >= first_chain_row && row < row_count(chains); }

bool meets_only_at_ends(const gx_te_rules& rules) {
    return rules.no_touch != 1 && rules.self_cross_check == 1 && rules.primary != GX_TE_ADJACENT;
}

}  // namespace

// Leaving has made the ends at a node exactly equal, so nodes are told apart by their places.
bool passes_each_node_once(std::span<const gx_te_walk_item> steps, const gx_te_rules& rules) {
    if (!meets_only_at_ends(rules)) return false;
    struct place {
        double x, y;
    };
    // In a closed ring each step's end is the next one's start, so the starts alone cover every
    // node. A false answer may also mean only that nothing could be proved.
    scratch_list<place, 64> starts;
    for (const gx_te_walk_item& step : steps) {
        const gx_te_chain& chain = *step.chain;
        const std::span<const gx_te_coord> vertices = coords_of(chain);
        if (!is_straight(chain) || is_two_sided(chain) || vertices.size() < 2) return false;
        const gx_te_coord& start = step.reversed() ? vertices.back() : vertices.front();
        if (!std::isfinite(start.x) || !std::isfinite(start.y) || !starts.append({start.x, start.y})) return false;
    }
    sort_stably(starts, [](const place& a, const place& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (size_t k = 1; k < starts.size(); ++k) {
        if (starts[k].x == starts[k - 1].x && starts[k].y == starts[k - 1].y) return false;
    }
    return true;
}

int gx_te_walk_chain(nlst* chains, const gx_te_walk_item& current, int32_t start_code, gx_te_walk_item& next,
                     bool& done) {
    if (!is_live(*current.chain)) return report.engine_fault();
    const int32_t link = current.reversed() ? current.chain->el : current.chain->lr;
    // The code holds the direction too, so a dangle walked out by -7 does not end the walk when it
    // comes back by 7.
    done = link == start_code;
    if (done) return 1;
    const int32_t row = std::abs(link);
    if (!is_chain_row(chains, row) || !is_live(chain_at(chains, row))) return report.engine_fault();
    next = {link > 0 ? walk_direction::against : walk_direction::along, &chain_at(chains, row)};
    return 1;
}

bool ring_start(const gx_te_poly& ring, nlst* chains, gx_te_walk_item& start) {
    if (!is_chain_row(chains, ring.start_chain)) return report.engine_fault();
    gx_te_chain& chain = chain_at(chains, ring.start_chain);
    // A chain with the ring on both sides starts against its direction; one with it on neither
    // fails the check below.
    start = {chain.polyl == ring.id ? walk_direction::against : walk_direction::along, &chain};
    return start.face() == ring.id || report.engine_fault();
}
