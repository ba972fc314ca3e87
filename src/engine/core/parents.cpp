// Merging, sorting and collecting parent records. A chain has few parents as a rule, so they are gathered in local
// storage; the operations still sort rather than compare all pairs, for the places where many inputs coincide.
#include "engine/core/parents.hpp"

#include <algorithm>
#include <tuple>

#include "runtime/sort.hpp"

namespace {

// The collectors and counters copy the records of one or both sides of a chain into a local list,
// leave out what the question excludes, and then append the rest to a list or count it. They
// differ mainly in the function that gathers. Merging and searching both rest on the order by
// source, so gx_te_find_source and gx_te_cover_step need compressed lists, not ones sorted by
// frequency. Gathering comes before changing, so a failure there leaves the chain and the
// receiving list as they were.
constexpr uint32_t largest_count = 0x3ffffff;
// Negative, because 0 is a proper count for a chain without parents.
constexpr int32_t count_failed = -1;

using gathered_parents = scratch_list<gx_te_parent>;

auto carrying(uint32_t flags) {
    return [flags](const gx_te_parent& parent) { return gx_te_parent_flag_test(parent, flags); };
}

bool any_carries(std::span<const gx_te_parent> parents, uint32_t flags) {
    return std::ranges::any_of(parents, carrying(flags));
}

// The count sits above the flags, so comparing whole words puts the larger count first. Equal
// counts go by their flags, then by source.
bool more_common(const gx_te_parent& a, const gx_te_parent& b) {
    return a.word != b.word ? a.word > b.word : source_before(a, b);
}

constexpr bool includes_left(chain_side side) { return side == chain_side::left || side == chain_side::both; }
constexpr bool includes_right(chain_side side) { return side == chain_side::right || side == chain_side::both; }

// Leaves the merged records at the front and returns their number.
size_t merge_by_source(std::span<gx_te_parent> parents) {
    // Also keeps an empty span from being answered with 1 below.
    if (parents.size() < 2) return parents.size();
    sort_stably(parents, source_before);
    size_t last = 0;
    // Sources 3, 1, 3 are sorted to 1, 3, 3 by now: the first 3 moves `last` to 1, the second
    // merges into it, and 2 is returned. The records behind that are stale, and the caller must
    // cut them off.
    for (const gx_te_parent& parent : parents.subspan(1)) {
        if (!gx_te_parent_merge(parents[last], parent)) parents[++last] = parent;
    }
    return last + 1;
}

void merge_by_source(gathered_parents& parents) { parents.keep_first(merge_by_source(parents.span())); }

// A null list stays null when there is nothing to add. Compressing takes in the records that were
// there before, too.
bool deliver(std::span<const gx_te_parent> parents, nlst*& out, bool compress) {
    if (parents.empty()) return true;
    if (!append_all(out, parents)) return false;
    if (compress) gx_te_parents_compress(out);
    return true;
}

bool deliver(std::span<const gx_te_parent> parents, gx_te_chain& chain, chain_side side, bool compress) {
    return (!includes_left(side) || deliver(parents, chain.left, compress)) &&
           (!includes_right(side) || deliver(parents, chain.right, compress));
}

bool gather(const gx_te_chain& chain, chain_side side, gathered_parents& parents) {
    return (!includes_left(side) || parents.append_all(parents_in(chain.left))) &&
           (!includes_right(side) || parents.append_all(parents_in(chain.right)));
}

bool gather_not_boundary(const gx_te_chain& chain, chain_side side, gathered_parents& parents) {
    if (!gather(chain, side, parents)) return false;
    // Asked about a single side, the BOUNDARY records stay in.
    if (side == chain_side::both) parents.remove_where(carrying(GX_TE_PARENT_BOUNDARY));
    return true;
}

// Removes, two by two, the records that agree in source and BOUNDARY flag; of an odd number the last stays.
bool cancel_pairs(gathered_parents& parents) {
    struct entry {
        gx_te_parent parent;
        uint32_t place;
    };
    // With BOUNDARY in the key, a source that covers one side and only borders the other makes no
    // pair. Counts play no part: a record standing for two cancels one standing for one.
    const auto key = [](const entry& e) {
        return std::tuple(e.parent.id, e.parent.subid, gx_te_parent_flag_test(e.parent, GX_TE_PARENT_BOUNDARY));
    };
    scratch_list<entry> entries;
    if (!entries.resize_uninitialised(parents.size())) return false;
    for (uint32_t place = 0; place < parents.size(); ++place) entries[place] = {parents[place], place};
    sort_stably(entries, [&](const entry& a, const entry& b) { return key(a) < key(b); });

    size_t unpaired = 0;
    // Left {A, B} and right {A} are gathered as A, B, A and sorted to A, A, B: the pair is skipped
    // and B remains. `unpaired` never passes i, so survivors only overwrite entries already read.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && key(entries[i]) == key(entries[i + 1])) {
            ++i;
        } else {
            entries[unpaired++] = entries[i];
        }
    }
    entries.keep_first(unpaired);
    // Sorting by key lost the gathering order, left side first; the places bring it back.
    sort_stably(entries, [](const entry& a, const entry& b) { return a.place < b.place; });
    parents.keep_first(unpaired);
    std::ranges::transform(entries, parents.begin(), &entry::parent);
    return true;
}

bool gather_not_inside(const gx_te_chain& chain, chain_side side, gathered_parents& parents) {
    if (!gather(chain, side, parents)) return false;
    // A source repeated on one side does not lie on both, so nothing may be cancelled there.
    if (side != chain_side::both || parents.size() < 2) return true;
    return any_carries(parents.span(), GX_TE_PARENT_LINEAR | GX_TE_PARENT_SPIKE) || cancel_pairs(parents);
}

// The sources of some records, for asking whether another record is among them.
class source_set {
public:
    [[nodiscard]] bool assign(std::span<const gx_te_parent> parents) {
        // Adds to what the set already holds, so each set is to be assigned once.
        if (!sorted_.append_all(parents)) return false;
        sort_stably(sorted_, source_before);
        return true;
    }
    bool lacks(const gx_te_parent& parent) const { return !std::ranges::binary_search(sorted_, parent, source_before); }

private:
    gathered_parents sorted_;
};

using gatherer = bool (*)(const gx_te_chain&, chain_side, gathered_parents&);

bool collect(gatherer gather_from, const gx_te_chain& chain, nlst*& out, chain_side side, bool compress) {
    gathered_parents parents;
    return gather_from(chain, side, parents) && deliver(parents.span(), out, compress);
}

int32_t count_sources(gatherer gather_from, const gx_te_chain& chain, chain_side side) {
    gathered_parents parents;
    if (!gather_from(chain, side, parents)) return count_failed;
    // A source found on both sides counts once; a single side gives its plain length, repeats
    // included.
    if (side == chain_side::both) merge_by_source(parents);
    return static_cast<int32_t>(parents.size());
}

}  // namespace

bool gx_te_parent_merge(gx_te_parent& into, const gx_te_parent& other) {
    if (!same_source(into, other)) return false;
    // A count of 0 reads as 1, so two fresh records merge to 2. The cap holds a growing count at
    // 67,108,863.
    const uint32_t count = std::min(merged_count(into) + merged_count(other), largest_count);
    const uint32_t flags = (into.word | other.word) & GX_TE_PARENT_FLAGS & ~uint32_t{GX_TE_PARENT_BOUNDARY};
    const uint32_t boundary = into.word & other.word & GX_TE_PARENT_BOUNDARY;
    into.word = count << GX_TE_PARENT_COUNT_SHIFT | flags | boundary;
    return true;
}

// Finds just the first record if a source is repeated. The pointer is good only until the list
// changes.
const gx_te_parent* gx_te_find_source(const nlst* list, const gx_te_parent& source) {
    const auto all = parents_in(list);
    const auto found = std::lower_bound(all.begin(), all.end(), source, source_before);
    return found != all.end() && same_source(*found, source) ? &*found : nullptr;
}

int64_t gx_te_cover_step(const nlst* left, const nlst* right, const gx_te_parent& source) {
    // Signed, because the right side may have more edges: 1 on the left and 3 on the right give
    // -2. A source that is absent, linear, a spike or merely bordering adds 0.
    const auto edges = [&](const nlst* side) -> int64_t {
        const gx_te_parent* const parent = gx_te_find_source(side, source);
        return parent && is_polygon_edge(*parent) ? merged_count(*parent) : 0;
    };
    return edges(left) - edges(right);
}

void gx_te_parents_drop_flagged(nlst* list, uint32_t flags) { remove_where<gx_te_parent>(list, carrying(flags)); }

void gx_te_parents_keep_flagged(nlst* list, uint32_t flags) {
    remove_where<gx_te_parent>(list, std::not_fn(carrying(flags)));
}

uint32_t gx_te_parents_count_flagged(const nlst* list, uint32_t flags) {
    return static_cast<uint32_t>(std::ranges::count_if(parents_in(list), carrying(flags)));
}

int gx_te_merge_parents_lists(nlst*& target, const nlst* source) { return deliver(parents_in(source), target, false); }

void gx_te_parents_compress(nlst* list) { keep_first(list, merge_by_source(parents_in(list))); }

// Leaves the list out of source order, so it must be compressed again before gx_te_find_source can
// search it.
void gx_te_parent_most_common(nlst* list) { sort_stably(parents_in(list), more_common); }

void gx_te_parents_sort_by_flag(nlst* list) {
    sort_stably(parents_in(list), [linear = carrying(GX_TE_PARENT_LINEAR)](const auto& a, const auto& b) {
        return linear(a) != linear(b) ? linear(a) : more_common(a, b);
    });
}

void gx_te_parents_list_init(gx_te_chain& chain, chain_side side) {
    if (includes_left(side)) discard_list(chain.left);
    if (includes_right(side)) discard_list(chain.right);
}

int gx_te_collect_parents(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress) {
    return collect(gather, chain, out, side, compress);
}

int gx_te_collect_parents_not_inside(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress) {
    return collect(gather_not_inside, chain, out, side, compress);
}

int gx_te_collect_parents_not_boundary_inside(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress) {
    return collect(gather_not_boundary, chain, out, side, compress);
}

int gx_te_collect_parents_intersect(const gx_te_chain& chain, nlst*& common, chain_side side, bool compress) {
    gathered_parents own;
    if (!gather_not_inside(chain, side, own)) return 0;
    // Making room creates the list even for no records. Otherwise a first chain without parents
    // would leave `common` null, and the next chain would be taken for the first.
    if (!common) return make_room(common, sizeof(gx_te_parent), own.size()) && deliver(own.span(), common, compress);

    source_set so_far, in_chain;
    // Both sets are built before `common` is thinned, so a failure here leaves it whole. From
    // common {A, B} and a chain's {B, C}, B stays in each; joined and compressed, two fresh
    // records give B with count 2.
    if (!so_far.assign(parents_in(common)) || !in_chain.assign(own.span())) return 0;
    own.remove_where([&](const gx_te_parent& parent) { return so_far.lacks(parent); });
    remove_where<gx_te_parent>(common, [&](const gx_te_parent& parent) { return in_chain.lacks(parent); });
    return deliver(own.span(), common, compress);
}

int32_t gx_te_parents_count(const gx_te_chain& chain, chain_side side) { return count_sources(gather, chain, side); }

int32_t gx_te_parents_count_not_boundary_inside(const gx_te_chain& chain, chain_side side) {
    return count_sources(gather_not_boundary, chain, side);
}

int32_t gx_te_parents_count_intersect(const gx_te_chain& chain, chain_side side) {
    if (side != chain_side::both) return gx_te_parents_count(chain, side);
    gathered_parents parents;
    if (!gather_not_inside(chain, side, parents)) return count_failed;
    merge_by_source(parents);
    // A source that borders the left and covers the right was not cancelled, and merging took its
    // BOUNDARY away, so it still counts as 1.
    if (!any_carries(parents.span(), GX_TE_PARENT_LINEAR)) parents.remove_where(carrying(GX_TE_PARENT_BOUNDARY));
    return static_cast<int32_t>(parents.size());
}

int gx_te_insert_parents(gx_te_chain& chain, const nlst* list, chain_side side, bool compress) {
    return deliver(parents_in(list), chain, side, compress);
}

int gx_te_parents_collect_transfer(gx_te_chain& chain, int32_t row, chain_side side, const nlst* chains) {
    // Rows below the first chain add nothing and succeed, while a row past the end answers 0.
    if (row < first_chain_row) return 1;
    gathered_parents parents;
    if (row >= row_count(chains) || !gather(chain_at(chains, row), chain_side::both, parents)) return 0;
    merge_by_source(parents);
    // Only the arriving records have been merged, not those the side already holds.
    return deliver(parents.span(), chain, side, false);
}

int gx_te_parents_list_transfer(gx_te_chain& chain, chain_side from, chain_side to) {
    gathered_parents parents;
    if (!gather(chain, from, parents)) return 0;
    merge_by_source(parents);
    // Frees the lists that the records came from, so they must be gathered by now. If the delivery
    // then fails, the old parents are gone.
    gx_te_parents_list_init(chain, chain_side::both);
    return deliver(parents.span(), chain, to, false);
}
