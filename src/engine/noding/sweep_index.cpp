// Keeping the chains ahead of a sweep searchable while pieces are added.
#include "engine/noding/sweep_index.hpp"

#include "engine/core/links.hpp"

namespace {

// Scatters consecutive ids, which keeps the treap shallow although pieces arrive nearly sorted.
uint32_t priority_of(int32_t id) {
    uint32_t bits = static_cast<uint32_t>(id) * 0x9e3779b1u;
    bits = (bits ^ bits >> 15) * 0x85ebca6bu;
    return bits ^ bits >> 13;
}

}  // namespace

bool sweep_index::build(int32_t present) {
    const uint32_t rows = count_of(chains_);
    if (!entry_by_row_.resize(rows, no_entry) || !entries_.reserve(rows) || !first_chains_.entries.reserve(rows)) {
        return false;
    }
    double x = -infinity;
    for (const int32_t row : linked_rows(chains_, present)) {
        const gx_te_chain& chain = chain_at(chains_, row);
        if (!is_live(chain)) continue;
        x = std::max(x, chain.mer.xmin);
        const auto id = static_cast<int32_t>(entries_.size());
        shelf& first = is_region(chain) ? first_regions_ : first_chains_;
        if (!entries_.append({x, id, row, box_of(chain.mer)}) || !first.entries.append(filed_entry(id))) return false;
        entry_by_row_[row] = id;
    }
    first_chain_count_ = entries_.size();
    return index_boxes(first_chains_);
}

void sweep_index::pass(int32_t row) {
    const int32_t id = std::exchange(entry_by_row_[row], no_entry);
    if (id == no_entry) return;
    present_x_ = entries_[id].x;
    passed_rank_ = std::max(passed_rank_, entries_[id].rank);
}

// Whether the entry is its row's latest and the walk has not gone by it; once false, it stays false. A walk may go by a
// chain without a word, so those of lower rank than a passed one are behind as well.
bool sweep_index::is_current(const filed& each) const {
    return (each.rank < 0 || each.rank > passed_rank_) && entry_by_row_[each.row] == each.id;
}

bool sweep_index::is_ahead(const filed& each) const { return is_current(each) && is_live(chain_at(chains_, each.row)); }

bool sweep_index::find_meeting(const mer& window, sweep_finds which, neighbour_finds& finds) {
    if (loose_.size() >= loose_limit && !shelve_loose_entries()) return false;
    const box2d query = box_of(window);
    // A row is found under its latest entry alone, so that (x, rank) tells the rows apart.
    finds.clear(false);
    // Of a current entry.
    const auto take = [&](const filed& each) {
        const gx_te_chain& chain = chain_at(chains_, each.row);
        return !is_live(chain) || !is_named(chain, which) || !mers_meet(chain.mer, window) ||
               finds.finds_.append({each.x, each.rank, each.row});
    };
    const auto search = [&](shelf& where) {
        const bool searched = where.boxes.for_each_meeting(query, [&](uint32_t place) {
            const filed& each = where.entries[place];
            if (is_current(each)) return take(each);
            ++where.stale_meetings;
            return true;
        });
        // Building a shelf costs about as much as meeting each of its entries a few times.
        return searched &&
               (where.stale_meetings <= 4 * where.entries.size() + loose_limit || drop_stale_entries(where));
    };
    const bool with_regions = which == sweep_finds::all_chains;
    if (with_regions && !regions_indexed_) {
        if (!index_boxes(first_regions_)) return false;
        regions_indexed_ = true;
    }
    if (!search(first_chains_) || (with_regions && !search(first_regions_)) ||
        !std::all_of(pieces_, pieces_ + shelves_in_use_, search)) {
        return false;
    }
    for (const int32_t id : loose_) {
        const filed each = filed_entry(id);
        if (boxes_meet(entries_[id].box, query) && is_current(each) && !take(each)) return false;
    }
    return true;
}

int32_t sweep_index::successor_of(double xmin, int32_t present) const {
    if (!(xmin > present_x_)) return chain_at(chains_, present).fore;

    const auto first_chains = entries_.span().first(first_chain_count_);
    const auto found = std::partition_point(first_chains.begin(), first_chains.end(),
                                            [&](const entry& each) { return each.x < xmin; });
    const entry* successor = found == first_chains.end() ? nullptr : &*found;
    for (int32_t id = treap_root_; id != no_entry;) {
        const entry& piece = entries_[id];
        if (piece.x >= xmin && (!successor || piece.x <= successor->x)) successor = &piece;
        id = piece.x >= xmin ? piece.left : piece.right;
    }
    return successor ? successor->row : no_row;
}

bool sweep_index::add_piece(int32_t row) {
    const mer& box = chain_at(chains_, row).mer;
    const auto id = static_cast<int32_t>(entries_.size());
    if (!entry_by_row_.resize(count_of(chains_), no_entry) ||
        !file({std::max(present_x_, box.xmin), -1 - id, row, box_of(box)})) {
        return false;
    }
    // A piece right behind the present chain is the successor of no piece that is looked up.
    if (box.xmin > present_x_) add_to_treap(id);
    return true;
}

bool sweep_index::refile(int32_t row) {
    if (entry_by_row_[row] == no_entry) return true;
    const entry& old = entries_[entry_by_row_[row]];
    return file({old.x, old.rank, row, box_of(chain_at(chains_, row).mer)});
}

bool sweep_index::file(const entry& added) {
    const auto id = static_cast<int32_t>(entries_.size());
    if (!entries_.append(added) || !loose_.append(id)) return false;
    entry_by_row_[added.row] = id;
    return true;
}

// Each entry is asked once, as it is gathered, whether it is still ahead.
bool sweep_index::shelve_loose_entries() {
    scratch_list<filed, 1> gathered;
    const auto gather_if_ahead = [&](const filed& candidate) {
        if (is_ahead(candidate)) static_cast<void>(gathered.append(candidate));  // reserved
    };
    if (!gathered.reserve(loose_.size())) return false;
    for (const int32_t id : loose_) gather_if_ahead(filed_entry(id));
    loose_.clear();
    uint64_t room = loose_limit;
    for (shelf& each : pieces_) {
        if (!gathered.reserve(uint64_t{gathered.size()} + each.entries.size())) return false;
        for (const filed& candidate : each.entries) gather_if_ahead(candidate);
        room *= shelf_growth;
        if (gathered.size() <= room) {
            each.entries = std::move(gathered);
            shelves_in_use_ = std::max(shelves_in_use_, &each - pieces_ + 1);
            return index_boxes(each);
        }
        each.entries.clear();
        if (!index_boxes(each)) return false;
    }
    return true;
}

bool sweep_index::drop_stale_entries(shelf& worn) {
    worn.entries.remove_where([&](const filed& each) { return !is_current(each); });
    return index_boxes(worn);
}

bool sweep_index::index_boxes(shelf& filled) const {
    filled.stale_meetings = 0;
    return filled.boxes.build(filled.entries.size(), box_layout::scattered, [&](uint32_t place) {
        return entries_[filled.entries[place].id].box;
    }) && filled.boxes.renumber_by_place(filled.entries);
}

// Descends to where the new entry's priority belongs and splits the subtree there into its two children.
void sweep_index::add_to_treap(int32_t id) {
    entry& added = entries_[id];
    int32_t* link = &treap_root_;
    while (*link != no_entry && priority_of(*link) > priority_of(id)) {
        link = entries_[*link].x < added.x ? &entries_[*link].right : &entries_[*link].left;
    }
    int32_t *before = &added.left, *after = &added.right;
    for (int32_t rest = std::exchange(*link, id); rest != no_entry;) {
        entry& top = entries_[rest];
        int32_t*& end = top.x < added.x ? before : after;
        *end = rest;
        end = top.x < added.x ? &top.right : &top.left;
        rest = *end;
    }
    *before = *after = no_entry;
}
