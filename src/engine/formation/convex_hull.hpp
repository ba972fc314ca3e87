// The convex hull of all vertices of a run.
#pragma once

#include "engine/core/chain.hpp"

// Outputs the hull's vertices as one point feature when the topology is NODE. Otherwise the hull replaces all chains
// and is formed by a nested run, as a point, a line or a polygon. 1, or 0 after a report.
int gx_te_output_convex_hull(nlst* chains, gx_te_rules& rules);
