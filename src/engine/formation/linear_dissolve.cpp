#include "engine/formation/linear_dissolve.hpp"

#include "engine/core/containers.hpp"
#include "engine/core/links.hpp"
#include "engine/core/region_parents.hpp"
#include "engine/formation/compaction.hpp"
#include "engine/formation/leaving.hpp"
#include "engine/formation/linear_formation.hpp"
#include "engine/formation/lone_nodes.hpp"
#include "runtime/scope_guard.hpp"
#include "runtime/sort.hpp"

namespace {

bool has_odd_number(const nlst* parents, uint32_t flags) {
    return gx_te_parents_count_flagged(parents, flags) % 2 == 1;
}

// An input that has a surface here too has already been counted as that.
ptrdiff_t count_mere_lines(const nlst* parents) {
    return std::ranges::count_if(parents_in(parents), [](const gx_te_parent& parent) {
        return gx_te_parent_flag_test(parent, GX_TE_PARENT_LINEAR) &&
               !gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE);
    });
}

// Where one polygon of an input fills part of a hole of another and shares an edge with it, that edge has lost its
// parents and its pid, yet it is no line: the faces must still end at it, since they are placed against one ring at a
// time and a face across it would lie partly in the hole.
bool is_edge_without_parents(const gx_te_chain& chain) {
    return !is_node(chain) && count_of(chain.left) == 0 && count_of(chain.right) == 0;
}

class line_extraction {
public:
    line_extraction(nlst* chains, gx_te_rules& rules) : chains_(chains), rules_(rules), regions_(chains) {}

    bool run() {
        for (gx_te_chain& chain : chains_after_sentinel(chains_)) {
            if (!announce_progress(rules_) || (is_live(chain) && !sort_out(chain))) return false;
        }
        delete_nodes_at_odd_ends();
        return output_lines();
    }

private:
    bool sort_out(gx_te_chain& chain) {
        if (is_region(chain)) return !(is_cutting(rules_.primary) && is_second_operand(chain.lookup)) || take(chain);
        const parent_kinds kinds = gx_te_leaving_parent_kinds(chain);
        switch (rules_.primary) {
            case GX_TE_DIFFERENCE:
            case GX_TE_DISSOLVE: return is_node(chain) || sort_out_for_dissolve(chain, kinds);
            case GX_TE_SYMMETRIC_DIFFERENCE: return sort_out_by_parity(chain, kinds);
            case GX_TE_BREAK:
                if (is_node(chain) || !kinds.no_pid || rules_.convex_hull) return true;
                return take(chain) && leave_behind(chain, kinds);
            default: return !is_cutting(rules_.primary) || sort_out_for_cutting(chain, kinds);
        }
    }

    bool sort_out_for_cutting(gx_te_chain& chain, parent_kinds kinds) {
        if (is_node(chain)) return gx_te_walk_nodes(chain, regions_, rules_);
        if (!kinds.no_pid) return true;
        bool wanted = !rules_.convex_hull;
        if (!wanted && !kinds.surface && !kinds.spike) {
            const auto relation = relation_of(chain, region_mode::targets);
            if (!relation) return false;
            wanted = relation == region_relation::outside;
        }
        return (!wanted || take(chain)) && leave_behind(chain, kinds);
    }

    // A polygon absorbs the lines on and in it. Under DIFFERENCE that goes for the cutters too.
    bool sort_out_for_dissolve(gx_te_chain& chain, parent_kinds kinds) {
        if (kinds.surface) return leave_behind(chain, kinds);
        if (is_edge_without_parents(chain)) return true;
        if (kinds.spike) {
            const bool unwanted = is_one_of(rules_.secondary, GX_TE_SECONDARY_DISCARD, GX_TE_SECONDARY_EXCURSION);
            if (unwanted) chain.status = chain_status::deleted;
            return true;
        }
        const auto relation = relation_of(chain, region_mode::all);
        return relation && (relation != region_relation::outside || take(chain)) && leave_behind(chain, kinds);
    }

    // A line belongs to the result when an odd number of lines run there and no face of the result covers it.
    bool sort_out_by_parity(gx_te_chain& chain, parent_kinds kinds) {
        const gx_te_overlay_query query{.own_feature = is_node(chain), .own_overlaps = true, .touch = true};
        if (!gx_te_parents_inherit_transfer(chain, chain_side::both, query, regions_)) return false;
        const bool odd_surfaces =
            has_odd_number(chain.right, GX_TE_PARENT_SURFACE) || has_odd_number(chain.left, GX_TE_PARENT_SURFACE);
        const bool odd_lines =
            !odd_surfaces && std::min(count_mere_lines(chain.left), count_mere_lines(chain.right)) % 2 == 1;
        const bool in_result = odd_surfaces || odd_lines;
        if (kinds.no_pid && odd_lines && !take(chain)) return false;

        if (!is_node(chain)) return (!in_result || odd_rows_.append(chain.id)) && leave_behind(chain, kinds);
        gx_te_leaving_drop_linear_parents(chain);
        if (kinds.surface) return coords_of(chain).empty() || edge_nodes_.append({coords_of(chain).front(), chain.id});
        if (in_result) chain.status = chain_status::deleted;
        return true;
    }

    std::optional<region_relation> relation_of(const gx_te_chain& chain, region_mode mode) {
        return gx_te_walk_chain_overlay({.mode = mode, .chain = &chain, .own_feature = true}, regions_);
    }

    // Copies the chain into the line list, which begins with a copy of the universe.
    bool take(const gx_te_chain& chain) {
        const auto copy = [&](const gx_te_chain& original) {
            owned_chain duplicate;
            return gx_te_geo_copy_chain(original, duplicate, true) && move_chain_to(lines_.slot(), duplicate);
        };
        return (!lines_.empty() || copy(chain_at(chains_, universe_row))) && copy(chain);
    }

    // Leaves the faces only what they need of the chain. Always true.
    static bool leave_behind(gx_te_chain& chain, parent_kinds kinds) {
        gx_te_leaving_drop_linear_parents(chain);
        if (kinds.no_pid && !kinds.surface && !kinds.spike) chain.status = chain_status::deleted;
        return true;
    }

    // A point on a polygon's edge is absorbed by any piece of the result that ends at it.
    void delete_nodes_at_odd_ends() {
        if (edge_nodes_.empty()) return;
        sort_stably(edge_nodes_, [](const auto& a, const auto& b) { return gx_te_node_point_compare(a, b) < 0; });
        for (const int32_t row : odd_rows_) {
            const std::span<const gx_te_coord> vertices = coords_of(chain_at(chains_, row));
            if (vertices.size() < 2) continue;
            for (const gx_te_coord& end : {vertices.front(), vertices.back()}) {
                const gx_te_node_point key{end, universe_row};
                size_t place = gx_te_binary_search(key, edge_nodes_, gx_te_node_point_compare);
                for (; place < edge_nodes_.size() && same_xy(edge_nodes_[place].point, end); ++place) {
                    chain_at(chains_, edge_nodes_[place].index).status = chain_status::deleted;
                }
            }
        }
    }

    bool output_lines() {
        if (lines_.empty()) return true;
        const scope_guard restore([this, topology = rules_.topology, dimension = rules_.stats.max_dim] {
            rules_.topology = topology;
            rules_.stats.max_dim = dimension;
        });
        rules_.topology = GX_TE_TOPOLOGY_LINEAR;
        rules_.stats.max_dim = GX_TE_TOPOLOGY_LINEAR;
        sort_chains(lines_.get());
        // For the differences the whole leaving step would inherit a second time.
        const bool ready = is_one_of(rules_.primary, GX_TE_SYMMETRIC_DIFFERENCE, GX_TE_DIFFERENCE)
                               ? gx_te_reassign_chain_id(lines_.get(), {}, rules_)
                               : gx_te_leaving(lines_.get(), rules_);
        return ready && gx_te_linear_ff(lines_.get(), rules_, false);
    }

    nlst* chains_;
    gx_te_rules& rules_;
    region_index regions_;
    owned_chain_list lines_;
    scratch_list<gx_te_node_point> edge_nodes_;
    scratch_list<int32_t> odd_rows_;
};

}  // namespace

int gx_te_leaving_chain_linear_dissolve(nlst* chains, gx_te_rules& rules) {
    return gx_te_reassign_chain_id(chains, {}, rules) && line_extraction(chains, rules).run();
}

parent_kinds gx_te_leaving_parent_kinds(const gx_te_chain& chain) {
    if (!is_live(chain) || is_region(chain)) return {};
    const bool spike = has_parent_flagged(chain, GX_TE_PARENT_SPIKE);
    const bool plain_edge = chain.pid != 0 && !spike && !is_node(chain);
    return {chain.pid == 0, plain_edge || has_parent_flagged(chain, GX_TE_PARENT_SURFACE), spike};
}

void gx_te_leaving_drop_linear_parents(gx_te_chain& chain) {
    if (!is_live(chain) || is_region(chain) || chain.pid != 0) return;
    for (nlst* list : {chain.left, chain.right}) {
        for (gx_te_parent& parent : parents_in(list)) {
            if (gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE | GX_TE_PARENT_SPIKE)) {
                gx_te_parent_flag_clear(parent, GX_TE_PARENT_LINEAR);
            }
        }
        gx_te_parents_drop_flagged(list, GX_TE_PARENT_LINEAR);
    }
}

int gx_te_node_point_compare(const gx_te_node_point& a, const gx_te_node_point& b) {
    const int order = gx_te_walk_point_compare(a.point, b.point);
    return order != 0 ? order : gx_te_int_compare(a.index, b.index);
}
