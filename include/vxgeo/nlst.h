// The library's one container: a growable array of fixed-size elements, copied in and out by value.
//
// Rows count from 0. Unless it says otherwise an operation answers 1, or 0 after reporting a bad argument ("UVX_1")
// or a failed allocation ("UVX_0"), and then leaves the list as it was. Addresses of elements hold only until the
// list next changes its size. Whatever an element owns is for its owner to release.
#ifndef VXGEO_NLST_H
#define VXGEO_NLST_H

#include "vxgeo/api.h"

VXGEO_BEGIN_C

typedef int (*nlst_dump_function)(void* element);
typedef int (*nlst_exec_function)(void* element, void* context);
typedef int (*nlst_compare_function)(const void* a, const void* b);

typedef struct nlst {
    uint32_t size;            // bytes per element
    uint32_t capacity;        // slots in the array; resizing by the functions below zeroes those not in use
    uint32_t increment;       // granularity of growing and shrinking
    uint32_t tally;           // elements in use
    void* array;              // the list's own, to be resized and released through the list alone
    nlst_dump_function dump;  // may be null
} nlst;

// A new empty list with capacity + 1 slots, or null. A capacity or increment of 0 stands for 16.
VXGEO_API nlst* nlst_alloc(uint32_t size, uint32_t capacity, uint32_t increment, nlst_dump_function dump);
// Releases the list and its array.
VXGEO_API int nlst_free(nlst* list);

// The number of elements; 0 for a null list, which is reported.
VXGEO_API uint32_t nlst_tally(const nlst* list);
// The address of an element, or null.
VXGEO_API void* nlst_index(const nlst* list, uint32_t row);
// Copies one element out.
VXGEO_API int nlst_get(const nlst* list, void* out, uint32_t row);
// Copies up to n elements out and returns how many.
VXGEO_API uint32_t nlst_get_many(const nlst* list, void* out, uint32_t row, uint32_t n);
// A copy of the elements for the caller to gx_free; null for an empty list, which is reported.
VXGEO_API void* nlst_core(const nlst* list);

// Appends one element, n elements, or all of another list's. The source may lie in the list itself.
VXGEO_API int nlst_add(nlst* list, const void* element);
VXGEO_API int nlst_add_many(nlst* list, const void* elements, uint32_t n);
VXGEO_API int nlst_append(nlst* list, const nlst* other);
// Inserts before, or overwrites, the element at the row; at the tally both append.
VXGEO_API int nlst_insert(nlst* list, const void* element, uint32_t row);
VXGEO_API int nlst_replace(nlst* list, const void* element, uint32_t row);
// Removes an element and closes the gap.
VXGEO_API int nlst_remove(nlst* list, uint32_t row);
// Keeps at most the first n elements and gives back spare room.
VXGEO_API int nlst_trunc(nlst* list, uint32_t n);
// Keeps the first n elements and all the room; n must be below the tally.
VXGEO_API int nlst_vtrunc(nlst* list, uint32_t n);

// Calls the function on each element until it answers other than 1; returns the last answer.
VXGEO_API int nlst_exec(nlst* list, nlst_exec_function function, void* context);
// Sorts; equal elements keep their order.
VXGEO_API int nlst_sort(nlst* list, nlst_compare_function compare);
// Bisects a sorted list with compare(key, element); the address of a match, or null.
VXGEO_API void* nlst_find(const nlst* list, const void* key, nlst_compare_function compare);
// Writes the row of the element at that address. An address outside the list answers 1 and writes nothing.
VXGEO_API int nlst_where(const nlst* list, const void* element, uint32_t* row);

// Sets the increment (0 stands for 16) and returns the previous one.
VXGEO_API uint32_t nlst_set_inc(nlst* list, uint32_t increment);
// With grow_flag 1 makes room for n more elements; otherwise gives back spare room.
VXGEO_API int nlst_adjust(nlst* list, uint32_t n, int grow_flag);
// Traces the list's sizes and, through its dump function, its elements; returns that function's last answer.
VXGEO_API int nlst_dump(const nlst* list);

VXGEO_END_C

#endif
