// Splitting rings that touch themselves into loops, merging polygons that share an edge, and the loops into OGC
// polygons.
//
// The walk keeps the vertices it has passed on a stack. Coming to a place that is still on the stack closes the loop
// above it, which is taken off; the place itself stays, since the ring goes on from there. So every loop is a ring
// without returns, and each vertex is pushed and taken off once. A table of places by x and y, open-addressed, finds
// the returns in a time linear in the ring: most rings have none, and those must cost little.
#include "geometry/storage/wkb_rings.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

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

bool same_place(const st_coord& a, const st_coord& b) { return a.x == b.x && a.y == b.y; }
bool before(const st_coord& a, const st_coord& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// An edge of a written ring, with its polygon's inside on its left, and the row of that polygon.
struct ring_edge {
    st_coord from, to;
    uint32_t row;

    bool runs_up() const { return before(from, to); }
    const st_coord& low() const { return runs_up() ? from : to; }
    const st_coord& high() const { return runs_up() ? to : from; }
};

bool same_segment(const ring_edge& a, const ring_edge& b) {
    return same_place(a.low(), b.low()) && same_place(a.high(), b.high());
}

bool row_before(const ring_edge& a, const ring_edge& b) { return a.row < b.row; }

// By segment, whichever way the edges run.
bool segment_before(const ring_edge& a, const ring_edge& b) {
    return before(a.low(), b.low()) || (same_place(a.low(), b.low()) && before(a.high(), b.high()));
}

// The edges of every written ring of the polygon primitives, sorted by segment; an edge without length is left out.
bool collect_edges(std::span<st_geometric_primitive> primitives, scratch_list<ring_edge>& edges) {
    bool fits = true;
    for (uint32_t row = 0; row < primitives.size() && fits; ++row) {
        if (primitives[row].type != VXGEO_POLYGON) continue;
        for_each_written_ring(primitives[row].body.polygon, [&](const st_path& path) {
            const std::span<const st_coord> ring = written_vertices(path);
            for (size_t k = 0; k + 1 < ring.size() && fits; ++k) {
                if (!same_place(ring[k], ring[k + 1])) fits = edges.append({ring[k], ring[k + 1], row});
            }
        });
    }
    if (fits) sort_stably(edges.span(), segment_before);
    return fits;
}

// visit(run) for each run of the sorted edges that lie on one segment.
template <class Visit>
void for_each_segment_run(std::span<const ring_edge> edges, Visit visit) {
    for (size_t start = 0, end = 0; start < edges.size(); start = end) {
        for (end = start + 1; end < edges.size() && same_segment(edges[start], edges[end]);) ++end;
        visit(edges.subspan(start, end - start));
    }
}

// The rows of polygons joined by the edges they share, each group known by its first row.
class polygon_groups {
public:
    [[nodiscard]] bool reset(size_t rows) {
        if (!firsts_.resize_uninitialised(rows)) return false;
        std::iota(firsts_.begin(), firsts_.end(), uint32_t{0});
        return true;
    }

    // Two polygons whose edges run both ways along one segment lie on either side of it.
    void join_along(std::span<const ring_edge> edges) {
        for_each_segment_run(edges, [&](std::span<const ring_edge> run) {
            const auto up = std::ranges::find_if(run, &ring_edge::runs_up);
            if (up == run.end() || std::ranges::all_of(run, &ring_edge::runs_up)) return;
            for (const ring_edge& edge : run) join(up->row, edge.row);
        });
    }

    uint32_t first_of(uint32_t row) {
        while (firsts_[row] != row) row = firsts_[row] = firsts_[firsts_[row]];
        return row;
    }

private:
    void join(uint32_t a, uint32_t b) {
        a = first_of(a);
        b = first_of(b);
        firsts_[std::max(a, b)] = std::min(a, b);
    }

    scratch_list<uint32_t> firsts_;
};

// The edges of the groups of more than one polygon that are left when those running both ways along a segment cancel
// in pairs, each with its group's first row in the place of its own, grouped by that row. A segment that edges run
// along both ways lies within one group.
bool uncancelled_edges(std::span<const ring_edge> edges, polygon_groups& groups, std::span<const uint32_t> members,
                       scratch_list<ring_edge>& left) {
    bool fits = true;
    for_each_segment_run(edges, [&](std::span<const ring_edge> run) {
        int64_t balance = 0;  // upward less downward
        for (const ring_edge& edge : run) balance += edge.runs_up() ? 1 : -1;
        const auto majority = static_cast<size_t>(balance < 0 ? -balance : balance);
        const bool cancels = majority != run.size();
        for (ring_edge edge : run) {
            edge.row = groups.first_of(edge.row);
            if (!fits || members[edge.row] == 1) continue;
            if (cancels) {
                if (balance == 0 || edge.runs_up() != (balance > 0)) continue;
                balance += balance > 0 ? -1 : 1;
            }
            fits = left.append(edge);
        }
    });
    if (fits) sort_stably(left.span(), row_before);
    return fits;
}

// How far left the way on turns from the way in, at the vertex where they meet: 0 turns back, and larger values
// turn further left.
double left_turn(const ring_edge& in, const ring_edge& on) {
    const vector_2d back = in.from - in.to, ahead = on.to - on.from;
    const double angle = std::atan2(cross(back, ahead), dot(back, ahead));
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// Links the edges into closed rings, taking at each vertex the way on that turns furthest left, so that a ring
// bounds one face; appends each ring's vertices to `vertices` and the end of each ring to `ends`. Edges that cancel
// in pairs leave as many edges out of each place as into it, so a way on is always found: false in `linked`, without
// a report, if one is not. False after a report when memory runs out.
bool link_rings(std::span<ring_edge> edges, scratch_list<st_coord>& vertices, scratch_list<uint32_t>& ends,
                bool& linked) {
    const auto from_before = [](const ring_edge& a, const ring_edge& b) { return before(a.from, b.from); };
    sort_stably(edges, from_before);
    scratch_list<uint8_t> used;
    if (!used.resize(edges.size(), 0)) return false;
    linked = true;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) continue;
        if (!vertices.append(edges[start].from)) return false;
        for (size_t at = start;;) {
            used[at] = 1;
            const ring_edge& in = edges[at];
            if (!vertices.append(in.to)) return false;
            if (same_place(in.to, edges[start].from)) break;
            const ring_edge key{in.to, in.to, 0};
            const auto out = std::equal_range(edges.begin(), edges.end(), key, from_before);
            size_t next = edges.size();
            for (auto candidate = out.first; candidate != out.second; ++candidate) {
                const auto row = static_cast<size_t>(candidate - edges.begin());
                if (!used[row] && (next == edges.size() || left_turn(in, *candidate) > left_turn(in, edges[next]))) {
                    next = row;
                }
            }
            if (next == edges.size()) {
                linked = false;
                return true;
            }
            at = next;
        }
        if (!ends.append(vertices.size())) return false;
    }
    return true;
}

}  // namespace

const ogc_polygon_plan::planned_primitive* ogc_polygon_plan::find(uint32_t row) const {
    const auto planned = std::ranges::lower_bound(primitives_, row, {}, &planned_primitive::row);
    return planned == primitives_.end() || planned->row != row ? primitives_.end() : planned;
}

std::span<const ogc_polygon> ogc_polygon_plan::polygons_of(uint32_t row) const {
    const planned_primitive* const planned = find(row);
    if (planned == primitives_.end()) return {};
    return polygons_.span().subspan(planned->first_polygon, planned->polygons);
}

bool ogc_polygon_plan::add_all(std::span<st_geometric_primitive> primitives) {
    const auto is_polygon = [](const st_geometric_primitive& primitive) { return primitive.type == VXGEO_POLYGON; };
    scratch_list<ring_edge> edges;
    polygon_groups groups;
    scratch_list<uint32_t> members;  // by the first row of a group
    scratch_list<uint8_t> merged;    // by row: written with the polygons of its group
    if (!groups.reset(primitives.size()) || !members.resize(primitives.size(), 0) ||
        !merged.resize(primitives.size(), 0)) {
        return false;
    }
    if (std::ranges::count_if(primitives, is_polygon) > 1) {
        if (!collect_edges(primitives, edges)) return false;
        groups.join_along(edges);
    }
    for (uint32_t row = 0; row < primitives.size(); ++row) {
        if (is_polygon(primitives[row])) ++members[groups.first_of(row)];
    }
    scratch_list<ring_edge> left;  // of the groups to merge
    if (!uncancelled_edges(edges, groups, members.span(), left)) return false;
    for (uint32_t row = 0; row < primitives.size(); ++row) {
        if (!is_polygon(primitives[row])) continue;
        const uint32_t first = groups.first_of(row);
        if (first != row && merged[first]) {
            merged[row] = 1;
            if (!primitives_.append({row, polygons_.size(), 0})) return false;
            continue;
        }
        if (first != row || members[row] == 1) {
            if (!add(row, primitives[row].body.polygon)) return false;
            continue;
        }
        const auto group = std::equal_range(left.begin(), left.end(), ring_edge{{}, {}, row}, row_before);
        scratch_list<st_coord> vertices;
        scratch_list<uint32_t> ends;
        bool linked = false;
        if (!link_rings({group.first, group.second}, vertices, ends, linked)) return false;
        if (linked) {
            const size_t planned = primitives_.size();
            if (!add_merged(row, vertices, ends)) return false;
            merged[row] = primitives_.size() > planned;
        }
        if (!merged[row] && !add(row, primitives[row].body.polygon)) return false;
    }
    return true;
}

bool ogc_polygon_plan::add(uint32_t row, st_polygon& polygon) {
    ring_places places;
    bool fits = true, touches = false;
    for_each_written_ring(polygon, [&](const st_path& ring) {
        if (fits && !touches) fits = touches_itself(written_vertices(ring), places, touches);
    });
    if (!fits || !touches) return fits;
    scratch_list<loop> loops;
    for_each_written_ring(polygon,
                          [&](const st_path& ring) { fits = fits && add_loops(written_vertices(ring), loops); });
    return fits && add_polygons(row, loops);
}

// The rings that linking the merged edges gave, each ending where `ends` says.
bool ogc_polygon_plan::add_merged(uint32_t row, std::span<const st_coord> ring_vertices,
                                  std::span<const uint32_t> ring_ends) {
    scratch_list<loop> loops;
    uint32_t first = 0;
    for (const uint32_t end : ring_ends) {
        if (!add_loops(ring_vertices.subspan(first, end - first), loops)) return false;
        first = end;
    }
    return add_polygons(row, loops);
}

// The loops of a written ring, with their vertices appended to the plan's; those that bound nothing are left out.
bool ogc_polygon_plan::add_loops(std::span<const st_coord> ring, scratch_list<loop>& loops) {
    ring_places places;
    bool fits = true;
    const auto add_loop = [&](std::span<const uint32_t> stretch, uint32_t closing) {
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
    // A loop that does not fit ends the walk early, which the walk itself does not count as a failure.
    return walk_loops(ring, places, add_loop) && fits;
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
