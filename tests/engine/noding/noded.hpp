// Noding a hand-made list of chains, and measuring what came of it.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "engine/noding/clean_points.hpp"
#include "engine/noding/noding.hpp"
#include "support/engine.hpp"

inline gx_te_rules rules_for(uint32_t primary = GX_TE_DISSOLVE) {
    gx_te_rules rules;
    // The struct starts uninitialised, so the call must come before any rule is set.
    gx_te_rules_init(&rules);
    rules.primary = primary;
    return rules;
}

inline gx_te_chain cleaned(gx_te_chain chain) {
    EXPECT_TRUE(gx_te_cluster_clean_points(chain, true, engine_tolerance));
    return chain;
}

// A LINE or a PATH with one parent on its right.
inline gx_te_chain polyline(const std::vector<test_point>& points, int32_t id = 1, double tol = engine_tolerance) {
    return cleaned(chain_of(chain_type::path, points, {parent(id)}, {}, tol));
}

// Calls pass(sweep, row) for every live chain.
template <class Pass>
bool sweep_with(nlst* chains, Pass pass) {
    // One sweep serves the whole walk, so what it has indexed carries over from row to row. A pass
    // reports success as a nonzero value, whatever its type.
    chain_sweep sweep(chains);
    return walk_live_chains(chains, rules_for(), [&](int32_t row) { return pass(sweep, row) != 0; });
}

inline bool remove_duplicates(nlst* chains, const gx_te_rules& rules = rules_for()) {
    return sweep_with(chains, [&](chain_sweep& sweep, int32_t row) {
        return gx_te_duplicates_removal(sweep, row, engine_tolerance, true, rules);
    });
}

inline bool intersect(nlst* chains, bool cross = true) {
    const gx_te_rules rules = rules_for();
    return sweep_with(chains, [&](chain_sweep& sweep, int32_t row) {
        return gx_te_intersect_chains(sweep, row, true, cross, engine_tolerance, rules);
    });
}

inline bool cut_shared_runs(nlst* chains) {
    std::vector<int32_t> rows;
    // Only straight chains are offered to the pass; arcs, circles and splines are left to the
    // intersection pass.
    for (const gx_te_chain& chain : linked_chains(chains)) {
        if (is_straight(chain)) rows.push_back(chain.id);
    }
    bool replaced = false;
    // The cleanup runs only if the pass replaced something, and a failure of either makes the
    // result false.
    return gx_te_fuzzy_int_path_touch(chains, rows, replaced, rules_for()) &&
           (!replaced || gx_te_process_chains_cleanup(chains, rules_for()));
}

// The passes in the order of a run.
inline bool node(nlst* chains) {
    // Duplicates are removed once more at the end because cutting creates new ones, such as the
    // half of a circle that an arc lies on. The first failure stops the run.
    return remove_duplicates(chains) && cut_shared_runs(chains) && intersect(chains) && remove_duplicates(chains);
}

// The pointers lead into the list and are good only while it is not changed.
inline std::vector<const gx_te_chain*> live_chains(const nlst* chains) {
    std::vector<const gx_te_chain*> live;
    for (const gx_te_chain& chain : chains_of(chains)) {
        if (is_live(chain)) live.push_back(&chain);
    }
    return live;
}

// The vertices of the live chains as sorted texts.
inline std::vector<std::string> shapes_of(const nlst* chains) {
    std::vector<std::string> shapes;
    for (const gx_te_chain* chain : live_chains(chains)) shapes.push_back(coords_text(*chain));
    // Sorting makes the result independent of the order of the rows, so expected lists must be
    // sorted as text too.
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}
