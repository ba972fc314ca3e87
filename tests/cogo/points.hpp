// Plain point arrays and hit records for the tests of the coordinate-geometry kits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cogo/polyline.hpp"
#include "runtime/list.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/te_cogo.h"

using points = std::vector<st_coord>;

// The height is left unset, which differs from a height of 0: comparisons and interpolation in
// these tests skip an unset one.
inline st_coord xy(double x, double y) { return {x, y, VXGEO_ZNULL}; }

// From x, y, x, y, ...
inline points line_of(const std::vector<double>& values) {
    points line;
    // Testing k + 1 keeps an empty list from wrapping below zero and drops a last x that has no y.
    for (size_t k = 0; k + 1 < values.size(); k += 2) line.push_back(xy(values[k], values[k + 1]));
    return line;
}

inline owned_list<st_coord> as_list(const points& line) {
    owned_list<st_coord> list;
    EXPECT_TRUE(list.append_all(line));
    return list;
}

// The points of a list that an operation returned, which is released.
inline points taken(nlst* list) {
    // The owner is destroyed after the returned vector has been filled, so the copy is made before
    // the list goes.
    const owned_list<st_coord> owner(list);
    return {owner.begin(), owner.end()};
}

inline testing::AssertionResult is_at(const st_coord& p, double x, double y, double slack = 1e-12) {
    // A NaN coordinate makes this comparison false and so counts as a failure.
    if (std::hypot(p.x - x, p.y - y) <= slack) return testing::AssertionSuccess();
    return testing::AssertionFailure() << p.x << " " << p.y << " is not at " << x << " " << y;
}

// Deriving from the plain record lets its address go straight to the operations. Copying is
// deleted because two copies would free the same items.
struct hit_record : gx_te_cogo_intr {
    hit_record() : gx_te_cogo_intr{} {}
    hit_record(const hit_record&) = delete;
    ~hit_record() { gx_te_cogo_intr_free(this); }
};

// Indexes must match exactly, while distances may differ by the slack; a slack of 0 asks for equal
// doubles.
inline testing::AssertionResult has_positions(const gx_te_cogo_intr_item& item, int index_a, double distance_a,
                                              int index_b, double distance_b, double slack = 1e-12) {
    if (item.index_a == index_a && item.index_b == index_b && std::fabs(item.distance_a - distance_a) <= slack &&
        std::fabs(item.distance_b - distance_b) <= slack) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "A " << item.index_a << " + " << item.distance_a << ", B " << item.index_b
                                       << " + " << item.distance_b;
}
