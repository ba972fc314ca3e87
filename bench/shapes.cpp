// The shapes are put together as well-known binary and read like any stored geometry.
#include "shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// bytes_of copies arrays of this struct straight into the binary, so it must stay two doubles, x
// before y.
struct point {
    double x, y;
};
using points = std::vector<point>;

enum class wkb_type : uint32_t { line = 2, polygon = 3, lines = 5, polygons = 6 };

template <class T>
std::string bytes_of(const T* values, size_t count = 1) {
    return {reinterpret_cast<const char*>(values), count * sizeof(T)};
}

std::string wkb_count(size_t count) {
    const auto value = static_cast<uint32_t>(count);
    return bytes_of(&value);
}

// The leading 1 declares little-endian order, and the numbers after it are copied as they lie in
// memory. The header takes 1 + 4 + 4 = 9 bytes.
std::string wkb_header(wkb_type type, size_t count) { return "\1" + bytes_of(&type) + wkb_count(count); }

std::string wkb_line(const points& line) {
    return wkb_header(wkb_type::line, line.size()) + bytes_of(line.data(), line.size());
}

// Takes a copy of the ring because it closes it by repeating the first vertex: four corners are
// written with a count of 5. The ring must not be empty.
std::string wkb_polygon(points ring) {
    ring.push_back(ring.front());
    return wkb_header(wkb_type::polygon, 1) + wkb_count(ring.size()) + bytes_of(ring.data(), ring.size());
}

geometry from_wkb(const std::string& wkb) {
    geometry shape;
    if (!vxgeo_ogc_cast_to_geometry(&shape, wkb.data(), static_cast<uint32_t>(wkb.size()), 0)) std::abort();
    return shape;
}

// The same sequence of numbers in [0, 1) for the same seed.
auto noise_for(double seed) {
    return [engine = std::minstd_rand(static_cast<unsigned>(1 + 1000 * seed))]() mutable {
        return static_cast<double>(engine()) / std::minstd_rand::modulus;
    };
}

geometry island(point centre, double radius, int n, double phase) {
    auto noise = noise_for(phase);
    points ring;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * std::numbers::pi * i / n;
        const double bays = 0.1 * std::sin(7 * angle + phase) + 0.03 * std::sin(53 * angle + 2 * phase) +
                            0.008 * std::sin(401 * angle + 3 * phase);
        const double r = radius * (1 + bays + noise() / n);
        ring.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return from_wkb(wkb_polygon(ring));
}

double span_of(const geometry& shape) { return std::hypot(shape.urt.x - shape.llb.x, shape.urt.y - shape.llb.y); }

}  // namespace

// The radius grows with n, so neighbouring vertices stay about 2 pi / 10 = 0.63 apart at any size.
geometry coast(int n, double shift) { return island({shift, shift}, n / 10.0, n, shift); }

geometry parcels(int n, double shift) {
    // Rounds to a whole square: 1000 gives a side of 32 and so 1024 parcels.
    const auto side = static_cast<size_t>(std::lround(std::sqrt(n)));
    std::string wkb = wkb_header(wkb_type::polygons, side * side);
    for (size_t i = 0; i < side * side; ++i) {
        const double x = static_cast<double>(i % side) + shift, y = static_cast<double>(i / side) + shift;
        wkb += wkb_polygon({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
    }
    return from_wkb(wkb);
}

geometry north_south(int n, double shift) {
    auto noise = noise_for(shift);
    points line;
    for (int i = 0; i < n; ++i) line.push_back({noise(), i + shift});
    return from_wkb(wkb_line(line));
}

geometry stacked(int n, double shift) {
    std::string wkb = wkb_header(wkb_type::lines, static_cast<size_t>(n));
    // The middle vertex ignores the shift. Line i falls from i + 0.4 to i - 0.4 at a shift of 0.4,
    // and so crosses its unshifted twin at their common vertex (50, i + 0.1).
    for (int i = 0; i < n; ++i) wkb += wkb_line({{0, i + shift}, {50, i + 0.1}, {100, i - shift}});
    return from_wkb(wkb);
}

// The bays take at most 0.138 off the radius, so the coast stays at least 0.86 diagonals from the
// centre, while the shape reaches no further than 0.5.
geometry coast_around(const geometry& shape, int n) {
    return island({(shape.llb.x + shape.urt.x) / 2, (shape.llb.y + shape.urt.y) / 2}, span_of(shape), n, 0);
}

// The centre lies a whole diagonal beyond the right edge and the radius is about 0.57 diagonals at
// most, which leaves a gap.
geometry coast_beside(const geometry& shape, int n) {
    return island({shape.urt.x + span_of(shape), shape.urt.y}, span_of(shape) / 2, n, 0);
}
