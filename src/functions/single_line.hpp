// A geometry that is one curve or one path, and the two ends of that line.
#pragma once

#include <optional>

#include "geometry/records.hpp"

inline bool is_single_line(const spatialobject* geometry) {
    return vxgeo_have_curve(geometry) || vxgeo_have_path(geometry);
}

struct single_line_ends {
    st_coord first, last;  // as stored
    int32_t direction;

    const st_coord& start() const { return direction == VXGEO_REVERSE ? last : first; }
    const st_coord& end() const { return direction == VXGEO_REVERSE ? first : last; }
};

// The ends of a single line; none when it has no vertices, or after a report when it is a path that cannot be joined.
inline std::optional<single_line_ends> ends_of_single_line(const spatialobject& line) {
    const st_curve* const curve = vxgeo_have_curve(&line);
    st_path* const path = vxgeo_have_path(&line);
    const std::span<const st_coord> vertices = curve ? coords_of(*curve) : vertices_of(*path);
    if (vertices.empty()) return std::nullopt;
    return single_line_ends{vertices.front(), vertices.back(), curve ? curve->direction : path->direction};
}
