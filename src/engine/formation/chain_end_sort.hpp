// Bringing chain ends together node by node. Noding leaves the ends of one node within the tolerance of each other,
// but not always equal; here they are made equal, so that everything later can compare them exactly.
//
// An `End` has `x` and `y`, copied from the chain's vertex to keep the sort local in memory, and `vertex`, which
// points to that vertex.
#pragma once

#include "cogo/tolerance.hpp"
#include "engine/core/chain.hpp"
#include "runtime/sort.hpp"

template <class End>
constexpr bool at_same_node(const End& a, const End& b) {
    return a.x == b.x && a.y == b.y;
}

// The ends from `first` on that share its position. There is at least that one, even at a NaN.
template <class End>
std::span<End> ends_at_node(std::span<End> ends, size_t first) {
    size_t last = first + 1;
    while (last < ends.size() && at_same_node(ends[first], ends[last])) ++last;
    return ends.subspan(first, last - first);
}

// Moves onto the anchor the vertices of those later ends that are the same fuzzy point. True when one moved.
template <class End>
bool snap_ends_onto(const End& anchor, std::span<End> later, double tol) {
    const double reach = tol + fuzzy_floor;
    bool moved = false;
    for (auto end = later.begin(); end != later.end() && end->x <= anchor.x + reach;) {
        const double column = end->x;
        // Many ends may share one x, so those too low or too high are passed over by bisection.
        const bool too_low = end->y < anchor.y - reach;
        if (too_low || end->y > anchor.y + reach) {
            end = std::partition_point(end + 1, later.end(), [&](const End& other) {
                return other.x == column && (!too_low || other.y < anchor.y - reach);
            });
            continue;
        }
        st_coord& vertex = *end->vertex;
        if (same_fuzzy_point(*anchor.vertex, vertex, tol)) {
            moved = moved || !same_xy(vertex, *anchor.vertex);
            vertex = *anchor.vertex;
        }
        ++end;
    }
    return moved;
}

// Sorts the ends by `compare`, which orders by x and y first, and snaps each onto an earlier one within the tolerance.
template <class End, class Compare>
void sort_and_snap_ends(std::span<End> ends, double tol, Compare compare) {
    const auto before = [&](const End& a, const End& b) { return compare(a, b) < 0; };
    sort_stably(ends, before);
    bool moved = false;
    for (size_t i = 0; i < ends.size(); i += ends_at_node(ends, i).size()) {
        moved = snap_ends_onto(ends[i], ends.subspan(i + 1), tol) || moved;
    }
    if (!moved) return;
    for (End& end : ends) {
        end.x = end.vertex->x;
        end.y = end.vertex->y;
    }
    sort_stably(ends, before);
}
