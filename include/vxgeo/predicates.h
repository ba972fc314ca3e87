// The spatial predicates. They follow the convention told in functions.h: a return of 1 with VXGEO_TRUE, VXGEO_FALSE
// or (for an unusable input or a failed engine run) VXGEO_UNDETERMINED in `*result`, or a return of 0 after a report.
//
// A _wstate form gives the same answer as the plain one. It takes, for each geometry, null or a state from
// vxgeo_so_state_create, in which it keeps the edge indexes of polygons for later calls. A state serves one call at a
// time and must be made anew when its geometry changes; one that does not fit its geometry is refused ("UVX_1").
#ifndef VXGEO_PREDICATES_H
#define VXGEO_PREDICATES_H

#include "vxgeo/functions.h"

VXGEO_BEGIN_C

// Whether a and b share any point, boundaries included, within 1e-10; pred_outside is the opposite.
VXGEO_API int pred_overlaps(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_overlaps_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                                   int* result);
VXGEO_API int pred_outside(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_outside_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                                  int* result);

// Sets flags[i] to 1 when points[i] lies in or on the polygon, else to 0. `slot` is the polygon's slot in a state, or
// null. `hint` is how many points are still expected, 0 if unknown; n = 0 with hint 0 only prepares the slot.
// Returns 1, or 0 after a report.
VXGEO_API int pred_overlaps_pointlist_polygon_wstate(const st_point* points, int* flags, int n, st_polygon* polygon,
                                                     int hint, vxgeo_so_slot* slot);

// Whether every primitive of a lies in or on one primitive of b; pred_contains asks the same of b in a.
VXGEO_API int pred_contained_by(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_contained_by_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b,
                                       vxgeo_so_state* state_b, int* result);
VXGEO_API int pred_contains(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_contains_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                                   int* result);

// Whether the DE-9IM matrix of a and b matches the pattern: nine cells, each "0", "1", "2", "T", "F" (or "-1") or "*",
// row by row for the interior, boundary and exterior of a. A malformed pattern is refused ("UVX_1").
VXGEO_API int pred_relate(spatialobject* a, spatialobject* b, const char* pattern, int* result);

// As func_identical, except that geometries without primitives are usable and equal to each other.
VXGEO_API int pred_equals(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_notequals(spatialobject* a, spatialobject* b, int* result);

// The height of the single point a against that of the single point b, within 1e-10. Both need a z.
VXGEO_API int pred_above(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_below(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_level(spatialobject* a, spatialobject* b, int* result);

// Whether the start, the end or either end of the single curve or path b touches a (of a polygon: its rings).
VXGEO_API int pred_at_start_of(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_at_end_of(spatialobject* a, spatialobject* b, int* result);
VXGEO_API int pred_connected_to(spatialobject* a, spatialobject* b, int* result);

// Whether a and b meet, and only on their boundaries.
VXGEO_API int pred_adjacent_to(spatialobject* a, spatialobject* b, int* result);
// Whether lines or rings of a cross those of b. Undetermined for points alone.
VXGEO_API int pred_cross(spatialobject* a, spatialobject* b, int* result);
// Whether no line or ring of g crosses itself; two that cross each other do not count. Undetermined for points alone.
VXGEO_API int pred_issimple(spatialobject* g, int* result);

VXGEO_END_C

#endif
