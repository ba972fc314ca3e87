// The library's one sort. It is stable, so that ties fall alike in every build, and it stays inside the range
// whatever the comparison answers, so that a fuzzy comparison or a NaN can spoil the order but nothing else.
#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <span>

#include "runtime/memory.hpp"

namespace sort_detail {

inline constexpr size_t short_run = 12;
inline constexpr size_t stack_bytes = 4096;

template <class T, class Less>
void insertion_sort(T* first, T* last, Less& less) {
    for (T* next = first + 1; next < last; ++next) {
        if (!less(*next, next[-1])) continue;
        const T item = *next;
        T* hole = next;
        do {
            *hole = hole[-1];
        } while (--hole > first && less(item, hole[-1]));
        *hole = item;
    }
}

// `spare` has room for half of the range.
template <class T, class Less>
void merge_sort(T* first, T* last, T* spare, Less& less) {
    if (static_cast<size_t>(last - first) <= short_run) return insertion_sort(first, last, less);
    T* right = first + (last - first) / 2;
    merge_sort(first, right, spare, less);
    merge_sort(right, last, spare, less);
    if (!less(*right, right[-1])) return;

    T* left = spare;
    T* const left_end = std::copy(first, right, spare);
    while (left < left_end && right < last) *first++ = less(*right, *left) ? *right++ : *left++;
    std::copy(left, left_end, first);
}

// Moves the items that precede the pivot to its left and returns where the pivot then lies. Only items within the
// range are ever touched, whatever the comparison answers.
template <class T, class Less>
T* split_round(T* first, T* last, T* pivot, Less& less) {
    T* const end = last - 1;
    std::swap(*pivot, *end);
    T* place = first;
    for (T* each = first; each < end; ++each) {
        if (less(*each, *end)) std::swap(*each, *place++);
    }
    std::swap(*place, *end);
    return place;
}

template <class T, class Less>
T* median_of_three(T* a, T* b, T* c, Less& less) {
    if (less(*b, *a)) std::swap(a, b);
    if (less(*c, *b)) b = less(*c, *a) ? a : c;
    return b;
}

}  // namespace sort_detail

// Sorts a span or a list. It cannot fail: without spare memory it is only slower.
template <class Range, class Less = std::less<>>
void sort_stably(Range&& items, Less less = {}) {
    using T = std::remove_reference_t<decltype(*items.data())>;
    if (items.size() < 2) return;
    T* const first = items.data();
    T* const last = first + items.size();

    const size_t half = items.size() / 2;
    if (half <= sort_detail::stack_bytes / sizeof(T)) {
        alignas(T) unsigned char spare[sort_detail::stack_bytes];
        return sort_detail::merge_sort(first, last, reinterpret_cast<T*>(spare), less);
    }
    const owned<T[]> spare(static_cast<T*>(try_allocate_items(half, sizeof(T))));
    if (!spare) return sort_detail::insertion_sort(first, last, less);
    sort_detail::merge_sort(first, last, spare.get(), less);
}

// Puts at place k of a span or a list the item that sort_stably would put there, those that precede it before it and
// the others after it, in no particular order. Where the order has ties, the item at k is one of those that tie with
// the sorted one. Expected linear; a range that keeps splitting badly is sorted instead, so it is never quadratic.
template <class Range, class Less = std::less<>>
void select_in_order(Range&& items, size_t k, Less less = {}) {
    using T = std::remove_reference_t<decltype(*items.data())>;
    if (k >= items.size()) return;
    T* first = items.data();
    T* last = first + items.size();
    T* const wanted = first + k;
    for (size_t splits_left = 2 * std::bit_width(size_t{items.size()});
         static_cast<size_t>(last - first) > sort_detail::short_run; --splits_left) {
        if (splits_left == 0) return sort_stably(std::span<T>(first, last), less);
        T* const middle = first + (last - first) / 2;
        T* const pivot =
            sort_detail::split_round(first, last, sort_detail::median_of_three(first, middle, last - 1, less), less);
        if (pivot == wanted) return;
        if (wanted < pivot) {
            last = pivot;
        } else {
            first = pivot + 1;
        }
    }
    sort_detail::insertion_sort(first, last, less);
}
