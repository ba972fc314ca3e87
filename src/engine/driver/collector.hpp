// Holds back the results of a cutting operator, so that all pieces of the same inputs reach the host as one geometry.
#pragma once

#include "runtime/list.hpp"
#include "vxgeo/engine.h"

struct gx_te_collected_output {
    spatialobject geometry;
    nlst* parents;     // compressed
    uint32_t arrival;  // of the latest piece in it
};

// Owns the outputs and all they hold.
struct output_collector {
    output_collector() = default;
    output_collector(const output_collector&) = delete;
    output_collector& operator=(const output_collector&) = delete;
    ~output_collector();

    owned_list<gx_te_collected_output> outputs;
};

// An output callback whose data is an output_collector. It compresses the parents and takes the primitives away.
int gx_te_assemble_collect_method(spatialobject* geometry, nlst* parents, void* collector);

// Merges the outputs whose parents have the same sources and hands them to the rules' output callback, in the order in
// which they received their last pieces. The output counter then counts these merged geometries.
int gx_te_assemble_flush_collected(output_collector& collector, gx_te_rules& rules);
