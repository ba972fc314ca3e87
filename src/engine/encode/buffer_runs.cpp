#include "engine/encode/buffer_runs.hpp"

#include "cogo/box_index.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/nested_run.hpp"
#include "engine/core/parents.hpp"
#include "engine/encode/feature.hpp"
#include "geometry/records.hpp"
#include "runtime/fail.hpp"
#include "vxgeo/encode.h"

namespace {

// Where the results of a nested run go.
struct main_list {
    gx_te_rules& rules;
    nlst* chains;
    const gx_te_keys* keys;  // null: those of each result's most common parent
};

// Encodes a result as the operator `primary` would, keeping it out of the counters of input and output. Its rings are
// searched for crossings of their own unless they are `known_simple`.
int encode_result(const main_list& target, spatialobject& geometry, gx_te_keys keys, uint32_t primary,
                  bool known_simple = false) {
    gx_te_rules rules = target.rules;
    rules.primary = primary;
    rules.postprocess = 0;  // the engine's own holes do not overlap
    if (primary == GX_TE_SINGLE) {
        rules.self_cross_check = known_simple ? 0 : 1;
        rules.topology = GX_TE_TOPOLOGY_SURFACE;
    }
    keys.filter = {};  // it spoke of the input's primitives, not of what became of them

    int32_t status;
    const int done =
        encode_lone_feature({&geometry, keys, nullptr, nullptr, centroid_choice::keep}, rules, target.chains, status);
    gx_te_statistics& stats = target.rules.stats;
    std::ranges::copy(stats.counts, rules.stats.counts);
    std::ranges::copy(stats.outputs, rules.stats.outputs);
    stats = rules.stats;
    return done;
}

int gx_te_buffer_output_geom_method(spatialobject* geometry, nlst* parents, void* data) {
    if (!has_primitives(geometry)) return 1;
    const main_list& target = *static_cast<main_list*>(data);
    if (target.keys) return encode_result(target, *geometry, *target.keys, GX_TE_SINGLE);

    gx_te_keys keys = make_keys();
    keys.tol = target.rules.tol;
    gx_te_parent_most_common(parents);
    if (count_of(parents) > 0) keys.key = parents_in(parents).front();
    return encode_result(target, *geometry, keys, GX_TE_SINGLE);
}

int gx_te_boundary_output_geom_method(spatialobject* geometry, nlst*, void* data) {
    if (!has_primitives(geometry)) return 1;
    const main_list& target = *static_cast<main_list*>(data);
    // The boundary is no second feature.
    const uint32_t features = target.rules.stats.features;
    const int done = encode_result(target, *geometry, *target.keys, GX_TE_INTERSECT);
    target.rules.stats.features = features;
    return done;
}

// A buffer is a surface whatever the outer run is to form of it.
gx_te_rules dissolving_rules(const gx_te_rules& outer, uint32_t primary) {
    gx_te_rules rules = nested_rules(outer, primary, GX_TE_SECONDARY_EXCURSION);
    rules.topology = GX_TE_TOPOLOGY_SURFACE;
    rules.intersect_mode = 0;
    rules.nested = 1;
    return rules;
}

int assemble_into(main_list target, gx_te_output_function method, nlst* source, gx_te_rules rules) {
    rules.output = make_callback(method, &target);
    rules.eafs = {};
    return gx_te_assemble_chains(source, &rules);
}

// The only outline of the list, if that is a ring round the zone: most buffers are, and need no run to be formed.
const gx_te_chain* sole_outline(nlst* outlines, const gx_te_rules& rules) {
    const std::span<const gx_te_chain> chains = chains_after_sentinel(outlines);
    const auto is_island = [](const gx_te_chain& chain) { return chain.type == chain_type::island; };
    const gx_te_chain& ring = chains.front();
    const bool is_sole = std::ranges::all_of(chains.subspan(1), is_island) && ring.type == chain_type::path &&
                         count_of(ring.left) == 0 && same_xy(coords_of(ring).front(), coords_of(ring).back());
    return is_sole && gx_te_geo_chain_area(ring) > rules.tol.min_area ? &ring : nullptr;
}

// An outline that was searched at the run's tolerance and found not to cross or touch itself would be found so again,
// unless thinning its vertices once more makes it cross.
int encode_as_polygon(const main_list& target, const gx_te_chain& ring, bool searched_clean) {
    const bool known_simple = searched_clean && !thins_vertices(target.keys->tol);
    owned_curve curve;
    owned_polygon polygon;
    owned_geometry geometry;
    return gx_te_geo_get_coords_list(ring, curve->coords, false) && move_into(polygon->exterior.curves, curve) &&
           move_into(*geometry, polygon) && encode_result(target, *geometry, *target.keys, GX_TE_SINGLE, known_simple);
}

// Whether a surface from `first_row` on meets the envelope of any other. False without memory.
bool find_overlap(const nlst* chains, int32_t first_row, bool& found) {
    const auto surface_box = [&](uint32_t row) {
        const gx_te_chain& chain = chains_of(chains)[row];
        return is_live(chain) && chain.type == chain_type::region ? box_of(chain.mer) : empty_box;
    };
    box_index index;
    if (!index.build(count_of(chains), box_layout::scattered, surface_box)) return false;
    found = !index.for_each_meeting_pair([&](uint32_t, uint32_t later) { return std::cmp_less(later, first_row); });
    return true;
}

}  // namespace

int gx_te_buffer_output_geom(gx_te_rules& rules, const gx_te_keys& keys, nlst* outlines, nlst* chains,
                             bool searched_clean) {
    if (!has_chains(outlines)) return 1;
    const main_list target{rules, chains, &keys};
    if (const gx_te_chain* ring = sole_outline(outlines, rules)) {
        return encode_as_polygon(target, *ring, searched_clean);
    }
    return assemble_into(target, gx_te_buffer_output_geom_method, outlines,
                         dissolving_rules(rules, GX_TE_BUFFER_SPLIT));
}

int gx_te_boundary_output_geom(gx_te_rules& rules, const gx_te_keys& keys, nlst* boundary, nlst* chains) {
    return !has_chains(boundary) || assemble_into({rules, chains, &keys}, gx_te_boundary_output_geom_method, boundary,
                                                  nested_rules(rules, GX_TE_BOUNDARY, rules.secondary));
}

int gx_te_buffer_dissolve_geom(gx_te_rules& rules, nlst* chains) {
    if (!has_chains(chains)) return 1;
    owned_chain_list surfaces;
    if (!gx_te_geo_chain_list_init(&surfaces.slot(), row_count(chains)) ||
        !surfaces.append_all(chains_after_sentinel(chains))) {
        return 0;
    }
    keep_first(chains, first_chain_row);
    return assemble_into({rules, chains, nullptr}, gx_te_buffer_output_geom_method, surfaces.get(),
                         dissolving_rules(rules, GX_TE_DISSOLVE));
}

int gx_te_buffer_output(const gx_te_rules& rules, nlst* chains) {
    if (!has_chains(chains)) return 1;
    gx_te_rules nested = dissolving_rules(rules, GX_TE_DISSOLVE);
    if (rules.topology == GX_TE_TOPOLOGY_LINEAR) nested.topology = rules.topology;
    const int done = gx_te_assemble_chains(chains, &nested);
    return gx_te_geo_chain_list_reset(chains) && done;
}

bool point_buffer_batch::admit(bool points_only, gx_te_rules& rules, nlst* chains) {
    if (!points_only) return settle(rules, chains);
    if (first_row_ == no_row) first_row_ = row_count(chains);
    shares_list_ = has_chains(chains);
    return true;
}

bool point_buffer_batch::settle(gx_te_rules& rules, nlst* chains) {
    const point_buffer_batch batch = std::exchange(*this, {});
    // Within one feature there is only one key, and the main run dissolves anyway.
    if (!batch.shares_list_) return true;
    bool overlapping = false;
    return find_overlap(chains, batch.first_row_, overlapping) &&
           (!overlapping || gx_te_buffer_dissolve_geom(rules, chains));
}
