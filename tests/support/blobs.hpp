// Reading and writing blobs held in strings.
#pragma once

#include "support/bytes.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/storage.h"

inline std::string stored(owned_geometry& geometry) { return take_blob(vxgeo_cast_to_blob(geometry.get())); }
inline std::string stored(owned_geometry&& geometry) { return stored(geometry); }

// A blob that does not read fails the test.
inline owned_geometry read_blob(const std::string& blob) {
    owned_geometry geometry;
    EXPECT_EQ(vxgeo_cast_from_blob(exact_copy(blob).data(), geometry.get()), 1);
    return geometry;
}

// The codes reported for a blob that must not read.
inline std::string refusal_of(const std::string& blob) {
    spatialobject geometry;
    std::memset(&geometry, 0xFF, sizeof geometry);
    std::string codes = reported_codes([&] { EXPECT_EQ(vxgeo_cast_from_blob(exact_copy(blob).data(), &geometry), 0); });
    EXPECT_EQ(geometry.primitives, nullptr);
    return codes;
}

// Each blob made of a first part of the blob's contents either reads without a report, or is refused with one.
inline void expect_each_cut_is_read_or_refused_once(const std::string& blob) {
    for (size_t size = 0; size < blob.size() - sizeof(uint32_t); ++size) {
        const std::vector<char> cut = exact_copy(blob_of(blob.substr(sizeof(uint32_t), size)));
        owned_geometry geometry;
        int read = 0;
        const std::string codes = reported_codes([&] { read = vxgeo_cast_from_blob(cut.data(), geometry.get()); });
        if (read) {
            EXPECT_EQ(codes, "") << size << " bytes of " << blob;
        } else {
            EXPECT_TRUE(!codes.empty() && codes.find(' ') == std::string::npos)
                << size << " bytes of " << blob << " give " << codes;
        }
    }
}

// Each damaged copy either reads, and can then be stored, or leaves the geometry empty; the sanitizers see the rest.
inline void expect_damage_is_survived(const std::string& blob) {
    using namespace std::string_view_literals;
    captured_output([&] {
        for (const std::string& content : damaged_copies(blob.substr(4),
                                                         "\0\1\3\7\x7F\x80\xF0\xFF"
                                                         "023ftplhrIHAX"sv)) {
            const std::vector<char> damaged = exact_copy(blob_of(content));
            owned_geometry geometry;
            if (vxgeo_cast_from_blob(damaged.data(), geometry.get())) {
                stored(geometry);
            } else {
                EXPECT_EQ(geometry->primitives, nullptr);
            }
            mer envelope;
            vxgeo_blob_envelope(damaged.data(), &envelope);
        }
    });
}
