// Group records sort chains or faces into features: each run of records with equal keys becomes one feature.
#pragma once

#include "engine/core/parents.hpp"

struct gx_te_node_group {
    int32_t key1;             // a parent's id, or the operator's code
    int32_t key2;             // a parent's subid, or whatever the builder tells features apart by
    int32_t index;            // row of the chain or face
    int32_t group = 0;        // see gx_te_node_group_number
    nlst* regions = nullptr;  // int32_t: the cutters round the chain or face; owned
};

// The record of a chain or face that belongs with the first of these parents; without parents both keys are 0.
inline gx_te_node_group group_of_first_parent(const nlst* parents, int32_t index) {
    const gx_te_parent first = count_of(parents) > 0 ? parents_in(parents).front() : gx_te_parent{};
    return {first.id, first.subid, index};
}

// The record of a chain under JOIN, which groups by side id; false when the rules leave the chain out.
bool join_group_of(const gx_te_chain& chain, int32_t index, const gx_te_rules& rules, gx_te_node_group& record);

// Frees the records' region lists and the list, which may be null, and forgets it.
void gx_te_node_group_list_free(nlst*& groups);

// Owns group records with their region lists.
struct group_list : owned_list<gx_te_node_group> {
    group_list() = default;
    ~group_list() { gx_te_node_group_list_free(slot()); }

    // Appends a record that takes over the region list, which is null afterwards. After a failure it is untouched.
    [[nodiscard]] bool append_with_regions(gx_te_node_group record, nlst*& regions) {
        record.regions = regions;
        if (!append(record)) return false;
        regions = nullptr;
        return true;
    }
};

// Orders, as "a before b" for sort_stably: by both keys; then by the number of regions; then by group instead.
bool gx_te_node_group_compare(const gx_te_node_group& a, const gx_te_node_group& b);
bool gx_te_node_group_compare_count(const gx_te_node_group& a, const gx_te_node_group& b);
bool gx_te_node_group_compare_group(const gx_te_node_group& a, const gx_te_node_group& b);

// Whether two lists of int32_t are both null, or hold the same values in the same order.
bool gx_te_int_list_equal(const nlst* a, const nlst* b);

// Gives one group number to the records with equal keys and equal regions, and sorts by keys and number. Numbers rise
// with the keys, then with the number of regions, then in order of first appearance. 0 without memory.
int gx_te_node_group_number(std::span<gx_te_node_group> groups);

// Calls visit(span of records) for each run of equal keys and group in a sorted list, until it answers false.
template <class Visit>
bool for_each_group(std::span<const gx_te_node_group> records, Visit visit) {
    while (!records.empty()) {
        size_t size = 1;
        while (size < records.size() && !gx_te_node_group_compare_group(records.front(), records[size])) ++size;
        if (!visit(records.first(size))) return false;
        records = records.subspan(size);
    }
    return true;
}
