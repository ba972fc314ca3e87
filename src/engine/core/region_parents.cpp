#include "engine/core/region_parents.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cogo/segment.hpp"
#include "cogo/tolerance.hpp"

namespace {

// The sides of a chain that a ring it runs along lies on.
struct covered_sides {
    bool left = false, right = false;
};

// A ring, like any chain, has its polygon on the side where its parents are, so its edges through a point of the chain,
// each counted as running the chain's way or the other, tell which sides the ring covers there. Two polygons of one
// input that share an edge cover both sides between them; a tip that runs out along the chain and back covers neither,
// and neither does a ring whose edges could not be found that near.
std::optional<covered_sides> sides_covered(const gx_te_chain& chain, const gx_te_chain& ring, region_index& regions) {
    const std::span<const gx_te_coord> points = coords_of(chain);
    if (!is_straight(chain) || points.size() < 2) return covered_sides{};
    const auto longest = std::ranges::max_element(points.first(points.size() - 1), {}, [&](const gx_te_coord& point) {
        return squared_distance(point, *(&point + 1));
    });
    const st_coord from = *longest, to = *(longest + 1);
    const st_coord probe = halfway(from, to);
    // The chain and the ring may each lie up to their tolerance off the line that they share.
    double reach = fuzzy_floor;
    for (const gx_te_coord& point : points) reach = std::max(reach, 2 * point.tol + fuzzy_floor);
    const auto vertices = regions.locator().shortened_for(ring, probe, reach);
    if (!vertices) return std::nullopt;

    int32_t same_way = 0;
    for (size_t i = 1; i < vertices->size(); ++i) {
        const st_coord a = (*vertices)[i - 1], b = (*vertices)[i];
        if (same_xy(a, b) || foot_on_segment(a, b, probe).distance > reach) continue;
        const double along = dot(b - a, to - from);
        // An edge that crosses the chain rather than running along it says nothing of its sides.
        if (std::fabs(cross(b - a, to - from)) > std::fabs(along)) continue;
        same_way += along > 0 ? 1 : -1;
    }
    if (same_way == 0) return covered_sides{};
    const bool on_its_right = count_of(ring.right) > 0, on_its_left = count_of(ring.left) > 0;
    return same_way > 0 ? covered_sides{.left = on_its_left, .right = on_its_right}
                        : covered_sides{.left = on_its_right, .right = on_its_left};
}

// Merging keeps the boundary flag only where every record has it, so a source that covers the side stays unflagged.
bool inherit_from(const gx_te_chain& region, uint32_t flags, nlst*& list) {
    for (const nlst* sources : {region.left, region.right}) {
        for (gx_te_parent parent : parents_in(sources)) {
            gx_te_parent_flag_set(parent, flags);
            if (!append(list, parent)) return false;
        }
    }
    gx_te_parents_compress(list);
    return true;
}

}  // namespace

int gx_te_parents_overlay_transfer(gx_te_chain& chain, region_mode mode, chain_side side, region_index& regions) {
    gx_te_overlay_query query{.mode = mode, .chain = &chain};
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return 0;
    if (query.relation != region_relation::inside) return 1;
    return gx_te_parents_collect_transfer(chain, query.region_id, side, regions.chains());
}

int gx_te_parents_inherit_transfer(gx_te_chain& chain, chain_side side, gx_te_overlay_query query,
                                   region_index& regions) {
    scratch_list<region_hit> hits;
    query.chain = &chain;
    query.regions = &hits;
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return 0;

    const bool to_left = side == chain_side::left || side == chain_side::both;
    const bool to_right = side == chain_side::right || side == chain_side::both;
    for (const region_hit& hit : hits) {
        if (hit.relation == region_relation::on_edge) continue;
        const gx_te_chain& region = chain_at(regions.chains(), hit.id);
        covered_sides covered{.left = true, .right = true};
        if (hit.relation == region_relation::along_boundary) {
            const std::optional<covered_sides> along = sides_covered(chain, region, regions);
            if (!along) return 0;
            covered = *along;
        }
        const auto flags_for = [](bool covers) { return covers ? 0u : uint32_t{GX_TE_PARENT_BOUNDARY}; };
        if (to_left && !inherit_from(region, flags_for(covered.left), chain.left)) return 0;
        if (to_right && !inherit_from(region, flags_for(covered.right), chain.right)) return 0;
    }
    return 1;
}

int gx_te_parents_inherit_shared_edges(gx_te_chain& chain, region_index& regions) {
    scratch_list<region_hit> hits;
    gx_te_overlay_query query{.chain = &chain, .line_boundary = true, .regions = &hits};
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return 0;

    parent_list on_left, on_right;
    for (const region_hit& hit : hits) {
        if (hit.relation != region_relation::along_boundary) continue;
        const gx_te_chain& region = chain_at(regions.chains(), hit.id);
        const std::optional<covered_sides> covered = sides_covered(chain, region, regions);
        if (!covered) return 0;
        if ((covered->left && !inherit_from(region, 0, on_left.slot())) ||
            (covered->right && !inherit_from(region, 0, on_right.slot()))) {
            return 0;
        }
    }
    for (gx_te_parent parent : parents_in(on_left.get())) {
        const auto is_it = [&](const gx_te_parent& other) {
            return same_source(other, parent) && covers_its_side(other);
        };
        if (!gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE) ||
            std::ranges::none_of(parents_in(on_right.get()), is_it)) {
            continue;
        }
        gx_te_parent_flag_clear(parent, GX_TE_PARENT_HOLE);
        for (nlst** side : {&chain.left, &chain.right}) {
            if (std::ranges::none_of(parents_in(*side), is_it) && !append(*side, parent)) return 0;
        }
    }
    gx_te_parents_compress(chain.left);
    gx_te_parents_compress(chain.right);
    return 1;
}
