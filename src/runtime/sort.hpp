// The library's one sort. It is stable, so that ties fall alike in every build, and it stays inside the range
// whatever the comparison answers, so that a fuzzy comparison or a NaN can spoil the order but nothing else.
#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <span>

#include "runtime/memory.hpp"

namespace sort_detail {

inline constexpr size_t short_run = 12;
inline constexpr size_t stack_bytes = 4096;

// Sorts [first, last), of which [first, sorted_end) is already in order.
template <class T, class Less>
void insertion_sort(T* first, T* sorted_end, T* last, Less& less) {
    for (T* next = sorted_end; next < last; ++next) {
        if (!less(*next, next[-1])) continue;
        const T item = *next;
        T* hole = next;
        do {
            *hole = hole[-1];
        } while (--hole > first && less(item, hole[-1]));
        *hole = item;
    }
}

template <class T, class Less>
void insertion_sort(T* first, T* last, Less& less) {
    if (first < last) insertion_sort(first, first + 1, last, less);
}

// Puts the run that begins at `first` in order and returns its end. A run rises, or falls strictly, which reversing
// puts in order without moving ties past each other; one shorter than `short_run` is lengthened by insertion.
template <class T, class Less>
T* order_next_run(T* first, T* last, Less& less) {
    T* end = first + 1;
    const bool falls = end < last && less(*end, *first);
    while (end < last && less(*end, end[-1]) == falls) ++end;
    if (falls) std::reverse(first, end);
    T* const least_end = first + std::min(short_run, static_cast<size_t>(last - first));
    if (end >= least_end) return end;
    insertion_sort(first, end, least_end, less);
    return least_end;
}

// Merges two neighbouring runs. `spare` has room for the shorter of them.
template <class T, class Less>
void merge_runs(T* first, T* middle, T* last, T* spare, Less& less) {
    if (!less(*middle, middle[-1])) return;
    // Items at either end that are already in their places stay there.
    first = std::upper_bound(first, middle, *middle, less);
    last = std::lower_bound(middle, last, middle[-1], less);
    if (middle - first <= last - middle) {
        T* left = spare;
        T* const left_end = std::copy(first, middle, spare);
        T* right = middle;
        while (left < left_end && right < last) *first++ = less(*right, *left) ? *right++ : *left++;
        std::copy(left, left_end, first);
    } else {
        T* const right_start = spare;
        T* right = std::copy(middle, last, spare);
        T* left = middle;
        while (left > first && right > right_start) *--last = less(right[-1], left[-1]) ? *--left : *--right;
        std::copy_backward(right_start, right, last);
    }
}

// The depth in a balanced merge tree over the whole range, scaled to n, at which the boundary between the run that
// starts at `start` with `length` items and the `next_length` items after it would lie.
inline int boundary_power(size_t start, size_t length, size_t next_length, size_t n) {
    size_t a = 2 * start + length, b = a + length + next_length;
    int power = 0;
    for (;;) {
        ++power;
        if (a >= n) {
            a -= n;
            b -= n;
        } else if (b >= n) {
            return power;
        }
        a <<= 1;
        b <<= 1;
    }
}

// Merges the runs already in order as it finds them, in the shape of a nearly balanced tree, so that a range made of
// a few long runs costs little more than reading it. Pending runs have rising powers, so there are few of them.
// `spare` has room for half of the range.
template <class T, class Less>
void merge_sort(T* first, T* last, T* spare, Less& less) {
    struct pending_run {
        T* start;
        int power;
    };
    pending_run pending[std::numeric_limits<size_t>::digits + 2];
    size_t depth = 0;
    const auto n = static_cast<size_t>(last - first);
    T* run = first;
    T* run_end = order_next_run(first, last, less);
    while (run_end < last) {
        T* const next_end = order_next_run(run_end, last, less);
        const int power = boundary_power(static_cast<size_t>(run - first), static_cast<size_t>(run_end - run),
                                         static_cast<size_t>(next_end - run_end), n);
        for (; depth > 0 && pending[depth - 1].power > power; --depth) {
            merge_runs(pending[depth - 1].start, run, run_end, spare, less);
            run = pending[depth - 1].start;
        }
        pending[depth++] = {run, power};
        run = run_end;
        run_end = next_end;
    }
    for (; depth > 0; --depth) {
        merge_runs(pending[depth - 1].start, run, last, spare, less);
        run = pending[depth - 1].start;
    }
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
