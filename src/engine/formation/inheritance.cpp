#include "engine/formation/inheritance.hpp"

#include "cogo/segment.hpp"
#include "engine/core/events.hpp"
#include "engine/core/region_parents.hpp"
#include "engine/formation/compaction.hpp"
#include "engine/formation/node_inheritance.hpp"

namespace {

void delete_chain(gx_te_chain& chain) {
    chain.status = chain_status::deleted;
    gx_te_geo_free_chain(chain);
}

// Calls step(chain) for each live chain that is no region, announcing progress.
template <class Step>
bool for_each_piece(nlst* chains, const gx_te_rules& rules, Step step) {
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!announce_progress(rules)) return false;
        if (is_live(chain) && !is_region(chain) && !step(chain)) return false;
    }
    return true;
}

bool delete_if_covered(gx_te_chain& chain, region_index& regions) {
    const auto relation = gx_te_walk_chain_overlay({.chain = &chain}, regions);
    if (relation == region_relation::inside) delete_chain(chain);
    return relation.has_value();
}

bool subtract_node(gx_te_chain& node, region_index& regions) {
    const int32_t parents = gx_te_parents_count(node, chain_side::both);
    if (parents < 0) return false;
    const bool met_a_cutter = is_second_operand(node.lookup) || (is_second_operand(node.lookup_max) && parents >= 2);
    if (!met_a_cutter) return delete_if_covered(node, regions);
    delete_chain(node);
    return true;
}

// RELATE compares interiors, so an edge that two polygons share from opposite sides, and a line along an edge, belong
// to neither.
bool lies_in_no_interior(const gx_te_chain& chain) {
    const bool balanced = count_of(chain.right) == count_of(chain.left);
    return chain.pid != 0 ? balanced && !is_second_operand(chain.lookup_max) : !balanced;
}

bool inherit_regions(gx_te_chain& chain, const gx_te_rules& rules, region_index& regions) {
    gx_te_overlay_query query{.own_feature = is_node(chain)};
    switch (rules.primary) {
        case GX_TE_ADJACENT:
        case GX_TE_SHARED: return delete_if_covered(chain, regions);
        case GX_TE_DIFFERENCE: return !is_node(chain) || subtract_node(chain, regions);
        case GX_TE_INTERSECT: query.line_boundary = query.own_overlaps = true; break;
        // A face counts each input once, so an edge that another polygon of its input covers must know that.
        case GX_TE_SYMMETRIC_DIFFERENCE: query.touch = query.own_overlaps = true; break;
        default: query.touch = true;
    }
    if (rules.primary == GX_TE_RELATE && !is_node(chain) && lies_in_no_interior(chain)) {
        gx_te_parents_list_init(chain, chain_side::both);
        return true;
    }
    return gx_te_parents_inherit_transfer(chain, chain_side::both, query, regions);
}

// A DIFFERENCE whose first operand is only points is never noded, so nothing else finds the points on a cutter's line.
bool subtract_lines_from_points(nlst* chains) {
    scratch_list<gx_te_chain*> nodes;
    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (is_live(chain) && is_node(chain) && !coords_of(chain).empty() && !nodes.append(&chain)) return false;
    }
    const auto reach_of = [](const gx_te_coord& point) { return std::max(point.tol, fuzzy_floor) + fuzzy_floor; };
    box_index index;
    const bool indexed = index.build(nodes.size(), box_layout::scattered, [&](uint32_t row) {
        const gx_te_coord& point = coords_of(*nodes[row]).front();
        return widened(box_of(point), reach_of(point));
    });
    if (!indexed) return false;

    owned_list<st_coord> line;
    for (const gx_te_chain& cutter : chains_after_sentinel(chains)) {
        if (!is_linear(cutter) || !boxes_meet(box_of(cutter.mer), index.bounds())) continue;
        if (!gx_te_geo_get_coords(cutter, line, true)) return false;
        for (size_t i = 1; i < line.size(); ++i) {
            index.for_each_meeting(box_of(line[i - 1], line[i]), [&](uint32_t row) {
                const gx_te_coord& point = coords_of(*nodes[row]).front();
                if (foot_on_segment(line[i - 1], line[i], point).distance <= reach_of(point)) {
                    nodes[row]->status = chain_status::deleted;
                }
                return true;
            });
        }
    }
    return true;
}

// A line or a point of the second operand, unless it runs along one of that operand's own polygons.
bool is_cutter_line(const gx_te_chain& chain) {
    return chain.pid == 0 && is_second_operand(chain.lookup) && !has_parent_flagged(chain, GX_TE_PARENT_SURFACE);
}

bool belongs_to_result(const gx_te_chain& chain, uint32_t parents, const gx_te_rules& rules) {
    // An edge between two polygons of one input that cover each other may have lost its parents, but the faces must
    // still end at it: they are placed against one ring at a time, and a face across it would lie partly in a hole.
    if (parents == 0) return rules.primary == GX_TE_DIFFERENCE && (chain.pid < 0 || !is_node(chain));
    switch (rules.primary) {
        case GX_TE_ADJACENT:
        case GX_TE_SHARED: return parents >= 2;
        case GX_TE_INTERSECT:
        case GX_TE_RELATE: return parents == rules.stats.features;
        case GX_TE_DIFFERENCE: return !is_cutter_line(chain);
        default: return true;
    }
}

}  // namespace

int gx_te_leaving_chain_inherit_parents(nlst* chains, gx_te_rules& rules) {
    if (rules.stats.features < 2) return 1;
    if (!gx_te_reassign_chain_id(chains, {}, rules) || !gx_te_leaving_chain_inherit_regions(rules, chains)) return 0;
    const bool points_only = rules.primary == GX_TE_DIFFERENCE && rules.stats.max_dim == GX_TE_TOPOLOGY_NODE;
    if (points_only && !subtract_lines_from_points(chains)) return 0;
    if (!gx_te_leaving_chain_inherit_nodes(chains, rules)) return 0;

    return for_each_piece(chains, rules, [&](gx_te_chain& chain) {
        const int32_t parents = gx_te_parents_count(chain, chain_side::both);
        if (parents < 0) return false;
        if (!belongs_to_result(chain, static_cast<uint32_t>(parents), rules)) delete_chain(chain);
        return true;
    });
}

int gx_te_leaving_chain_inherit_regions(const gx_te_rules& rules, nlst* chains) {
    region_index regions(chains);
    return for_each_piece(chains, rules, [&](gx_te_chain& chain) { return inherit_regions(chain, rules, regions); });
}

int gx_te_leaving_chain_inherit_shared_edges(gx_te_rules& rules, nlst* chains) {
    // Noding leaves a chain without an owner only where it has taken a border of some input off it.
    const auto lost_a_border = [](const gx_te_chain& chain) {
        return is_live(chain) && is_straight(chain) && chain.pid == 0 &&
               !has_parent_flagged(chain, GX_TE_PARENT_LINEAR);
    };
    if (std::ranges::none_of(chains_after_sentinel(chains), lost_a_border)) return 1;
    if (!gx_te_reassign_chain_id(chains, {}, rules)) return 0;
    region_index regions(chains);
    return for_each_piece(chains, rules, [&](gx_te_chain& chain) {
        return !lost_a_border(chain) || gx_te_parents_inherit_shared_edges(chain, regions);
    });
}
