// Chains, inputs and whole runs for the engine's tests.
//
//     owned_chain_list chains = linked_list_of({chain_of(chain_type::line, {{0, 0}, {2, 2}}, {parent(1)})});
//
//     engine_run run(GX_TE_ERASE_IN);
//     run.add("Box(0 0, 4 4)");
//     run.add("Box(1 1, 2 2)", second_operand);
//     ASSERT_TRUE(run());
//     EXPECT_DOUBLE_EQ(run.area(), 15);
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/chain_shape.hpp"
#include "engine/core/links.hpp"
#include "engine/core/parents.hpp"
#include "geometry.hpp"

// A point as a test writes it: {x, y} or {x, y, z}.
struct test_point {
    double x, y, z = VXGEO_ZNULL;
};

constexpr gx_te_parent parent(int32_t id, uint32_t flags = 0) { return {id, 0, flags}; }

// A live chain with its mer set, not yet cleaned. Put it in a list or free it.
inline gx_te_chain chain_of(chain_type type, const std::vector<test_point>& points,
                            const std::vector<gx_te_parent>& right = {}, const std::vector<gx_te_parent>& left = {},
                            double tol = engine_tolerance) {
    gx_te_chain chain{.type = type, .mer = {infinity, infinity, VXGEO_ZNULL, -infinity, -infinity, VXGEO_ZNULL}};
    for (const test_point& p : points) {
        EXPECT_TRUE(append(chain.coords, gx_te_coord{{p.x, p.y, p.z}, tol}));
        gx_te_geo_mer_union(chain.mer, {p.x - tol, p.y - tol, 0, p.x + tol, p.y + tol, 0});
    }
    for (const gx_te_parent& each : right) EXPECT_TRUE(append(chain.right, each));
    for (const gx_te_parent& each : left) EXPECT_TRUE(append(chain.left, each));
    return chain;
}

// Takes over a chain from chain_of, to free it at the end of the test.
struct test_chain : owned_chain {
    test_chain(const gx_te_chain& adopted) { gx_te_chain::operator=(adopted); }
};

// A run's list as the noding stages find it: sorted, linked and inside its universe. It takes over the chains.
inline owned_chain_list linked_list_of(const std::vector<gx_te_chain>& chains) {
    owned_chain_list list;
    EXPECT_TRUE(gx_te_geo_chain_list_init(&list.slot(), static_cast<int32_t>(chains.size())));
    mer extent = chains.empty() ? mer{} : chains.front().mer;
    for (const gx_te_chain& chain : chains) {
        EXPECT_TRUE(list.append(chain));
        gx_te_geo_mer_union(extent, chain.mer);
    }
    sort_chains(list.get());
    EXPECT_TRUE(gx_te_link_largest_mer(list.get(), extent, engine_tolerance));
    gx_te_link_setup(list.get());
    return list;
}

// "0 0, 1 0"
inline std::string coords_text(const gx_te_chain& chain) {
    return coords_text(std::vector<st_coord>(coords_of(chain).begin(), coords_of(chain).end()));
}

// The ids of a parent list, in order.
inline std::vector<int32_t> parent_ids(const nlst* parents) {
    std::vector<int32_t> ids;
    for (const gx_te_parent& each : parents_in(parents)) ids.push_back(each.id);
    return ids;
}

// A run with default rules whose callbacks note what they are told. Change `rules` and the packs before calling it.
class engine_run {
public:
    struct result {
        owned_geometry geometry;
        std::vector<int32_t> parents;  // ids, most common first
    };

    gx_te_rules rules;
    owned_list<gx_te_pack> packs;
    std::deque<owned_geometry> inputs;

    std::vector<result> results;
    std::vector<int32_t> events;
    std::vector<int32_t> errors;
    size_t cancel_at = SIZE_MAX;  // the event, counted from 0, that is answered with "cancel"
    int error_answer = 1;

    explicit engine_run(uint32_t primary, int32_t secondary = GX_TE_SECONDARY_LINEAR,
                        int32_t topology = GX_TE_TOPOLOGY_ANY) {
        gx_te_rules_init(&rules);
        rules.primary = primary;
        rules.secondary = secondary;
        rules.topology = topology;
        rules.output = make_callback(note_output, this);
        rules.event = make_callback(note_event, this);
        rules.error = make_callback(note_error, this);
    }
    engine_run(const engine_run&) = delete;
    engine_run& operator=(const engine_run&) = delete;

    // Adds an input in the text language. Inputs get the ids 1, 2, ...
    gx_te_pack& add(const std::string& text, int32_t side_id = first_operand) {
        inputs.push_back(geometry_from(text));
        EXPECT_TRUE(packs.append(make_pack(inputs.back().get(), static_cast<int32_t>(inputs.size()), 0, side_id)));
        return packs.back();
    }

    int operator()() { return gx_te_func_abstract(packs.get(), &rules); }

    // Of all results together.
    double area() const { return sum(total_area); }
    double length() const { return sum(total_length); }
    double count(uint32_t primitive_counts::*kind) const {
        return sum([&](const spatialobject& geometry) { return vxgeo_scan_geometry(geometry).*kind; });
    }

private:
    double sum(const std::function<double(const spatialobject&)>& measure) const {
        double total = 0;
        for (const result& each : results) total += measure(*each.geometry);
        return total;
    }

    static int note_output(spatialobject* geometry, nlst* parents, void* run) {
        static_cast<engine_run*>(run)->results.push_back({owned_geometry(*geometry), parent_ids(parents)});
        geometry->primitives = nullptr;
        return 1;
    }
    static int note_event(gx_te_event* event, void* data) {
        engine_run& run = *static_cast<engine_run*>(data);
        run.events.push_back(event->event);
        return run.events.size() - 1 != run.cancel_at;
    }
    static int note_error(int32_t* number, void* data) {
        engine_run& run = *static_cast<engine_run*>(data);
        run.errors.push_back(*number);
        return run.error_answer;
    }
};
