// Error reports, memory, the trace stream and the engine's version. The library needs no initialisation call.
#ifndef VXGEO_RUNTIME_H
#define VXGEO_RUNTIME_H

#include <stdio.h>

#include "vxgeo/api.h"

VXGEO_BEGIN_C

// Stands for any callback function: cast to it when storing one. The record that holds it says how it is called.
typedef void (*gx_te_function)(void);

// A function of the host and the data handed to it as its last argument. A null function is never called.
typedef struct gx_te_callback {
    gx_te_function fn;
    void* data;
} gx_te_callback;

// An error callback, given the engine's number of each trouble of a run and of each report printed while it lasts
// (`engine_codes.h` names them). For a trouble of one input, 1 skips that primitive and 0 the rest of that input, and
// the run goes on either way. For spikes, a secondary aggregation that a stage does not handle, an open clipping
// polygon or a clipped input outside the extent, 1 goes on and 0 fails the run. Otherwise the answer is not used.
typedef int (*gx_te_error_function)(int32_t* number, void* data);

// Prints `"file", line N: CODE` on standard output and forwards the code's number (see gx_fail_set_mxerr).
// Warnings ("01...") are dropped. Up to six name and value pairs follow, ended by a null pointer; a name ends in
// "%" and its value's type: d int, s string, e f g pointer to a double, p pointer to two doubles. A text that is no
// code is printed as a template in which "%name%" stands for the pair's value.
VXGEO_API void gx_fail(const char* file, int line, const char* code, ...);

// Sends the number of every printed report to a gx_te_error_function, or to nobody when null. The record stays
// the caller's. It is one setting for the whole process; while an engine run lasts, the reports of its own thread go
// to the run's error callback instead, and those of other threads still come here. Reports made on several threads
// at once each reach it; one that the callback makes in its turn is printed, not forwarded.
VXGEO_API void gx_fail_set_mxerr(gx_te_callback* forward);

// Sends trace and dump text to the stream (null: standard output), and returns the stream.
VXGEO_API FILE* vxgeo_dump_file(FILE* stream);

// Uninitialised memory, or null after reporting "UVX_0".
VXGEO_API void* gx_alloc(uint32_t size);

// Releases what gx_alloc gave, such as a blob or a text returned by the library. Null is accepted. A block of 64 KiB
// or more may be kept for the calling thread's next allocation instead of going back to the C library (see
// gx_release_retained_memory); it is a block of the C library all the same.
VXGEO_API void gx_free(void* memory);

// Gives back to the C library the blocks kept for the calling thread's next calls: at most 32 blocks and 64 MiB in
// all, each of 64 KiB or more, that the library freed on this thread. A thread's end does the same by itself.
VXGEO_API void gx_release_retained_memory(void);

// The engine's version, a static string.
VXGEO_API const char* gx_te_get_version(void);

// 1 when a host built against that version can use this engine (same major, no newer minor), else -1.
VXGEO_API int gx_te_check_version(const char* version);

VXGEO_END_C

#endif
