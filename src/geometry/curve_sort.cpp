// Puts the curves of a path in the order in which they meet.
//
// Both ends of every curve are sorted by position, which makes ends that meet neighbours in the array. A chain is
// then followed by hopping from an end to the curve's other end, and from there to a neighbour at the same place.
#include <tuple>

#include "geometry/views.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"vxgeo_curve"};

struct curve_node {
    st_coord position;
    uint32_t curve;    // row in the path
    uint32_t partner;  // place of the node at the curve's other end
    bool is_start;
    bool visited;
};

using node_list = scratch_list<curve_node>;

bool has_two_ends(const st_curve& curve) { return count_of(curve.coords) >= 2 && !is_circle_curve(curve); }

// Appends the curves that cannot be part of a chain.
bool vxgeo_find_non_curve(std::span<const st_curve> curves, owned_list<st_curve>& sorted) {
    return std::ranges::all_of(curves,
                               [&](const st_curve& curve) { return has_two_ends(curve) || sorted.append(curve); });
}

// The ends of all other curves, sorted and paired.
bool vxgeo_setup_node_lst(std::span<const st_curve> curves, node_list& nodes) {
    for (uint32_t row = 0; row < curves.size(); ++row) {
        if (!has_two_ends(curves[row])) continue;
        const std::span<const st_coord> coords = coords_of(curves[row]);
        if (!nodes.append({.position = coords.front(), .curve = row, .is_start = true})) return false;
        if (!nodes.append({.position = coords.back(), .curve = row, .is_start = false})) return false;
    }
    sort_stably(nodes, [](const curve_node& a, const curve_node& b) {
        return std::tie(a.position.x, a.position.y, a.position.z) < std::tie(b.position.x, b.position.y, b.position.z);
    });

    scratch_list<uint32_t> start_of_curve;
    if (!start_of_curve.resize(curves.size())) return false;
    for (uint32_t place = 0; place < nodes.size(); ++place) {
        if (nodes[place].is_start) start_of_curve[nodes[place].curve] = place;
    }
    for (uint32_t place = 0; place < nodes.size(); ++place) {
        if (nodes[place].is_start) continue;
        nodes[place].partner = start_of_curve[nodes[place].curve];
        nodes[nodes[place].partner].partner = place;
    }
    return true;
}

// A place before the first wraps round to beyond the last.
bool meets(const node_list& nodes, uint32_t place, uint32_t neighbour) {
    return neighbour < nodes.size() && same_model_point(nodes[place].position, nodes[neighbour].position);
}

bool is_free_end(const node_list& nodes, uint32_t place) {
    return !meets(nodes, place, place - 1) && !meets(nodes, place, place + 1);
}

bool follow_chain(std::span<const st_curve> curves, node_list& nodes, uint32_t place, owned_list<st_curve>& sorted) {
    while (!nodes[place].visited) {
        const uint32_t far_end = nodes[place].partner;
        nodes[place].visited = nodes[far_end].visited = true;
        st_curve curve = curves[nodes[place].curve];
        curve.direction = nodes[place].is_start ? VXGEO_FORWARD : VXGEO_REVERSE;
        if (!sorted.append(curve)) return false;
        for (const uint32_t next : {far_end - 1, far_end + 1}) {
            if (!meets(nodes, far_end, next) || nodes[next].visited) continue;
            place = next;
            break;
        }
    }
    return true;
}

}  // namespace

int vxgeo_curve_sort(st_path* path) {
    if (!path) return report(error_code::bad_argument, "functions%s", "vxgeo_curve_sort", "parm%s", "path");
    const std::span<const st_curve> curves = curves_of(*path);
    if (curves.size() < 2) return 1;

    owned_list<st_curve> sorted;
    if (!sorted.reserve(curves.size()) || !vxgeo_find_non_curve(curves, sorted)) return 0;
    node_list nodes;
    if (!vxgeo_setup_node_lst(curves, nodes)) return report(error_code::no_memory_template);

    // Open chains are followed from a free end; what is left then are loops, which may start anywhere.
    for (uint32_t place = 0; place < nodes.size(); ++place) {
        if (is_free_end(nodes, place) && !follow_chain(curves, nodes, place, sorted)) return 0;
    }
    for (uint32_t place = 0; place < nodes.size(); ++place) {
        if (!follow_chain(curves, nodes, place, sorted)) return 0;
    }
    std::swap(path->curves, sorted.slot());
    return 1;
}
