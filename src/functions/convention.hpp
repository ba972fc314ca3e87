// The calling convention of every func_* and pred_*, written once.
//
// A call is checked in a fixed order, and the first check that fails ends it:
//
//     result, value or output pointer null    "UVX_1"    return 0    result untouched
//     an input that cannot be used            silent     return 1    result -1, or 0 where the function says so
//       (none, no primitives, failing the quick check, or a coordinate that is no finite number)
//     inputs of different csid                "UVX_M"    return 0    result untouched
//
// Functions that copy a geometry, or a piece of it, have no answer for an unusable input, and refuse as for a null
// one a geometry or a number parameter that is not finite ("UVX_1"). A result that comes out of range from finite
// input is a failure too, and is reported: no function hands out an infinity or a NaN. Measures pass through
// answer_measure, and geometries through finish_output or the engine call's answer, which hold them to that.
//
// A function names the checks that apply to it, and so shows at a glance where it departs from the rule:
//
//     const auto call = call_checks("func_erase", result).output(out).operands(a, b);
//     if (call.ended()) return call.status();
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "geometry/check.hpp"
#include "runtime/report.hpp"
#include "vxgeo/functions.h"

// The names under which a function reports. Most functions are their own source. Every report returns false.
struct function_name {
    constexpr function_name(const char* own_name) : source(own_name), name(own_name) {}
    constexpr function_name(const char* source_name, const char* own_name) : source(source_name), name(own_name) {}

    bool bad_argument(const char* parameter, int line = __builtin_LINE()) const {
        return reporter{source}.bad_argument(parameter, name, line);
    }
    bool cannot_create(int line = __builtin_LINE()) const { return reporter{source}.cannot_create(name, line); }
    // Whether the two share a coordinate system; reports when they do not.
    bool check_csid(const spatialobject& first, const spatialobject& second, int line = __builtin_LINE()) const;

    const char* source;
    const char* name;
};

// Whether the geometry exists, holds primitives and passes the quick check, whatever its coordinates.
bool has_usable_primitives(const spatialobject* geometry);

// Whether a function can work on the geometry: it has usable primitives, and their coordinates are finite.
bool is_usable(const spatialobject* geometry, measured_in space = measured_in::plane);

// Whether the geometry exists and all that defines it is finite: what a function that copies it can work on.
inline bool is_finite_input(const spatialobject* geometry) { return geometry && has_finite_coordinates(*geometry); }

// Whether a result may be handed out. Finite input near the range of a double may still give a measure, a coordinate
// or a centroid that is infinite or no number; that is no answer, and is reported as a bad argument, naming the input
// or the numbers that carried the result out of range.
bool is_in_range(function_name function, double measure, const char* parameter = "so1", int line = __builtin_LINE());
bool is_in_range(function_name function, const spatialobject& result, const char* parameter = "so1",
                 int line = __builtin_LINE());

// Writes a measure that was found and answers VXGEO_TRUE. One that was not found, or is out of range (which is
// reported), answers VXGEO_FALSE and leaves the value alone.
int answer_measure(function_name function, double measure, bool found, double* value, int* result,
                   int line = __builtin_LINE());

// Overwrites an output record with an empty geometry. What it held is not freed.
void reset_output(spatialobject& out, int32_t csid);

// The last step of every geometry that a function hands out: prepares an output that was built completely, and checks
// that it is in range, blaming `parameter` if not. False, and the output freed, when it was not built, memory runs out
// (reported where it ran out) or it is out of range (reported here).
bool finish_output(function_name function, spatialobject& out, bool complete = true, const char* parameter = "so1",
                   int line = __builtin_LINE());

// Overwrites an output record with a prepared geometry of these points. False, and the record empty, as above.
bool output_points(function_name function, std::span<const st_coord> points, int32_t csid, spatialobject& out,
                   int line = __builtin_LINE());

// Writes the result integer and gives the 1 that a call returns when it has an answer.
inline int answer_with(int* result, int answer) {
    *result = answer;
    return 1;
}

// Passes on what another predicate returned, with its true or false answer turned round.
inline int negated(int status, int* result) {
    if (status && *result != VXGEO_UNDETERMINED) *result = !*result;
    return status;
}

// A chain of checks. Once one has ended the call, the later ones do nothing and read none of their arguments.
class [[nodiscard]] call_checks {
public:
    // Checks the result pointer. `unusable_answer` is what the function answers for an input it cannot use.
    call_checks(function_name function, int* result, int unusable_answer = VXGEO_UNDETERMINED,
                int line = __builtin_LINE());

    // Refuses the call, naming the parameter, unless the condition holds.
    call_checks require(bool condition, const char* parameter) const;
    call_checks value(const double* value) const { return require(value != nullptr, "value"); }
    // A geometry that is given and whose coordinates are all finite.
    call_checks given(const spatialobject* geometry, const char* parameter = "so1") const {
        return require(ended_ || is_finite_input(geometry), parameter);
    }
    // An array of numbers that is given and holds only finite ones.
    call_checks finite(const double* numbers, size_t count, const char* parameter) const {
        const auto is_finite_number = [](double number) { return std::isfinite(number); };
        return require(ended_ || (numbers && std::all_of(numbers, numbers + count, is_finite_number)), parameter);
    }
    call_checks output(const spatialobject* out) const { return require(out != nullptr, "so_result"); }

    // Gives the answer for an unusable input unless the condition holds.
    call_checks usable_if(bool condition) const;
    call_checks usable(const spatialobject* input, measured_in space = measured_in::plane) const {
        return usable_if(ended_ || is_usable(input, space));
    }
    // The same for a test of usability of the caller's own, which is not run once the call has ended.
    template <class Test>
    call_checks usable_by(Test is_usable_input) const {
        return usable_if(ended_ || is_usable_input());
    }

    // Neither may be null unless an earlier check has caught that.
    call_checks same_csid(const spatialobject* a, const spatialobject* b) const;

    // The usual checks of two inputs.
    call_checks operands(const spatialobject* a, const spatialobject* b) const {
        return usable(a).usable(b).same_csid(a, b);
    }

    bool ended() const { return ended_; }
    // What a call that has ended returns.
    int status() const { return status_; }

private:
    call_checks ending_with(int status) const;

    function_name function_;
    int* result_;
    int unusable_answer_;
    int line_;
    int status_ = 1;
    bool ended_ = false;
};
