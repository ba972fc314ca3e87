/*
 * Turns places where NODEs and chain ends coincide into changes of parents, deleted chains and new
 * NODEs. One record is collected per NODE or chain end, then the records are snapped and sorted so
 * that those of one place lie together with NODEs in front. Each such meeting is handled by
 * operator: RELATE replaces its NODEs, other operators pool parents between the first NODE and the
 * rest, and some look for contacts where only chain ends meet. The records refer to chains by row
 * and to vertices by pointer, so new NODEs wait in a list of their own until the walk is over.
 */
#include "engine/formation/node_inheritance.hpp"

#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/core/parents.hpp"
#include "engine/formation/chain_end_sort.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/clean_points.hpp"

namespace {

using meeting = std::span<const gx_te_inherit_node>;

// A NODE and one other chain that has a vertex at it.
bool meet_node(int32_t node_row, int32_t other_row, nlst* chains, uint32_t primary) {
    gx_te_chain& node = chain_at(chains, node_row);
    gx_te_chain& other = chain_at(chains, other_row);
    // For a difference the pooling runs the other way: the chain that ends here receives the
    // NODE's parents and the NODE goes.
    if (primary == GX_TE_DIFFERENCE) {
        node.status = chain_status::deleted;
        return gx_te_parents_collect_transfer(other, node_row, chain_side::both, chains);
    }
    if (!gx_te_parents_collect_transfer(node, other_row, chain_side::both, chains)) return false;
    gx_te_parents_compress(node.left);
    gx_te_parents_compress(node.right);

    // A chain that stays keeps its own parents as well. Under INTERSECT a line ending at the NODE
    // stays, but a second NODE there is deleted, since the first now stands for both.
    const bool other_stays =
        primary == GX_TE_SYMMETRIC_DIFFERENCE || (is_one_of(primary, GX_TE_INTERSECT, GX_TE_BREAK) && !is_node(other));
    if (!other_stays) other.status = chain_status::deleted;
    return true;
}

// Whether the chain is itself part of the result, which then needs no point at its ends.
bool is_in_result(const gx_te_inherit_node& end, const gx_te_rules& rules) {
    // Two parents are enough for ADJACENT and SHARED; otherwise every input must be one. With
    // three inputs, a chain with two parents is in the result of SHARED but not of INTERSECT. The
    // count dates from when the records were made.
    return is_one_of(rules.primary, GX_TE_ADJACENT, GX_TE_SHARED) ? end.count >= 2 : end.count == rules.stats.features;
}

// Leaves in `parents` those of the point of contact where these ends meet, or none when there is no such point.
bool collect_contact(meeting ends, nlst* chains, const gx_te_rules& rules, parent_list& parents) {
    parents.clear();
    // Empty parents with a true answer mean "no point here"; false is kept for failure.
    if (std::ranges::any_of(ends, [&](const gx_te_inherit_node& end) { return is_in_result(end, rules); })) return true;

    const auto collect =
        rules.primary == GX_TE_INTERSECT ? gx_te_collect_parents_not_boundary_inside : gx_te_collect_parents;
    for (const gx_te_inherit_node& end : ends) {
        if (!collect(chain_at(chains, end.index), parents.slot(), chain_side::both, false)) return false;
    }
    // Compressing must come before the size is tested, since several ends may bring the same
    // parent. A lone loose end of one input leaves one parent and so makes no contact.
    gx_te_parents_compress(parents.get());
    const bool needs_every_input = rules.primary == GX_TE_INTERSECT;
    if (parents.size() < 2 || (needs_every_input && parents.size() != rules.stats.features)) parents.clear();
    return true;
}

bool add_contact_node(const gx_te_inherit_node& end, nlst* chains, const parent_list& parents,
                      owned_chain_list& nodes) {
    owned_chain node;
    if (!gx_te_geo_copy_chain(chain_at(chains, end.index), node, false)) return false;
    node.type = chain_type::node;
    // The copied status cannot stand: under RELATE the source may be a NODE that relate_at has
    // just deleted.
    node.status = chain_status::ok;
    return gx_te_insert_parents(node, parents.get(), chain_side::both, true) && append(node.coords, *end.vertex) &&
           gx_te_cluster_clean_points(node, true, engine_tolerance) && move_chain_to(nodes.slot(), node);
}

// ---- RELATE

// The encoder marks each end of a line by a NODE with a linear parent. Where an input has an odd number of them, its
// line stops, and that point is no part of its interior.
bool marks_a_stop(const gx_te_parent& parent) {
    // One line ending here gives 1, a stop; two lines of the same input joined end to end give 2,
    // so the point lies inside their course.
    return gx_te_parent_flag_test(parent, GX_TE_PARENT_LINEAR) && merged_count(parent) % 2 != 0;
}

// Replaces the NODEs of the meeting by one that stands for every input, or by none.
bool relate_at(meeting here, nlst* chains, const gx_te_rules& rules, parent_list& parents, owned_chain_list& nodes) {
    const auto collect = [&](const gx_te_inherit_node& member) {
        return gx_te_collect_parents(chain_at(chains, member.index), parents.slot(), chain_side::right, true) != 0;
    };
    // Relies on the sort order: everything from the first chain end onwards is a chain end, and
    // the NODEs are what precedes it.
    const meeting ends(std::ranges::find(here, true, &gx_te_inherit_node::is_chain_end), here.end());
    const meeting points = here.first(here.size() - ends.size());
    parents.clear();
    if (!std::ranges::all_of(points, collect)) return false;
    // The NODEs go whatever follows, so each early return below leaves the place without a point.
    for (const gx_te_inherit_node& point : points) chain_at(chains, point.index).status = chain_status::deleted;
    // Tested before the chain ends add their parents, so that only the NODEs decide where a line
    // stops.
    if (std::ranges::any_of(parents, marks_a_stop)) return true;
    if (std::ranges::any_of(ends, [&](const gx_te_inherit_node& end) { return is_in_result(end, rules); })) return true;

    if (!std::ranges::all_of(ends, collect)) return false;
    // With no line of the result here, a point where edges end is at best on a polygon's ring, not in its interior.
    if (!ends.empty()) gx_te_parents_drop_flagged(parents.get(), GX_TE_PARENT_SURFACE);
    return parents.size() != rules.stats.features || add_contact_node(here.front(), chains, parents, nodes);
}

}  // namespace

int gx_te_leaving_chain_inherit_nodes(nlst* chains, const gx_te_rules& rules) {
    if (rules.stats.features < 2) return 1;
    const bool finds_contacts = is_one_of(rules.primary, GX_TE_ADJACENT, GX_TE_SHARED, GX_TE_INTERSECT);
    scratch_list<gx_te_inherit_node> records;
    if (!gx_te_leaving_chain_inherit_nodes_list(chains, records, rules)) return 0;
    // Snapping gives ends within the tolerance equal coordinates, which lets the walk take each
    // place as one run of records.
    sort_and_snap_ends(records.span(), engine_tolerance,
                       [](const auto& a, const auto& b) { return gx_te_inherit_node_compare(a, b); });

    owned_chain_list new_nodes;
    parent_list parents;
    for (size_t first = 0; first < records.size();) {
        if (!announce_progress(rules)) return 0;
        const meeting here = ends_at_node(records.span(), first);
        first += here.size();
        if (rules.primary == GX_TE_RELATE) {
            if (!relate_at(here, chains, rules, parents, new_nodes)) return 0;
        } else if (!here.front().is_chain_end) {
            // The first NODE meets every other record in turn, further NODEs included, so it
            // gathers the parents of them all.
            for (const gx_te_inherit_node& other : here.subspan(1)) {
                if (!meet_node(here.front().index, other.index, chains, rules.primary)) return 0;
            }
        } else if (finds_contacts) {
            if (!collect_contact(here, chains, rules, parents)) return 0;
            if (!parents.empty() && !add_contact_node(here.front(), chains, parents, new_nodes)) return 0;
        }
    }
    for (gx_te_chain& node : new_nodes) {
        if (!move_chain_to(chains, node)) return 0;
    }
    return 1;
}

int gx_te_leaving_chain_inherit_nodes_list(nlst* chains, scratch_list<gx_te_inherit_node>& records,
                                           const gx_te_rules& rules) {
    const auto count_parents =
        rules.primary == GX_TE_INTERSECT ? gx_te_parents_count_not_boundary_inside : gx_te_parents_count;
    for (int32_t row = first_chain_row; row < row_count(chains); ++row) {
        if (!announce_progress(rules)) return 0;
        gx_te_chain& chain = chain_at(chains, row);
        if (!is_live(chain) || is_region(chain) || chain.type == chain_type::circle) continue;
        const std::optional<chain_ends> ends = gx_te_form_start_end(chain);
        if (!ends) continue;
        // A negative count signals failure and must be caught before the cast to unsigned below.
        const int32_t parents = count_parents(chain, chain_side::both);
        if (parents < 0) return 0;

        const auto add = [&](gx_te_coord* vertex) {
            return records.append({vertex->x, vertex->y, vertex, row, static_cast<uint32_t>(parents), !is_node(chain)});
        };
        const bool may_be_closed = chain.type == chain_type::path || chain.type == chain_type::curve;
        // A closed chain meets itself at its start. With a second record, a NODE there would be
        // paired with it twice.
        const bool has_one_end = is_node(chain) || (may_be_closed && gx_te_fuzzy_chain_closed(chain, engine_tolerance));
        if (!add(ends->first) || (!has_one_end && !add(ends->last))) return 0;
    }
    return 1;
}

int gx_te_inherit_node_compare(const gx_te_inherit_node& a, const gx_te_inherit_node& b) {
    // Exact comparison keeps the order consistent for sorting, which a tolerance would not: a may
    // be near b and b near c without a being near c.
    if (a.x != b.x) return compare_values(a.x, b.x);
    if (a.y != b.y) return compare_values(a.y, b.y);
    // False sorts before true, so a meeting has a NODE in front whenever it has one at all; the
    // walk looks at the front record alone to choose its case.
    return compare_values(a.is_chain_end, b.is_chain_end);
}
