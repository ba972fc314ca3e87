/*
 * Stands between the library and the C allocator, numbering the requests for memory, refusing the
 * chosen one and counting live blocks.
 */
#include "support/allocator.hpp"

#include <atomic>
#include <cstddef>

#include "vxgeo/runtime.h"

namespace {

// Threads of a test may allocate at once.
std::atomic<int> live = 0;
std::atomic<int> attempted = 0;
std::atomic<int> failing = 0;

// Requests count from 1, so a failing of 0 matches none.
bool must_fail() { return ++attempted == failing; }

}  // namespace

extern "C" {

void* __real_malloc(size_t size);
void* __real_realloc(void* memory, size_t size);
void __real_free(void* memory);

void* __wrap_malloc(size_t size) {
    void* memory = must_fail() ? nullptr : __real_malloc(size);
    live += memory != nullptr;
    return memory;
}

void* __wrap_realloc(void* memory, size_t size) {
    if (!memory) return __wrap_malloc(size);
    // The count of live blocks stays: a moved block replaces the old one, and a refused call
    // leaves the old one allocated.
    return must_fail() ? nullptr : __real_realloc(memory, size);
}

void __wrap_free(void* memory) {
    live -= memory != nullptr;
    __real_free(memory);
}

}  // extern "C"

void fail_allocation(int n) {
    attempted = 0;
    failing = n;
}

bool allocation_has_failed() { return failing > 0 && attempted >= failing; }
int allocations_attempted() { return attempted; }
int live_blocks() {
    // Kept blocks have not reached __wrap_free, so they would count as live.
    gx_release_retained_memory();
    return live;
}
