// Point arrays as polylines: the views between spans, lists and the kit's polyline record, and their segment index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cogo/box_index.hpp"
#include "vxgeo/te_cogo.h"

// An array with the interface's signed count; a null array or a negative count is empty.
template <class T>
std::span<T> counted_span(T* first, int32_t count) {
    return first && count > 0 ? std::span<T>(first, static_cast<size_t>(count)) : std::span<T>();
}

inline std::span<const st_coord> points_of(const gx_te_cogo_polyline& line) {
    return counted_span(line.points, line.count);
}

// The envelope of the points, z included as stored; unset for no points.
mer envelope_of_points(std::span<const st_coord> points);

// The polyline record of the points, with its envelope filled in.
inline gx_te_cogo_polyline polyline_over(std::span<const st_coord> points) {
    return {points.data(), static_cast<int32_t>(points.size()), envelope_of_points(points)};
}

// The 2D length of the line through the points.
double length_of_points(std::span<const st_coord> points);

// The points of a list. An absent or empty list is reported as "UVX_1", as a missing first row is.
std::span<const st_coord> required_points(const nlst* list);

// Indexes the segments of a line: row k runs from point k to point k + 1. False without memory.
[[nodiscard]] bool index_segments(box_index& index, std::span<const st_coord> points);

// The last stage of gx_te_cogo_proj_pt_poly: projects p onto the segment that was found nearest.
void project_onto_segment_of(std::span<const st_coord> points, size_t segment, const st_coord& p,
                             gx_te_cogo_intr_item& out, const double* tol);
