// The steps of the pipeline that walk the linked chains. Each decides whether it applies to the run and to a chain, and
// leaves the geometry to a pass of the noding layer; one chain_sweep per walk finds that pass its neighbours.
#include "engine/core/chain_shape.hpp"
#include "engine/core/links.hpp"
#include "engine/driver/assembly.hpp"
#include "engine/formation/convex_hull.hpp"
#include "engine/formation/node_formation.hpp"
#include "engine/noding/coord_refs.hpp"
#include "engine/noding/noding.hpp"
#include "engine/noding/split_point.hpp"

namespace {

// In `polyr`, which has no other use before formation.
constexpr int32_t listed_for_touch = 0;

// Calls pass(sweep, row) for each live chain, and unlinks those that do not survive.
template <class Pass>
bool sweep_chains(nlst* chains, const gx_te_rules& rules, Pass pass) {
    chain_sweep sweep(chains);
    return walk_live_chains(chains, rules, [&](int32_t row) { return pass(sweep, row); });
}

// The same for a pass whose findings point into the chains: nothing is unlinked or freed.
template <class Pass>
bool survey_chains(nlst* chains, const gx_te_rules& rules, Pass pass) {
    chain_sweep sweep(chains);
    // Chains that are not live are skipped but stay linked, so rows and references gathered
    // earlier in the walk remain valid. A false answer from announce_progress ends the walk as a
    // failure does.
    for (const int32_t row : linked_rows(chains)) {
        if (!announce_progress(rules)) return false;
        if (is_live(chain_at(chains, row)) && !pass(sweep, row)) return false;
    }
    return true;
}

// A chain already marked in `polyr` is not appended again, so each row is listed at most once
// however many neighbours lead to it. Chains that are not straight are passed over, which is no
// failure: false means only that the append failed.
bool list_for_touch(gx_te_chain& chain, int32_t row, chain_rows& rows) {
    if (!is_straight(chain) || chain.polyr != no_face) return true;
    chain.polyr = listed_for_touch;
    return rows.append(row);
}

// The places that INTERSECT_NODES may answer with: vertices of chains, and crossings that are no vertices.
struct node_candidates {
    owned_list<gx_te_coord_ref> vertices;
    owned_list<gx_te_split_record> crossings;
};

// Collects what one chain contributes under the run's secondary operation. Vertices and crossings
// go into separate lists, which gx_te_process_chains_intersect_nodes brings together once all
// chains have been visited.
bool find_node_candidates(chain_sweep& sweep, int32_t row, const gx_te_rules& rules, node_candidates& found) {
    const double tol = rules.tol.same_tol;
    const auto list_vertices = [&](vertex_choice choice) -> bool {
        return gx_te_duplicates_path_clip(sweep.chain(row), found.vertices.slot(), row, nullptr, nullptr, choice);
    };
    const auto record_crossings = [&](bool at_vertices) -> bool {
        return gx_te_intersect_pathline_record(sweep, row, found.crossings.slot(), false, at_vertices, tol);
    };
    switch (rules.secondary) {
        case GX_TE_SECONDARY_COMMON_CROSS:
            return gx_te_intersect_polylines(sweep.chain(row), sweep.chain(row), &found.crossings.slot(), tol, false);
        case GX_TE_SECONDARY_COMMON_TOUCH: return list_vertices(vertex_choice::touches);
        case GX_TE_SECONDARY_COMMON_ENDS: return list_vertices(vertex_choice::ends);
        case GX_TE_SECONDARY_COMMON_ALL:
            // The intersection is given no list to fill, so what it finds can reach list_vertices
            // only through the chains. It must therefore come first, here and in the next case.
            return gx_te_intersect_pathline(sweep, row, false, tol) && list_vertices(vertex_choice::distinct);
        case GX_TE_SECONDARY_ALL_POINTS:
            return gx_te_intersect_pathline(sweep, row, true, tol) && list_vertices(vertex_choice::all);
        case GX_TE_SECONDARY_CROSSING: return record_crossings(false);
        case GX_TE_SECONDARY_ALL_CROSSING: return record_crossings(true);
        // Any other secondary operation lists the distinct vertices without looking for crossings.
        default: return list_vertices(vertex_choice::distinct);
    }
}

}  // namespace

int gx_te_process_chains_cluster(nlst* chains, const gx_te_rules& rules) {
    // The gate looks at the largest tolerance in the statistics, while the pass itself works with
    // `same_tol`.
    if (rules.no_tolerance == 1 || rules.stats.max_tol <= engine_tolerance) return 1;
    return sweep_chains(chains, rules, [&](chain_sweep& sweep, int32_t row) {
        return gx_te_cluster_chains(sweep, row, rules.cluster_path_mode == 1, rules.tol.same_tol);
    });
}

// `per_vertex` is only a request: with `no_tolerance` set to 1 the pass still runs, but without
// it.
int gx_te_process_chains_duplicate(nlst* chains, const gx_te_rules& rules, bool per_vertex) {
    return sweep_chains(chains, rules, [&](chain_sweep& sweep, int32_t row) {
        return gx_te_duplicates_removal(sweep, row, rules.tol.same_tol, per_vertex && rules.no_tolerance != 1, rules);
    });
}

int gx_te_process_chains_duplicate_nodes(nlst* chains, const gx_te_rules& rules) {
    // Only a dissolve that has counted points needs this walk.
    if (rules.primary != GX_TE_DISSOLVE || rules.stats.counts[GX_TE_COUNT_POINTS] == 0) return 1;
    return sweep_chains(chains, rules, [&](chain_sweep& sweep, int32_t row) {
        return gx_te_duplicates_node_removal(sweep, row, rules.tol.same_tol, false);
    });
}

// Lists the straight neighbours of a straight chain and then the chain itself. Regions are left
// out of the search.
int gx_te_process_chains_touch_collect(chain_sweep& sweep, int32_t row, chain_rows& rows) {
    if (!is_straight(sweep.chain(row))) return 1;
    chain_rows neighbours;
    if (!sweep.neighbours(row, neighbours, sweep_finds::no_regions)) return 0;

    const uint32_t listed = rows.size();
    for (const int32_t neighbour : neighbours) {
        if (!list_for_touch(sweep.chain(neighbour), neighbour, rows)) return 0;
    }
    // The chain joins only if its neighbours added something. If row 3 has the straight neighbours
    // 5 and 8 and 5 is listed already, 8 is appended and then 3. If nothing was added, no
    // neighbour was straight or all of those were listed before; a listed one is straight, so its
    // own turn searches round it too.
    return rows.size() == listed || list_for_touch(sweep.chain(row), row, rows);
}

int gx_te_process_chains_touch(nlst* chains, gx_te_rules& rules) {
    if (rules.no_touch == 1) return 1;
    chain_rows rows;
    const auto collect = [&](chain_sweep& sweep, int32_t row) {
        return gx_te_process_chains_touch_collect(sweep, row, rows);
    };
    // All rows are collected before any chain is changed, because the touch pass takes them as one
    // set. The survey unlinks nothing meanwhile.
    if (!survey_chains(chains, rules, collect)) return 0;

    bool replaced = false;
    if (!rows.empty() && !gx_te_fuzzy_int_path_touch(chains, rows.span(), replaced, rules)) return 0;
    // The cleanup is needed only when the touch pass reports that it replaced something.
    return !replaced || gx_te_process_chains_cleanup(chains, rules);
}

int gx_te_process_chains_filter(nlst* chains, const gx_te_rules& rules) {
    const gx_te_tol& tol = rules.tol;
    // The walk is skipped only when both filters are off; with one of them on, the other is passed
    // along as it is. Each chain is filtered by itself, so no sweep is needed.
    if (tol.dist_filter <= 0 && tol.bend_filter <= 0) return 1;
    return walk_live_chains(chains, rules, [&](int32_t row) {
        return gx_te_geo_filter_chain(chain_at(chains, row), tol.dist_filter, tol.bend_filter, tol.same_tol);
    });
}

int gx_te_process_chains_intersect(nlst* chains, const gx_te_rules& rules) {
    if (rules.no_touch == 1) return 1;
    const bool cross = rules.primary != GX_TE_ADJACENT;
    return sweep_chains(chains, rules, [&](chain_sweep& sweep, int32_t row) {
        // Regions answer true to be passed over without ending the walk;
        // gx_te_process_chains_regions deals with them.
        return is_region(sweep.chain(row)) ||
               gx_te_intersect_chains(sweep, row, true, cross, rules.tol.same_tol, rules);
    });
}

// The counterpart of gx_te_process_chains_intersect: here the regions are worked on and all other
// chains passed over. This is a survey, so nothing is unlinked.
int gx_te_process_chains_regions(nlst* chains, const gx_te_rules& rules) {
    return survey_chains(chains, rules, [&](chain_sweep& sweep, int32_t row) {
        return !is_region(sweep.chain(row)) || gx_te_intersect_pathline(sweep, row, true, rules.tol.same_tol);
    });
}

// Works in three stages: a survey collects candidates, the crossings are merged into the vertex
// list, and that list is output. The references point into the chains, which must stay in place
// until the output is done. Finding no nodes is a success without output.
int gx_te_process_chains_intersect_nodes(nlst* chains, gx_te_rules& rules) {
    if (row_count(chains) == 0) return 1;
    node_candidates found;
    const auto find = [&](chain_sweep& sweep, int32_t row) {
        return is_region(sweep.chain(row)) || find_node_candidates(sweep, row, rules, found);
    };
    if (!announce(rules, GX_TE_EVENT_INTERSECTION) || !survey_chains(chains, rules, find)) return 0;
    if (!gx_te_duplicates_intr_nodes_clip(found.crossings.get(), chains, found.vertices.slot(), nullptr, nullptr)) {
        return 0;
    }
    return found.vertices.empty() || gx_te_output_intersect_nodes(found.vertices.span(), chains, rules);
}

// Without chains this succeeds before the event is announced. A refused announcement answers 0 and
// no hull is made.
int gx_te_process_chains_convex_hull(nlst* chains, gx_te_rules& rules) {
    return row_count(chains) == 0 ||
           (announce(rules, GX_TE_EVENT_NODE_FORMATION) && gx_te_output_convex_hull(chains, rules));
}
