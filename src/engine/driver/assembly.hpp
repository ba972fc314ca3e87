// The pieces of the pipeline behind gx_te_assemble_chains. They work on a sorted and linked chain list, announce their
// progress, and answer 1, or 0 when memory ran out, a callback refused or the host cancelled.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/noding/chain_sweep.hpp"

// Lets the list grow by half at a time, as cutting will add many pieces.
void gx_te_assemble_set_increment(nlst* chains);

// Settles the working dimension, by which chains are noded, and the topology, by which features are formed.
void gx_te_link_topology(gx_te_rules& rules);

// ---- Leaving out features that cannot matter to a cutting operator

// Deletes the cutters whose chains come near nothing, and for ERASE_OUT also the targets that come near no cutter.
int gx_te_process_region_filter(gx_te_rules& rules, nlst* chains);
// Its second half, over the rows of the live chains. Parent ids above `limit` were lent for the filter and go back to
// 0.
int gx_te_process_region_filter_drop(std::span<const int32_t> rows, nlst* chains, const gx_te_rules& rules,
                                     int32_t limit);

// ---- Noding

// Does what the operator needs before features can be formed, which for most is to node the chains. Sets `done` when
// nothing is left to form, because the list is empty or the operator has made its output already.
int gx_te_process_chains(gx_te_rules& rules, nlst* chains, bool& done);

// Draws vertices together that lie within their tolerances.
int gx_te_process_chains_cluster(nlst* chains, const gx_te_rules& rules);
// Merges identical chains.
int gx_te_process_chains_duplicate(nlst* chains, const gx_te_rules& rules, bool per_vertex);
// DISSOLVE: merges points into the chains they lie on.
int gx_te_process_chains_duplicate_nodes(nlst* chains, const gx_te_rules& rules);
// Cuts polylines where a stretch of vertices that they share begins or ends, so that the stretches become duplicates.
int gx_te_process_chains_touch(nlst* chains, gx_te_rules& rules);
// Adds to `rows` the polyline at `row` and the later ones near it, if there are any. A `polyr` of 0 marks those listed.
int gx_te_process_chains_touch_collect(chain_sweep& sweep, int32_t row, chain_rows& rows);
// Thins the chains by the run's filters.
int gx_te_process_chains_filter(nlst* chains, const gx_te_rules& rules);
// Cuts the chains where they cross or nearly touch.
int gx_te_process_chains_intersect(nlst* chains, const gx_te_rules& rules);
// ADJACENT: gives the whole rings a vertex wherever something crosses them.
int gx_te_process_chains_regions(nlst* chains, const gx_te_rules& rules);

// ---- Operators that need no noded graph, and make their own output

int gx_te_process_chains_intersect_nodes(nlst* chains, gx_te_rules& rules);
int gx_te_process_chains_convex_hull(nlst* chains, gx_te_rules& rules);
