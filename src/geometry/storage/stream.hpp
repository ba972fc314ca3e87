// Typed reading and writing on a vxgeo_blob.
#pragma once

#include <array>
#include <string_view>

#include "geometry/storage/byte_order.hpp"
#include "runtime/report.hpp"
#include "vxgeo/stream.h"

// The four characters behind a blob's length prefix.
struct blob_magic {
    std::array<char, 4> characters;

    std::string_view text() const { return {characters.data(), characters.size()}; }
    bool operator==(std::string_view other) const { return text() == other; }
};

// What is left to read; nothing when a damaged prefix puts the cursor past the content.
inline byte_span unread_bytes(const vxgeo_blob& stream) {
    const auto offset = static_cast<size_t>(stream.cursor - stream.base);
    return {stream.cursor, offset <= stream.used ? stream.used - offset : 0};
}

// Reads all of the numbers, or none when the blob is too short.
template <class... Numbers>
[[nodiscard]] bool read_fields(vxgeo_blob& stream, Numbers&... numbers) {
    constexpr size_t size = (sizeof numbers + ...);
    if (unread_bytes(stream).size() < size) return false;
    const unsigned char* source = stream.cursor;
    load_numbers(source, std::endian::little, numbers...);
    stream.cursor += size;
    return true;
}

// Makes room for that many bytes at the cursor. Growing at least doubles the capacity.
[[nodiscard]] bool vxgeo_blob_reserve(vxgeo_blob& stream, uint64_t size);

// Writes the numbers in the widths of their types.
template <class... Numbers>
[[nodiscard]] bool write_fields(vxgeo_blob& stream, Numbers... numbers) {
    constexpr size_t size = (sizeof numbers + ...);
    if (static_cast<size_t>(stream.base + stream.capacity - stream.cursor) < size &&
        !vxgeo_blob_reserve(stream, size)) {
        return false;
    }
    store_numbers(stream.cursor, numbers...);
    stream.used = std::max(stream.used, static_cast<uint32_t>(stream.cursor - stream.base));
    return true;
}

// Opens a blob and reads its magic; false for a null blob or one that is too short.
[[nodiscard]] bool open_with_magic(vxgeo_blob& stream, const void* blob, blob_magic& magic);
// The same for a reader that refuses such a blob, which it reports.
[[nodiscard]] bool open_stored(vxgeo_blob& stream, const void* blob, blob_magic& magic, const reporter& reader,
                               const char* function = __builtin_FUNCTION());
