// The only place where the library asks the system for memory.
#include "runtime/memory.hpp"

#include <algorithm>
#include <cstdlib>

#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_alloc"};

// The same limit in every build, so that a 64-bit host makes nothing that a 32-bit one cannot describe.
bool is_representable(uint64_t count, uint64_t size) {
    return count <= UINT32_MAX && size <= UINT32_MAX && count * size <= UINT32_MAX;
}

// At least one byte, so that null always means failure.
size_t byte_count(uint64_t count, uint64_t size) { return std::max<size_t>(static_cast<size_t>(count * size), 1); }

void* reported_if_null(void* memory) {
    if (!memory) report.cannot_create("gx_alloc");
    return memory;
}

}  // namespace

void* try_allocate_items(uint64_t count, uint64_t size) {
    return is_representable(count, size) ? std::malloc(byte_count(count, size)) : nullptr;
}

void* allocate_items(uint64_t count, uint64_t size) { return reported_if_null(try_allocate_items(count, size)); }

void* reallocate_items(void* memory, uint64_t count, uint64_t size) {
    return reported_if_null(is_representable(count, size) ? std::realloc(memory, byte_count(count, size)) : nullptr);
}

void* shrink_allocation(void* memory, size_t size) {
    void* smaller = std::realloc(memory, byte_count(1, size));
    return smaller ? smaller : memory;
}

void* gx_alloc(uint32_t size) { return allocate_items(1, size); }

void gx_free(void* memory) { std::free(memory); }
