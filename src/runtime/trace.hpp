// Diagnostic text, filtered by level and written to the stream set by vxgeo_dump_file.
#pragma once

#include <cstdio>

inline constexpr int trace_level_fault = 1;
inline constexpr int trace_threshold = 40;

// Whether text of that level is printed.
constexpr int gx_trace_level_ok(int level) { return level <= trace_threshold; }

// Prints a message and a newline. The format knows %c %d %u %x %f %g %s; an "l" in a directive is ignored, so
// integers are always passed as 32-bit values. The file, line and function are not printed.
void gx_trace(int level, const char* file, int line, const char* function, const char* format, ...);

// Where trace text goes at present; never null.
FILE* trace_stream();
