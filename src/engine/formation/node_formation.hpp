// Node formation: the results of a run that are points.
//
// All of these answer 1, or 0 after a report or when a callback stops the run; features handed over stay delivered.
#pragma once

#include "engine/formation/output_feature.hpp"
#include "engine/noding/coord_refs.hpp"

// Forms the point features, or measures the distance; `quiet` leaves out the announcement.
int gx_te_node_ff(nlst* chains, gx_te_rules& rules, bool quiet);

// Outputs the live NODE chains that the operator keeps, grouped as it says.
int gx_te_output_node_features(nlst* chains, gx_te_rules& rules);

// Outputs a live NODE as a feature of its own; any other chain is passed over.
int gx_te_output_chain_node(gx_te_chain& chain, gx_te_rules& rules);

// Adds a live NODE and its parents to the feature; the point takes over the chain's dynamic record.
// A cutter's chain is passed over.
int gx_te_output_nodes(gx_te_chain& chain, output_feature& feature);

// The output of INTERSECT_NODES: a point feature for each place whose references are of the kind that the secondary
// aggregation asks for. The references name rows of the chain list; they are reordered and their links changed.
int gx_te_output_intersect_nodes(std::span<gx_te_coord_ref> refs, nlst* chains, gx_te_rules& rules);
