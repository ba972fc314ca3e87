// Typed access to gx_alloc. Sizes are computed in 64 bits, so that one that cannot be had fails as an allocation
// does ("UVX_0") instead of wrapping.
#pragma once

#include <cstdint>
#include <memory>

#include "vxgeo/runtime.h"

// Room for count items of the given size, uninitialised; null after a report.
void* allocate_items(uint64_t count, uint64_t size);

// Like realloc, for memory from gx_alloc (or null). On failure reports, returns null and leaves the memory as it was.
void* reallocate_items(void* memory, uint64_t count, uint64_t size);

// For callers that can do without the memory: a failure is not reported.
void* try_allocate_items(uint64_t count, uint64_t size);

// Frees a block from gx_alloc that is smaller than any block that is kept, without asking the C library its size.
void free_small_block(void* memory);

// Gives back the end of a block if the system can, and returns where the block is now. Never fails.
void* shrink_allocation(void* memory, size_t size);

// Tells whether an allocation on this thread has failed, with a report, since it was made. For a caller of a function
// that answers alike for want of memory and for input that it refuses, and that must not pass the one off as the other.
class allocation_watch {
public:
    allocation_watch();
    bool saw_failure() const;

private:
    uint64_t failures_before_;
};

struct gx_deleter {
    void operator()(void* memory) const { gx_free(memory); }
};

// Owns memory from gx_alloc: `owned<T>` one record, `owned<T[]>` an array. What the records own is not released.
template <class T>
using owned = std::unique_ptr<T, gx_deleter>;

// An uninitialised array; null after a report.
template <class T>
owned<T[]> allocate_array(uint64_t count) {
    return owned<T[]>(static_cast<T*>(allocate_items(count, sizeof(T))));
}

// A copy of the record on the heap; null after a report.
template <class T>
owned<T> allocate_copy(const T& record) {
    owned<T> copy(static_cast<T*>(allocate_items(1, sizeof(T))));
    if (copy) *copy = record;
    return copy;
}
