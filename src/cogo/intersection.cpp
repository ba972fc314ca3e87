// Positions of hits on segments, and the record that holds the hits.
#include "cogo/intersection.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cogo/polyline.hpp"
#include "runtime/memory.hpp"

namespace {

std::span<gx_te_cogo_intr_item> items_of(const gx_te_cogo_intr& result) {
    return counted_span(result.items, result.count);
}

void write_position(gx_te_cogo_intr_item& item, bool in_slot_a, line_position position) {
    (in_slot_a ? item.index_a : item.index_b) = position.index;
    (in_slot_a ? item.distance_a : item.distance_b) = position.distance;
}

// A null end leaves the position as it is. The index may step past the last segment: on a line of
// three vertices, with segments 0 and 1, a point at the last vertex gets index 2.
line_position snapped_to_end(line_position position, const st_coord& point, const st_coord* end, double tol) {
    return end && same_fuzzy_point(point, *end, tol) ? line_position{position.index + 1, 0} : position;
}

// A null map succeeds whatever the index holds. Otherwise a negative index is kept and never used
// as a subscript. A map needs an entry for the last vertex too, since snapping can produce that
// index.
bool remap_index(int32_t& index, const int32_t* map) {
    if (!map) return true;
    if (index >= 0) index = map[index];
    return index >= 0;
}

}  // namespace

// Indexes 3 and -3 of one side compare as equal.
int gx_te_cogo_seg_index_compare(const gx_te_segment& s, const gx_te_segment& t) {
    if (s.side != t.side) return s.side < t.side ? -1 : 1;
    return std::abs(s.index) - std::abs(t.index);
}

line_position position_on_segment(const gx_te_segment& segment, const st_coord& point, double tol) {
    const double from_start = distance_2d(*segment.start, point);
    // The end test comes last and wins, so on a segment shorter than the tolerance a point near
    // both vertices moves on. For segment 4 from (0,0) to (10,0), the point (3,0) gives {4, 3} and
    // (10,0) gives {5, 0}.
    return snapped_to_end({segment.index, is_fuzzy_zero(from_start, tol) ? 0 : from_start}, point, segment.end, tol);
}

void gx_te_cogo_intr_item_indexes(const gx_te_segment* s, const gx_te_segment* t, gx_te_cogo_intr_item* item,
                                  const double* tol) {
    const line_position on_s = position_on_segment(*s, item->point, work_tolerance_of(tol));
    const line_position on_t = position_on_segment(*t, item->point, work_tolerance_of(tol));
    // When s and t are the same record, both writes below go to the slot of its side and the other
    // slot keeps its values.
    const bool one_line = s != t && s->side == t->side;
    // The two conditions are exact opposites for one line, so each slot is written once. With
    // indexes 5 on s and 2 on t, t goes to A; on a tie t goes to A as well.
    write_position(*item, one_line ? on_s.index < on_t.index : s->side == segment_side_a, on_s);
    write_position(*item, one_line ? on_t.index <= on_s.index : t->side == segment_side_a, on_t);
}

bool is_same_hit(const gx_te_cogo_intr_item& a, const gx_te_cogo_intr_item& b, double tol) {
    return a.index_a == b.index_a && a.index_b == b.index_b && same_fuzzy_point(a.point, b.point, tol);
}

int gx_te_cogo_intr_add(gx_te_cogo_intr& result, const st_coord& point, line_position on_a, line_position on_b,
                        const double* tol) {
    // Built before the array can move, so `point` may refer to an item of this same record.
    const gx_te_cogo_intr_item item = make_intr_item(point, on_a, on_b);
    const auto repeats = [&](const gx_te_cogo_intr_item& held) {
        return is_same_hit(held, item, work_tolerance_of(tol));
    };
    if (std::ranges::any_of(items_of(result), repeats)) return GX_TE_COGO_OK;
    if (result.count == result.capacity) {
        const int32_t capacity = result.capacity + intr_growth;
        void* larger = reallocate_items(result.items, static_cast<uint64_t>(capacity), sizeof item);
        // The record has not been assigned yet, so it keeps its old pointer, count and capacity.
        if (!larger) return GX_TE_COGO_NO_MEMORY;
        result = {result.count, capacity, static_cast<gx_te_cogo_intr_item*>(larger)};
    }
    result.items[result.count++] = item;
    return GX_TE_COGO_OK;
}

int gx_te_cogo_intr_add_snapped(gx_te_cogo_intr& result, const st_coord& point, line_position on_a, line_position on_b,
                                const st_coord* end_a, const st_coord* end_b, const double* tol) {
    const double tolerance = work_tolerance_of(tol);
    // Snapping precedes the search for repeats. A hit at the end of segment 2 and the same hit at
    // the start of segment 3 both become {3, 0}, and one item is kept if the other operand's index
    // agrees too.
    return gx_te_cogo_intr_add(result, point, snapped_to_end(on_a, point, end_a, tolerance),
                               snapped_to_end(on_b, point, end_b, tolerance), tol);
}

int store_intr_items(gx_te_cogo_intr& result, std::span<const gx_te_cogo_intr_item> items, size_t capacity) {
    if (items.empty()) return GX_TE_COGO_NONE;
    owned<gx_te_cogo_intr_item[]> copy = allocate_array<gx_te_cogo_intr_item>(capacity);
    if (!copy) return GX_TE_COGO_NO_MEMORY;
    std::ranges::copy(items, copy.get());
    // The record takes ownership of the copy. Its previous array is not released here, so a caller
    // that still owns one must free it first.
    result = {static_cast<int32_t>(items.size()), static_cast<int32_t>(capacity), copy.release()};
    return GX_TE_COGO_FOUND;
}

int gx_te_cogo_intr_remap(gx_te_cogo_intr& result, const int32_t* map_a, const int32_t* map_b) {
    bool all_valid = true;
    for (gx_te_cogo_intr_item& item : items_of(result)) {
        // `&=` does not short-circuit, so both indexes of each item are mapped even after a
        // failure. A second call would map them again.
        all_valid &= remap_index(item.index_a, map_a);
        all_valid &= remap_index(item.index_b, map_b);
    }
    return all_valid;
}

void gx_te_cogo_intr_free(gx_te_cogo_intr* result) {
    // The record is left with no items and zero counts, so it holds no dangling pointer and can be
    // filled again.
    if (result) gx_free(std::exchange(*result, {}).items);
}
