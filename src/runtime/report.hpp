// One-line error reports. A source file names itself once and then says what went wrong:
//
//     constexpr reporter report{"gx_nlst"};
//     if (!list) return report.bad_argument("lst");
//
// Every report returns false, which is the 0 of a failed operation. The line and the function's name are those of
// the call; a helper that reports for an operation passes the operation's name.
#pragma once

#include <initializer_list>

#include "vxgeo/runtime.h"

// The codes that the lower layers share. Those of the engine's callback and of the text forms are defined there.
namespace error_code {
inline constexpr const char* cannot_create = "UVX_0";
inline constexpr const char* bad_argument = "UVX_1";
inline constexpr const char* missing_z = "UVX_2";
inline constexpr const char* repeated_point = "UVX_3";
inline constexpr const char* wrong_point_count = "UVX_4";
inline constexpr const char* ogc_type_mismatch = "UVX_5";
inline constexpr const char* not_closed = "UVX_6";
inline constexpr const char* not_contiguous = "UVX_7";
inline constexpr const char* no_coordinates = "UVX_8";
inline constexpr const char* unwritable_region = "UVX_9";
inline constexpr const char* holes_exceed_exterior = "UVX_E";
inline constexpr const char* bad_ring_level = "UVX_F";
inline constexpr const char* unknown_magic = "UVX_I";
inline constexpr const char* stale_flags = "UVX_J";
inline constexpr const char* csid_mismatch = "UVX_M";
inline constexpr const char* engine_fault = "UVX1M";
inline constexpr const char* engine_memory = "UVX1N";
inline constexpr const char* no_memory_template = "NOMEM";
}  // namespace error_code

namespace warning_code {
inline constexpr const char* path_not_contiguous = "01VXR";
inline constexpr const char* empty_geometry = "01VXS";
inline constexpr const char* invalid_curve = "01VXT";
inline constexpr const char* invalid_polygon = "01VXU";
}  // namespace warning_code

// A code and the line that raises it.
struct raised_code {
    constexpr raised_code(const char* code_text, int call_line = __builtin_LINE()) : text(code_text), line(call_line) {}
    const char* text;
    int line;
};

// A pointer argument and the name under which a report gives it.
struct named_argument {
    const char* name;
    const void* pointer;
};

struct reporter {
    const char* source;  // the name printed in the report

    // Any code, with its name and value pairs: report(error_code::not_closed, "what%s", "ST_Path").
    template <class... Pairs>
    bool operator()(raised_code code, Pairs... pairs) const {
        static_assert(sizeof...(pairs) % 2 == 0);
        gx_fail(source, code.line, code.text, pairs..., static_cast<const char*>(nullptr));
        return false;
    }

    bool bad_argument(const char* parameter, const char* function = __builtin_FUNCTION(),
                      int line = __builtin_LINE()) const {
        return (*this)({error_code::bad_argument, line}, "function%s", function, "param%s", parameter);
    }

    // Whether each argument is given. The first that is null is reported as a bad argument.
    bool given(std::initializer_list<named_argument> arguments, const char* function = __builtin_FUNCTION(),
               int line = __builtin_LINE()) const {
        for (const named_argument& argument : arguments) {
            if (!argument.pointer) return bad_argument(argument.name, function, line);
        }
        return true;
    }

    bool cannot_create(const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) const {
        return (*this)({error_code::cannot_create, line}, "function%s", function);
    }

    // The engine's report of a null argument, an impossible state or a failed step.
    bool engine_fault(const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) const {
        return (*this)({error_code::engine_fault, line}, "function%s", function);
    }

    // The engine's report of a failed allocation; -1 bytes means "amount unknown".
    bool engine_memory(int bytes = -1, int line = __builtin_LINE()) const {
        return (*this)({error_code::engine_memory, line}, "nbytes%d", bytes);
    }
};
