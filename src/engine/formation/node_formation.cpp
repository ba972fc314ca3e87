// Point results. By now coinciding nodes have been merged, so a node's parents tell which inputs have a point there.
// INTERSECT_NODES works on references to vertices and crossings instead, which it still has to match up.
#include "engine/formation/node_formation.hpp"

#include "cogo/tolerance.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/distance.hpp"
#include "engine/formation/lone_nodes.hpp"
#include "engine/formation/node_group.hpp"
#include "runtime/sort.hpp"

namespace {

enum class node_handling { unsupported, alone, cut, together, joined, by_parent };

// The first match wins, so an operator that is_cutting accepts is not grouped by parent, even if
// needs_two_features accepts it as well. Whatever matches nothing is unsupported, and
// gx_te_node_ff then aborts the run before a node is touched.
node_handling handling_of(uint32_t primary) {
    if (is_one_of(primary, GX_TE_SINGLE, GX_TE_BREAK)) return node_handling::alone;
    if (is_cutting(primary)) return node_handling::cut;
    if (is_one_of(primary, GX_TE_ALL, GX_TE_DISSOLVE, GX_TE_ALL_PRESERVE)) return node_handling::together;
    if (primary == GX_TE_JOIN) return node_handling::joined;
    if (needs_two_features(primary) || is_one_of(primary, GX_TE_PRESERVE, GX_TE_SYMMETRIC_DIFFERENCE)) {
        return node_handling::by_parent;
    }
    return node_handling::unsupported;
}

// Expects the length of the compressed parent list of both sides. With three features in the run,
// a node with two parents passes ADJACENT and SHARED, fails INTERSECT and RELATE, which want all
// three, and fails SYMMETRIC_DIFFERENCE because two is even.
bool keeps_node(const gx_te_chain& node, uint32_t parent_count, const gx_te_rules& rules) {
    switch (rules.primary) {
        case GX_TE_ADJACENT:
        case GX_TE_SHARED: return parent_count >= 2;
        case GX_TE_INTERSECT:
        case GX_TE_RELATE: return parent_count == rules.stats.features;
        case GX_TE_SYMMETRIC_DIFFERENCE: return parent_count % 2 == 1;
        case GX_TE_DIFFERENCE: return parent_count == 1 && !is_second_operand(node.lookup);
        default: return true;
    }
}

// Takes the live nodes one by one through add and needs finish once after the last. Depending on
// the operator, a node is settled at once, gathered in feature_ or noted in groups_. The records
// hold rows, so the chains must not be reordered or compacted before finish.
class node_builder {
public:
    node_builder(nlst* chains, gx_te_rules& rules)
        : chains_(chains), rules_(rules), regions_(chains), feature_(rules) {}

    bool add(gx_te_chain& node, int32_t row) {
        gx_te_node_group record{};
        switch (handling_of(rules_.primary)) {
            case node_handling::alone: return gx_te_output_chain_node(node, rules_);
            case node_handling::cut: return gx_te_walk_nodes(node, regions_, rules_);
            case node_handling::together: return gx_te_output_nodes(node, feature_);
            case node_handling::joined: return !join_group_of(node, row, rules_, record) || groups_.append(record);
            case node_handling::by_parent: return add_by_parent(node, row);
            case node_handling::unsupported: break;
        }
        return abort_run(rules_, GX_TE_ERROR_BAD_COMBINATION);
    }

    bool finish() {
        // One operator fills either feature_ or groups_, so no group is lost by returning here. If
        // add settled its nodes at once, both are empty and nothing is left to do.
        if (!feature_.empty()) return feature_.hand_over();
        sort_stably(groups_, gx_te_node_group_compare);
        return for_each_group(groups_.span(), [&](std::span<const gx_te_node_group> group) {
            for (const gx_te_node_group& record : group) {
                if (!gx_te_output_nodes(chain_at(chains_, record.index), feature_)) return false;
            }
            return feature_.hand_over();
        });
    }

private:
    bool add_by_parent(gx_te_chain& node, int32_t row) {
        parents_.clear();
        if (!gx_te_collect_parents(node, parents_.slot(), chain_side::both, true)) return false;
        if (!keeps_node(node, parents_.size(), rules_)) return true;
        // Without parents there is no leading one to group by, so the node becomes a feature of
        // its own. PRESERVE can get here, since keeps_node accepts any count for it.
        if (parents_.empty()) return gx_te_output_chain_node(node, rules_);
        gx_te_parent_most_common(parents_.get());
        return groups_.append(group_of_first_parent(parents_.get(), row));
    }

    nlst* chains_;
    gx_te_rules& rules_;
    region_index regions_;
    output_feature feature_;
    parent_list parents_;
    group_list groups_;
};

// ---- INTERSECT_NODES

// What else lies at the place of one reference.
struct company {
    bool own_chain = false;    // another reference of its chain
    bool other_chain = false;  // a reference of another chain
    bool crossing = false;     // and one of those two is not a vertex

    bool any() const { return own_chain || other_chain; }
};

// The != 1 tests turn away places with a single parent but let a count of 0 through. Two vertices
// of different chains with two parents pass COMMON_EDGE and COMMON_ALL but not CROSSING; if one of
// them is no vertex, COMMON_EDGE fails and CROSSING passes. A reference that meets nothing passes
// only CROSSING, ALL_CROSSING, ALL_POINTS and LINEAR.
bool is_wanted_place(const company& met, uint32_t parent_count, int32_t secondary) {
    switch (secondary) {
        case GX_TE_SECONDARY_COMMON_EDGE: return met.other_chain && !met.crossing && parent_count != 1;
        case GX_TE_SECONDARY_COMMON_CROSS:
        case GX_TE_SECONDARY_COMMON_TOUCH: return met.own_chain && parent_count > 0;
        case GX_TE_SECONDARY_COMMON_ENDS: return met.other_chain;
        case GX_TE_SECONDARY_COMMON_ALL: return met.other_chain && parent_count != 1;
        case GX_TE_SECONDARY_CROSSING: return !met.any() || (met.crossing && parent_count != 1);
        case GX_TE_SECONDARY_ALL_CROSSING:
        case GX_TE_SECONDARY_ALL_POINTS: return true;
        case GX_TE_SECONDARY_LINEAR: return !met.other_chain;
        default: return false;
    }
}

// Finds the references at one place, in a list sorted by position.
class place_matcher {
public:
    explicit place_matcher(std::span<gx_te_coord_ref> refs) : refs_(refs) {}

    // Has to run before for_each_match, which needs both the index and reach_. The reach comes
    // from the largest tolerance in the list, because a later reference may bring a wider one.
    [[nodiscard]] bool prepare() {
        for (const gx_te_coord_ref& ref : refs_) reach_ = std::max(reach_, ref.tol);
        reach_ += 2 * fuzzy_floor;
        return index_.build(refs_.size(), box_layout::sequential,
                            [&](uint32_t row) { return box_of(*refs_[row].coord); });
    }

    // Links the later, unlinked references at the place of this one and calls visit(other) for each.
    template <class Visit>
    bool for_each_match(uint32_t row, Visit visit) {
        const gx_te_coord_ref& ref = refs_[row];
        const st_coord& place = *ref.coord;
        // Opens only to the right in x, as the list is sorted by position and earlier references
        // have had their turn, but both ways in y.
        const box2d window{place.x, place.y - reach_, place.x + 2 * ref.tol, place.y + reach_};
        return index_.for_each_meeting(window, [&](uint32_t met) {
            gx_te_coord_ref& other = refs_[met];
            if (met <= row || other.link != ref_unlinked) return true;
            if (!same_fuzzy_point(place, *other.coord, std::max(ref.tol, other.tol))) return true;
            // Matches are measured from the first reference and do not spread. With tolerance 0.1
            // and x of 0, 0.08 and 0.16 at one y, the first takes the second and leaves the third,
            // which starts a place of its own. The raised link keeps the second from being visited
            // again.
            ++other.link;
            return visit(other);
        });
    }

private:
    std::span<gx_te_coord_ref> refs_;
    box_index index_;
    double reach_ = 0;
};

}  // namespace

int gx_te_node_ff(nlst* chains, gx_te_rules& rules, bool quiet) {
    if (!quiet && !announce(rules, GX_TE_EVENT_NODE_FORMATION)) return 0;
    if (count_of(chains) == 0) return 1;
    if (is_distance(rules.primary)) return gx_te_output_distance(chains, rules);
    if (handling_of(rules.primary) == node_handling::unsupported) return abort_run(rules, GX_TE_ERROR_BAD_COMBINATION);
    return gx_te_output_node_features(chains, rules);
}

int gx_te_output_node_features(nlst* chains, gx_te_rules& rules) {
    node_builder builder(chains, rules);
    for (int32_t row = first_chain_row; row < row_count(chains); ++row) {
        if (!announce_progress(rules)) return 0;
        gx_te_chain& chain = chain_at(chains, row);
        if (is_live(chain) && is_node(chain) && !builder.add(chain, row)) return 0;
    }
    return builder.finish();
}

int gx_te_output_chain_node(gx_te_chain& chain, gx_te_rules& rules) {
    if (!is_node(chain)) return 1;
    output_feature feature(rules);
    // The feature stays empty when gx_te_output_nodes skips a second operand's node, which is no
    // failure.
    return gx_te_output_nodes(chain, feature) && (feature.empty() || feature.hand_over());
}

int gx_te_output_nodes(gx_te_chain& chain, output_feature& feature) {
    if (is_pruning(feature.rules().primary) && is_second_operand(chain.lookup)) return 1;
    return !is_node(chain) || gx_te_linear_chain_output(chain, feature);
}

int gx_te_output_intersect_nodes(std::span<gx_te_coord_ref> refs, nlst* chains, gx_te_rules& rules) {
    if (refs.size() < 2) return 1;
    sort_stably(refs, gx_te_duplicates_coord_compare);
    place_matcher matcher(refs);
    if (!matcher.prepare()) return 0;

    output_feature feature(rules);
    for (uint32_t row = 0; row < refs.size(); ++row) {
        const gx_te_coord_ref& ref = refs[row];
        if (ref.link != ref_unlinked) continue;
        company met;
        // A reference of the same chain adds no parents, since the chain's own are added once
        // after the search, and it leaves the crossing flag as it was.
        const auto meet = [&](const gx_te_coord_ref& other) {
            (other.index == ref.index ? met.own_chain : met.other_chain) = true;
            if (other.index == ref.index) return true;
            met.crossing |= ref.vertex == ref_no_vertex || other.vertex == ref_no_vertex;
            return feature.add_parents_of(chain_at(chains, other.index));
        };
        // A rejected place leaves its parents in the feature, and without this they would count
        // towards the next one.
        feature.clear();
        if (!matcher.for_each_match(row, meet) || !feature.add_parents_of(chain_at(chains, ref.index))) return 0;
        if (!is_wanted_place(met, count_of(feature.parents()), rules.secondary)) continue;
        if (!feature.add_point(*ref.coord) || !feature.hand_over()) return 0;
    }
    return 1;
}
