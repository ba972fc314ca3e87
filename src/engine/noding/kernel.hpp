// What the pair kernels have in common. A kernel takes two chains of the types in its name, in that order, and lists
// the points where they cross or nearly touch, each with its position on one chain or both.
//
// It answers 0 only when memory ran out. A chain that is not live, or whose view is empty, gives no hits.
#pragma once

#include "cogo/intersection.hpp"
#include "engine/noding/near_segments.hpp"

using hit_list = scratch_list<gx_te_cogo_intr_item>;

using pair_kernel = int (*)(indexed_chain a, indexed_chain b, hit_list& hits);

// Which operand of a kernel a chain was, and so which position of a hit is its own.
enum class operand_side { both, a, b };

constexpr operand_side opposite(operand_side side) {
    return side == operand_side::a ? operand_side::b : operand_side::a;
}

// The position of a hit on an operand that it does not lie on.
inline constexpr line_position nowhere{-1, 0};
// The position of every hit on a circle, along which nothing is measured.
inline constexpr line_position on_circle{0, 0};

constexpr line_position position_on(operand_side side, const gx_te_cogo_intr_item& hit) {
    return side == operand_side::b ? line_position{hit.index_b, hit.distance_b}
                                   : line_position{hit.index_a, hit.distance_a};
}

// Makes room for that many more hits.
inline int gx_te_fuzzy_intr_alloc(hit_list& hits, size_t count) { return hits.reserve(uint64_t{hits.size()} + count); }

// Appends a hit that lies on one operand only.
inline int gx_te_fuzzy_proj_set_indexes(hit_list& hits, const st_coord& point, line_position position,
                                        operand_side side) {
    return hits.append(side == operand_side::a ? make_intr_item(point, position, nowhere)
                                               : make_intr_item(point, nowhere, position));
}

// Runs a driver of the kit, as driver(&result), and appends what it found. Operands that it refuses give no hits.
template <class Driver>
int append_hits_of(Driver driver, hit_list& hits) {
    gx_te_cogo_intr result{};
    const int status = driver(&result);
    const size_t count = status == GX_TE_COGO_FOUND ? static_cast<size_t>(result.count) : 0;
    const bool stored = gx_te_fuzzy_intr_alloc(hits, count) && hits.append_all({result.items, count});
    gx_te_cogo_intr_free(&result);
    return stored && status != GX_TE_COGO_NO_MEMORY;
}
