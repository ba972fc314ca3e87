// The spatial functions that run the topology engine: overlays, buffers, hulls, cleaning and distances.
//
// They are called as vxgeo/functions.h describes. Unless a function says otherwise it answers VXGEO_TRUE when the
// output holds primitives, VXGEO_FALSE when it is empty, and VXGEO_UNDETERMINED, with an empty output, when the run
// fails. Results are closed point sets and may mix dimensions; exteriors run clockwise, arcs and splines come out
// densified, and every crossing stays as a vertex. Calls on different threads may overlap, each with its own
// geometries.
//
// A `list` is an nlst of spatialobject. A null or empty one gives an empty output and VXGEO_FALSE; an unusable element,
// or one whose csid differs from the first's (which is reported), gives VXGEO_UNDETERMINED.
#ifndef VXGEO_OPERATORS_H
#define VXGEO_OPERATORS_H

#include "vxgeo/engine_codes.h"
#include "vxgeo/functions.h"

VXGEO_BEGIN_C

// What all inputs have in common: a and b, the elements of a list, or the primitives of g. One input alone has nothing
// in common. A shared line that is attached to a shared area is left out. Only the first form merges the faces found.
VXGEO_API int func_geometry_intersect(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_geometry_intersect_bylist(nlst* list, spatialobject* out, int* result);
VXGEO_API int func_aggregate_intersect(spatialobject* g, spatialobject* out, int* result);

// The points at which the inputs' lines and rings meet in the way that a GX_TE_SECONDARY_* code names.
VXGEO_API int func_node_intersect(spatialobject* a, spatialobject* b, int secondary, spatialobject* out, int* result);
VXGEO_API int func_node_intersect_bylist(nlst* list, int secondary, spatialobject* out, int* result);
VXGEO_API int func_aggregate_node_intersect(spatialobject* g, int secondary, spatialobject* out, int* result);

// What an odd number of the inputs cover; neighbouring faces are not merged. The aggregate forms take the primitives of
// g as inputs and, for fewer than two, answer VXGEO_FALSE and leave the output alone. `dissolve` 1 drops spikes under
// the secondaries INCURSION and EXCURSION.
VXGEO_API int func_geometry_symdifference(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_geometry_symdifference_bylist(nlst* list, spatialobject* out, int* result);
VXGEO_API int func_aggregate_symdifference(spatialobject* g, spatialobject* out, int* result);
VXGEO_API int func_aggregate_symdifference_parms(spatialobject* g, int topology, int secondary, int dissolve,
                                                 spatialobject* out, int* result);

// What any input covers, with inner borders removed. func_geometry_union accepts operands without primitives, and
// answers VXGEO_TRUE with an empty output when both are so.
VXGEO_API int func_geometry_union(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_geometry_union_bylist(nlst* list, spatialobject* out, int* result);
VXGEO_API int func_dissolve(spatialobject* g, spatialobject* out, int* result);

// What a covers and b does not. Taking away something of lower dimension changes nothing.
VXGEO_API int func_geometry_difference(spatialobject* a, spatialobject* b, spatialobject* out, int* result);

// a cut by the polygons of b: the pieces outside them, those inside them, or all.
VXGEO_API int func_erase(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_erase_outside(spatialobject* a, spatialobject* b, spatialobject* out, int* result);
VXGEO_API int func_split(spatialobject* a, spatialobject* b, spatialobject* out, int* result);

// The rings of g's polygons as curves, and the points at which an odd number of its lines end.
VXGEO_API int func_geometry_boundary(spatialobject* g, spatialobject* out, int* result);

// The intersection of a and b when it lies wholly on their boundaries. Otherwise VXGEO_FALSE, and the output holds an
// empty primitive list, which must be freed too. The output is emptied even for an unusable input.
VXGEO_API int func_adjacent(spatialobject* a, spatialobject* b, spatialobject* out, int* result);

// g rebuilt from its noded edges, with vertices within `tolerance` of each other drawn together and overlapping holes
// merged; a polygon whose holes cannot be merged is dropped. func_clean stands for GX_TE_TOPOLOGY_ANY,
// GX_TE_SECONDARY_NONE and 1e-10.
//
// A ring that crosses or touches itself is cut into loops at the points where it meets itself. Each loop covers what
// it encloses, whichever way it runs. A loop that lies wholly inside another loop of the ring, touching it at most, is
// a hole in it, a loop inside that hole an island, and so on; two loops that cross each other are holes in neither.
// A stretch that a ring runs out and back along, a spike or a cut to a hole, encloses nothing and is left out.
VXGEO_API int func_clean(spatialobject* g, spatialobject* out, int* result);
VXGEO_API int func_clean_withparams(spatialobject* g, int topology, int secondary, double tolerance, spatialobject* out,
                                    int* result);

// g with every vertex within |tolerance| of the reference moved onto it. A reference that is not a single usable point
// is unusable; its csid is not looked at.
VXGEO_API int func_adjust_fuzzy(spatialobject* g, spatialobject* reference, double tolerance, spatialobject* out,
                                int* result);

// The functions below answer VXGEO_FALSE for an unusable input.

// A polygon, or a line or a point when all vertices of g lie on one.
VXGEO_API int func_convexhull(spatialobject* g, spatialobject* out, int* result);

// Everything within `width` of g, after simplifying g by `tolerance`. A negative width shrinks polygons; 0 dissolves.
VXGEO_API int func_buffer(spatialobject* g, double width, double tolerance, spatialobject* out, int* result);

// Planar distances; the value is written only with VXGEO_TRUE. VXGEO_FALSE means that there is no distance: an input
// is unusable, or there are not two things to measure between. A failed run answers VXGEO_UNDETERMINED.
// `extremum` is GX_TE_SECONDARY_MIN or _MAX.

// The least distance, which is 0 when one lies inside the other; and the greatest.
VXGEO_API int func_distance(spatialobject* a, spatialobject* b, double* value, int* result);
VXGEO_API int func_distance_max(spatialobject* a, spatialobject* b, double* value, int* result);
// The distance between the points, lines and rings of a and those of b, even when one lies inside the other. The output
// gets two points that are so far apart; it is emptied even for an unusable input.
VXGEO_API int func_geometry_distance_as_pts(spatialobject* a, spatialobject* b, double* value, spatialobject* out,
                                            int extremum, int* result);
// The same between any two primitives of g.
VXGEO_API int func_aggregate_distance(spatialobject* g, double* value, int extremum, int* result);

VXGEO_END_C

#endif
