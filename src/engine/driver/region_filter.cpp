// Before a cutting operator nodes anything, it leaves out the features that are too far from the others to matter.
//
// A feature stays or goes whole, so the verdict is kept per parent id. Edges are near each other when their boxes meet.
// A polygon's whole ring takes part as well, because what lies deep inside it comes near none of its edges.
#include "cogo/box_index.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/links.hpp"
#include "engine/driver/assembly.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_assembly"};

bool is_cutter(const gx_te_chain& chain) { return chain.pid < 0; }
uint32_t feature_of(const gx_te_chain& chain) { return static_cast<uint32_t>(std::abs(chain.pid)); }

// Whether two chains whose boxes meet are a reason to keep both.
bool matter_to_each_other(const gx_te_chain& a, const gx_te_chain& b, uint32_t primary) {
    if (&a == &b || ((is_region(a) || is_region(b)) && a.pid == b.pid)) return false;
    return primary != GX_TE_ERASE_OUT || is_cutter(a) || is_cutter(b);
}

// Sets the bit of every feature that stays.
bool mark_wanted_features(std::span<const int32_t> rows, const nlst* chains, uint32_t primary, uint8_t* wanted) {
    const auto chain_of_item = [&](uint32_t item) -> const gx_te_chain& { return chain_at(chains, rows[item]); };
    box_index index;
    if (!index.build(rows.size(), box_layout::scattered,
                     [&](uint32_t item) { return box_of(chain_of_item(item).mer); })) {
        return false;
    }
    const auto is_alone = [&](const gx_te_chain& chain) {
        return index.for_each_meeting(box_of(chain.mer), [&](uint32_t item) {
            return !matter_to_each_other(chain, chain_of_item(item), primary);
        });
    };
    for (const int32_t row : rows) {
        const gx_te_chain& chain = chain_at(chains, row);
        if (bit_is_set(wanted, feature_of(chain))) continue;
        const bool stays_when_alone = !is_cutter(chain) && primary != GX_TE_ERASE_OUT;
        if (stays_when_alone || !is_alone(chain)) set_bit(wanted, feature_of(chain));
    }
    return true;
}

}  // namespace

int gx_te_process_region_filter(gx_te_rules& rules, nlst* chains) {
    uint32_t& last_id = rules.stats.parent_ids;
    if (!is_pruning(rules.primary) || last_id == 0) return 1;
    const auto limit = static_cast<int32_t>(last_id);

    chain_rows rows;
    const auto enlist = [&](int32_t row) {
        // Lines and points have no parent id, and are judged one by one under a borrowed one.
        gx_te_chain& chain = chain_at(chains, row);
        if (chain.pid == 0) chain.pid = static_cast<int32_t>(++last_id);
        return rows.append(row);
    };
    return walk_live_chains(chains, rules, enlist) &&
           gx_te_process_region_filter_drop(rows.span(), chains, rules, limit);
}

int gx_te_process_region_filter_drop(std::span<const int32_t> rows, nlst* chains, const gx_te_rules& rules,
                                     int32_t limit) {
    uint32_t last_id = 1;
    for (const int32_t row : rows) last_id = std::max(last_id, feature_of(chain_at(chains, row)));
    const owned<uint8_t[]> wanted = gx_te_bitmap_alloc(static_cast<int32_t>(last_id));
    if (!wanted || !mark_wanted_features(rows, chains, rules.primary, wanted.get())) return report.engine_memory();

    return walk_live_chains(chains, rules, [&](int32_t row) {
        gx_te_chain& chain = chain_at(chains, row);
        if (!bit_is_set(wanted.get(), feature_of(chain))) chain.status = chain_status::deleted;
        if (chain.pid > limit) chain.pid = 0;
        return true;
    });
}
