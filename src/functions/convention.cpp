// The checks and reports that all spatial functions and predicates share.
#include "functions/convention.hpp"

#include "geometry/check.hpp"
#include "geometry/records.hpp"

// A report returns false, so a mismatch is reported and refused in one expression.
bool function_name::check_csid(const spatialobject& first, const spatialobject& second, int line) const {
    return first.csid == second.csid || reporter{source}({error_code::csid_mismatch, line}, "function%s", name,
                                                         "csid1%d", int{first.csid}, "csid2%d", int{second.csid});
}

bool has_usable_primitives(const spatialobject* geometry) {
    return has_primitives(geometry) && vxgeo_quick_check_geometry(*geometry);
}

bool is_usable(const spatialobject* geometry, measured_in space) {
    return has_usable_primitives(geometry) && has_finite_coordinates(*geometry, space);
}

bool is_in_range(function_name function, double measure, const char* parameter, int line) {
    return std::isfinite(measure) || function.bad_argument(parameter, line);
}

bool is_in_range(function_name function, const spatialobject& result, const char* parameter, int line) {
    return (has_finite_coordinates(result) && is_finite(result.centroid)) || function.bad_argument(parameter, line);
}

// The found test comes first, so a measure that was not found is never reported as out of range.
// Both outcomes return 1; only the result tells them apart.
int answer_measure(function_name function, double measure, bool found, double* value, int* result, int line) {
    if (!found || !is_in_range(function, measure, "so1", line)) return answer_with(result, VXGEO_FALSE);
    *value = measure;
    return answer_with(result, VXGEO_TRUE);
}

void reset_output(spatialobject& out, int32_t csid) {
    out = blank_geometry;
    // Must follow the assignment above, which overwrites the whole record.
    out.csid = csid;
}

// The steps run in order and the first failure skips the rest. Every failure ends in the free
// below, so callers need not release a refused output.
bool finish_output(function_name function, spatialobject& out, bool complete, const char* parameter, int line) {
    if (complete && try_prepare_geometry(out) && is_in_range(function, out, parameter, line)) return true;
    vxgeo_free_geometry(&out);
    return false;
}

bool output_points(function_name function, std::span<const st_coord> points, int32_t csid, spatialobject& out,
                   int line) {
    reset_output(out, csid);
    const auto add = [&](const st_coord& point) { return vxgeo_util_add_new_point(out, point); };
    // Adding stops at the first point that fails, and finish_output then frees the points already
    // added.
    return finish_output(function, out, std::ranges::all_of(points, add), "so1", line);
}

// The members must be set before the body runs, since require copies this object and reports
// through them. A null result ends the chain here, so no later check writes through it.
call_checks::call_checks(function_name function, int* result, int unusable_answer, int line)
    : function_(function), result_(result), unusable_answer_(unusable_answer), line_(line) {
    *this = require(result != nullptr, "result");
}

// Works on a copy and leaves this object as it was, so a check counts only if its returned chain
// is used.
call_checks call_checks::ending_with(int status) const {
    call_checks call = *this;
    call.ended_ = true;
    call.status_ = status;
    return call;
}

// The report's false becomes status 0, and the result stays unwritten.
call_checks call_checks::require(bool condition, const char* parameter) const {
    return ended_ || condition ? *this : ending_with(function_.bad_argument(parameter, line_));
}

// Unlike a refusal this writes the result, and the call ends with status 1.
call_checks call_checks::usable_if(bool condition) const {
    return ended_ || condition ? *this : ending_with(answer_with(result_, unusable_answer_));
}

// Testing ended_ first keeps a and b from being dereferenced after an earlier check has turned
// down a null input.
call_checks call_checks::same_csid(const spatialobject* a, const spatialobject* b) const {
    return ended_ || function_.check_csid(*a, *b, line_) ? *this : ending_with(0);
}
