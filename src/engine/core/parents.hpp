// Parent records: which inputs lie on which side of a chain. They follow the chain as it is cut and merged, and in
// the end decide which faces and lines belong to a result.
//
// Any list here may be null, which reads as empty; one passed as `nlst*&` is created on demand. An `int` result is 0
// only when memory ran out.
#pragma once

#include "engine/core/chain.hpp"

enum class chain_side : int32_t { right = 0, left = 1, both = 2, none = 3 };

using parent_list = owned_list<gx_te_parent>;

inline std::span<gx_te_parent> parents_in(nlst* list) { return elements<gx_te_parent>(list); }
inline std::span<const gx_te_parent> parents_in(const nlst* list) { return elements<gx_te_parent>(list); }

constexpr bool same_source(const gx_te_parent& a, const gx_te_parent& b) { return a.id == b.id && a.subid == b.subid; }
// By id, then subid: the order of a compressed list.
constexpr bool source_before(const gx_te_parent& a, const gx_te_parent& b) {
    return a.id != b.id ? a.id < b.id : a.subid < b.subid;
}

// Whether the record carries any of the GX_TE_PARENT_* flags.
constexpr bool gx_te_parent_flag_test(const gx_te_parent& parent, uint32_t flags) {
    return (parent.word & flags & GX_TE_PARENT_FLAGS) != 0;
}
constexpr void gx_te_parent_flag_set(gx_te_parent& parent, uint32_t flags) {
    parent.word |= flags & GX_TE_PARENT_FLAGS;
}
constexpr void gx_te_parent_flag_clear(gx_te_parent& parent, uint32_t flags) {
    parent.word &= ~(flags & GX_TE_PARENT_FLAGS);
}

// Whether the record is a surface that covers its side, not one that only borders it.
constexpr bool covers_its_side(const gx_te_parent& parent) {
    return gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE) &&
           !gx_te_parent_flag_test(parent, GX_TE_PARENT_BOUNDARY);
}

// How many records this one stands for.
constexpr uint32_t merged_count(const gx_te_parent& parent) {
    return std::max(parent.word >> GX_TE_PARENT_COUNT_SHIFT, 1u);
}

// ---- Which inputs cover a side
//
// An edge of a polygon input carries the input on the side that the polygon covers, an exterior's and a hole's alike.
// Crossing a chain from its right side to its left, an input's cover then rises by the number of its edges along the
// chain that have it on the left and falls by the number that have it on the right: its step there. A step of 0 says
// that the input covers both sides or neither, as two of its polygons that share the edge do, or the two edges of a
// tip narrower than the tolerance; what lies round the chain tells which. An input that covers a side of no edge, such
// as one whose rings have all folded into spikes, covers nothing anywhere. Every operator goes by these two rules.

// Whether the record is an edge of a polygon, which counts towards a step: a line, a spike or a note that the input
// only borders the side is none.
constexpr bool is_polygon_edge(const gx_te_parent& parent) {
    return covers_its_side(parent) && !gx_te_parent_flag_test(parent, GX_TE_PARENT_LINEAR | GX_TE_PARENT_SPIKE);
}

// The record of that source in a compressed list, or null.
const gx_te_parent* gx_te_find_source(const nlst* list, const gx_te_parent& source);

// The source's step from the right side to the left, counted over the polygon edges of two compressed lists.
int64_t gx_te_cover_step(const nlst* left, const nlst* right, const gx_te_parent& source);

// Adds the counts and joins the flags; BOUNDARY stays only when both carry it. False for different sources.
bool gx_te_parent_merge(gx_te_parent& into, const gx_te_parent& other);

// ---- Lists

// Remove, keep only, or count the records that carry any of the flags. The order is kept.
void gx_te_parents_drop_flagged(nlst* list, uint32_t flags);
void gx_te_parents_keep_flagged(nlst* list, uint32_t flags);
uint32_t gx_te_parents_count_flagged(const nlst* list, uint32_t flags);

// Appends the records of another list.
int gx_te_merge_parents_lists(nlst*& target, const nlst* source);
// Sorts by source and merges the records of each source into one.
void gx_te_parents_compress(nlst* list);
// Sorts the most often merged source first.
void gx_te_parent_most_common(nlst* list);
// The same, but linear sources before all others.
void gx_te_parents_sort_by_flag(nlst* list);

// ---- The sides of a chain. `both` means left, then right; `compress` compresses a list that received something.

// Whether a parent on either side carries any of the flags.
inline bool has_parent_flagged(const gx_te_chain& chain, uint32_t flags) {
    return gx_te_parents_count_flagged(chain.left, flags) > 0 || gx_te_parents_count_flagged(chain.right, flags) > 0;
}

// Whether a line of the first operand runs along the chain, and nothing of the second.
inline bool is_first_operand_line(const gx_te_chain& chain) {
    return chain.pid == 0 && !is_second_operand(chain.lookup_max) && has_parent_flagged(chain, GX_TE_PARENT_LINEAR);
}

// Frees the side's lists.
void gx_te_parents_list_init(gx_te_chain& chain, chain_side side);

// Appends the side's parents to `out`.
int gx_te_collect_parents(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress);
// The same, but for `both` without the surfaces that lie on both sides, inside which the chain runs. A chain with a
// linear or spike parent keeps them all.
int gx_te_collect_parents_not_inside(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress);
// The same, but for `both` without the BOUNDARY records.
int gx_te_collect_parents_not_boundary_inside(const gx_te_chain& chain, nlst*& out, chain_side side, bool compress);
// Narrows `common` to the sources it shares with the chain's not-inside parents, and adds those records. A null list
// stands for "no chain yet" and takes them all; an empty one stays empty.
int gx_te_collect_parents_intersect(const gx_te_chain& chain, nlst*& common, chain_side side, bool compress);

// The length of one side's list, or for `both` the number of distinct sources that the matching collector yields;
// the third leaves out BOUNDARY records unless a source is linear. Negative when memory ran out, which takes a chain
// with dozens of parents.
int32_t gx_te_parents_count(const gx_te_chain& chain, chain_side side);
int32_t gx_te_parents_count_not_boundary_inside(const gx_te_chain& chain, chain_side side);
int32_t gx_te_parents_count_intersect(const gx_te_chain& chain, chain_side side);

// Appends a list, which must not be one of the chain's own, to the side.
int gx_te_insert_parents(gx_te_chain& chain, const nlst* list, chain_side side, bool compress);
// Appends all parents of the chain at that row, compressed, to the side. The universe has none.
int gx_te_parents_collect_transfer(gx_te_chain& chain, int32_t row, chain_side side, const nlst* chains);
// Leaves the chain with just the parents of `from`, compressed, on the side `to`.
int gx_te_parents_list_transfer(gx_te_chain& chain, chain_side from, chain_side to);
