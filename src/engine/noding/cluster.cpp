// Clustering: vertices within tolerance of each other are drawn onto one position, so that later stages see shared
// nodes where the input had near misses.
//
// Each vertex in turn absorbs its best neighbour, until none has any. The weaker of the two moves to the stronger;
// equals meet part of the way, and what a vertex has moved is taken off its tolerance, which ends the drift.
#include <array>
#include <bit>
#include <tuple>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/landing.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/noding.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/te_cogo.h"

namespace {

// The strongest first.
enum class vertex_rank { fixed, arc_end_or_node, path_vertex, line_or_curve_end, weak_interior };

struct gx_te_cluster_node {
    gx_te_chain* chain;
    gx_te_coord* coord;
    box2d box;  // of the vertex as it was found
    vertex_rank rank;
    bool adjusted = false;  // it has moved, or absorbed another
    bool done = false;      // it has been absorbed

    // The nodes it has absorbed are threaded behind it.
    gx_te_cluster_node* next_absorbed = nullptr;
    gx_te_cluster_node* last_absorbed = nullptr;
    uint32_t absorbed_count = 0;
};

using node = gx_te_cluster_node;
using node_list = scratch_list<node, 16>;

// The state of one node's search for a partner.
struct selection {
    node& seeker;
    node* best = nullptr;
    double distance = 0;
    bool propagate = false;  // the nodes it has absorbed must follow it
};

bool is_arc(const node& n) { return n.chain->type == chain_type::arc; }

// ---- Collecting

vertex_rank rank_of(const gx_te_chain& chain, const gx_te_coord& vertex, bool is_weak_interior) {
    if (chain.adjuster || vertex.tol < engine_tolerance) return vertex_rank::fixed;
    if (chain.type == chain_type::arc || is_node(chain)) return vertex_rank::arc_end_or_node;
    if (chain.type != chain_type::path) return vertex_rank::line_or_curve_end;
    return is_weak_interior ? vertex_rank::weak_interior : vertex_rank::path_vertex;
}

bool has_cluster_nodes(const gx_te_chain& chain) {
    return is_live(chain) && !is_region(chain) && chain.type != chain_type::circle;
}

box2d node_box(const gx_te_coord& vertex) { return box_of(gx_te_geo_point_mer(vertex, vertex.tol)); }

using window_pair = std::array<box2d, 2>;

// Where other chains' vertices can reach this chain's: at its two ends, or for a path anywhere in its mer.
window_pair gx_te_cluster_node_mer_clip(const gx_te_chain& chain) {
    if (chain.type == chain_type::path || is_node(chain)) return {box_of(chain.mer), empty_box};
    return {node_box(coords_of(chain).front()), node_box(coords_of(chain).back())};
}

// Appends the vertices that meet either window; of an arc or a spline only the ends count.
int gx_te_cluster_coords_clip(indexed_chain line, const window_pair& windows, node_list& nodes, bool weak_interiors) {
    gx_te_chain& chain = line.chain;
    return for_each_vertex_near(line, united(windows[0], windows[1]), [&](uint32_t k) {
        gx_te_coord& vertex = coords_of(chain)[k];
        const bool interior = k != 0 && k != segment_count(chain);
        const box2d box = node_box(vertex);
        if ((interior && is_curved(chain)) || !(boxes_meet(box, windows[0]) || boxes_meet(box, windows[1]))) {
            return true;
        }
        return nodes.append({&chain, &vertex, box, rank_of(chain, vertex, interior && weak_interiors)});
    });
}

bool gx_te_cluster_node_compare(const node& a, const node& b) {
    return std::tie(a.box.xmin, a.box.ymin, a.rank, a.coord->tol) <
           std::tie(b.box.xmin, b.box.ymin, b.rank, b.coord->tol);
}

// ---- Moving

void gx_te_cluster_coord_adjust(gx_te_coord& destination, gx_te_coord& source) {
    gx_te_merge_z(destination, source);
    destination = {source, destination.tol};
}

void gx_te_cluster_node_adjust(gx_te_coord& target, gx_te_coord& absorbed) {
    absorbed.tol = target.tol = std::max(0.0, target.tol);
    gx_te_cluster_coord_adjust(absorbed, target);
}

void gx_te_cluster_node_candidates_update(node& target, node& absorbed) {
    target.coord->tol = std::max(0.0, std::min(target.coord->tol, absorbed.coord->tol));
    target.rank = std::min(target.rank, absorbed.rank);
    target.adjusted = absorbed.adjusted = absorbed.done = true;

    (target.last_absorbed ? *target.last_absorbed : target).next_absorbed = &absorbed;
    target.last_absorbed = absorbed.last_absorbed ? absorbed.last_absorbed : &absorbed;
    target.absorbed_count += 1 + absorbed.absorbed_count;
}

int gx_te_cluster_node_propagate(node& target) {
    for (node* absorbed = target.next_absorbed; absorbed; absorbed = absorbed->next_absorbed) {
        gx_te_cluster_node_adjust(*target.coord, *absorbed->coord);
        const bool two_points = is_node(*target.chain) && is_node(*absorbed->chain);
        if (two_points && !gx_te_duplicates_merge_chains(*target.chain, *absorbed->chain)) return 0;
    }
    return 1;
}

// Of two equals, the one with the smaller tolerance gives the start, from which they meet at most a quarter of the
// way along. False when they are too near for a direction.
bool meet_part_way(node& seeker, const node& partner, double distance) {
    const gx_te_coord own = *seeker.coord, other = *partner.coord;
    const gx_te_coord &from = own.tol <= other.tol ? own : other, &to = own.tol <= other.tol ? other : own;
    double step = is_arc(seeker) && is_arc(partner) ? 0 : std::min(std::max(0.0, from.tol), distance / 4);
    st_coord place = from;
    if (step < default_work_tolerance) {
        step = 0;
    } else if (gx_te_cogo_pts_along_lin(&from, &to, step, 1, &place, nullptr) != GX_TE_COGO_OK) {
        return false;
    }
    // A point part way is a computed one, and lands like one.
    place = on_landing_grid(place);
    *seeker.coord = {{place.x, place.y, own.z}, std::max(0.0, from.tol - step)};
    return true;
}

// Whether the seeker has absorbed its best candidate. A path or an arc is never pinched together.
bool gx_te_cluster_node_pair(selection& found, double tol) {
    node &seeker = found.seeker, &partner = *found.best;
    if (partner.done) return false;
    if (seeker.chain == partner.chain && (is_arc(seeker) || seeker.chain->type == chain_type::path)) return false;

    if (seeker.rank > partner.rank) {
        gx_te_cluster_coord_adjust(*seeker.coord, *partner.coord);
    } else if (seeker.rank < partner.rank || same_fuzzy_point(*seeker.coord, *partner.coord, tol)) {
        gx_te_cluster_coord_adjust(*partner.coord, *seeker.coord);
    } else if (!meet_part_way(seeker, partner, found.distance)) {
        return false;
    }
    gx_te_cluster_node_candidates_update(seeker, partner);
    found.propagate = true;
    return true;
}

// ---- Choosing

// The least is the best: on another chain, stronger, no second arc, nearer, and then the larger cluster.
auto preference(const node& seeker, const node& candidate, double distance) {
    return std::tuple(candidate.chain == seeker.chain, candidate.rank, is_arc(seeker) && is_arc(candidate), distance,
                      -int64_t{candidate.absorbed_count});
}

// Absorbs a candidate that is the same point at once; any other within tolerance competes for best.
void gx_te_cluster_node_select_candidate(selection& found, node& candidate, double tol) {
    node& seeker = found.seeker;
    if (candidate.done || (seeker.chain->adjuster && candidate.chain->adjuster)) return;

    if (same_fuzzy_point(*seeker.coord, *candidate.coord, tol)) {
        if (candidate.chain->adjuster) gx_te_cluster_coord_adjust(*seeker.coord, *candidate.coord);
        gx_te_cluster_coord_adjust(*candidate.coord, *seeker.coord);
        gx_te_cluster_node_candidates_update(seeker, candidate);
        found.propagate = true;
        return;
    }
    const double distance = distance_2d(*seeker.coord, *candidate.coord);
    if (seeker.chain->adjuster || !(distance <= std::max({0.0, seeker.coord->tol, candidate.coord->tol}))) return;
    if (!found.best || preference(seeker, candidate, distance) < preference(seeker, *found.best, found.distance)) {
        found.best = &candidate;
        found.distance = distance;
    }
}

// Puts the nodes found round `row` in the order in which they spread out from it: next, previous, next but one...
// When they fill much of the stretch that they span, marking them and walking outwards is cheaper than sorting, and
// gives the same order. `marks` has a zero for every node, and is left so.
bool spread_out(uint32_t row, uint32_t reach, scratch_list<uint32_t>& found, scratch_list<uint8_t>& marks) {
    if (reach > found.size() * std::bit_width(found.size())) {
        const auto turn = [row](uint32_t other) { return other > row ? 2 * (other - row) : 2 * (row - other) + 1; };
        sort_stably(found, [&](uint32_t a, uint32_t b) { return turn(a) < turn(b); });
        return true;
    }
    for (const uint32_t other : found) marks[other] = 1;
    found.clear();
    const auto take = [&](uint32_t other) {
        if (!marks[other]) return;
        marks[other] = 0;
        static_cast<void>(found.append(other));  // no more than there were
    };
    for (uint32_t step = 1; step <= reach; ++step) {
        if (step < marks.size() - row) take(row + step);
        if (step <= row) take(row - step);
    }
    return true;
}

// The other nodes whose boxes meet this one's, spreading out from it in the sorted list.
bool find_candidates(const node_list& nodes, const box_index& boxes, uint32_t row, scratch_list<uint32_t>& found,
                     scratch_list<uint8_t>& marks) {
    found.clear();
    uint32_t reach = 0;
    const auto gather = [&](uint32_t other) {
        if (other == row) return true;
        reach = std::max(reach, other > row ? other - row : row - other);
        return found.append(other);
    };
    return boxes.for_each_meeting(nodes[row].box, gather) && spread_out(row, reach, found, marks);
}

int gx_te_cluster_node_process_scan(node_list& nodes, const box_index& boxes, bool& changed, double tol) {
    changed = false;
    scratch_list<uint32_t> candidates;
    scratch_list<uint8_t> marks;
    if (!marks.resize(nodes.size(), 0)) return 0;
    for (uint32_t row = 0; row < nodes.size(); ++row) {
        if (nodes[row].done) continue;
        if (!find_candidates(nodes, boxes, row, candidates, marks)) return 0;
        selection found{nodes[row]};
        for (const uint32_t other : candidates) gx_te_cluster_node_select_candidate(found, nodes[other], tol);
        if (found.best && gx_te_cluster_node_pair(found, tol)) changed = true;
        if (found.propagate && !gx_te_cluster_node_propagate(nodes[row])) return 0;
    }
    return 1;
}

// Cleans a chain whose vertices have moved. Losing a vertex may bring two others together, so it goes on until none is
// lost.
int gx_te_cluster_node_finish(chain_sweep& sweep, gx_te_chain& chain, double tol) {
    for (uint32_t count = 0; std::exchange(count, count_of(chain.coords)) != count_of(chain.coords);) {
        if (!gx_te_cluster_clean_points(chain, true, tol)) return 0;
    }
    return sweep.note_moved(chain.id);
}

int gx_te_cluster_node_process(chain_sweep& sweep, node_list& nodes, double tol) {
    if (nodes.size() < 2) return 1;
    sort_stably(nodes, gx_te_cluster_node_compare);
    box_index boxes;
    if (!boxes.build(nodes.size(), box_layout::scattered, [&](uint32_t row) { return nodes[row].box; })) return 0;
    for (bool changed = true; changed;) {
        if (!gx_te_cluster_node_process_scan(nodes, boxes, changed, tol)) return 0;
    }

    nodes.remove_where([](const node& each) { return !each.adjusted; });
    sort_stably(nodes, [](const node& a, const node& b) { return a.chain < b.chain; });
    const gx_te_chain* finished = nullptr;
    for (const node& each : nodes) {
        if (each.chain != finished && !gx_te_cluster_node_finish(sweep, *each.chain, tol)) return 0;
        finished = each.chain;
    }
    return 1;
}

}  // namespace

int gx_te_cluster_chains(chain_sweep& sweep, int32_t row, bool weak_interiors, double tol) {
    gx_te_chain& chain = sweep.chain(row);
    if (!has_cluster_nodes(chain)) return 1;
    if (!gx_te_cluster_clean_points(chain, false, tol)) return 0;
    if (!is_live(chain)) return 1;

    node_list nodes;
    chain_rows neighbours;
    if (!gx_te_cluster_coords_clip(chain, {box_of(chain.mer), empty_box}, nodes, weak_interiors) ||
        !sweep.neighbours(row, neighbours, sweep_finds::no_regions)) {
        return 0;
    }
    const window_pair windows = gx_te_cluster_node_mer_clip(chain);
    for (const int32_t other : neighbours) {
        if (!has_cluster_nodes(sweep.chain(other))) continue;
        if (!sweep.index_segments_of(other) ||
            !gx_te_cluster_coords_clip(sweep.indexed(other), windows, nodes, weak_interiors)) {
            return 0;
        }
    }
    return gx_te_cluster_node_process(sweep, nodes, tol);
}
