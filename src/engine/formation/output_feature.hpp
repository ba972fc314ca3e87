// One result of a run while it is put together: a geometry, and the parents of everything that went into it.
#pragma once

#include "engine/core/parents.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

class output_feature {
public:
    // Empty, in the run's coordinate system. The rules must outlive it.
    explicit output_feature(gx_te_rules& rules);

    gx_te_rules& rules() const { return rules_; }
    spatialobject& geometry() { return *geometry_; }
    bool empty() const { return !has_primitives(geometry_.get()); }

    // These answer false without memory.
    [[nodiscard]] bool add_parents(const nlst* parents);
    // Those of both sides.
    [[nodiscard]] bool add_parents_of(const gx_te_chain& chain);
    // Appends and counts a point, which takes over the dynamic record, if any, on success.
    [[nodiscard]] bool add_point(const st_coord& point, st_point_dynamic* dynamic = nullptr);
    // Notes that the polygon just added, whose exterior has this list of curves, has an exterior that cannot cross or
    // touch itself, so that preparing the feature need not sweep it.
    [[nodiscard]] bool note_simple_exterior(const nlst* curves);

    // The parents so far, compressed; they stay the feature's. May be null.
    nlst* parents();

    // Gives the feature, even an empty one, to the output callback, counts it and starts a new one. False when the
    // callback stops the run.
    [[nodiscard]] bool hand_over();
    // Starts a new feature without handing this one over.
    void clear();

private:
    void compress_when_doubled();

    gx_te_rules& rules_;
    owned_geometry geometry_;
    scratch_list<simple_exterior> simple_exteriors_;
    parent_list parents_;
    uint32_t compressed_size_ = 0;
};

// Raises one of the GX_TE_COUNT_* counters of what the run has formed.
inline void count_output(gx_te_rules& rules, int counter, uint32_t amount = 1) {
    rules.stats.outputs[counter] += amount;
}
