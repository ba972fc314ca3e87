// How a stage talks to the host: announcing stages and progress (which the host may cancel) and raising errors.
//
//     if (!announce(rules, GX_TE_EVENT_WALKING)) return 0;
//     if (unknown) return abort_run(rules, GX_TE_ERROR_BAD_COMBINATION);
#pragma once

#include "runtime/fail.hpp"
#include "vxgeo/engine.h"

// Tells the callback of an event and returns its answer; a 0 (cancel) is reported. 1 when there is no function.
int gx_te_event_method(int32_t event, const gx_te_callback* callback);
// Prepares the geometry and hands it to the second output callback; answers as gx_te_event_method does.
int gx_te_eafs_method(spatialobject* geometry, const gx_te_callback* eafs);
// Where a run without an event callback would let its host breathe. No present host needs it.
inline void gx_te_yield() {}

// False when the host cancels.
[[nodiscard]] inline bool announce(const gx_te_rules& rules, int32_t event) {
    return !rules.event.fn || gx_te_event_method(event, &rules.event);
}
[[nodiscard]] inline bool announce_progress(const gx_te_rules& rules) { return announce(rules, GX_TE_EVENT_PROGRESS); }

// Raises an error that the host may wave through; true when it does.
[[nodiscard]] inline bool host_tolerates(const gx_te_rules& rules, int32_t error) {
    return gx_te_error_method(error, &rules.error) != 0;
}

// Raises an error that ends the run whatever the host answers. Returns false.
inline bool abort_run(const gx_te_rules& rules, int32_t error) {
    gx_te_error_method(error, &rules.error);
    return false;
}

// Traces the label (null: "-") with the time since the previous and since the first traced event.
void gx_te_trace_event(gx_te_trace_times& times, const char* label);
// Traces the label when more than that many seconds have passed since the previous call.
void gx_te_trace_time(gx_te_trace_times& times, const char* label, uint32_t seconds);
