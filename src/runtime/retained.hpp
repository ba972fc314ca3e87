// Large blocks that the library frees are kept by the thread that freed them, for its next allocation of that size.
//
// A call that reads and overlays large geometries asks for the same few large blocks each time. Given back to the C
// library, they are returned to the system between calls, and the next call faults every page in again. Kept, they
// cost no more than the largest call needed, and they stay blocks of the C library: whatever frees them, host or
// library, may free them as any other block.
#pragma once

#include <cstddef>

// Blocks smaller than this are freed at once: the C library reuses small blocks well by itself.
inline constexpr size_t retained_block_least = size_t{64} << 10;

// What one thread keeps at most, counting each block at its full size.
inline constexpr size_t retained_bytes_most = size_t{64} << 20;
inline constexpr size_t retained_blocks_most = 32;

// A kept block of at least `bytes` and no more than twice that, or null. It holds what it held before.
void* take_retained(size_t bytes);

// Keeps the block from gx_alloc when it is large and there is room, else frees it. Null is accepted.
void retain_or_free(void* memory);

// How many bytes the block from gx_alloc has room for.
size_t usable_size(void* memory);
