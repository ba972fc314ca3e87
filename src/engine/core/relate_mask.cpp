// Reading and matching DE-9IM patterns.
#include "engine/core/relate_mask.hpp"

#include <optional>

#include "geometry/records.hpp"

namespace {

// Reads one cell and moves past it.
std::optional<int32_t> read_cell(const char*& text) {
    switch (*text++) {
        case '0': return relate_points;
        case '1': return relate_lines;
        case '2': return relate_surfaces;
        case '*': return relate_any;
        case 'T':
        case 't': return relate_not_empty;
        case 'F':
        case 'f': return relate_empty;
        // This cell takes two characters. If the text ends right after the minus, the terminator
        // is read as the second one and the cell fails, so the caller must not read on.
        case '-': return *text++ == '1' ? std::optional(relate_empty) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

void gx_te_relate_matrix_init(relate_mask& mask) { mask.fill(relate_any); }

int gx_te_set_relate_matrix(const char* text, relate_mask& mask) {
    // Nine characters are only the least that nine cells can take: "-1-1-1-1T" passes here but
    // holds five cells, and the sixth then fails on the terminator.
    if (!text || std::strlen(text) < mask.size()) return 0;
    for (int32_t& entry : mask) {
        const std::optional<int32_t> cell = read_cell(text);
        if (!cell) return 0;
        entry = *cell;
    }
    return 1;
}

bool gx_te_relate_mask_match(int32_t entry, int32_t computed) {
    if (entry == relate_any) return true;
    if (entry == relate_not_empty) return computed >= relate_points && computed <= relate_not_empty;
    // A computed relate_not_empty fails here, since it does not tell which dimension it has: entry
    // 1 accepts only 1 or relate_any.
    return entry >= relate_empty && entry <= relate_surfaces && (computed == entry || computed == relate_any);
}

void gx_te_relate_geom_max_dim(const spatialobject& geometry, int32_t& dimension) {
    const primitive_counts counts = vxgeo_scan_geometry(geometry);
    // The caller's value takes part: from relate_empty, points and polygons raise it to 0, then 2,
    // while a geometry without primitives leaves it alone.
    if (counts.points) dimension = std::max(dimension, relate_points);
    if (counts.curves || counts.paths) dimension = std::max(dimension, relate_lines);
    if (counts.polygons) dimension = std::max(dimension, relate_surfaces);
}
