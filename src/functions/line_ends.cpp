// Which ends of a single line touch another geometry. The predicates answer whether any does; the functions also
// hand those ends over as points.
#include "functions/convention.hpp"
#include "functions/single_line.hpp"
#include "vxgeo/predicates.h"

namespace {

// With `both`, either end may touch; they need not both do so.
enum class wanted_ends { start, end, both };

// Of a polygon, only the rings count.
int touch_primitive(const st_coord& point, st_geometric_primitive& primitive, int* touches) {
    // The return value tells whether the test worked, and the answer itself goes into `touches`.
    // An unknown type leaves `touches` as the caller set it.
    switch (primitive.type) {
        case VXGEO_POINT: return vxgeo_equals_coord_coord(&point, &primitive.body.point.coord, touches);
        case VXGEO_CURVE: return vxgeo_touch_coord_curve(&point, &primitive.body.curve, touches);
        case VXGEO_PATH: return vxgeo_touch_coord_path(&point, &primitive.body.path, touches);
        case VXGEO_POLYGON: return vxgeo_touch_coord_polygon(&point, &primitive.body.polygon, touches);
        default: return 1;
    }
}

// False means that a test or the append failed, not that the point touches nothing; that shows
// only in `kept` staying as it was.
bool keep_if_touching(const st_coord& point, const spatialobject& target, scratch_list<st_coord>& kept) {
    for (st_geometric_primitive& primitive : primitives_of(target)) {
        int touches = 0;
        if (!touch_primitive(point, primitive, &touches)) return false;
        // Returning at the first hit keeps a point from being added twice when it touches several
        // primitives of the target.
        if (touches) return kept.append(point);
    }
    return true;
}

// Appends at most two points to `touching`: if both ends are wanted and both touch, the first
// comes before the last.
bool find_touching_ends(const spatialobject& line, wanted_ends wanted, const spatialobject& target,
                        scratch_list<st_coord>& touching) {
    const std::optional<single_line_ends> ends = ends_of_single_line(line);
    // Without ends to test there is nothing to answer, so this counts as failure.
    if (!ends) return false;
    if (wanted == wanted_ends::both) {
        return keep_if_touching(ends->first, target, touching) && keep_if_touching(ends->last, target, touching);
    }
    return keep_if_touching(wanted == wanted_ends::start ? ends->start() : ends->end(), target, touching);
}

// The second geometry is the line whose ends are tested, and the first is the target they may
// touch. The order matters, since only `b` has to be a single line.
int test_ends(function_name function, wanted_ends wanted, const spatialobject* a, const spatialobject* b, int* result) {
    const auto call = call_checks(function, result).operands(a, b).usable_if(is_single_line(b));
    if (call.ended()) return call.status();

    *result = VXGEO_FALSE;
    scratch_list<st_coord> touching;
    // If the search fails, the status is 0 and the result stays false as set above.
    return find_touching_ends(*b, wanted, *a, touching) && answer_with(result, !touching.empty());
}

int output_ends(function_name function, wanted_ends wanted, const spatialobject* a, const spatialobject* b,
                spatialobject* out, int* result) {
    // The checks must end the call before `*a` and `*b` are used below.
    const auto call = call_checks(function, result).output(out).operands(a, b).usable_if(is_single_line(b));
    if (call.ended()) return call.status();

    *result = VXGEO_FALSE;
    scratch_list<st_coord> touching;
    if (!find_touching_ends(*b, wanted, *a, touching)) return 0;
    // No touching end is a success with a false result, and no points are written to `out`.
    if (touching.empty()) return 1;
    // The points take the csid of the target. The result turns true only after they have been
    // written, so a failed output does not claim an answer.
    return output_points(function, touching.span(), a->csid, *out) && answer_with(result, VXGEO_TRUE);
}

}  // namespace

int pred_at_start_of(spatialobject* a, spatialobject* b, int* result) {
    return test_ends("pred_at_start_of", wanted_ends::start, a, b, result);
}

int pred_at_end_of(spatialobject* a, spatialobject* b, int* result) {
    return test_ends("pred_at_end_of", wanted_ends::end, a, b, result);
}

// True as soon as one end of `b` touches `a`.
int pred_connected_to(spatialobject* a, spatialobject* b, int* result) {
    return test_ends("pred_connected_to", wanted_ends::both, a, b, result);
}

int func_start_of(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return output_ends("func_start_of", wanted_ends::start, a, b, out, result);
}

int func_end_of(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return output_ends("func_end_of", wanted_ends::end, a, b, out, result);
}

// Yields one point or two, depending on how many ends of `b` touch `a`.
int func_connect(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    return output_ends("func_connect", wanted_ends::both, a, b, out, result);
}
