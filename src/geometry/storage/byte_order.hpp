// Moving single values between memory and unaligned bytes. Stored numbers are little-endian; only WKB may be otherwise.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

using byte_span = std::span<const unsigned char>;

inline byte_span bytes_at(const void* start, size_t size) { return {static_cast<const unsigned char*>(start), size}; }

// Copies a number of `Width` bytes to or from the given byte order.
template <size_t Width>
void copy_number(void* target, const void* source, std::endian order = std::endian::little) {
    auto* bytes = static_cast<unsigned char*>(std::memcpy(target, source, Width));
    if (order != std::endian::native) std::reverse(bytes, bytes + Width);
}

// Both move the cursor past the numbers; the caller has checked the bounds.
template <class... Numbers>
void load_numbers(const unsigned char*& cursor, std::endian order, Numbers&... numbers) {
    ((copy_number<sizeof numbers>(&numbers, cursor, order), cursor += sizeof numbers), ...);
}

template <class... Numbers>
void store_numbers(unsigned char*& cursor, Numbers... numbers) {
    ((copy_number<sizeof numbers>(cursor, &numbers), cursor += sizeof numbers), ...);
}
