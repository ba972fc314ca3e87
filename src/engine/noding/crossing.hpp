// The crossing kernels (see kernel.hpp): where two chains cross or touch, with a position on both.
//
// They work at the kit's tolerance of 1e-8 whatever the run's tolerances are. A crossing on a vertex is listed once
// for each segment that meets there.
#pragma once

#include "engine/noding/kernel.hpp"

int gx_te_fuzzy_int_vect_vect(indexed_chain a, indexed_chain b, hit_list& hits);
int gx_te_fuzzy_int_vect_circle(indexed_chain line, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_int_vect_arc(indexed_chain line, indexed_chain arc, hit_list& hits);

int gx_te_fuzzy_int_cir_cir(indexed_chain a, indexed_chain b, hit_list& hits);
int gx_te_fuzzy_int_cir_arc(indexed_chain circle, indexed_chain arc, hit_list& hits);
int gx_te_fuzzy_int_arc_arc(indexed_chain a, indexed_chain b, hit_list& hits);

int gx_te_fuzzy_int_path_circle(indexed_chain path, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_int_path_arc(indexed_chain path, indexed_chain arc, hit_list& hits);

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
