// The engine-driven operators that only the library calls. They follow the calling convention of the exported ones.
#pragma once

#include "vxgeo/engine_rules.h"
#include "vxgeo/operators.h"
#include "vxgeo/predicates.h"

// Answers with a distance of 0 for inputs that share a point, and leaves all others to measure(). The operands have
// passed their checks, so a question of overlap can only go unanswered for want of memory.
template <class Measure>
int distance_unless_overlapping(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                                double* value, int* result, Measure measure) {
    if (!pred_overlaps_wstate(a, state_a, b, state_b, result)) {
        *result = VXGEO_UNDETERMINED;
        return 0;
    }
    if (*result != VXGEO_TRUE) return measure();
    *value = 0;
    return 1;
}

// func_distance, with null or a prepared state for each input.
int func_distance_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                         double* value, int* result);

// func_geometry_distance_as_pts without the two points.
int func_distance_extremum(spatialobject* a, spatialobject* b, double* value, int extremum, int* result);

// Merges the overlapping holes of each polygon, drops the polygons for which that cannot be done, and prepares the
// geometry again. 1, or 0 after a report.
int func_clean_dissolve_islands(spatialobject& geometry, const gx_te_rules& rules);
