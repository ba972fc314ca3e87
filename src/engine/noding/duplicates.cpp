// Finding chains that lie on top of each other, and merging what they know about their inputs.
#include "engine/noding/duplicates.hpp"

#include <algorithm>
#include <array>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/identical.hpp"
#include "engine/noding/noding.hpp"

namespace {

// ---- Which test suits a pair. Types without one are never identical.

struct pair_under_test {
    gx_te_chain &a, &b;
    const double* tol;
    bool& same;

    using identity_test = int(gx_te_chain&, gx_te_chain&, const double*, bool&);
    int test(identity_test identical) const { return identical(a, b, tol, same); }
    int test_swapped(identity_test identical) const { return identical(b, a, tol, same); }
};

int gx_te_duplicates_path_any(const pair_under_test& pair) {
    switch (pair.b.type) {
        case chain_type::path: return pair.test(gx_te_identical_paths);
        case chain_type::line: return pair.test(gx_te_identical_path_line);
        default: return 1;
    }
}

int gx_te_duplicates_line_any(const pair_under_test& pair) {
    switch (pair.b.type) {
        case chain_type::path: return pair.test_swapped(gx_te_identical_path_line);
        case chain_type::line: return pair.test(gx_te_identical_lines);
        case chain_type::arc: return pair.test_swapped(gx_te_identical_arc_line);
        case chain_type::curve: return pair.test_swapped(gx_te_identical_curve_line);
        default: return 1;
    }
}

int gx_te_duplicates_arc_any(const pair_under_test& pair) {
    switch (pair.b.type) {
        case chain_type::line: return pair.test(gx_te_identical_arc_line);
        case chain_type::arc: return pair.test(gx_te_identical_arcs);
        case chain_type::circle: return pair.test(gx_te_identical_arc_circle);
        default: return 1;
    }
}

int gx_te_duplicates_circle_any(const pair_under_test& pair) {
    switch (pair.b.type) {
        case chain_type::arc: return pair.test_swapped(gx_te_identical_arc_circle);
        case chain_type::circle: return pair.test(gx_te_identical_circles);
        default: return 1;
    }
}

int gx_te_duplicates_curve_any(const pair_under_test& pair) {
    switch (pair.b.type) {
        case chain_type::line: return pair.test(gx_te_identical_curve_line);
        case chain_type::curve: return pair.test(gx_te_identical_curves);
        default: return 1;
    }
}

int gx_te_duplicates_node_any(const pair_under_test& pair) {
    return !is_node(pair.b) || pair.test(gx_te_identical_nodes);
}

int test_by_types(const pair_under_test& pair) {
    switch (pair.a.type) {
        case chain_type::path: return gx_te_duplicates_path_any(pair);
        case chain_type::line: return gx_te_duplicates_line_any(pair);
        case chain_type::arc: return gx_te_duplicates_arc_any(pair);
        case chain_type::circle: return gx_te_duplicates_circle_any(pair);
        case chain_type::curve: return gx_te_duplicates_curve_any(pair);
        case chain_type::node: return gx_te_duplicates_node_any(pair);
        default: return 1;
    }
}

// ---- Parents

// The compressed parent lists of a chain, seen in the survivor's direction.
struct chain_sides {
    nlst *&left, *&right;
};

// Whether a source other than this one lies on either chain.
bool carries_another_source(chain_sides one, chain_sides other, const gx_te_parent& source) {
    const auto is_another = [&](const gx_te_parent& parent) { return !same_source(parent, source); };
    return std::ranges::any_of(std::array{one.left, one.right, other.left, other.right},
                               [&](const nlst* side) { return std::ranges::any_of(parents_in(side), is_another); });
}

// Notes the sources that lie only left of one chain and only right of the other where one is a hole that another ring
// of the same input fills, so that no border of theirs is left there and the regions tell whether the input covers
// both sides or neither.
bool note_filled_holes(chain_sides one, chain_sides other, scratch_list<gx_te_parent>& borderless) {
    for (const gx_te_parent& on_left : parents_in(one.left)) {
        const gx_te_parent* const on_right = gx_te_find_source(other.right, on_left);
        if (!on_right || gx_te_find_source(one.right, on_left) || gx_te_find_source(other.left, on_left)) continue;
        const bool one_hole =
            gx_te_parent_flag_test(on_left, GX_TE_PARENT_HOLE) != gx_te_parent_flag_test(*on_right, GX_TE_PARENT_HOLE);
        if (one_hole && !borderless.append(on_left)) return false;
    }
    return true;
}

// Notes the polygon sources whose edges along the merged chain have no step, as where as many edges of one input run
// each way along it: the two edges of a tip narrower than the tolerance, say, each of which has the input on the side
// of the sliver between them, merged with each other and with another input's edge in any order. A step of 0 cannot
// tell those from two polygons of the input that share an edge; where no other input lies along the chain the border
// is kept, since an edge with the input on both sides is dropped all the same, but along another input's edge the
// side that the tip claims would count against that input's face.
bool note_cancelling_edges(chain_sides merged, scratch_list<gx_te_parent>& borderless) {
    for (const gx_te_parent& on_left : parents_in(merged.left)) {
        const gx_te_parent* const on_right = gx_te_find_source(merged.right, on_left);
        if (!on_right || !is_polygon_edge(on_left) || !is_polygon_edge(*on_right)) continue;
        const bool cancel = gx_te_cover_step(merged.left, merged.right, on_left) == 0 &&
                            gx_te_parent_flag_test(on_left, GX_TE_PARENT_HOLE) ==
                                gx_te_parent_flag_test(*on_right, GX_TE_PARENT_HOLE) &&
                            carries_another_source(merged, merged, on_left);
        if (cancel && !borderless.append(on_left)) return false;
    }
    return true;
}

// A source that the side carries already is left as it is: the note would add to the count of its edges, and so hide
// its step across the chain.
bool append_as_boundary(std::span<const gx_te_parent> parents, nlst*& side) {
    const uint32_t own = count_of(side);
    for (gx_te_parent parent : parents) {
        const auto is_it = [&](const gx_te_parent& other) { return same_source(other, parent); };
        if (!gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE) ||
            std::ranges::any_of(parents_in(side).first(own), is_it)) {
            continue;
        }
        gx_te_parent_flag_set(parent, GX_TE_PARENT_BOUNDARY);
        if (!append(side, parent)) return false;
    }
    return true;
}

// Surfaces that only share a border still intersect in it, so each is noted, as a boundary, on the other side too.
bool mirror_surfaces(chain_sides chain) {
    const uint32_t right_count = count_of(chain.right);
    if (!append_as_boundary(parents_in(chain.left), chain.right) ||
        !append_as_boundary(parents_in(chain.right).first(right_count), chain.left)) {
        return false;
    }
    gx_te_parents_compress(chain.left);
    gx_te_parents_compress(chain.right);
    return true;
}

bool mirror_surfaces(gx_te_chain& chain) { return mirror_surfaces({chain.left, chain.right}); }

// Takes off the notes that a surface only borders a side, and answers whether there were any.
bool drop_border_notes(std::initializer_list<nlst*> sides) {
    bool dropped = false;
    for (nlst* side : sides) {
        dropped = dropped || gx_te_parents_count_flagged(side, GX_TE_PARENT_BOUNDARY) > 0;
        gx_te_parents_drop_flagged(side, GX_TE_PARENT_BOUNDARY);
    }
    return dropped;
}

// A note that a surface borders a side is no edge of it that runs that way, so the notes are set aside while the edges
// are counted, and made again from the sources that are left.
int gx_te_duplicates_merge_sides(chain_sides survivor, chain_sides victim, bool& dropped_a_border) {
    const bool noted_borders = drop_border_notes({survivor.left, survivor.right, victim.left, victim.right});
    for (nlst* list : {survivor.left, survivor.right, victim.left, victim.right}) gx_te_parents_compress(list);
    scratch_list<gx_te_parent> borderless;
    if (!note_filled_holes(survivor, victim, borderless) || !note_filled_holes(victim, survivor, borderless) ||
        !gx_te_merge_parents_lists(survivor.left, victim.left) ||
        !gx_te_merge_parents_lists(survivor.right, victim.right)) {
        return 0;
    }
    for (nlst* list : {survivor.left, survivor.right}) gx_te_parents_compress(list);
    if (!note_cancelling_edges(survivor, borderless)) return 0;
    dropped_a_border = !borderless.empty();
    for (nlst* list : {survivor.left, survivor.right}) {
        for (const gx_te_parent& dropped : borderless) {
            remove_where<gx_te_parent>(list, [&](const gx_te_parent& parent) { return same_source(parent, dropped); });
        }
    }
    return !noted_borders || mirror_surfaces(survivor);
}

bool run_opposite_ways(gx_te_chain& a, gx_te_chain& b) {
    const auto has_ends = [](const gx_te_chain& chain) { return !is_node(chain) && chain.type != chain_type::circle; };
    if (!has_ends(a) || !has_ends(b)) return false;
    const auto of_a = gx_te_form_start_end(a), of_b = gx_te_form_start_end(b);
    if (!of_a || !of_b) return false;
    if (gx_te_fuzzy_chain_closed(a, engine_tolerance) && gx_te_fuzzy_chain_closed(b, engine_tolerance)) {
        return gx_te_geo_chain_clockwise(a) != gx_te_geo_chain_clockwise(b);
    }
    return squared_distance(*of_a->first, *of_b->last) < squared_distance(*of_a->first, *of_b->first);
}

int gx_te_duplicates_merge_parents(gx_te_chain& victim, gx_te_chain& survivor, bool& dropped_a_border) {
    const chain_sides kept{survivor.left, survivor.right};
    return run_opposite_ways(survivor, victim)
               ? gx_te_duplicates_merge_sides(kept, {victim.right, victim.left}, dropped_a_border)
               : gx_te_duplicates_merge_sides(kept, {victim.left, victim.right}, dropped_a_border);
}

// Where the edge of a hole and that of another polygon of the same input that fills it become one chain, the input lies
// on both sides, yet the merge has left that to the regions. An intersection cannot: the chain lies on the hole's ring
// and on the filler's, so the regions may place it in the hole and drop it, though it bounds a hole of the other
// operand, and so may the two edges of a narrow tip that have become one chain with the other operand's edge. So the
// sources that the merge took off the survivor go back on both of its sides, as covering them.
bool cover_dropped_border(gx_te_chain& survivor, const gx_te_chain& victim) {
    const auto was_taken_off = [&](const gx_te_parent& parent) {
        return gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE) && !gx_te_find_source(survivor.left, parent) &&
               !gx_te_find_source(survivor.right, parent);
    };
    scratch_list<gx_te_parent> taken_off;
    for (const nlst* side : {victim.left, victim.right}) {
        for (const gx_te_parent& parent : parents_in(side)) {
            if (was_taken_off(parent) && !taken_off.append(parent)) return false;
        }
    }
    for (gx_te_parent parent : taken_off) {
        gx_te_parent_flag_clear(parent, GX_TE_PARENT_HOLE);
        if (!append(survivor.left, parent) || !append(survivor.right, parent)) return false;
    }
    gx_te_parents_compress(survivor.left);
    gx_te_parents_compress(survivor.right);
    return true;
}

// ---- Sweeps

// Calls test(chain, later chain) for the neighbours, as long as the chain is live.
template <class Test>
int test_neighbours(chain_sweep& sweep, int32_t row, double tol, Test test) {
    gx_te_chain& chain = sweep.chain(row);
    if (is_region(chain)) return 1;
    chain_rows neighbours;
    if (!gx_te_cluster_clean_points(chain, false, tol) || !sweep.neighbours(row, neighbours, sweep_finds::no_regions)) {
        return 0;
    }
    for (const int32_t other : neighbours) {
        if (!is_live(chain)) break;
        if (!test(chain, sweep.chain(other))) return 0;
    }
    return 1;
}

}  // namespace

int merge_chain_into(gx_te_chain& survivor, gx_te_chain& victim) {
    if (!is_live(survivor) || !is_live(victim)) return 1;
    bool dropped_a_border = false;
    if (!gx_te_duplicates_merge_parents(victim, survivor, dropped_a_border)) return 0;
    survivor.lookup = std::min(survivor.lookup, victim.lookup);
    survivor.lookup_max = std::max(survivor.lookup_max, victim.lookup_max);
    // Where a border is dropped the chain no longer tells which side its input covers: it has left that to the regions,
    // so no ring may be passed over as the chain's own.
    const bool has_one_owner = survivor.pid != 0 && victim.pid != 0 && !dropped_a_border;
    survivor.pid = has_one_owner ? std::max(survivor.pid, victim.pid) : 0;
    victim.status = chain_status::deleted;
    return 1;
}

int gx_te_duplicates_merge_chains(gx_te_chain& a, gx_te_chain& b) {
    return b.adjuster && !a.adjuster ? merge_chain_into(b, a) : merge_chain_into(a, b);
}

int gx_te_duplicates_prim(gx_te_chain& a, gx_te_chain& b, const double* tol, const gx_te_rules& rules, bool& same) {
    same = false;
    if (a.id == b.id || !is_live(a) || !is_live(b)) return 1;
    if (is_straight(a) && is_straight(b) && !may_be_identical_straight(a, b, tol)) return 1;
    // An arc and its circle both live on, and it is the arc that they have in common.
    const bool b_is_the_common_part = a.type == chain_type::circle && b.type == chain_type::arc;
    const bool both_owned = a.pid != 0 && b.pid != 0;
    if (!test_by_types({a, b, tol, same})) return 0;
    if (!same || rules.primary != GX_TE_INTERSECT) return 1;
    gx_te_chain& survivor = b_is_the_common_part || !is_live(a) ? b : a;
    const gx_te_chain& victim = &survivor == &a ? b : a;
    // The merge leaves no owner only where it drops a border; the victim keeps its parents.
    const bool dropped_a_border = both_owned && survivor.pid == 0 && !is_live(victim);
    return (!dropped_a_border || cover_dropped_border(survivor, victim)) && mirror_surfaces(survivor);
}

int gx_te_duplicates_removal(chain_sweep& sweep, int32_t row, double tol, bool per_vertex, const gx_te_rules& rules) {
    return test_neighbours(sweep, row, tol, [&](gx_te_chain& a, gx_te_chain& b) {
        bool same = false;
        return gx_te_duplicates_prim(a, b, per_vertex ? nullptr : &tol, rules, same);
    });
}

int gx_te_duplicates_node_removal(chain_sweep& sweep, int32_t row, double tol, bool per_vertex) {
    return test_neighbours(sweep, row, tol, [&](gx_te_chain& a, gx_te_chain& b) {
        if (!is_node(a) && !is_node(b)) return 1;
        gx_te_chain &node = is_node(a) ? a : b, &other = is_node(a) ? b : a;
        // One long ring may have any number of nodes within its mer, and few of them near a vertex.
        if (!sweep.index_segments_of(other.id)) return 0;
        const box2d window = widened(box_of(node.mer), tol + 2 * fuzzy_floor);
        if (for_each_vertex_near(sweep.indexed(other.id), window, [](uint32_t) { return false; })) return 1;
        bool same = false;
        return gx_te_identical_node_linear(node, other, per_vertex ? nullptr : &tol, same);
    });
}
