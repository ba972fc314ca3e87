// Comparing the heights of two points.
#include "functions/measures.hpp"
#include "vxgeo/predicates.h"

namespace {

// holds(how much higher a is than b) gives the answer.
template <class Holds>
int compare_heights(function_name function, const spatialobject* a, const spatialobject* b, int* result, Holds holds) {
    // Both points need a finite z, as the answer rests on z alone; x and y take no part in it.
    const bool have_heights = is_single_point(a, measured_in::space) && is_single_point(b, measured_in::space);
    const auto call = call_checks(function, result).usable_if(have_heights).same_csid(a, b);
    if (call.ended()) return call.status();

    // Both pointers can be followed here because the check above found a point in each geometry.
    // With a at 12 and b at 10 the rise is 2, so a is above b.
    return answer_with(result, holds(vxgeo_have_point(a)->coord.z - vxgeo_have_point(b)->coord.z));
}

}  // namespace

// The comparison is strict, so a rise of exactly the tolerance counts as level and the three
// predicates never overlap.
int pred_above(spatialobject* a, spatialobject* b, int* result) {
    return compare_heights("pred_above", a, b, result, [](double rise) { return rise > model_tolerance; });
}

int pred_below(spatialobject* a, spatialobject* b, int* result) {
    return compare_heights("pred_below", a, b, result, [](double rise) { return rise < -model_tolerance; });
}

int pred_level(spatialobject* a, spatialobject* b, int* result) {
    return compare_heights("pred_level", a, b, result, [](double rise) { return std::fabs(rise) <= model_tolerance; });
}
