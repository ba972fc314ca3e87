// DE-9IM patterns: nine cells (interior, boundary, exterior of one geometry against those of another), each holding
// the dimension of an intersection or a wildcard.
#pragma once

#include <array>

#include "vxgeo/geometry.h"

// Values of a cell.
inline constexpr int32_t relate_empty = -1;  // F
inline constexpr int32_t relate_points = 0;
inline constexpr int32_t relate_lines = 1;
inline constexpr int32_t relate_surfaces = 2;
inline constexpr int32_t relate_not_empty = 3;  // T
inline constexpr int32_t relate_any = 4;        // *

// In the order II, IB, IE, BI, BB, BE, EI, EB, EE.
using relate_mask = std::array<int32_t, 9>;

// Every cell relate_any.
void gx_te_relate_matrix_init(relate_mask& mask);

// Reads nine cells from the start of the text: 0, 1, 2, *, T, t, F, f or -1. Answers 0, without a report, for a null
// or short text or another character; cells read before that stay written.
int gx_te_set_relate_matrix(const char* text, relate_mask& mask);

// Whether a computed cell satisfies a pattern's. A computed relate_any satisfies all but relate_not_empty.
bool gx_te_relate_mask_match(int32_t entry, int32_t computed);

// Raises the dimension to the largest among the geometry's primitives.
void gx_te_relate_geom_max_dim(const spatialobject& geometry, int32_t& dimension);
