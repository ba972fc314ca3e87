#include "cogo/orientation.hpp"

#include <gtest/gtest.h>

// A point some rounding steps off the line y = x, where the plain determinant gets the side wrong.
TEST(Orientation, IsExactBesideALine) {
    const double step = std::ldexp(1.0, -53);
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            ASSERT_EQ(exact_turn({0.5 + i * step, 0.5 + j * step}, {12, 12}, {24, 24}), (j > i) - (j < i));
        }
    }
}
