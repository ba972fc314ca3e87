// Reading and writing blobs held in strings.
#pragma once

#include <algorithm>

#include "support/bytes.hpp"
#include "support/geometry.hpp"
#include "support/output.hpp"
#include "vxgeo/storage.h"

inline std::string stored(owned_geometry& geometry) { return take_blob(vxgeo_cast_to_blob(geometry.get())); }
inline std::string stored(owned_geometry&& geometry) { return stored(geometry); }

// The blob with every path flagged contiguous and every curve of a path valid, as a damaged blob may flag a path with a
// curve of one repeated point. Such a path is still joined, so a join that fails has run out of memory.
inline std::string stored_as_joinable(const char* text) {
    owned_geometry geometry = geometry_from(text);
    for (st_geometric_primitive& primitive : primitives_of(*geometry)) {
        if (primitive.type != VXGEO_PATH) continue;
        primitive.body.path.contiguous = 1;
        for (st_curve& curve : curves_of(primitive.body.path)) curve.invalid = 0;
    }
    return stored(geometry);
}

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

// Each blob made of a first part of the blob's contents either reads silently, or is refused with one report.
inline void expect_each_cut_is_read_or_refused_once(const std::string& blob) {
    for (size_t size = 0; size < blob.size() - sizeof(uint32_t); ++size) {
        const std::vector<char> cut = exact_copy(blob_of(blob.substr(sizeof(uint32_t), size)));
        owned_geometry geometry;
        int read = 0;
        const std::string printed = captured_output([&] { read = vxgeo_cast_from_blob(cut.data(), geometry.get()); });
        EXPECT_EQ(std::ranges::count(printed, '\n'), read ? 0 : 1)
            << size << " bytes of " << blob << " give " << printed;
    }
}

// Each damaged copy either reads silently, and can then be stored, or is refused with one report and leaves the
// geometry empty; the sanitizers see the rest.
inline void expect_damage_is_survived(const std::string& blob) {
    using namespace std::string_view_literals;
    for (const std::string& content : damaged_copies(blob.substr(4),
                                                     "\0\1\3\7\x7F\x80\xF0\xFF"
                                                     "023bcftplhrIHAX"sv)) {
        const std::vector<char> damaged = exact_copy(blob_of(content));
        owned_geometry geometry;
        int read = 0;
        const std::string printed =
            captured_output([&] { read = vxgeo_cast_from_blob(damaged.data(), geometry.get()); });
        if (read) {
            EXPECT_EQ(printed, "") << content;
            captured_output([&] { stored(geometry); });
        } else {
            EXPECT_EQ(geometry->primitives, nullptr);
            EXPECT_EQ(std::ranges::count(printed, '\n'), 1) << content << " gives " << printed;
        }
        mer envelope;
        captured_output([&] { vxgeo_blob_envelope(damaged.data(), &envelope); });
    }
}
