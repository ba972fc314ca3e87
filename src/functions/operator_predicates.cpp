// Predicates that run an operator and keep only whether it found anything. They report under that operator's name.
#include "functions/convention.hpp"
#include "geometry/records.hpp"
#include "vxgeo/operators.h"
#include "vxgeo/predicates.h"

int pred_adjacent_to(spatialobject* a, spatialobject* b, int* result) {
    owned_geometry shared;
    return func_adjacent(a, b, shared.get(), result);
}

int pred_cross(spatialobject* a, spatialobject* b, int* result) {
    owned_geometry crossings;
    return func_node_intersect(a, b, GX_TE_SECONDARY_ALL_CROSSING, crossings.get(), result);
}

int pred_issimple(spatialobject* g, int* result) {
    owned_geometry crossings;
    return negated(func_aggregate_node_intersect(g, GX_TE_SECONDARY_COMMON_CROSS, crossings.get(), result), result);
}
