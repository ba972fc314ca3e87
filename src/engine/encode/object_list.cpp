// Encoding all inputs of a run. The cutting operators first prune them: a cutter whose envelope meets nothing of the
// first operand cannot matter, and for ERASE_OUT neither can a primitive that meets no cutter.
#include <tuple>

#include "cogo/box_index.hpp"
#include "engine/encode/encoding.hpp"
#include "engine/encode/feature.hpp"
#include "geometry/check.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/encode.h"

namespace {

// Encodes `geometry` in the pack's name.
int encode_pack(gx_te_pack& pack, spatialobject* geometry, gx_te_rules& rules, nlst* chains,
                point_buffer_batch& point_buffers, const result_window* window = nullptr) {
    // The status goes no further than this function: if the encoder answers non-zero, the
    // remaining packs are still encoded, whatever it says.
    int32_t status;
    input_feature feature{geometry, pack.keys, pack.extra, &pack.clip};
    feature.window = window;
    const int done = encode_input_feature(feature, rules, chains, point_buffers, status);
    // Frees what the pack holds, not `geometry`, which may be a pruned copy owned by the caller.
    // This happens whether or not the encoding succeeded, so nothing may read the pack's
    // primitives afterwards.
    if (pack.free_after == 1 && geometry_of(pack)) vxgeo_free_geometry(geometry_of(pack));
    return done;
}

// Points into the geometry of a pack without owning anything, so it must not outlive that geometry
// or a change to its list of primitives.
struct prune_item {
    const st_geometric_primitive* primitive;
    bool is_cutter;
};

using prune_items = scratch_list<prune_item>;

// West to east, and larger envelopes before those they hold.
bool gx_te_prune_item_compare(const prune_item& a, const prune_item& b) {
    const st_geometric_primitive &p = *a.primitive, &q = *b.primitive;
    // The upper corners are swapped between the two sides to sort them in descending order. For
    // envelopes from (0,0) to (10,10) and from (0,0) to (5,5), the larger as `a` compares
    // (0,0,5,5) with (0,0,10,10) and comes first.
    return std::tie(p.llb.x, p.llb.y, q.urt.x, q.urt.y) < std::tie(q.llb.x, q.llb.y, p.urt.x, p.urt.y);
}

bool gx_te_prune_collect_primitives(gx_te_pack& pack, prune_items& items) {
    spatialobject* geometry = geometry_of(pack);
    if (!geometry) return true;
    const auto lacks_envelope = [](const st_geometric_primitive& primitive) { return is_unset(primitive.llb); };
    // Pruning compares envelopes, so missing ones are made first. That works on the pack's own
    // geometry, and before any pointer to a primitive is collected.
    if (std::ranges::any_of(primitives_of(*geometry), lacks_envelope) &&
        !try_prepare_geometry(*geometry, centroid_choice::derive, {}, stroke_choice::keep)) {
        return false;
    }
    return std::ranges::all_of(primitives_of(*geometry), [&](const st_geometric_primitive& primitive) {
        return items.append({&primitive, is_second_operand(pack.keys.side_id)});
    });
}

class pruner {
public:
    explicit pruner(uint32_t primary) : prunes_first_operand_(primary == GX_TE_ERASE_OUT) {}

    // Must succeed before stays() is asked, and must see all packs, since a cutter may come before
    // the first operand that it meets. The lists of items end with this call; later tests use only
    // the boxes in the indexes, so a pack encoded earlier may already have freed its geometry.
    [[nodiscard]] bool index(std::span<gx_te_pack> packs) {
        prune_items first, cutters;
        for (gx_te_pack& pack : packs) {
            if (!gx_te_prune_collect_primitives(pack, is_second_operand(pack.keys.side_id) ? cutters : first)) {
                return false;
            }
        }
        // The cutters are indexed only where first operands can be pruned; otherwise stays() does
        // not consult that index.
        return index_items(first_operand_, first) && (!prunes_first_operand_ || index_items(cutters_, cutters));
    }

    bool stays(const prune_item& item) const {
        if (!item.is_cutter && !prunes_first_operand_) return true;
        const box_index& others = item.is_cutter ? first_operand_ : cutters_;
        // The callback stops at the first meeting, and a stopped search answers false, so the
        // negation means that something was met. With a first operand from 0 to 10 in both
        // directions, a cutter from 5 to 15 stays and one from 20 to 30 goes.
        return !others.for_each_meeting(box_of_item(item), [](uint32_t) { return false; });
    }

private:
    static box2d box_of_item(const prune_item& item) { return box_of(envelope_of(*item.primitive)); }
    static bool index_items(box_index& index, const prune_items& items) {
        return index.build(items.size(), box_layout::scattered, [&](uint32_t row) { return box_of_item(items[row]); });
    }

    bool prunes_first_operand_;
    box_index first_operand_, cutters_;
};

// Encodes what is left of one pack, in the order of gx_te_prune_item_compare. A pack whose
// primitives are all pruned is still encoded, as a geometry without primitives, so its keys and
// its `free_after` are handled like those of the others.
int encode_pruned_pack(gx_te_pack& pack, const pruner& pruning, gx_te_rules& rules, nlst* chains) {
    prune_items items;
    if (!gx_te_prune_collect_primitives(pack, items)) return 0;
    items.remove_where([&](const prune_item& item) { return !pruning.stays(item); });

    point_buffer_batch no_buffers;
    spatialobject* whole = geometry_of(pack);
    // If nothing was dropped and the order is already right, the pack's own geometry serves and no
    // copy is made. A pack without geometry takes this way too.
    const bool unchanged = !whole || (items.size() == count_of(whole->primitives) &&
                                      std::is_sorted(items.begin(), items.end(), gx_te_prune_item_compare));
    if (unchanged) return encode_pack(pack, whole, rules, chains, no_buffers);

    sort_stably(items, gx_te_prune_item_compare);
    // The copy takes over the geometry's fields but not its primitives, so the pack's own list is
    // neither reordered nor shortened.
    owned_geometry pruned = geometry_like(*whole);
    const auto copy_item = [&](const prune_item& item) { return append_prepared_copy(*item.primitive, *pruned); };
    return std::ranges::all_of(items, copy_item) && encode_pack(pack, pruned.get(), rules, chains, no_buffers);
}

}  // namespace

int gx_te_chains_from_object_list(nlst* packs, gx_te_rules* rules, gx_te_chain_list* chains) {
    if (!rules || !chains) return encode_report.engine_fault();
    // Each primitive makes a chain at least. Room for them all at once spares copying the list again and again as
    // thousands of small primitives are added one by one.
    uint64_t primitives = 0;
    for (gx_te_pack& pack : elements<gx_te_pack>(packs)) {
        if (const spatialobject* geometry = geometry_of(pack)) primitives += count_of(geometry->primitives);
    }
    if (!make_room(chains, sizeof(gx_te_chain), primitives)) return encode_report.engine_memory();
    point_buffer_batch point_buffers;
    const std::span<gx_te_pack> all = elements<gx_te_pack>(packs);
    result_windows windows(all, *rules);
    for (size_t row = 0; row < all.size(); ++row) {
        spatialobject* geometry = geometry_of(all[row]);
        // A null window means that no limit narrower than the plane is known for the feature.
        const result_window* window = geometry && may_give_way(*geometry) ? windows.window_of(row) : nullptr;
        if (!encode_pack(all[row], geometry, *rules, chains, point_buffers, window)) return 0;
    }
    // Point buffers are gathered across all packs, so they can be settled only after the last one.
    return point_buffers.settle(*rules, chains);
}

int gx_te_chains_from_object_list_prune(nlst* packs, gx_te_rules* rules, gx_te_chain_list* chains) {
    if (!rules || !packs || !chains) return encode_report.engine_fault();
    pruner pruning(rules->primary);
    // For an operator that does not prune, the answer is 0 before anything is encoded.
    if (!is_pruning(rules->primary) || !pruning.index(elements<gx_te_pack>(packs))) return 0;
    // Packs are encoded in list order, and the first failure ends the run.
    return std::ranges::all_of(elements<gx_te_pack>(packs),
                               [&](gx_te_pack& pack) { return encode_pruned_pack(pack, pruning, *rules, chains); });
}
