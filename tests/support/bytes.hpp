// Bytes assembled from a format's layout, and damaged copies of an input.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "geometry/storage/byte_order.hpp"
#include "runtime/memory.hpp"

// Texts as they stand, and numbers little-endian in the width of their type.
template <class... Fields>
std::string bytes_of(const Fields&... fields) {
    std::string bytes;
    const auto add = [&]<class Field>(const Field& field) {
        if constexpr (std::is_arithmetic_v<Field>) {
            bytes.resize(bytes.size() + sizeof field);
            copy_number<sizeof field>(&bytes[bytes.size() - sizeof field], &field);
        } else {
            bytes += field;
        }
    };
    (add(fields), ...);
    return bytes;
}

// The fields behind a length prefix.
template <class... Fields>
std::string blob_of(const Fields&... fields) {
    const std::string content = bytes_of(fields...);
    return bytes_of(static_cast<uint32_t>(content.size() + sizeof(uint32_t)), content);
}

// Copy and free what the library returned; null gives no bytes.
inline std::string take_bytes(void* buffer, size_t size) {
    const owned<char> owner(static_cast<char*>(buffer));
    return buffer ? std::string(owner.get(), size) : "";
}
inline std::string take_blob(void* blob) {
    uint32_t size = 0;
    if (blob) copy_number<sizeof size>(&size, blob);
    return take_bytes(blob, size);
}

// Every truncation of the input, and each of its bytes replaced in turn by two random ones of `replacements`.
inline std::vector<std::string> damaged_copies(const std::string& input, std::string_view replacements) {
    std::mt19937 random(1);
    std::vector<std::string> copies;
    for (size_t i = 0; i < input.size(); ++i) {
        copies.push_back(input.substr(0, i));
        for (int round = 0; round < 2; ++round) {
            copies.emplace_back(input)[i] = replacements[random() % replacements.size()];
        }
    }
    return copies;
}

// A copy on the heap with no byte to spare, so that the sanitizers see any read past its end.
inline std::vector<char> exact_copy(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }
