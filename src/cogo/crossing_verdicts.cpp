// A verdict is kept only for a line found free of crossings, and found again only for a line of as many points, at the
// same tolerance, with the same fingerprint of its coordinates in their order: a line that differs in one coordinate
// never has that fingerprint, and one that differs in more, or runs the other way, has it by a chance of about one in
// 2^64. The fingerprint is no proof against a line made up to match another: such a line is taken to be free of
// crossings, as every line is where the rules switch the self-crossing check off, and the run goes on as it then does.
// A line that crosses itself is searched each time, which answers the same.
#include "cogo/crossing_verdicts.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "cogo/polyline_crossing.hpp"

namespace {

// Below this many points the search costs little more than the fingerprint.
constexpr size_t least_remembered_points = 64;
constexpr size_t remembered_lines = 8;

// A running hash of the coordinates' bits, each step a bijection both of the hash so far and of the coordinate that it
// takes in: lines that differ in a single coordinate always differ in it.
struct fingerprint {
    uint64_t hash = 0;
    uint64_t count = 0;
    double tol = 0;

    bool operator==(const fingerprint&) const = default;
};

constexpr uint64_t x_multiplier = 0x9e3779b97f4a7c15, y_multiplier = 0xc2b2ae3d27d4eb4f;

uint64_t take_in(uint64_t hash, const st_coord& point) {
    hash = std::rotl((hash ^ std::bit_cast<uint64_t>(point.x)) * x_multiplier, 29);
    return (hash ^ std::bit_cast<uint64_t>(point.y)) * y_multiplier;
}

// Every read of a long ring pays for this. Four hashes, each of every fourth point, do not wait on one another, and
// joining them is a bijection of each one: a line that differs in one coordinate still differs in the whole.
fingerprint fingerprint_of(std::span<const st_coord> points, double tol) {
    std::array<uint64_t, 4> lanes = {x_multiplier ^ points.size(), y_multiplier, ~x_multiplier, ~y_multiplier};
    const size_t whole_steps = points.size() / lanes.size() * lanes.size();
    for (size_t k = 0; k < whole_steps; k += lanes.size()) {
        for (size_t lane = 0; lane < lanes.size(); ++lane) lanes[lane] = take_in(lanes[lane], points[k + lane]);
    }
    for (size_t k = whole_steps; k < points.size(); ++k) lanes[0] = take_in(lanes[0], points[k]);
    uint64_t hash = 0;
    for (const uint64_t lane : lanes) hash = hash * x_multiplier + lane;
    return {hash ^ (hash >> 32), points.size(), tol};
}

// The lines of this thread last found free of crossings, the oldest replaced first.
struct simple_lines {
    std::array<fingerprint, remembered_lines> kept{};
    size_t next = 0;

    bool holds(const fingerprint& line) const { return std::ranges::find(kept, line) != kept.end(); }

    void keep(const fingerprint& line) {
        kept[next] = line;
        next = (next + 1) % remembered_lines;
    }
};

thread_local simple_lines known_simple;

}  // namespace

int find_self_crossing_once(std::span<const st_coord> points, double tol) {
    if (points.size() < least_remembered_points) return find_self_crossing(points, tol);
    const fingerprint line = fingerprint_of(points, tol);
    if (known_simple.holds(line)) return GX_TE_COGO_NONE;
    const int found = find_self_crossing(points, tol);
    if (found == GX_TE_COGO_NONE) known_simple.keep(line);
    return found;
}
