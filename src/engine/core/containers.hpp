// The engine's small containers: bit arrays, and a few operations on lists and sorted arrays.
#pragma once

#include "runtime/list.hpp"

// Bits 0 to nbits, both included.
struct gx_te_ba {
    uint32_t nbits = 0;
    uint8_t* bits = nullptr;
};

// Gives the array cleared bits. A size of 0 is reported.
int gx_te_ba_alloc(gx_te_ba& array, uint32_t nbits);
void gx_te_ba_free(gx_te_ba& array);
// Forgets the bits, which someone else now owns.
inline void gx_te_ba_reset(gx_te_ba& array) { array = {}; }
// Sets a bit and tells what it was. One out of range is reported.
int gx_te_ba_test_and_set(gx_te_ba& array, uint32_t bit, bool& was_set);

// Cleared bits 0 to n, both included; null for n below 1 or without memory.
owned<uint8_t[]> gx_te_bitmap_alloc(int32_t n);

inline bool bit_is_set(const uint8_t* bits, uint32_t bit) { return (bits[bit / 8] >> bit % 8 & 1) != 0; }
inline void set_bit(uint8_t* bits, uint32_t bit) { bits[bit / 8] |= static_cast<uint8_t>(1 << bit % 8); }
inline void clear_bit(uint8_t* bits, uint32_t bit) { bits[bit / 8] &= static_cast<uint8_t>(~(1 << bit % 8)); }

// Append a list of gx_te_coord, or of st_coord, to another, which is created when there is something to append.
int gx_te_merge_points_lists(nlst*& target, const nlst* source);
int gx_te_merge_coordinates_lists(nlst*& target, const nlst* source);

// Frees a list of list pointers with the lists it points to, and forgets it.
void gx_te_list_of_list_free(nlst*& lists);

// The row of an element for which compare(element, key) is 0, or else the row at which the key would be inserted.
template <class Sorted, class Key, class Compare>
size_t gx_te_binary_search(const Key& key, const Sorted& sorted, Compare compare) {
    size_t low = 0;
    for (size_t high = sorted.size(); low < high;) {
        const size_t middle = low + (high - low) / 2;
        const int order = compare(sorted[middle], key);
        if (order == 0) return middle;
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// -1, 0 or 1; a NaN is equal to everything.
template <class T>
constexpr int compare_values(T a, T b) {
    return (a > b) - (a < b);
}

constexpr int gx_te_int_compare(int32_t a, int32_t b) { return compare_values(a, b); }
