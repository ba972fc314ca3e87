// The segment record of the sweeps, positions of hits on segments, and the building of a gx_te_cogo_intr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cogo/coord.hpp"
#include "cogo/tolerance.hpp"
#include "vxgeo/te_cogo.h"

// The operand that a segment belongs to.
inline constexpr int32_t segment_side_a = 1;
inline constexpr int32_t segment_side_b = 2;

// One segment of a polyline. It points into the polyline's vertices and owns nothing.
struct gx_te_segment {
    const st_coord* end;
    const st_coord* start;
    int32_t index;
    int32_t side;
    mer box;
    int32_t spare = -1;
};

inline gx_te_segment make_segment(const st_coord& start, const st_coord& end, int32_t index, int32_t side) {
    return {&end, &start, index, side, mer_of(start, end)};
}

// The order of the sweeps, by the boxes' xmin and then ymin: -1, 0 or 1.
inline int gx_te_cogo_seg_box_compare(const gx_te_segment& s, const gx_te_segment& t) {
    if (s.box.xmin != t.box.xmin) return s.box.xmin < t.box.xmin ? -1 : 1;
    if (s.box.ymin != t.box.ymin) return s.box.ymin < t.box.ymin ? -1 : 1;
    return 0;
}

// The order along the operands, by side and then by the magnitude of the index: negative, 0 or positive.
int gx_te_cogo_seg_index_compare(const gx_te_segment& s, const gx_te_segment& t);

// A place on a polyline or a spline: a segment or piece, and the distance from its start.
struct line_position {
    int32_t index;
    double distance;
};

// The position of a point on a segment. A point at either vertex has distance 0.0, the end vertex counting as the
// start of the next segment.
line_position position_on_segment(const gx_te_segment& segment, const st_coord& point, double tol);

inline gx_te_cogo_intr_item make_intr_item(const st_coord& point, line_position on_a, line_position on_b) {
    return {point, on_a.index, on_b.index, on_a.distance, on_b.distance};
}

// Fills in the positions of item->point on s and t, each in the slot of its side. Of two different segments of one
// side, the earlier position goes to A.
void gx_te_cogo_intr_item_indexes(const gx_te_segment* s, const gx_te_segment* t, gx_te_cogo_intr_item* item,
                                  const double* tol);

// Whether two items are the same fuzzy point with the same pair of indexes.
bool is_same_hit(const gx_te_cogo_intr_item& a, const gx_te_cogo_intr_item& b, double tol);

// A record that is built item by item grows by this many at a time.
inline constexpr int32_t intr_growth = 64;

// Adds an item unless the record holds the same hit: OK, or NO_MEMORY with the record unchanged.
// Each call scans the record, so this is for a few hits.
int gx_te_cogo_intr_add(gx_te_cogo_intr& result, const st_coord& point, line_position on_a, line_position on_b,
                        const double* tol);

// The same, but a point at the end vertex of either segment (where one is given) moves to the next segment's start.
int gx_te_cogo_intr_add_snapped(gx_te_cogo_intr& result, const st_coord& point, line_position on_a, line_position on_b,
                                const st_coord* end_a, const st_coord* end_b, const double* tol);

// Overwrites the record with a copy of the items, in an array of `capacity` >= their number.
// FOUND; NONE for no items and NO_MEMORY leave the record alone.
int store_intr_items(gx_te_cogo_intr& result, std::span<const gx_te_cogo_intr_item> items, size_t capacity);

// Replaces each index by its entry in the map of its operand; a null map leaves that operand alone.
// 0 when an index is negative before or after, else 1.
int gx_te_cogo_intr_remap(gx_te_cogo_intr& result, const int32_t* map_a, const int32_t* map_b);
