// The tables of kernels, and what follows from a kernel's hits.
#include "engine/noding/chain_pair.hpp"

#include "engine/noding/crossing.hpp"
#include "engine/noding/projection.hpp"
#include "engine/noding/split.hpp"

kernel_choice kernel_row::choice_for(chain_type second) const {
    switch (second) {
        case chain_type::node: return node;
        case chain_type::path: return path;
        case chain_type::line: return line;
        case chain_type::arc: return arc;
        case chain_type::circle: return circle;
        case chain_type::curve: return curve;
        default: return {};
    }
}

namespace {

// ---- Crossing. A node crosses nothing.

constexpr kernel_row gx_te_fuzzy_int_path_any{
    .path = {gx_te_fuzzy_int_path_path},
    .line = swapped(gx_te_fuzzy_int_vect_path),
    .arc = {gx_te_fuzzy_int_path_arc},
    .circle = {gx_te_fuzzy_int_path_circle},
    .curve = swapped(gx_te_fuzzy_int_curve_path),
};
constexpr kernel_row gx_te_fuzzy_int_line_any{
    .path = {gx_te_fuzzy_int_vect_path},
    .line = {gx_te_fuzzy_int_vect_vect},
    .arc = {gx_te_fuzzy_int_vect_arc},
    .circle = {gx_te_fuzzy_int_vect_circle},
    .curve = swapped(gx_te_fuzzy_int_curve_vect),
};
constexpr kernel_row gx_te_fuzzy_int_arc_any{
    .path = swapped(gx_te_fuzzy_int_path_arc),
    .line = swapped(gx_te_fuzzy_int_vect_arc),
    .arc = {gx_te_fuzzy_int_arc_arc},
    .circle = swapped(gx_te_fuzzy_int_cir_arc),
    .curve = swapped(gx_te_fuzzy_int_curve_arc),
};
constexpr kernel_row gx_te_fuzzy_int_circle_any{
    .path = swapped(gx_te_fuzzy_int_path_circle),
    .line = swapped(gx_te_fuzzy_int_vect_circle),
    .arc = {gx_te_fuzzy_int_cir_arc},
    .circle = {gx_te_fuzzy_int_cir_cir},
    .curve = swapped(gx_te_fuzzy_int_curve_circle),
};
constexpr kernel_row gx_te_fuzzy_int_curve_any{
    .path = {gx_te_fuzzy_int_curve_path},
    .line = {gx_te_fuzzy_int_curve_vect},
    .arc = {gx_te_fuzzy_int_curve_arc},
    .circle = {gx_te_fuzzy_int_curve_circle},
    .curve = {gx_te_fuzzy_int_curve_curve},
};

// ---- Projection

constexpr kernel_row gx_te_fuzzy_proj_node_any{
    .node = {gx_te_fuzzy_proj_node_on_node},
    .path = {gx_te_fuzzy_proj_node_on_path},
    .line = {gx_te_fuzzy_proj_node_on_line},
    .arc = {gx_te_fuzzy_proj_node_on_arc},
    .circle = {gx_te_fuzzy_proj_node_on_circle},
    .curve = {gx_te_fuzzy_proj_node_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_path_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_path),
    .path = {gx_te_fuzzy_proj_path_on_path},
    .line = {gx_te_fuzzy_proj_path_on_line},
    .arc = {gx_te_fuzzy_proj_path_on_arc},
    .circle = {gx_te_fuzzy_proj_path_on_circle},
    .curve = {gx_te_fuzzy_proj_path_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_line_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_line),
    .path = swapped(gx_te_fuzzy_proj_path_on_line),
    .line = {gx_te_fuzzy_proj_line_on_line},
    .arc = {gx_te_fuzzy_proj_line_on_arc},
    .circle = {gx_te_fuzzy_proj_line_on_circle},
    .curve = {gx_te_fuzzy_proj_line_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_arc_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_arc),
    .path = swapped(gx_te_fuzzy_proj_path_on_arc),
    .line = swapped(gx_te_fuzzy_proj_line_on_arc),
    .arc = {gx_te_fuzzy_proj_arc_on_arc},
    .circle = {gx_te_fuzzy_proj_arc_on_circle},
    .curve = {gx_te_fuzzy_proj_arc_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_circle_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_circle),
    .path = swapped(gx_te_fuzzy_proj_path_on_circle),
    .line = swapped(gx_te_fuzzy_proj_line_on_circle),
    .arc = swapped(gx_te_fuzzy_proj_arc_on_circle),
    .circle = {gx_te_fuzzy_proj_circle_on_circle},
    .curve = {gx_te_fuzzy_proj_circle_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_curve_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_curve),
    .path = swapped(gx_te_fuzzy_proj_path_on_curve),
    .line = swapped(gx_te_fuzzy_proj_line_on_curve),
    .arc = swapped(gx_te_fuzzy_proj_arc_on_curve),
    .circle = swapped(gx_te_fuzzy_proj_circle_on_curve),
    .curve = {gx_te_fuzzy_proj_curve_on_curve},
};

// ---- From hits to pieces

int gx_te_intersect_chains_at_points(gx_te_chain& chain, operand_side side, const hit_list& hits, nlst*& pieces,
                                     double tol, end_tolerance mode) {
    split_points points;
    return gx_te_intersect_check_intr(chain, hits, side, points, tol, mode) &&
           gx_te_split_chains(chain, points, pieces, tol);
}

// Deletes and empties the chain when any of the pieces was cut from it.
void gx_te_intersect_identify_split_chain(gx_te_chain& chain, const owned_chain_list& pieces) {
    const auto is_its_piece = [&](const gx_te_chain& piece) { return piece.id == chain.id; };
    if (std::none_of(pieces.begin(), pieces.end(), is_its_piece)) return;
    chain.status = chain_status::deleted;
    gx_te_geo_free_chain(chain);
}

int gx_te_intersect_replace_chains(chain_pair& pair, owned_chain_list& pieces) {
    if (pieces.empty()) return 1;
    gx_te_intersect_identify_split_chain(pair.sweep.chain(pair.a), pieces);
    gx_te_intersect_identify_split_chain(pair.sweep.chain(pair.b), pieces);
    return gx_te_split_chain_by_list(pieces.get(), pair.sweep, pair.rules, pair.pieces);
}

int gx_te_intersect_process(chain_pair& pair, const hit_list& hits, operand_side side_of_a, end_tolerance mode) {
    owned_chain_list pieces;
    const auto cut = [&](int32_t row, operand_side side) {
        return gx_te_intersect_chains_at_points(pair.sweep.chain(row), side, hits, pieces.slot(), pair.tol, mode);
    };
    return cut(pair.a, side_of_a) && cut(pair.b, opposite(side_of_a)) && gx_te_intersect_replace_chains(pair, pieces);
}

// The end of the chain nearest to the point, if that lies within the tolerance.
const gx_te_coord* end_near(const gx_te_chain& chain, const st_coord& point, double tol) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (vertices.empty()) return nullptr;
    const bool first_is_nearer = squared_distance(point, vertices.front()) <= squared_distance(point, vertices.back());
    const gx_te_coord& end = first_is_nearer ? vertices.front() : vertices.back();
    return same_fuzzy_point(point, end, tol) ? &end : nullptr;
}

// The place of a point on the segment at one end of a straight chain: a new vertex there.
void place_by_end(const gx_te_chain& chain, const gx_te_coord& end, const st_coord& point, int32_t& segment,
                  double& distance) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    segment = &end == &vertices.front() ? 0 : static_cast<int32_t>(vertices.size()) - 2;
    distance = distance_2d(vertices[static_cast<size_t>(segment)], point);
}

// Where the ends of two chains lie apart but within the tolerance of each other, the chain whose end is the higher one
// is cut back to the lower, and the piece left between the two places is drawn into one by the knot pass. Were the
// point taken as a kernel found it, at either end or between them, two such places could take turns, each cut moving
// an end back to where the last one had taken it from. Ends only ever move down, so that noding comes to an end.
void meet_at_lower_end(hit_list& hits, const gx_te_chain& a, const gx_te_chain& b, bool swapped, double tol) {
    const auto has_segments = [](const gx_te_chain& chain) {
        return is_straight(chain) && count_of(chain.coords) >= 2;
    };
    if (!has_segments(a) || !has_segments(b)) return;
    const gx_te_chain &first = swapped ? b : a, &second = swapped ? a : b;  // as the kernel saw them
    for (gx_te_cogo_intr_item& hit : hits) {
        const gx_te_coord* end_of_first = end_near(first, hit.point, tol);
        const gx_te_coord* end_of_second = end_near(second, hit.point, tol);
        if (!end_of_first || !end_of_second || same_xy(*end_of_first, *end_of_second)) continue;
        const bool first_is_lower = end_of_first->x != end_of_second->x ? end_of_first->x < end_of_second->x
                                                                        : end_of_first->y < end_of_second->y;
        hit.point = first_is_lower ? *end_of_first : *end_of_second;
        if (first_is_lower) {
            hit.index_a = -1;
            place_by_end(second, *end_of_second, hit.point, hit.index_b, hit.distance_b);
        } else {
            hit.index_b = -1;
            place_by_end(first, *end_of_first, hit.point, hit.index_a, hit.distance_a);
        }
    }
}

int node_with(const kernel_row& kernels, chain_pair& pair, end_tolerance mode) {
    chain_sweep& sweep = pair.sweep;
    if (!is_live(sweep.chain(pair.a)) || !is_live(sweep.chain(pair.b))) return 1;
    const kernel_choice kernel = kernels.choice_for(sweep.chain(pair.b).type);
    hit_list hits;
    if (!sweep.index_segments_of(pair.a) || !sweep.index_segments_of(pair.b) ||
        !kernel(sweep.indexed(pair.a), sweep.indexed(pair.b), hits)) {
        return 0;
    }
    const double run_tol = std::max(pair.tol, default_work_tolerance);
    meet_at_lower_end(hits, sweep.chain(pair.a), sweep.chain(pair.b), kernel.swapped, run_tol);
    return hits.empty() || gx_te_intersect_process(pair, hits, kernel.side_of_a(), mode);
}

}  // namespace

int gx_te_fuzzy_int_prim(chain_pair& pair) {
    const auto cross_with = [&](const kernel_row& kernels) { return node_with(kernels, pair, end_tolerance::of_run); };
    switch (pair.sweep.chain(pair.a).type) {
        case chain_type::path: return cross_with(gx_te_fuzzy_int_path_any);
        case chain_type::line: return cross_with(gx_te_fuzzy_int_line_any);
        case chain_type::arc: return cross_with(gx_te_fuzzy_int_arc_any);
        case chain_type::circle: return cross_with(gx_te_fuzzy_int_circle_any);
        case chain_type::curve: return cross_with(gx_te_fuzzy_int_curve_any);
        default: return 1;
    }
}

int gx_te_fuzzy_proj_prim(chain_pair& pair) {
    const auto project_with = [&](const kernel_row& kernels) {
        return node_with(kernels, pair, end_tolerance::of_vertex);
    };
    switch (pair.sweep.chain(pair.a).type) {
        case chain_type::node: return project_with(gx_te_fuzzy_proj_node_any);
        case chain_type::path: return project_with(gx_te_fuzzy_proj_path_any);
        case chain_type::line: return project_with(gx_te_fuzzy_proj_line_any);
        case chain_type::arc: return project_with(gx_te_fuzzy_proj_arc_any);
        case chain_type::circle: return project_with(gx_te_fuzzy_proj_circle_any);
        case chain_type::curve: return project_with(gx_te_fuzzy_proj_curve_any);
        default: return 1;
    }
}
