// The determinant is summed without loss as an expansion: doubles of growing magnitude whose bits do not overlap, so
// that the largest has the sign of the whole.
#include "cogo/orientation.hpp"

#include <array>
#include <cstddef>

namespace {

// A value as the sum of two doubles.
struct two_part {
    double high, low;
};

two_part exact_sum(double a, double b) {
    const double sum = a + b, b_share = sum - a;
    return {sum, (a - (sum - b_share)) + (b - b_share)};
}

// Halves of 26 bits each, whose products are exact.
two_part halves_of(double a) {
    constexpr double splitter = (1 << 27) + 1;
    const double scaled = splitter * a, high = scaled - (scaled - a);
    return {high, a - high};
}

two_part exact_product(double a, double b) {
    const double product = a * b;
    const two_part p = halves_of(a), q = halves_of(b);
    return {product, p.low * q.low - (((product - p.high * q.high) - p.low * q.high) - p.high * q.low)};
}

}  // namespace

int exact_turn_by_expansion(const st_coord& a, const st_coord& b, const st_coord& c) {
    const std::array products{exact_product(a.x, b.y),  exact_product(-a.y, b.x), exact_product(b.x, c.y),
                              exact_product(-b.y, c.x), exact_product(c.x, a.y),  exact_product(-c.y, a.x)};
    std::array<double, 2 * products.size()> expansion;
    size_t length = 0;
    for (const two_part& product : products) {
        for (double carry : {product.low, product.high}) {
            for (size_t k = 0; k < length; ++k) {
                const two_part sum = exact_sum(carry, expansion[k]);
                expansion[k] = sum.low;
                carry = sum.high;
            }
            expansion[length++] = carry;
        }
    }
    while (length-- > 0) {
        if (expansion[length] != 0) return expansion[length] > 0 ? 1 : -1;
    }
    return 0;
}
