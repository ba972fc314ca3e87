// The error reporter's inner parts, and the callback record through which it reaches an engine run.
#pragma once

#include <cstdint>

#include "vxgeo/runtime.h"

template <class Function>
gx_te_callback make_callback(Function* function, void* data) {
    return {reinterpret_cast<gx_te_function>(function), data};
}

// Calls a callback that is known to hold a function of the pointer type `Function`; its data goes last.
template <class Function, class... Arguments>
int call_back(const gx_te_callback& callback, Arguments... arguments) {
    return reinterpret_cast<Function>(callback.fn)(arguments..., callback.data);
}

// Hands a number to an error callback and returns its answer. Answers 1 without a call when the record has no
// function or the number is 1 (no error); a null record is reported and answers 0.
int gx_te_error_method(int32_t number, const gx_te_callback* error);

// Sends this thread's reports to an engine run's error callback instead of the host's, or to the host's again when
// null, and returns the callback that it replaces. Reports of other threads are not affected.
gx_te_callback* forward_to_run(gx_te_callback* run);

// Sends this thread's reports to a run's error callback for as long as it lives, then puts back what it found.
class [[nodiscard]] scoped_forwarding {
public:
    explicit scoped_forwarding(gx_te_callback* run) : previous_(forward_to_run(run)) {}
    scoped_forwarding(const scoped_forwarding&) = delete;
    scoped_forwarding& operator=(const scoped_forwarding&) = delete;
    ~scoped_forwarding() { forward_to_run(previous_); }

private:
    gx_te_callback* previous_;
};

// Keeps the reports of this thread alone from being forwarded for as long as it lives; they are still printed.
class [[nodiscard]] unforwarded_reports {
public:
    unforwarded_reports();
    unforwarded_reports(const unforwarded_reports&) = delete;
    unforwarded_reports& operator=(const unforwarded_reports&) = delete;
    ~unforwarded_reports();

private:
    bool previous_;
};

// The negative number of an error or warning code; -41 for any other text.
int32_t gx_fail_code_number(const char* code);

// A parameter of a report. The letter after the name's "%" says which member holds the value.
struct gx_fail_pair {
    const char* name;
    union {
        int integer;            // d
        const double* numbers;  // e, f, g: one; p: two
        const char* text;       // s
    };
};

// Writes the template with each "%name%" replaced by its pair's value: at most `size` characters and a closing zero.
void gx_fail_expand(char* out, int16_t size, const char* text, const gx_fail_pair* pairs, int16_t pair_count);
