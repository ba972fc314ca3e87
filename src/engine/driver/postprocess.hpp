// Tidying result polygons on their way to the host, as the rules' `postprocess` bits ask.
#pragma once

#include "vxgeo/engine.h"

inline bool postprocesses_output(const gx_te_rules& rules) {
    return (rules.postprocess & (GX_TE_DISSOLVE_OUTPUT_HOLES | GX_TE_REFORM_OUTPUT_POLYGONS)) != 0;
}

// An output callback whose data is a copy of the run's rules, with the host's output callback still in it. It tidies
// the polygons and then calls that; when tidying fails it answers 0 without the call.
int gx_te_func_abstract_output_wrapper(spatialobject* geometry, nlst* parents, void* host_rules);

// Cuts an exterior that passes twice through a vertex into loops: the largest becomes the exterior, the others holes.
// 0 for an exterior that cannot be joined, or without memory; the polygon is then as it was.
int gx_te_reform_polygon(st_polygon& polygon);
