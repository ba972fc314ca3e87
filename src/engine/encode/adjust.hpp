// ADJUST: moving the vertices of an input onto the targets of the pairs whose sources they lie at.
#pragma once

#include "engine/encode/encoding.hpp"

struct adjust_table {
    std::span<const gx_te_adjust_pair> pairs;  // by source x
    double largest_tol = 0;
};

// Sorts a list of gx_te_adjust_pair, which may be null, and borrows it.
adjust_table make_adjust_table(nlst* pairs);

// Counts the primitive and moves its control points in place, each by the nearest source within the larger of the
// pair's and the input's tolerance. The middle points of arcs stay. Makes no chains.
void gx_te_encode_feature_adjust(gx_te_encode& encode, st_geometric_primitive& primitive, const adjust_table& table);
