#include "engine/formation/ring_walk.hpp"

#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_walk_form"};

bool is_chain_row(const nlst* chains, int32_t row) { return row >= first_chain_row && row < row_count(chains); }

}  // namespace

int gx_te_walk_chain(nlst* chains, const gx_te_walk_item& current, int32_t start_code, gx_te_walk_item& next,
                     bool& done) {
    if (!is_live(*current.chain)) return report.engine_fault();
    const int32_t link = current.reversed() ? current.chain->el : current.chain->lr;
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
    start = {chain.polyl == ring.id ? walk_direction::against : walk_direction::along, &chain};
    return start.face() == ring.id || report.engine_fault();
}
