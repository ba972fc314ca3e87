// The only place where the library asks the system for memory. Large blocks come from those the thread has kept,
// where one fits.
#include "runtime/memory.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/report.hpp"
#include "runtime/retained.hpp"

namespace {

constexpr reporter report{"gx_alloc"};

// The same limit in every build, so that a 64-bit host makes nothing that a 32-bit one cannot describe.
bool is_representable(uint64_t count, uint64_t size) {
    return count <= UINT32_MAX && size <= UINT32_MAX && count * size <= UINT32_MAX;
}

// At least one byte, so that null always means failure.
size_t byte_count(uint64_t count, uint64_t size) { return std::max<size_t>(static_cast<size_t>(count * size), 1); }

// Only ever grows, so that watches may nest.
thread_local uint64_t reported_failures = 0;

void* reported_if_null(void* memory) {
    if (memory) return memory;
    ++reported_failures;
    report.cannot_create("gx_alloc");
    return nullptr;
}

// A kept block that takes over the contents of a smaller one, which is freed; null where none fits.
void* take_retained_for_growth(void* memory, size_t bytes) {
    const size_t had = usable_size(memory);
    if (had >= bytes) return nullptr;
    void* kept = take_retained(bytes);
    if (!kept) return nullptr;
    std::memcpy(kept, memory, had);
    std::free(memory);
    return kept;
}

}  // namespace

allocation_watch::allocation_watch() : failures_before_(reported_failures) {}

bool allocation_watch::saw_failure() const { return reported_failures != failures_before_; }

void* try_allocate_items(uint64_t count, uint64_t size) {
    if (!is_representable(count, size)) return nullptr;
    const size_t bytes = byte_count(count, size);
    void* kept = take_retained(bytes);
    return kept ? kept : std::malloc(bytes);
}

void* allocate_items(uint64_t count, uint64_t size) { return reported_if_null(try_allocate_items(count, size)); }

void* reallocate_items(void* memory, uint64_t count, uint64_t size) {
    if (!memory) return allocate_items(count, size);
    if (!is_representable(count, size)) return reported_if_null(nullptr);
    const size_t bytes = byte_count(count, size);
    // The block that a list outgrows goes back to the C library, which can merge it with its neighbours: kept, the
    // sizes that a list passes through while it grows held more memory than they saved page faults.
    if (void* kept = bytes >= retained_block_least ? take_retained_for_growth(memory, bytes) : nullptr) return kept;
    return reported_if_null(std::realloc(memory, bytes));
}

void* shrink_allocation(void* memory, size_t size) {
    void* smaller = std::realloc(memory, byte_count(1, size));
    return smaller ? smaller : memory;
}

void* gx_alloc(uint32_t size) { return allocate_items(1, size); }

void free_small_block(void* memory) { std::free(memory); }

void gx_free(void* memory) { retain_or_free(memory); }
