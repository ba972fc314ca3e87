// Ordering and numbering group records.
#include "engine/formation/node_group.hpp"

#include <numeric>
#include <tuple>

#include "runtime/sort.hpp"

namespace {

// Any order will do that brings records with equal keys and equal regions together.
bool contents_before(const gx_te_node_group& a, const gx_te_node_group& b) {
    if (a.key1 != b.key1 || a.key2 != b.key2) return gx_te_node_group_compare(a, b);
    // A null list goes ahead of any list, even an empty one. same_contents tells those two apart,
    // so the order must too, or equal records might not end up side by side.
    if (!a.regions || !b.regions) return !a.regions && b.regions;
    return std::ranges::lexicographical_compare(elements<int32_t>(a.regions), elements<int32_t>(b.regions));
}

bool same_contents(const gx_te_node_group& a, const gx_te_node_group& b) {
    return a.key1 == b.key1 && a.key2 == b.key2 && gx_te_int_list_equal(a.regions, b.regions);
}

}  // namespace

bool join_group_of(const gx_te_chain& chain, int32_t index, const gx_te_rules& rules, gx_te_node_group& record) {
    const bool keyed = is_second_operand(chain.lookup_max);
    // Unless the rules keep negative keys, all unkeyed chains share first_operand as key2 and so
    // fall into one feature. The record is filled in even when the answer is false.
    record = {GX_TE_JOIN, keyed || rules.join_keep_negative_keys == 1 ? chain.lookup_max : first_operand, index};
    return keyed || rules.join_drop_unkeyed != 1;
}

void gx_te_node_group_list_free(nlst*& groups) {
    // The region lists are reachable only through the records, so they go first.
    for (gx_te_node_group& record : elements<gx_te_node_group>(groups)) discard_list(record.regions);
    discard_list(groups);
}

bool gx_te_node_group_compare(const gx_te_node_group& a, const gx_te_node_group& b) {
    return std::tie(a.key1, a.key2) < std::tie(b.key1, b.key2);
}

bool gx_te_node_group_compare_count(const gx_te_node_group& a, const gx_te_node_group& b) {
    return std::tuple(a.key1, a.key2, count_of(a.regions)) < std::tuple(b.key1, b.key2, count_of(b.regions));
}

bool gx_te_node_group_compare_group(const gx_te_node_group& a, const gx_te_node_group& b) {
    return std::tie(a.key1, a.key2, a.group) < std::tie(b.key1, b.key2, b.group);
}

bool gx_te_int_list_equal(const nlst* a, const nlst* b) {
    return !a == !b && std::ranges::equal(elements<int32_t>(a), elements<int32_t>(b));
}

int gx_te_node_group_number(std::span<gx_te_node_group> groups) {
    scratch_list<int32_t> rows;
    if (!rows.resize_uninitialised(groups.size())) return 0;
    sort_stably(groups, gx_te_node_group_compare_count);

    // Each record first learns the row of the earliest one like it.
    std::iota(rows.begin(), rows.end(), 0);
    // Only row numbers move here. Stability keeps rows of equal contents ascending, so each run
    // starts with its earliest: regions {5}, {7}, {5} under equal keys give rows 0, 2, 1 and
    // groups 0, 1, 0.
    sort_stably(rows, [&](int32_t a, int32_t b) { return contents_before(groups[a], groups[b]); });
    int32_t earliest = no_row;
    for (const int32_t row : rows) {
        if (earliest == no_row || !same_contents(groups[earliest], groups[row])) earliest = row;
        groups[row].group = earliest;
    }

    int32_t next_number = 0;
    // A record that names its own row opens a new number. Any other names an earlier row, which
    // this forward pass has already changed from a row to its final number.
    for (gx_te_node_group& record : groups) {
        const gx_te_node_group& first = groups[record.group];
        record.group = &first == &record ? next_number++ : first.group;
    }
    sort_stably(groups, gx_te_node_group_compare_group);
    return 1;
}
