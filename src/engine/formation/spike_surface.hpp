// Repairing a polygon whose rings fell apart when their spikes were left out. All answer 1, or 0 after a report.
#pragma once

#include "engine/core/rules.hpp"
#include "geometry/records.hpp"

// Moves the polygon into the output if its rings are closed. Otherwise a nested run forms what surfaces it can from the
// polygon's curves, and those go into the output instead.
int gx_te_output_validate_spike_surface(owned_polygon& polygon, spatialobject& output, const gx_te_rules& rules);

// Moves the curves of all the polygon's rings into the geometry as primitives of their own.
int gx_te_output_polygon_as_linear(st_polygon& polygon, spatialobject& geometry);

// The nested run's output callback: moves the primitives into the spatialobject at `target`, a polygon that is still
// not valid as loose curves.
int gx_te_output_spike_surface(spatialobject* geometry, nlst* parents, void* target);
