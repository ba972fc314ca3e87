// The passes that find crossings of polylines without cutting them: the crossings become vertices, or records.
#include "engine/noding/chain_pair.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/crossing.hpp"
#include "engine/noding/noding.hpp"
#include "engine/noding/projection.hpp"
#include "engine/noding/split.hpp"

namespace {

// What a pass does with the points that it finds.
struct crossing_use {
    nlst** records;  // null: insert them as vertices
    bool at_vertices;
    double tol;
};

// Curved chains take no part, and whole rings meet only each other.
kernel_choice kernel_for(const gx_te_chain& a, const gx_te_chain& b) {
    // Each kernel has a fixed operand order, so the table that meets a pair the other way round
    // wraps it in swapped: a path and a line go to gx_te_fuzzy_int_vect_path, which takes the line
    // first.
    static constexpr kernel_row for_node{
        .node = {gx_te_fuzzy_proj_node_on_node},
        .path = {gx_te_fuzzy_proj_node_on_path},
        .line = {gx_te_fuzzy_proj_node_on_line},
    };
    static constexpr kernel_row for_path{
        .node = swapped(gx_te_fuzzy_proj_node_on_path),
        .path = {gx_te_fuzzy_int_path_path},
        .line = swapped(gx_te_fuzzy_int_vect_path),
    };
    static constexpr kernel_row for_line{
        .node = swapped(gx_te_fuzzy_proj_node_on_line),
        .path = {gx_te_fuzzy_int_vect_path},
        .line = {gx_te_fuzzy_int_vect_vect},
    };
    switch (a.type) {
        case chain_type::node: return for_node.choice_for(b.type);
        case chain_type::path: return for_path.choice_for(b.type);
        case chain_type::line: return for_line.choice_for(b.type);
        // Any other type of a gives a null kernel unless both chains are regions;
        // cross_with_neighbours skips such pairs.
        default: return {is_region(a) && is_region(b) ? gx_te_fuzzy_int_reg_reg : nullptr};
    }
}

int gx_te_intersect_form_split_nodes(const hit_list& hits, gx_te_chain& chain, operand_side side, crossing_use use) {
    split_points points;
    // A failed check answers 0, but a chain left with no points after it is not touched and counts
    // as success.
    if (!gx_te_intersect_check_intr(chain, hits, side, points, use.tol, end_tolerance::of_run)) return 0;
    if (points.empty()) return 1;
    return use.records ? gx_te_split_linear_record_intr(chain, points, *use.records, use.at_vertices, use.tol)
                       : gx_te_split_chain_cross(chain, points, use.tol);
}

int cross_with_itself(gx_te_chain& chain, crossing_use use) {
    hit_list hits;
    return is_curved(chain) || (gx_te_fuzzy_int_self_sweep(chain, hits) &&
                                gx_te_intersect_form_split_nodes(hits, chain, operand_side::both, use));
}

int cross_pair(indexed_chain a, indexed_chain b, crossing_use use) {
    const kernel_choice kernel = kernel_for(a.chain, b.chain);
    hit_list hits;
    // The hits are gathered once, before either chain changes, then read once for each side. After
    // a swapped kernel the positions on a lie under the other side, so a fixed side here would
    // apply them to the wrong chain.
    return kernel(a, b, hits) && gx_te_intersect_form_split_nodes(hits, a.chain, kernel.side_of_a(), use) &&
           gx_te_intersect_form_split_nodes(hits, b.chain, opposite(kernel.side_of_a()), use);
}

int cross_with_neighbours(chain_sweep& sweep, int32_t row, bool self, crossing_use use) {
    gx_te_chain& chain = sweep.chain(row);
    chain_rows neighbours;
    // Cleaning comes first and the chain's own crossings next, so when crossings are inserted, the
    // neighbours meet a chain that already has those vertices.
    if (!gx_te_cluster_clean_points(chain, false, use.tol) || (self && !cross_with_itself(chain, use)) ||
        !sweep.neighbours(row, neighbours)) {
        return 0;
    }
    for (const int32_t other : neighbours) {
        // Once the chain is no longer live, the remaining neighbours are passed over and the pass
        // still answers 1.
        if (!is_live(chain)) break;
        if (!kernel_for(chain, sweep.chain(other)).kernel) continue;
        // Asked again for each neighbour, since crossings with an earlier one may have put
        // vertices into this chain and so shifted its segment numbers.
        if (!sweep.index_segments_of(row) || !sweep.index_segments_of(other) ||
            !cross_pair(sweep.indexed(row), sweep.indexed(other), use)) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

int gx_te_intersect_pathline(chain_sweep& sweep, int32_t row, bool self, double tol) {
    // The false has no effect, as at_vertices is read only when there are records.
    return cross_with_neighbours(sweep, row, self, {nullptr, false, tol});
}

int gx_te_intersect_pathline_record(chain_sweep& sweep, int32_t row, nlst*& records, bool self, bool at_vertices,
                                    double tol) {
    return cross_with_neighbours(sweep, row, self, {&records, at_vertices, tol});
}

int gx_te_intersect_polylines(gx_te_chain& a, gx_te_chain& b, nlst** records, double tol, bool at_vertices) {
    const crossing_use use{records, at_vertices, tol};
    // Addresses are compared, so an equal copy counts as a second chain. The pair goes in without
    // run indexes, and neither chain is cleaned beforehand as cross_with_neighbours does for its
    // own.
    return &a == &b ? cross_with_itself(a, use) : cross_pair(a, b, use);
}
