// Functions whose output is a plain copy of their inputs.
#include "functions/convention.hpp"
#include "geometry/records.hpp"
#include "vxgeo/predicates.h"
#include "vxgeo/storage.h"

// Returns 0 only for failure; the answer itself travels in `*result`. A null `out` is refused
// before the predicate runs, so `*result` is then left unwritten.
int func_contain(spatialobject* a, spatialobject* b, spatialobject* out, int* result) {
    if (!out || !pred_contained_by(a, b, result)) return 0;
    // A settled "no" is still success: 1 is returned and `out` keeps what it held.
    if (*result != VXGEO_TRUE) return 1;
    reset_output(*out, a->csid);
    return vxgeo_copy_geometry(a, out) && finish_output("func_contain", *out);
}

// The result is built in `joined` and reaches `*out` only in the last step, so every earlier
// return of 0 leaves `*out` unchanged.
int func_concat(spatialobject* a, spatialobject* b, spatialobject* out) {
    constexpr function_name function = "func_concat";
    if (!a || !b || !out) return 0;
    if (!is_finite_input(a)) return function.bad_argument("so1");
    if (!is_finite_input(b)) return function.bad_argument("so2");
    if (!function.check_csid(*a, *b)) return 0;

    owned_geometry joined, tail;
    joined->csid = a->csid;
    if (has_primitives(a) && !vxgeo_copy_geometry(a, joined.get())) return 0;
    if (has_primitives(b)) {
        if (!vxgeo_copy_geometry(b, tail.get())) return 0;
        if (!append_all<st_geometric_primitive>(joined->primitives, primitives_of(*tail))) return 0;
        discard_list(tail->primitives);
    }
    if (!finish_output(function, *joined)) return 0;
    *out = joined.release();
    return 1;
}
