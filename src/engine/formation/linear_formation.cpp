// The line builders that judge each chain by its own parents and place. Each makes a group record for a chain it
// keeps, and line assembly does the rest. The builders that follow links are in line_networks.cpp.
#include "engine/formation/linear_formation.hpp"

#include <tuple>

#include "cogo/tolerance.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/core/region_parents.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/line_assembly.hpp"
#include "engine/formation/lone_nodes.hpp"
#include "engine/formation/node_formation.hpp"
#include "runtime/sort.hpp"

namespace {

// The face mark of a chain that a builder has taken; there are no faces here.
constexpr int32_t taken_mark = 1;

// What the builders share: the chain under judgement with its parents, and the records of those kept so far.
class line_selection {
public:
    line_selection(nlst* chains, gx_te_rules& rules) : chains_(chains), rules_(rules), regions_(chains) {}

    region_index& regions() { return regions_; }
    int32_t row() const { return row_; }
    // Of both sides, compressed, the leading one first.
    const nlst* parents() const { return parents_.get(); }
    uint32_t parent_count() const { return parents_.size(); }

    // Calls judge(chain) for each line that is not taken yet, and settles the nodes between them.
    template <class Judge>
    bool judge_lines(Judge judge) {
        for (row_ = first_chain_row; gx_te_linear_next_chain(regions_, nullptr, rules_, row_); ++row_) {
            if (row_ >= row_count(chains_)) return true;
            if (!take() || !judge(chain_at(chains_, row_))) return false;
        }
        return false;
    }

    // Calls judge(chain) for each live line and node.
    template <class Judge>
    bool judge_all(Judge judge) {
        for (row_ = first_chain_row; row_ < row_count(chains_); ++row_) {
            gx_te_chain& chain = chain_at(chains_, row_);
            if (is_live(chain) && !is_region(chain) && !(take() && judge(chain))) return false;
        }
        return true;
    }

    // Keeps the chain: with the others of its leading parent, with those under the same cutters too, or by a record.
    bool keep() { return keep(group_of_first_parent(parents(), row_)); }
    bool keep_under(nlst*& cutters) {
        return kept_.append_with_regions(group_of_first_parent(parents(), row_), cutters);
    }
    bool keep(const gx_te_node_group& record) { return kept_.append(record); }

    bool output() { return gx_te_line_build_preserve(chains_, rules_, kept_.span()); }

private:
    bool take() {
        gx_te_chain& chain = chain_at(chains_, row_);
        chain.polyl = chain.polyr = taken_mark;
        parents_.clear();
        if (!announce_progress(rules_) || !gx_te_collect_parents(chain, parents_.slot(), chain_side::both, true)) {
            return false;
        }
        gx_te_parents_sort_by_flag(parents_.get());
        return true;
    }

    nlst* chains_;
    gx_te_rules& rules_;
    region_index regions_;
    int32_t row_ = first_chain_row;
    parent_list parents_;
    group_list kept_;
};

// ---- Adjacency

// Every region round the chain or, when there are points, every region round or along them.
bool find_regions_round(const gx_te_chain& chain, std::span<const st_coord> points, region_index& regions,
                        scratch_list<region_hit>& hits) {
    owned_list<int32_t> inputs;
    gx_te_overlay_query query{.chain = &chain,
                              .coords = points,
                              .line_boundary = !points.empty(),
                              .cutters = &inputs.slot(),
                              .regions = &hits};
    return gx_te_walk_chain_overlay_reg(query, regions);
}

// The sorted ids of the rings that lie inside another input's region, and of those regions.
int gx_te_adjacent_nested_regions(region_index& regions, scratch_list<int32_t>& ids) {
    for (gx_te_chain ring : chains_after_sentinel(regions.chains())) {
        if (!is_region(ring)) continue;
        ring.status = chain_status::ok;  // a copy, which the query then reads like any line
        scratch_list<region_hit> hits;
        if (!find_regions_round(ring, {}, regions, hits)) return 0;
        for (const region_hit& hit : hits) {
            if (!ids.append(ring.id) || !ids.append(hit.id)) return 0;
        }
    }
    sort_stably(ids);
    return 1;
}

// Inputs that share a chain are adjacent there, unless that is because one of them lies within another.
int gx_te_adjacent_overlay_reg(region_index& regions, const gx_te_chain& chain, std::span<const int32_t> nested,
                               bool& adjacent) {
    adjacent = nested.empty();
    if (adjacent || coords_of(chain).empty()) return 1;
    owned_list<st_coord> points;
    scratch_list<region_hit> hits;
    if (!gx_te_geo_get_coords(chain, points, true) || !find_regions_round(chain, points.span(), regions, hits)) {
        return 0;
    }
    const auto is_nested = [&](const region_hit& hit) { return std::ranges::binary_search(nested, hit.id); };
    adjacent = std::ranges::count_if(hits, is_nested) < 2;
    return 1;
}

// ---- Boundary

bool gx_te_chain_pid_type_compare(const gx_te_chain& a, const gx_te_chain& b) {
    return std::tie(a.pid, a.type) < std::tie(b.pid, b.type);
}

bool is_line_end(const gx_te_chain& chain) { return is_live(chain) && is_node(chain) && !coords_of(chain).empty(); }

// Of one input's line ends at one place, leaves the first when their number is odd and deletes all others.
bool cancel_paired_ends(std::span<gx_te_chain> chains) {
    box_index ends;
    if (!ends.build(chains.size(), box_layout::scattered, [&](uint32_t row) {
            return is_line_end(chains[row]) ? box_of(coords_of(chains[row]).front()) : empty_box;
        })) {
        return false;
    }
    for (uint32_t row = 0; row < chains.size(); ++row) {
        gx_te_chain& first = chains[row];
        if (!is_line_end(first)) continue;
        const st_coord& place = coords_of(first).front();
        bool is_odd = true;
        ends.for_each_meeting(widened(box_of(place), 3 * engine_tolerance), [&](uint32_t met) {
            gx_te_chain& other = chains[met];
            if (met > row && is_line_end(other) && other.pid == first.pid &&
                same_fuzzy_point(place, coords_of(other).front(), engine_tolerance)) {
                other.status = chain_status::deleted;
                is_odd = !is_odd;
            }
            return true;
        });
        if (!is_odd) first.status = chain_status::deleted;
    }
    return true;
}

}  // namespace

int gx_te_linear_ff(nlst* chains, gx_te_rules& rules, bool quiet) {
    if (!quiet && !announce(rules, GX_TE_EVENT_LINEAR_FORMATION)) return 0;
    switch (rules.primary) {
        case GX_TE_SINGLE:
        case GX_TE_ALL:
        case GX_TE_DISSOLVE:
        case GX_TE_JOIN:
        case GX_TE_PRESERVE:
        case GX_TE_OVERLAY_NODES:
        case GX_TE_ALL_PRESERVE:
        case GX_TE_BREAK: return gx_te_general_l_ff(chains, rules);
        case GX_TE_SPLIT:
        case GX_TE_ERASE_IN:
        case GX_TE_ERASE_OUT:
        case GX_TE_DIFFERENCE: return gx_te_cutter_l_ff(chains, rules);
        case GX_TE_INTERSECT:
        case GX_TE_SYMMETRIC_DIFFERENCE:
        case GX_TE_RELATE:
        case GX_TE_SHARED: return gx_te_intersect_l_ff(chains, rules);
        case GX_TE_BRANCH: return gx_te_branch_l_ff(chains, rules);
        case GX_TE_CONTIGUOUS: return gx_te_contiguous_l_ff(chains, rules);
        case GX_TE_ADJACENT: return gx_te_adjacent_l_ff(chains, rules);
        case GX_TE_BOUNDARY: return gx_te_boundary_l_ff(chains, rules);
        default: return abort_run(rules, GX_TE_ERROR_BAD_COMBINATION);
    }
}

int gx_te_linear_next_chain(region_index& regions, const uint8_t* taken, gx_te_rules& rules, int32_t& cursor) {
    for (; cursor < row_count(regions.chains()); ++cursor) {
        gx_te_chain& chain = chain_at(regions.chains(), cursor);
        if (!is_live(chain) || is_region(chain)) continue;
        if (is_node(chain)) {
            if (!gx_te_walk_nodes(chain, regions, rules)) return 0;
        } else if (taken ? !bit_is_set(taken, cursor) : chain.polyl == no_face || chain.polyr == no_face) {
            break;
        }
    }
    return 1;
}

int gx_te_general_l_ff(nlst* chains, gx_te_rules& rules) {
    line_selection lines(chains, rules);
    output_feature feature(rules);
    const auto judge = [&](gx_te_chain& chain) -> bool {
        if (is_one_of(rules.primary, GX_TE_ALL, GX_TE_ALL_PRESERVE)) return gx_te_linear_chain_output(chain, feature);
        if (rules.primary == GX_TE_JOIN) {
            gx_te_node_group record{};
            return !join_group_of(chain, lines.row(), rules, record) || lines.keep(record);
        }
        if (rules.primary != GX_TE_SINGLE && lines.parent_count() > 0) return lines.keep();
        return gx_te_linear_chain_output(chain, feature) && feature.hand_over();
    };
    return lines.judge_lines(judge) && (feature.empty() || feature.hand_over()) && lines.output();
}

int gx_te_cutter_l_ff(nlst* chains, gx_te_rules& rules) {
    const bool erases_inside = is_one_of(rules.primary, GX_TE_ERASE_IN, GX_TE_DIFFERENCE);
    line_selection lines(chains, rules);
    const auto judge = [&](gx_te_chain& chain) {
        if (lines.parent_count() == 0 || is_second_operand(erases_inside ? chain.lookup_max : chain.lookup)) {
            return true;
        }
        owned_list<int32_t> cutters;
        const std::optional<region_relation> relation = gx_te_walk_chain_overlay(
            {.mode = region_mode::cutters, .chain = &chain, .cutters = &cutters.slot()}, lines.regions());
        if (!relation) return false;
        if (relation == region_relation::outside) return rules.primary == GX_TE_ERASE_OUT || lines.keep();
        return erases_inside ||
               (lines.keep_under(cutters.slot()) &&
                gx_te_parents_overlay_transfer(chain, region_mode::cutters, chain_side::right, lines.regions()));
    };
    return lines.judge_lines(judge) && lines.output();
}

int gx_te_intersect_l_ff(nlst* chains, gx_te_rules& rules) {
    line_selection lines(chains, rules);
    const auto is_kept = [&] {
        if (rules.primary == GX_TE_SHARED) return lines.parent_count() >= 2;
        if (rules.primary == GX_TE_SYMMETRIC_DIFFERENCE) {
            return gx_te_parents_count_flagged(lines.parents(), GX_TE_PARENT_LINEAR) % 2 == 1;
        }
        return lines.parent_count() > 0 && lines.parent_count() == rules.stats.features;
    };
    return lines.judge_lines([&](const gx_te_chain&) { return !is_kept() || lines.keep(); }) && lines.output();
}

int gx_te_adjacent_l_ff(nlst* chains, gx_te_rules& rules) {
    line_selection lines(chains, rules);
    scratch_list<int32_t> nested;
    const auto judge = [&](gx_te_chain& chain) -> bool {
        if (lines.parent_count() < 2) return true;
        bool adjacent = false;
        if (!gx_te_adjacent_overlay_reg(lines.regions(), chain, nested.span(), adjacent)) return false;
        if (!adjacent) return true;
        return is_node(chain) ? gx_te_output_chain_node(chain, rules) : lines.keep();
    };
    return gx_te_adjacent_nested_regions(lines.regions(), nested) && lines.judge_all(judge) && lines.output();
}

int gx_te_boundary_l_ff(nlst* chains, gx_te_rules& rules) {
    sort_stably(chains_after_sentinel(chains), gx_te_chain_pid_type_compare);
    line_selection lines(chains, rules);
    return cancel_paired_ends(chains_after_sentinel(chains)) &&
           lines.judge_all([&](const gx_te_chain&) { return lines.parent_count() != 1 || lines.keep(); }) &&
           lines.output();
}
