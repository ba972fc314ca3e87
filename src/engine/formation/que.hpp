// The stack of pending chains or rings with which formation explores a graph without recursion.
// Nodes are held by value in one array, so pushing seldom allocates and nothing is freed node by node.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/containers.hpp"

struct gx_te_que_node {
    int32_t id;     // of a chain or a ring
    int32_t depth;  // how many holes deep a ring lies; 0 where that does not matter
};

// Oldest node first. A stack releases its memory when it goes out of scope.
using gx_te_que = scratch_list<gx_te_que_node>;

constexpr gx_te_que_node gx_te_que_node_int(int32_t id) { return {id, 0}; }
constexpr gx_te_que_node gx_te_que_node_pair(int32_t id, int32_t depth) { return {id, depth}; }

// Orders nodes by their id.
constexpr int gx_te_que_pair_compare(const gx_te_que_node& a, const gx_te_que_node& b) {
    return gx_te_int_compare(a.id, b.id);
}

// Empties a stack and keeps its room.
inline void gx_te_que_init(gx_te_que& que) { que.clear(); }
inline gx_te_que gx_te_que_create() { return {}; }

// Empties a stack and releases its room.
inline void gx_te_que_free(gx_te_que& que) { que = gx_te_que_create(); }
inline void gx_te_que_destroy(gx_te_que* que) {
    if (que) gx_te_que_free(*que);
}

// False without memory.
[[nodiscard]] inline bool gx_te_que_push(gx_te_que_node node, gx_te_que& que) { return que.append(node); }

// The newest node, left in place; null for an empty stack.
inline const gx_te_que_node* gx_te_que_first(const gx_te_que& que) { return que.empty() ? nullptr : &que.back(); }

// Takes the newest node; nothing from an empty stack.
inline std::optional<gx_te_que_node> gx_te_que_pop(gx_te_que& que) {
    return que.empty() ? std::nullopt : std::optional(que.pop_back());
}

// Takes out one of the stack's own nodes, keeping the order of the others.
inline gx_te_que_node gx_te_que_unlink(gx_te_que& que, gx_te_que_node* node) {
    std::rotate(node, node + 1, que.end());
    return que.pop_back();
}

// The newest node for which compare(node, key) is 0, or null. Linear: ask a bitmap where that matters.
template <class Key, class Compare>
gx_te_que_node* gx_te_que_find(gx_te_que& que, const Key& key, Compare compare) {
    for (gx_te_que_node* node = que.end(); node != que.begin();) {
        if (compare(*--node, key) == 0) return node;
    }
    return nullptr;
}

// The same for nodes that are rows of a table: compare(node, key, table).
template <class Key, class Table, class Compare>
gx_te_que_node* gx_te_que_find_pair(gx_te_que& que, const Key& key, const Table& table, Compare compare) {
    return gx_te_que_find(que, key, [&](const gx_te_que_node& node, const Key& k) { return compare(node, k, table); });
}
