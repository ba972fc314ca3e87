// The line builders that follow the links round the nodes: connected sets of chains, and branches between junctions.
//
// A chain end is a signed row: -k is the first vertex of chain k and +k its last. Each end names the next one round
// its node, so a node with just two ends is one where each names the other.
#include <cstdlib>

#include "engine/core/containers.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/line_assembly.hpp"
#include "engine/formation/linear_formation.hpp"
#include "engine/formation/que.hpp"

namespace {

constexpr int32_t unlinked = 0;

struct network {
    network(nlst* chain_list, gx_te_rules& run_rules)
        : chains(chain_list), rules(run_rules), regions(chain_list), visited(gx_te_bitmap_alloc(row_count(chains))) {}

    int32_t end_after(int32_t end) const { return end < 0 ? chain_at(chains, -end).el : chain_at(chains, end).lr; }

    bool is_waiting(int32_t row) const { return is_live(chain_at(chains, row)) && !bit_is_set(visited.get(), row); }

    // Takes a waiting chain into the feature that is being traced.
    bool visit(int32_t row) {
        set_bit(visited.get(), row);
        return gx_te_que_push(gx_te_que_node_int(row), traced);
    }

    // Notes the chain of an end for later, if it is still waiting.
    bool put_off(int32_t end) {
        return !is_waiting(std::abs(end)) || gx_te_que_push(gx_te_que_node_int(std::abs(end)), pending);
    }

    // The waiting chain that was put off last; no_row when there is none.
    int32_t resume() {
        while (const auto node = gx_te_que_pop(pending)) {
            if (is_waiting(node->id)) return node->id;
        }
        return no_row;
    }

    // Finds a waiting chain, or no_row: one that was put off, else the next in the list.
    bool find_start(int32_t& row) {
        row = resume();
        if (row != no_row) return true;
        if (!gx_te_linear_next_chain(regions, visited.get(), rules, cursor)) return false;
        if (cursor < row_count(chains)) row = cursor;
        return true;
    }

    nlst* chains;
    gx_te_rules& rules;
    region_index regions;
    owned<uint8_t[]> visited;
    int32_t cursor = first_chain_row;
    gx_te_que pending;
    gx_te_que traced;
};

// Outputs one feature for each call of trace(network, waiting chain), until no chain is waiting.
template <class Trace, class HandOver>
bool output_traced(nlst* chains, gx_te_rules& rules, Trace trace, HandOver hand_over) {
    if (!has_chains(chains)) return true;
    network net(chains, rules);
    if (!net.visited) return false;
    output_feature feature(rules);
    for (int32_t start = no_row; net.find_start(start);) {
        if (start == no_row) return true;
        if (!announce_progress(rules) || !trace(net, start)) return false;
        while (const auto node = gx_te_que_pop(net.traced)) {
            if (!gx_te_linear_chain_output(chain_at(chains, node->id), feature)) return false;
        }
        if (!hand_over(feature)) return false;
    }
    return false;
}

// Takes in the chain and all that are connected to it.
bool gx_te_contiguous_expand(network& net, int32_t start) {
    for (int32_t row = start; row != no_row; row = net.resume()) {
        if (!net.visit(row) || !net.put_off(net.end_after(-row)) || !net.put_off(net.end_after(row))) return false;
    }
    return true;
}

// Notes the other chains at a junction as starts of later branches.
bool gx_te_branch_queue_node(network& net, int32_t arrival) {
    for (int32_t end = net.end_after(arrival); end != arrival && end != unlinked; end = net.end_after(end)) {
        // Going on would circle a busy junction once per branch; whatever is missed is found later, in list order.
        if (!net.is_waiting(std::abs(end))) break;
        if (!net.put_off(end)) return false;
    }
    return true;
}

// Takes in the chains beyond an end, up to a junction, a loose end or the closing of a loop.
bool gx_te_branch_follow(network& net, int32_t end) {
    for (int32_t next = net.end_after(end); next != unlinked; next = net.end_after(end)) {
        if (net.end_after(next) != end) return gx_te_branch_queue_node(net, end);
        if (!net.is_waiting(std::abs(next))) break;
        if (!net.visit(std::abs(next))) return false;
        end = -next;
    }
    return true;
}

}  // namespace

int gx_te_contiguous_l_ff(nlst* chains, gx_te_rules& rules) {
    return output_traced(chains, rules, gx_te_contiguous_expand,
                         [](output_feature& feature) { return feature.hand_over(); });
}

int gx_te_branch_l_ff(nlst* chains, gx_te_rules& rules) {
    const auto trace_branch = [](network& net, int32_t start) {
        return net.visit(start) && gx_te_branch_follow(net, -start) && gx_te_branch_follow(net, start);
    };
    return output_traced(chains, rules, trace_branch, hand_over_lines);
}
