#include "engine/formation/node_order.hpp"

#include "cogo/orientation.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/chain_end_sort.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_leaving"};

gx_te_node_end end_at(gx_te_coord& vertex, const st_coord& toward, int32_t code) {
    return {vertex.x, vertex.y, toward.x, toward.y, &vertex, code};
}

constexpr int no_direction = 5;

// 1 to 4 counter-clockwise from +x, each quadrant holding its first axis; no_direction at the node itself. The signs
// of the offsets are those of the compared coordinates, so the quadrant is exact.
int quadrant_of(const st_coord& node, const st_coord& toward) {
    const int dx = compare_values(toward.x, node.x), dy = compare_values(toward.y, node.y);
    if (dx > 0 && dy >= 0) return 1;
    if (dx <= 0 && dy > 0) return 2;
    if (dx < 0 && dy <= 0) return 3;
    if (dx >= 0 && dy < 0) return 4;
    return no_direction;
}

// The first point after `end` that gives a direction. A cut may repeat a vertex, and two may differ only in z.
template <class Iterator>
const st_coord& next_place(Iterator end, Iterator stop) {
    const auto is_elsewhere = [&](const st_coord& point) { return !same_fuzzy_point(point, *end, engine_tolerance); };
    return *std::find_if(end + 1, stop - 1, is_elsewhere);
}

// `shape` is the chain's course: its own vertices, or its stroke.
template <class Point>
bool append_ends(gx_te_chain& chain, std::span<Point> shape, scratch_list<gx_te_node_end>& ends) {
    const std::span<gx_te_coord> vertices = coords_of(chain);
    const size_t needed = chain.type == chain_type::arc ? 3 : 2;
    if (vertices.size() < 2 || shape.size() < needed) {
        chain.status = chain_status::invalid;
        return true;
    }
    return ends.append(end_at(vertices.front(), next_place(shape.begin(), shape.end()), -chain.id)) &&
           ends.append(end_at(vertices.back(), next_place(shape.rbegin(), shape.rend()), chain.id));
}

}  // namespace

int gx_te_leaving_chain_set_el_lr(nlst* chains, const gx_te_rules& rules, double tol) {
    scratch_list<gx_te_node_end> ends;
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!announce_progress(rules)) return 0;
        if (!is_live(chain) || is_region(chain)) continue;
        if (is_node(chain) || chain.type == chain_type::circle) {
            chain.el = chain.id;
            chain.lr = -chain.id;
        } else if (!is_linear(chain)) {
            return report.engine_fault("gx_te_leaving_chain_set_el_lr - Unknown primitive type");
        } else if (!gx_te_leaving_form_node_list(chain, ends)) {
            return 0;
        }
    }
    return gx_te_leaving_set_el_lr(ends.span(), chains, rules, tol);
}

int gx_te_leaving_form_node_list(gx_te_chain& chain, scratch_list<gx_te_node_end>& ends) {
    if (!is_live(chain)) return 1;
    if (!chain.coords) return report.engine_fault();
    if (is_straight(chain)) return append_ends(chain, coords_of(chain), ends);
    owned_list<st_coord> stroke;
    return gx_te_geo_get_coords(chain, stroke, true) && append_ends(chain, stroke.span(), ends);
}

int gx_te_leaving_set_el_lr(std::span<gx_te_node_end> ends, nlst* chains, const gx_te_rules& rules, double tol) {
    sort_and_snap_ends(ends, tol, [](const auto& a, const auto& b) { return gx_te_node_end_compare(a, b); });
    for (size_t first = 0; first < ends.size();) {
        if (!announce_progress(rules)) return 0;
        const std::span<gx_te_node_end> node = ends_at_node(ends, first);
        int32_t previous = node.back().code;
        for (const gx_te_node_end& end : node) {
            gx_te_chain& chain = chain_at(chains, std::abs(previous));
            (previous < 0 ? chain.el : chain.lr) = end.code;
            previous = end.code;
        }
        first += node.size();
    }
    return 1;
}

int gx_te_node_end_compare(const gx_te_node_end& a, const gx_te_node_end& b) {
    if (a.x != b.x) return compare_values(a.x, b.x);
    if (a.y != b.y) return compare_values(a.y, b.y);
    // Directions that differ by less than a rounding step of their slope still have an order, and the walk round
    // the node's faces depends on it.
    const st_coord node{a.x, a.y, 0}, toward{a.toward_x, a.toward_y, 0}, other_toward{b.toward_x, b.toward_y, 0};
    const int quadrant = quadrant_of(node, toward), other = quadrant_of(node, other_toward);
    if (quadrant != other) return compare_values(quadrant, other);
    return quadrant == no_direction ? 0 : -exact_turn(node, toward, other_toward);
}
