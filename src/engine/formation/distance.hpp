// The distance between the inputs of a run, in the plane or on the sphere.
#pragma once

#include "engine/core/chain.hpp"

// Finds the least distance between any two inputs, or under the secondary MAX the greatest, writes it to both distances
// of the statistics and outputs two points that are so far apart. Only points, lines and rings count, not what a ring
// encloses. With fewer than two inputs nothing happens. 1, or 0 after a report.
int gx_te_output_distance(nlst* chains, gx_te_rules& rules);
