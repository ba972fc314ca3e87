// The pipeline from encoded chains to results. docs/architecture.md tells what each stage is for.
//
//     set up -> region filter -> noding -> leaving -> formation -> output
#include "engine/driver/assembly.hpp"

#include "engine/core/links.hpp"
#include "engine/driver/collector.hpp"
#include "engine/formation/leaving.hpp"
#include "engine/formation/linear_formation.hpp"
#include "engine/formation/node_formation.hpp"
#include "engine/formation/surface_formation.hpp"
#include "engine/noding/noding.hpp"
#include "runtime/report.hpp"

namespace {

// Carries one chain list through a run, its stages editing it in place and a false answer ending
// the run. set_up fixes two values in the shared rules: stats.max_dim then selects the noding, and
// topology the formation. gx_te_process_chains may finish an operator by itself and says so
// through done, in which case leaving and formation are skipped. Cutting operators take the same
// path with the output callback exchanged for a collector, which is flushed to the host after the
// last stage.
constexpr reporter report{"gx_te_assembly"};

// Sorts and links the chains inside their universe, and checks the rules against what the inputs turned out to be.
bool set_up(nlst* chains, gx_te_rules& rules) {
    gx_te_assemble_set_increment(chains);
    sort_chains(chains);
    const double clearance = std::max(rules.tol.same_tol, rules.stats.max_tol);
    if (!gx_te_link_largest_mer(chains, rules.stats.accumulated, clearance)) return false;
    gx_te_link_setup(chains);

    // Has to come before the verification, which judges the topology: an unset one would otherwise
    // be checked in place of the one the inputs imply.
    gx_te_link_topology(rules);
    if (!gx_te_rules_verify(&rules)) return false;
    // The verification has judged the topology; this judges the input dimension, which can be
    // higher, as when surfaces are formed into lines.
    return gx_te_check_aggregation(rules.stats.max_dim, rules.primary, rules.secondary) ||
           abort_run(rules, GX_TE_ERROR_BAD_COMBINATION);
}

// Tightening bends the edges that lead to a knot, which may make them meet others and form a new one.
bool remove_knots(nlst* chains, const gx_te_rules& rules) {
    constexpr int most_rounds = 4;
    if (rules.no_tolerance == 1) return true;
    // Each round can form new knots, so the rounds are capped at four. Reaching the cap is no
    // failure: the chains go on as the last round left them.
    for (int round = 0; round < most_rounds; ++round) {
        bool moved = false;
        if (!tighten_knots(chains, rules.tol.same_tol, moved)) return false;
        if (!moved) break;
        if (!gx_te_process_chains_cleanup(chains, rules) || !gx_te_process_chains_intersect(chains, rules)) {
            return false;
        }
    }
    return true;
}

// Makes the chains meet only at their ends, with no two of them coinciding.
bool node_lines(nlst* chains, gx_te_rules& rules) {
    // Vertices are drawn together first, so that chains a hair apart can become identical and be
    // merged. An announcement that is refused stops the sequence just as a failed step does.
    const bool cut = announce(rules, GX_TE_EVENT_PRIMARY_CLUSTERING) && gx_te_process_chains_cluster(chains, rules) &&
                     announce(rules, GX_TE_EVENT_PRIMARY_DUPLICATES) &&
                     gx_te_process_chains_duplicate(chains, rules, true) && announce(rules, GX_TE_EVENT_OVERLAPPING) &&
                     gx_te_process_chains_touch(chains, rules) && gx_te_process_chains_filter(chains, rules) &&
                     announce(rules, GX_TE_EVENT_INTERSECTION) && gx_te_process_chains_intersect(chains, rules);
    if (!cut || rules.no_touch == 1) return cut;
    if (!remove_knots(chains, rules)) return false;

    // Cutting has made new vertices and pieces, which may again lie on each other.
    return announce(rules, GX_TE_EVENT_FINAL_CLUSTERING) && gx_te_process_chains_cluster(chains, rules) &&
           announce(rules, GX_TE_EVENT_FINAL_DUPLICATES) && gx_te_process_chains_duplicate(chains, rules, true) &&
           gx_te_process_chains_duplicate_nodes(chains, rules);
}

bool node_points(nlst* chains, gx_te_rules& rules) {
    return announce(rules, GX_TE_EVENT_PRIMARY_DUPLICATES) && gx_te_process_chains_duplicate(chains, rules, true) &&
           announce(rules, GX_TE_EVENT_FINAL_CLUSTERING) && gx_te_process_chains_cluster(chains, rules);
}

bool node_chains(nlst* chains, gx_te_rules& rules) {
    // The working dimension decides here, not the topology: surfaces that are to become lines
    // still need their edges noded.
    switch (rules.stats.max_dim) {
        case GX_TE_TOPOLOGY_NODE: return node_points(chains, rules);
        case GX_TE_TOPOLOGY_LINEAR:
        case GX_TE_TOPOLOGY_SURFACE: return node_lines(chains, rules);
        default: return abort_run(rules, GX_TE_ERROR_BAD_TOPOLOGY);
    }
}

// Most operators form what the topology says; a few have results of one dimension only.
int32_t result_dimension(const gx_te_rules& rules) {
    if (is_buffering(rules.primary)) return GX_TE_TOPOLOGY_SURFACE;
    if (is_distance(rules.primary)) return GX_TE_TOPOLOGY_NODE;
    const bool forms_edges = is_one_of(rules.primary, GX_TE_BRANCH, GX_TE_ADJACENT, GX_TE_SHARED);
    return forms_edges && rules.topology == GX_TE_TOPOLOGY_SURFACE ? GX_TE_TOPOLOGY_LINEAR : rules.topology;
}

bool form_features(nlst* chains, gx_te_rules& rules) {
    if (rules.topology < GX_TE_TOPOLOGY_NODE || rules.topology > GX_TE_TOPOLOGY_SURFACE) {
        return abort_run(rules, GX_TE_ERROR_BAD_TOPOLOGY);
    }
    constexpr bool quiet = false;
    switch (result_dimension(rules)) {
        case GX_TE_TOPOLOGY_NODE: return gx_te_node_ff(chains, rules, quiet);
        case GX_TE_TOPOLOGY_LINEAR: return gx_te_linear_ff(chains, rules, quiet);
        default: return gx_te_poly_ff(chains, rules, quiet);
    }
}

bool run_stages(nlst* chains, gx_te_rules& rules) {
    if (!announce(rules, GX_TE_EVENT_SETUP) || !set_up(chains, rules)) return false;
    if (!gx_te_process_region_filter(rules, chains)) return false;

    bool done = false;
    // Distance operators skip the noding, so done stays false and they go on to leaving and
    // formation.
    if (!is_distance(rules.primary) && !gx_te_process_chains(rules, chains, done)) return false;
    if (done) return true;

    if (!announce(rules, GX_TE_EVENT_CLEANUP) || !gx_te_leaving(chains, rules)) return false;
    return announce(rules, GX_TE_EVENT_FORMATION) && form_features(chains, rules);
}

// A cutting operator forms its pieces one by one, but hands on those of the same inputs as one geometry.
bool run_stages_collecting(nlst* chains, gx_te_rules& rules) {
    output_collector collected;
    const gx_te_callback output = std::exchange(rules.output, make_callback(gx_te_assemble_collect_method, &collected));
    const bool formed = run_stages(chains, rules);
    // Restored before the flush, which hands on through rules.output, and also after a failure,
    // since the collector is a local that dies with this call.
    rules.output = output;
    return formed && gx_te_assemble_flush_collected(collected, rules);
}

}  // namespace

int gx_te_assemble_chains(gx_te_chain_list* chains, gx_te_rules* rules) {
    if (!chains || !rules) return report.engine_fault();
    if (!announce(*rules, GX_TE_EVENT_PROCESSING)) return 0;
    if (!has_chains(chains)) {
        // Without chains the inside-out box of the defaults would remain, so the extent is set to
        // zeros.
        rules->stats.accumulated = {};
        return 1;
    }
    return is_cutting(rules->primary) ? run_stages_collecting(chains, *rules) : run_stages(chains, *rules);
}

int gx_te_process_chains(gx_te_rules& rules, nlst* chains, bool& done) {
    // Set up front for the operators that return early; only after noding is it worked out from
    // the list.
    done = true;
    if (!has_chains(chains)) return 1;
    const bool compares = needs_two_features(rules.primary) || is_distance(rules.primary);
    // A single feature has nothing to be compared with, so the list is emptied and nothing is left
    // to form.
    if (compares && rules.stats.features < 2) return gx_te_geo_chain_list_reset(chains);

    switch (rules.primary) {
        case GX_TE_LOADER: return gx_te_geo_chain_list_reset(chains);
        case GX_TE_CONVEX_HULL: return gx_te_process_chains_convex_hull(chains, rules);
        case GX_TE_BOUNDARY: return gx_te_linear_ff(chains, rules, false);
        case GX_TE_INTERSECT_NODES:
            if (rules.secondary == GX_TE_SECONDARY_ALL_CROSSING &&
                !(announce(rules, GX_TE_EVENT_PRIMARY_DUPLICATES) &&
                  gx_te_process_chains_duplicate(chains, rules, true))) {
                return 0;
            }
            return gx_te_process_chains_intersect_nodes(chains, rules);
        case GX_TE_ADJACENT:
            if (!gx_te_process_chains_regions(chains, rules)) return 0;
            break;
        default: break;
    }
    if (!node_chains(chains, rules)) return 0;
    done = !has_chains(chains);
    return 1;
}

void gx_te_assemble_set_increment(nlst* chains) {
    const uint32_t count = count_of(chains);
    // Half of 1 would be 0, so a single chain gets an increment of 2; 100 chains get 50.
    if (count > 0) nlst_set_inc(chains, count == 1 ? 2 : count / 2);
}

void gx_te_link_topology(gx_te_rules& rules) {
    uint32_t& dimension = rules.stats.max_dim;
    if (is_cutting(rules.primary) || rules.primary == GX_TE_DIFFERENCE) {
        // The second operand's dimension is ignored from here on: lines split by surfaces are
        // noded and formed as lines, even when the host asked for another topology.
        dimension = rules.stats.dim_first;
        rules.topology = static_cast<int32_t>(dimension);
    }
    if (rules.primary == GX_TE_BRANCH && dimension == GX_TE_TOPOLOGY_SURFACE) dimension = GX_TE_TOPOLOGY_LINEAR;

    if (dimension == GX_TE_TOPOLOGY_ANY) return;
    if (rules.topology == GX_TE_TOPOLOGY_ANY) rules.topology = static_cast<int32_t>(dimension);
    // Lines that are to form surfaces are noded as surfaces. For a branch with surface topology
    // this raises the dimension again, and result_dimension later turns the output to lines.
    dimension = std::max(dimension, static_cast<uint32_t>(rules.topology));
}
