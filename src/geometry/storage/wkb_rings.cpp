// Splitting rings that touch themselves into loops, and the loops into OGC polygons.
//
// The walk keeps the vertices it has passed on a stack. Coming to a place that is still on the stack closes the loop
// above it, which is taken off; the place itself stays, since the ring goes on from there. So every loop is a ring
// without returns, and each vertex is pushed and taken off once. A table of places by x and y, open-addressed, finds
// the returns in a time linear in the ring: most rings have none, and those must cost little.
#include "geometry/storage/wkb_rings.hpp"

#include <algorithm>
#include <bit>

#include "cogo/ring.hpp"
#include "cogo/vector_2d.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr uint32_t no_vertex = UINT32_MAX;
constexpr uint32_t off_stack = UINT32_MAX;
// The table has at least two places for each vertex, which keeps the probes short, and it counts them in 32 bits.
constexpr uint64_t most_ring_vertices = uint64_t{1} << 30;

// The places that a ring passes, each known by the first vertex there. Places are the same when x and y are equal; a
// z is not written, so it does not part them.
class ring_places {
public:
    // Empties the table for the ring. False after a report when memory runs out.
    [[nodiscard]] bool reset(std::span<const st_coord> ring) {
        if (ring.size() > most_ring_vertices) return ogc_report.bad_argument("TOO BIG", "vxgeo_ogc_cast_from_geometry");
        const uint64_t capacity = std::bit_ceil(uint64_t{2} * std::max<size_t>(ring.size(), 1));
        ring_ = ring;
        shift_ = 64 - std::countr_zero(capacity);
        firsts_.clear();
        return firsts_.resize(capacity, no_vertex);
    }

    // The first vertex at the place of this one, which is this one when no vertex before lay there.
    uint32_t first_at(uint32_t vertex) {
        const st_coord& p = ring_[vertex];
        const uint64_t mask = firsts_.size() - 1;
        for (uint64_t slot = hash(p) >> shift_;; slot = (slot + 1) & mask) {
            uint32_t& first = firsts_[static_cast<size_t>(slot)];
            if (first == no_vertex) first = vertex;
            // A NaN equals nothing, so a vertex that has one keeps a place of its own.
            if (first == vertex || (ring_[first].x == p.x && ring_[first].y == p.y)) return first;
        }
    }

private:
    // Adding 0 makes -0 into 0, which it equals.
    static uint64_t bits_of(double value) { return std::bit_cast<uint64_t>(value + 0.0); }
    static uint64_t hash(const st_coord& p) {
        const uint64_t mixed = bits_of(p.x) * 0x9e3779b97f4a7c15u;
        return ((mixed ^ mixed >> 32) + bits_of(p.y)) * 0xd6e8feb86659fd93u;
    }

    std::span<const st_coord> ring_;
    int shift_ = 0;
    scratch_list<uint32_t> firsts_;
};

// Whether the ring comes back to a place before its end. False in `answer` too when memory runs out.
bool touches_itself(std::span<const st_coord> ring, ring_places& places, bool& answer) {
    answer = false;
    if (!places.reset(ring)) return false;
    for (uint32_t vertex = 0; vertex + 1 < ring.size() && !answer; ++vertex) answer = places.first_at(vertex) != vertex;
    return true;
}

// visit(stretch, closing) for each loop of the ring, where the loop is the vertices of `stretch` and then `closing`,
// in the order in which the walk closes them; the loop that the ring's own end closes comes last. The stack holds
// the first vertex at each place, which has the same x and y. visit answers false to end the walk. False after a
// report when memory runs out.
template <class Visit>
bool walk_loops(std::span<const st_coord> ring, ring_places& places, Visit visit) {
    if (ring.empty()) return true;
    scratch_list<uint32_t> stack, depths;  // the depths by the first vertex at a place
    if (!places.reset(ring) || !stack.resize_uninitialised(ring.size()) || !depths.resize(ring.size(), off_stack)) {
        return false;
    }
    const auto last = static_cast<uint32_t>(ring.size() - 1);
    uint32_t height = 0;
    for (uint32_t vertex = 0; vertex < last; ++vertex) {
        const uint32_t first = places.first_at(vertex);
        const uint32_t depth = depths[first];
        if (depth == off_stack) {
            depths[first] = height;
            stack[height++] = first;
            continue;
        }
        const std::span<const uint32_t> loop = stack.span().subspan(depth, height - depth);
        if (!visit(loop, vertex)) return true;
        height = depth + 1;
        for (const uint32_t above : loop.subspan(1)) depths[above] = off_stack;
    }
    visit(stack.span().first(height), last);
    return true;
}

}  // namespace

std::span<const ogc_polygon> ogc_polygon_plan::polygons_of(uint32_t row) const {
    const auto planned = std::ranges::lower_bound(primitives_, row, {}, &planned_primitive::row);
    if (planned == primitives_.end() || planned->row != row) return {};
    return polygons_.span().subspan(planned->first_polygon, planned->polygons);
}

bool ogc_polygon_plan::add(uint32_t row, st_polygon& polygon) {
    ring_places places;
    bool fits = true, touches = false;
    for_each_written_ring(polygon, [&](const st_path& ring) {
        if (fits && !touches) fits = touches_itself(written_vertices(ring), places, touches);
    });
    if (!fits || !touches) return fits;
    scratch_list<loop> loops;
    return add_loops(polygon, loops) && add_polygons(row, loops);
}

// The loops of all written rings, with their vertices appended to the plan's; those that bound nothing are left out.
bool ogc_polygon_plan::add_loops(st_polygon& polygon, scratch_list<loop>& loops) {
    ring_places places;
    bool fits = true;
    const auto add_loop = [&](std::span<const st_coord> ring, std::span<const uint32_t> stretch, uint32_t closing) {
        const ogc_ring added{vertices_.size(), static_cast<uint32_t>(stretch.size() + 1)};
        fits = vertices_.resize_uninitialised(uint64_t{added.first} + added.count);
        if (!fits) return false;
        const std::span<st_coord> copy = vertices_.span().subspan(added.first);
        std::ranges::transform(stretch, copy.begin(), [&](uint32_t vertex) { return ring[vertex]; });
        copy.back() = ring[closing];
        const double area = clockwise_doubled_area(copy);
        // A spike, or a vertex repeated in place, is a loop without area.
        if (area == 0) {
            vertices_.keep_first(added.first);
            return true;
        }
        fits = loops.append({added, area});
        return fits;
    };
    for_each_written_ring(polygon, [&](const st_path& path) {
        const std::span<const st_coord> ring = written_vertices(path);
        if (!fits) return;
        // A loop that does not fit ends the walk early, which the walk itself does not count as a failure.
        const bool walked = walk_loops(ring, places, [&](std::span<const uint32_t> stretch, uint32_t closing) {
            return add_loop(ring, stretch, closing);
        });
        fits &= walked;
    });
    return fits;
}

// The loops as polygons: each shell with the holes it owns. Without a shell among them, the polygon bounds nothing,
// and it is written as it stands.
bool ogc_polygon_plan::add_polygons(uint32_t row, std::span<const loop> loops) {
    const auto is_shell = [](const loop& each) { return each.clockwise_doubled_area < 0; };
    scratch_list<uint32_t> shells, owners;
    for (uint32_t k = 0; k < loops.size(); ++k) {
        if (is_shell(loops[k]) && !shells.append(k)) return false;
    }
    if (shells.empty()) return true;
    if (!owners.resize(loops.size(), shells.front())) return false;
    if (shells.size() > 1) {
        // Smallest first, so that the first shell to cover a hole is the one it lies in; the largest needs no test.
        sort_stably(shells.span(), [&](uint32_t a, uint32_t b) {
            return std::fabs(loops[a].clockwise_doubled_area) < std::fabs(loops[b].clockwise_doubled_area);
        });
        for (uint32_t k = 0; k < loops.size(); ++k) {
            if (is_shell(loops[k])) continue;
            // A hole's edge lies within its shell, and can meet another shell only at a vertex.
            const std::span<const st_coord> hole = vertices_of(loops[k].ring);
            const st_coord on_edge = hole[0] + 0.5 * (hole[1] - hole[0]);
            const auto covers = [&](uint32_t shell) {
                return ring_covers_point(vertices_of(loops[shell].ring), on_edge);
            };
            const auto smaller = shells.span().first(shells.size() - 1);
            const auto found = std::ranges::find_if(smaller, covers);
            owners[k] = found == smaller.end() ? shells.back() : *found;
        }
    }

    const uint32_t first_polygon = polygons_.size();
    for (uint32_t shell = 0; shell < loops.size(); ++shell) {
        if (!is_shell(loops[shell])) continue;
        const uint32_t first_ring = rings_.size();
        if (!rings_.append(loops[shell].ring)) return false;
        for (uint32_t k = 0; k < loops.size(); ++k) {
            if (is_shell(loops[k]) || owners[k] != shell) continue;
            if (!rings_.append(loops[k].ring)) return false;
        }
        if (!polygons_.append({first_ring, rings_.size() - first_ring})) return false;
    }
    return primitives_.append({row, first_polygon, polygons_.size() - first_polygon});
}
