// The library's one sort. It is stable, so that ties fall alike in every build, and it stays inside the range
// whatever the comparison answers, so that a fuzzy comparison or a NaN can spoil the order but nothing else.
#pragma once

#include <algorithm>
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
