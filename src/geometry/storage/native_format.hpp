// The library's own blob formats, as their readers and writers share them. docs/blob-formats.md shows the layouts.
//
// A reader stands behind the magic and fills a blank geometry. It appends each record blank and then reads into it,
// so whatever it has read when it fails belongs to the geometry, and one vxgeo_free_geometry releases it all.
#pragma once

#include <optional>

#include "geometry/records.hpp"
#include "geometry/storage/stream.hpp"
#include "runtime/report.hpp"

inline constexpr std::string_view magic_vx02 = "VX02", magic_vx01 = "VX01", magic_vx00 = "VX00";

inline constexpr reporter pack_report{"vxgeo_pack"};

// The characters that say what follows.
namespace mark {
inline constexpr char point = 'p', curve = 'l', path = 'h', polygon = 'r', end = '0';
inline constexpr char plane = '2', space = '3';
inline constexpr char no_centroid = 'b', centroid = 'c';
inline constexpr char no_envelope = 'd', envelope = 'e';
inline constexpr char plain_point = 'P', dynamic_point = 'D';
inline constexpr char no_holes = 'O', holes = 'I';
inline constexpr char csid = 's';
}  // namespace mark

// Consecutive values of a field, stored as one letter each.
struct letter_code {
    std::string_view letters;
    int32_t first_value = 0;

    constexpr std::optional<int32_t> value_of(char letter) const {
        const size_t place = letters.find(letter);
        if (place == std::string_view::npos) return std::nullopt;
        return first_value + static_cast<int32_t>(place);
    }
    constexpr bool covers(int32_t value) const {
        return value >= first_value && value - first_value < std::ssize(letters);
    }
    constexpr char letter_of(int32_t value) const { return letters[static_cast<size_t>(value - first_value)]; }
};

inline constexpr letter_code flag_letters{"ft"};
inline constexpr letter_code direction_letters{"RFN", VXGEO_REVERSE};
inline constexpr letter_code kind_letters{"LABH", VXGEO_POLYLINE};
inline constexpr letter_code tangent_letters{"-<>X", VXGEO_TANGENT_NONE};

// A stored blob that ends before its body does, or whose counts exceed it, is damaged.
inline bool cut_short(const char* reader = __builtin_FUNCTION()) { return pack_report.bad_argument("b", reader); }

// Reads fields of a stored body: all of them, or none and a report when the blob ends first.
template <class... Numbers>
[[nodiscard]] bool read_stored(vxgeo_blob& in, Numbers&... numbers) {
    return read_fields(in, numbers...) || cut_short("vxgeo_cast_from_blob");
}

// A coordinate's numbers: x and y, and z in space.
inline bool pack_position(const st_coord& p, bool in_space, vxgeo_blob& out) {
    return in_space ? write_fields(out, p.x, p.y, p.z) : write_fields(out, p.x, p.y);
}

inline bool unpack_position(vxgeo_blob& in, bool in_space, st_coord& p) {
    p.z = VXGEO_ZNULL;
    return in_space ? read_stored(in, p.x, p.y, p.z) : read_stored(in, p.x, p.y);
}

// Sizes a new list for `count` coordinates, unless the bytes that are left could not hold that many.
inline bool size_stored_coords(nlst*& coords, uint32_t count, byte_span rest) {
    constexpr size_t least_coord_size = 2 * sizeof(double);
    if (count > rest.size() / least_coord_size) return cut_short();
    if (!make_room(coords, sizeof(st_coord), count)) return false;
    coords->tally = count;
    return true;
}

// ---- The general format

// Writes the length placeholder and the geometry: compactly where that loses nothing, else as "VX02".
bool pack_spatialobject(const spatialobject& geometry, vxgeo_blob& out);

// Each reads a whole body, which must end where the blob does. Only "VX00" is prepared afterwards.
bool unpack02_spatialobject(vxgeo_blob& in, spatialobject& geometry);
bool unpack01_spatialobject(vxgeo_blob& in, spatialobject& geometry);
bool unpack00_spatailobject(vxgeo_blob& in, spatialobject& geometry);
// Reads just the stored envelope.
bool vxgeo_unpack02_envelope(vxgeo_blob& in, mer& envelope);

// ---- The compact forms, whose tag stands in place of the magic

enum class compact_shape { point, curve, path, polygon, circle };

struct compact_form {
    compact_shape shape;
    int32_t direction;  // of a curve or path
    bool has_z, has_csid, assembled;
};

// The form that a tag names, and the form that can hold a geometry, if any.
std::optional<compact_form> compact_form_named(const blob_magic& tag);
std::optional<compact_form> compact_form_for(const spatialobject& geometry);

// Writes the tag and the body.
bool pack_compact(const spatialobject& geometry, const compact_form& form, vxgeo_blob& out);
// Reads the body and prepares the geometry.
bool unpack_compact(vxgeo_blob& in, const compact_form& form, spatialobject& geometry);
