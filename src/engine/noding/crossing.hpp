// The crossing kernels (see kernel.hpp): where two chains cross or touch, with a position on both.
//
// They work at the kit's tolerance of 1e-8 whatever the run's tolerances are. A crossing on a vertex is listed once
// for each segment that meets there.
#pragma once

#include "engine/noding/kernel.hpp"

int gx_te_fuzzy_int_vect_vect(indexed_chain a, indexed_chain b, hit_list& hits);

// A LINE or a PATH, and a CIRCLE or an ARC.
int cross_straight_with_circular(indexed_chain straight, indexed_chain other, hit_list& hits);
inline constexpr pair_kernel gx_te_fuzzy_int_vect_circle = cross_straight_with_circular;
inline constexpr pair_kernel gx_te_fuzzy_int_vect_arc = cross_straight_with_circular;
inline constexpr pair_kernel gx_te_fuzzy_int_path_circle = cross_straight_with_circular;
inline constexpr pair_kernel gx_te_fuzzy_int_path_arc = cross_straight_with_circular;

// Circles and arcs; of one of each, the circle goes first.
int cross_circular_with_circular(indexed_chain a, indexed_chain b, hit_list& hits);
inline constexpr pair_kernel gx_te_fuzzy_int_cir_cir = cross_circular_with_circular;
inline constexpr pair_kernel gx_te_fuzzy_int_cir_arc = cross_circular_with_circular;
inline constexpr pair_kernel gx_te_fuzzy_int_arc_arc = cross_circular_with_circular;

int gx_te_fuzzy_int_curve_vect(indexed_chain curve, indexed_chain line, hit_list& hits);
int gx_te_fuzzy_int_curve_path(indexed_chain curve, indexed_chain path, hit_list& hits);
int gx_te_fuzzy_int_curve_circle(indexed_chain curve, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_int_curve_arc(indexed_chain curve, indexed_chain arc, hit_list& hits);
int gx_te_fuzzy_int_curve_curve(indexed_chain a, indexed_chain b, hit_list& hits);

// Any two polyline chains. Hits are ordered by the lower left corners of their segments' boxes.
int gx_te_fuzzy_int_seg_sweep(indexed_chain a, indexed_chain b, hit_list& hits);
inline constexpr pair_kernel gx_te_fuzzy_int_vect_path = gx_te_fuzzy_int_seg_sweep;
inline constexpr pair_kernel gx_te_fuzzy_int_path_path = gx_te_fuzzy_int_seg_sweep;
inline constexpr pair_kernel gx_te_fuzzy_int_reg_reg = gx_te_fuzzy_int_seg_sweep;

// Where a polyline chain crosses, touches or folds back onto itself, the earlier position as operand A.
int gx_te_fuzzy_int_self_sweep(gx_te_chain& chain, hit_list& hits);
