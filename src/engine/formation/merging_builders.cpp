// The surface builders that make one feature or one face out of many.
//
// Dissolving takes two rounds. The first only finds the covered faces and deletes every chain between two of them;
// the second walks what is left, which is the outline.
#include "engine/core/nested_run.hpp"
#include "engine/core/output.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/face_sets.hpp"
#include "engine/formation/leaving.hpp"
#include "engine/formation/line_joining.hpp"
#include "engine/formation/linear_formation.hpp"
#include "engine/formation/surface_builders.hpp"
#include "engine/formation/surface_formation.hpp"
#include "engine/formation/surface_output.hpp"
#include "runtime/report.hpp"
#include "vxgeo/encode.h"

namespace {

constexpr reporter report{"gx_te_poly_ff"};

// Replaces `group` by the unvisited faces that can be reached from the seed across chains.
bool gather_group(int32_t seed, nlst* polygons, nlst* chains, uint8_t* visited, gx_te_que& group) {
    gx_te_que pending;
    gx_te_que_init(group);
    if (!gx_te_que_push(gx_te_que_node_int(seed), pending)) return false;
    while (const std::optional<gx_te_que_node> node = gx_te_que_pop(pending)) {
        const uint32_t bit = static_cast<uint32_t>(node->id);
        if (bit_is_set(visited, bit)) continue;
        set_bit(visited, bit);
        if (!gx_te_expand_step(*node, polygons, chains, visited, pending, group)) return false;
    }
    return true;
}

bool output_connected_faces(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    const owned<uint8_t[]> visited = gx_te_bitmap_alloc(static_cast<int32_t>(polygons.size()));
    if (!visited) return report.engine_memory();
    output_feature feature(rules);
    gx_te_que group;
    return for_each_selectable(polygons, rules, [&](const gx_te_poly& seed) {
        if (!gather_group(seed.id, polygons.get(), chains, visited.get(), group)) return false;
        while (const std::optional<gx_te_que_node> node = gx_te_que_pop(group)) {
            gx_te_poly& face = poly_at(polygons.get(), node->id);
            if (is_selectable(face) && !gx_te_output_surfaces(face, polygons.get(), chains, feature)) return false;
        }
        return hand_over_unless_empty(feature);
    });
}

// How the second round forms the outline.
struct second_round {
    uint32_t primary;
    bool forms_lines = false;
};

std::optional<second_round> second_round_of(const gx_te_rules& rules) {
    const bool surfaces = rules.topology == GX_TE_TOPOLOGY_SURFACE;
    const bool nodes = rules.topology == GX_TE_TOPOLOGY_NODE;
    switch (rules.primary) {
        case GX_TE_BUFFER:
            return surfaces || nodes ? second_round{GX_TE_ALL_PRESERVE} : second_round{GX_TE_PRESERVE, true};
        case GX_TE_BUFFER_ALL: return second_round{GX_TE_BUFFER_UNION};
        case GX_TE_BUFFER_SPLIT: return surfaces ? second_round{GX_TE_PRESERVE} : second_round{GX_TE_ALL_PRESERVE};
        case GX_TE_BUFFER_OVERLAP: return second_round{GX_TE_DISSOLVE};
        default:
            if (nodes) return std::nullopt;
            return surfaces && rules.primary == GX_TE_DISSOLVE ? second_round{GX_TE_ALL_PRESERVE}
                                                               : second_round{GX_TE_SINGLE, !surfaces};
    }
}

bool has_parent(const gx_te_chain& chain, uint32_t flags) {
    return gx_te_parents_count_flagged(chain.left, flags) + gx_te_parents_count_flagged(chain.right, flags) > 0;
}

// Lines cannot be had from the faces: a loop of them bounds no covered face, and one that ends inside a polygon would
// turn its face into an open ring. So they go to the feature directly, and only the polygons' edges stay.
//
// Pieces that continue one another are joined again and buffered as one line, which covers the same ground. Each
// piece's zone would have round ends stroked from its own direction, and once the width passes the line's length
// every such end crosses every other at nearly each of its vertices.
bool take_points_and_lines(nlst* chains, output_feature& feature) {
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!is_live(chain) || is_region(chain)) continue;
        const bool is_edge = is_linear(chain) && has_parent(chain, GX_TE_PARENT_SURFACE);
        if (is_edge && !has_parent(chain, GX_TE_PARENT_LINEAR)) continue;
        if (!gx_te_linear_chain_output(chain, feature)) return false;
        if (!is_edge) chain.status = chain_status::deleted;
    }
    return gx_te_linear_path_reconnect(feature.geometry(), false);
}

int add_to_feature(spatialobject* geometry, nlst* parents, void* data) {
    output_feature& feature = *static_cast<output_feature*>(data);
    return feature.add_parents(parents) && move_primitives(feature.geometry(), *geometry);
}

bool gather_surfaces(nlst* chains, output_feature& feature) {
    gx_te_rules rules = nested_rules(feature.rules(), GX_TE_ALL_PRESERVE, feature.rules().secondary);
    rules.output = make_callback(add_to_feature, &feature);
    rules.mixture = GX_TE_MIXTURE_KEEP;
    return gx_te_leaving(chains, rules) && (!has_chains(chains) || gx_te_poly_ff(chains, rules, true));
}

bool buffer_as_one_input(output_feature& feature, nlst* chains, gx_te_rules& rules) {
    gx_te_keys keys = make_keys();
    keys.tol = rules.tol;
    nlst* const parents = feature.parents();
    gx_te_parent_most_common(parents);
    if (count_of(parents) > 0) keys.key = parents_in(parents).front();

    gx_te_rules buffering = nested_rules(rules, GX_TE_BUFFER, GX_TE_SECONDARY_EXCURSION);
    buffering.topology = GX_TE_TOPOLOGY_ANY;
    gx_te_statistics_init(&buffering.stats);
    int32_t status = GX_TE_STATUS_OK;
    if (!gx_te_geo_chain_list_reset(chains) ||
        !gx_te_chains_from_geometry(&feature.geometry(), &buffering, &keys, chains, nullptr, nullptr, &status)) {
        return false;
    }
    if (status != GX_TE_STATUS_OK) return host_tolerates(rules, status);
    const bool assembled = gx_te_assemble_chains(chains, &buffering);
    rules.stats = buffering.stats;
    return assembled;
}

}  // namespace

int gx_te_surf_build_contiguous(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    if (polygons.empty()) return 1;
    if (rules.primary == GX_TE_CONTIGUOUS) return output_connected_faces(chains, polygons, rules);

    const owned<uint8_t[]> sides = gx_te_bitmap_alloc(2 * row_count(chains));
    if (!sides) return report.engine_memory();
    const bool marked = for_each_selectable(polygons, rules, [&](const gx_te_poly& face) {
        return gx_te_expand_chains_set(face, polygons.get(), chains, rules, sides.get());
    });
    return marked && gx_te_build_discard_chains(sides.get(), chains, polygons, rules);
}

int gx_te_build_discard_chains(const uint8_t* sides, nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    if (polygons.empty() || !has_chains(chains)) return 1;
    const uint32_t rows = count_of(chains);
    const bool keeps_inner_chains = rules.primary == GX_TE_BUFFER_OVERLAP;
    for (uint32_t row = first_chain_row; row < rows; ++row) {
        const bool is_inner = bit_is_set(sides, row) && bit_is_set(sides, rows + row);
        const bool is_frame = row == rows - 1;
        gx_te_chain& chain = chains_of(chains)[row];
        // An overlap also reaches the outside, where two buffers have a stretch of outline in common.
        const bool stays =
            keeps_inner_chains ? is_inner || gx_te_parents_count(chain, chain_side::both) > 1 : !is_inner;
        if (is_frame || !stays) chain.status = chain_status::deleted;
    }
    polygons.discard();

    const std::optional<second_round> round = second_round_of(rules);
    if (!round) return 1;
    gx_te_rules outline = rules;
    outline.primary = round->primary;
    // What is left of buffered points is no points, and dissolving it as such would form nothing.
    if (outline.topology == GX_TE_TOPOLOGY_NODE && outline.primary == GX_TE_DISSOLVE) {
        outline.topology = GX_TE_TOPOLOGY_SURFACE;
    }
    const bool formed = gx_te_leaving(chains, outline) && (round->forms_lines ? gx_te_linear_ff(chains, outline, true)
                                                                              : gx_te_poly_ff(chains, outline, true));
    rules.stats = outline.stats;
    return formed;
}

int gx_te_surf_build_buffer(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    if (polygons.empty() || !has_chains(chains)) return 1;
    polygons.discard();
    gx_te_chain& frame = chains_of(chains).back();
    frame.status = chain_status::deleted;

    output_feature feature(rules);
    if (!take_points_and_lines(chains, feature) || !gather_surfaces(chains, feature)) return 0;
    return feature.empty() || buffer_as_one_input(feature, chains, rules);
}
