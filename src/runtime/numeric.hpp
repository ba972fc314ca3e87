// Arithmetic that several layers need, and the safe way from a double to an integer.
#pragma once

#include <limits>
#include <numbers>

inline constexpr double pi = std::numbers::pi;
inline constexpr double two_pi = 2 * pi;
inline constexpr double infinity = std::numeric_limits<double>::infinity();

constexpr double square(double x) { return x * x; }

// Whether the value, cut to a whole number, is representable in a type of at most 32 bits. A NaN is not.
template <class Integer>
constexpr bool fits(double value) {
    using limits = std::numeric_limits<Integer>;
    static_assert(limits::digits <= 32);
    return value > limits::min() - 1.0 && value < limits::max() + 1.0;
}

// Cuts to a whole number, saturating at the type's limits; a NaN gives 0.
template <class Integer>
constexpr Integer saturated(double value) {
    using limits = std::numeric_limits<Integer>;
    if (fits<Integer>(value)) return static_cast<Integer>(value);
    return value > 0 ? limits::max() : value < 0 ? limits::min() : 0;
}
