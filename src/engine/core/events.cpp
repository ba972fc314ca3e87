// Calling the host's event and second-output callbacks, and the engine's own default error and event callbacks.
#include "engine/core/events.hpp"

#include <ctime>
#include <iterator>
#include <optional>

#include "geometry/check.hpp"
#include "runtime/report.hpp"
#include "runtime/trace.hpp"

namespace {

// A stage's event number goes through `gx_te_event_method` to the host's function, whose answer
// decides whether the run goes on. The two `gx_te_func_abstract_` functions have the shape of such
// callbacks: one looks an error number up in a table and answers go on or stop, the other passes
// events to the trace functions. Those keep their state in the caller's `gx_te_trace_times`, where
// a zero `first_event` or `last_tick` means that nothing has been recorded yet.
constexpr reporter report{"gx_te_util"};
// Names the source of the codes that the default error callback raises and of the trace lines.
constexpr reporter report_for_host{"gx_te_func_assembly"};

// What the default error callback does with a range of engine numbers. It goes on silently after any other.
struct error_response {
    // Engine numbers run downwards, so `from` is the upper end and `down_to` the lower, both
    // included.
    int32_t from, down_to;
    const char* code;  // reported unless null
    bool go_on;
};

// The ranges do not overlap, so the order of the rows is free. -23 and -24 are in none of them.
constexpr error_response error_responses[] = {
    {0, 0, "01VXL", true},      {-1, -1, "01VXK", true},    {-2, -2, "01VXJ", true},    {-3, -3, "01VXI", true},
    {-4, -4, "01VXH", true},    {-5, -5, "01VXG", true},    {-6, -6, "01VXF", true},    {-7, -7, "01VXE", true},
    {-8, -8, "01VXD", true},    {-9, -9, "01VXC", true},    {-10, -10, "01VXB", true},  {-11, -11, "UVX1P", false},
    {-12, -12, "UVX1Q", false}, {-13, -13, "UVX1R", false}, {-14, -14, "UVX1O", false}, {-15, -15, "UVX1U", false},
    {-16, -16, "01VXA", true},  {-17, -17, "UVX1T", false}, {-18, -22, nullptr, false}, {-25, -41, nullptr, false},
    {-42, -42, "01VXM", true},  {-43, -43, "UVX1S", false}, {-44, -44, "01VXN", true},  {-45, -45, "UVX1V", true},
    {-46, -46, "01VXK", true},
};

void report_once(const char* code, int32_t number) {
    // Forwarding a code whose own number is the one in hand would bring it straight back.
    std::optional<unforwarded_reports> suspended;
    // The optional keeps the suspension alive until the function returns, and so past the report
    // below. The test needs the number in hand because one code can serve several, as 01VXK does
    // for -1 and -46.
    if (gx_fail_code_number(code) == number) suspended.emplace();
    report_for_host(code);
}

// By event number; null for those that are not traced as a stage.
constexpr const char* event_labels[] = {
    "NONE",
    " ->>> Primary Clustering         ",
    " ->>> Final Clustering           ",
    " ->>> Primary Duplicates removal ",
    " ->>> Final Duplicates removal   ",
    " ->>> Intersection Detection     ",
    " ->>> Primitives Setup           ",
    " ->>> Primitives cleanup         ",
    " ->>> Overlapping                ",
    " Features formation              ",
    " ->>> Nodes     formation  ...   ",
    " ->>> Linears   formation  ...   ",
    " ->>> Surfaces  formation  ...   ",
    " ->>> Walking   polygons   ...   ",
    " ->>> Islands   detection  ...   ",
    " ->>> Slivers   removal    ...   ",
    " ->>> Dangles   processing ...   ",
    " Data Processing                 ",
    nullptr,
    nullptr,
    nullptr,
    " ->>> Buffering                  ",
};
// The table is indexed by event number, so a new event needs its row, if only a null one. This
// checks the count, not the order.
static_assert(std::size(event_labels) == GX_TE_EVENT_BUFFERING + 1);

constexpr int event_trace_level = 64;
// Exactly 60 seconds between two progress events trace nothing; 61 trace a gap of 00:01:01.
constexpr uint32_t quiet_seconds = 60;

// Splits seconds into a clock display: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds. Hours
// are not wrapped at a day.
struct clock_reading {
    explicit clock_reading(uint32_t elapsed)
        : hours(elapsed / 3600), minutes(elapsed / 60 % 60), seconds(elapsed % 60) {}
    uint32_t hours, minutes, seconds;
};

template <class... Values>
void trace_line(const gx_te_trace_times& times, const char* format, Values... values) {
    if (!gx_trace_level_ok(event_trace_level)) return;
    // The sample text in `sizeof` has the eight digits and the terminator, so it sizes the buffer
    // exactly.
    char location[sizeof "gx_te(00000000)"];
    // The low 32 bits of the address of `times` tag the line, so that lines sharing one record can
    // be picked out of a mixed trace.
    std::snprintf(location, sizeof location, "gx_te(%08x)", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&times)));
    gx_trace(event_trace_level, report_for_host.source, __LINE__, location, format, values...);
}

void trace_date(const gx_te_trace_times& times, const char* label, std::time_t now) {
    if (!gx_trace_level_ok(event_trace_level)) return;
    // The placeholder is 24 characters long, as is the text of `ctime` without its newline. It
    // therefore sizes the buffer and stays in place when `ctime` returns null.
    char date[] = "Error   00 00:00:00 0000";
    if (const char* text = std::ctime(&now)) std::snprintf(date, sizeof date, "%.24s", text);
    trace_line(times, "## %s ## %s ##", label, date);
}

}  // namespace

int gx_te_event_method(int32_t event, const gx_te_callback* callback) {
    if (!callback) return report.engine_fault();
    // Having no function counts as consent.
    if (!callback->fn) {
        gx_te_yield();
        return 1;
    }
    // The record lives on this stack frame, so its pointer is good only during the call.
    gx_te_event record{event, callback};
    const int answer = call_back<gx_te_event_function>(*callback, &record);
    return answer ? answer : report.engine_fault();
}

// A missing function is tested before the geometry, so a null geometry is a fault only when there
// is someone to receive it. Unlike the event method, `||` turns any nonzero answer into 1.
int gx_te_eafs_method(spatialobject* geometry, const gx_te_callback* eafs) {
    if (!eafs) return report.engine_fault();
    if (!eafs->fn) return 1;
    if (!geometry) return report.engine_fault();
    if (!try_prepare_geometry(*geometry)) return 0;
    return call_back<gx_te_eafs_function>(*eafs, geometry) || report.engine_fault();
}

int gx_te_func_abstract_error_method(int32_t* number, void*) {
    if (!number) return report_for_host.engine_fault();
    for (const error_response& response : error_responses) {
        // -20 is not above -18 and not below -22, so it falls in the row {-18, -22}: no report,
        // and the answer is to stop.
        if (*number > response.from || *number < response.down_to) continue;
        if (response.code) report_once(response.code, *number);
        return response.go_on;
    }
    return 1;
}

int gx_te_func_abstract_event_method(gx_te_event* event, void* times) {
    // Progress is announced for every chain of a stage, so the clock is read only for lines that can print.
    if (!times || !gx_trace_level_ok(event_trace_level)) return 1;
    // The untyped argument has to point to a `gx_te_trace_times`.
    gx_te_trace_times& kept = *static_cast<gx_te_trace_times*>(times);
    if (!event) {
        gx_te_trace_event(kept, "NULL");
    } else if (event->event == GX_TE_EVENT_PROGRESS) {
        gx_te_trace_time(kept, "TimeEvent", quiet_seconds);
    } else if (event->event >= 0 && event->event < std::ssize(event_labels) && event_labels[event->event]) {
        // The range is tested before the label is read. Numbers 18 to 20 have null labels and
        // trace nothing.
        gx_te_trace_event(kept, event_labels[event->event]);
    }
    return 1;
}

void gx_te_trace_event(gx_te_trace_times& times, const char* label) {
    if (!label) label = "-";
    const std::time_t clock = std::time(nullptr);
    const auto now = static_cast<uint32_t>(clock);
    // The first event prints the date, later ones the time of the stage and of the run. With
    // events at 1000, 1010 and 1100 seconds, the third prints 00:01:30 and 00:01:40.
    if (times.first_event) {
        const clock_reading stage(now - times.previous_event), run(now - times.first_event);
        trace_line(times, "## %s ## [%.2d:%02d:%02d] -- [%.2d:%02d:%02d] ##", label, stage.hours, stage.minutes,
                   stage.seconds, run.hours, run.minutes, run.seconds);
    } else {
        trace_date(times, label, clock);
        times.first_event = now;
    }
    // Set on both paths, so the second event is measured from the first.
    times.previous_event = now;
}

void gx_te_trace_time(gx_te_trace_times& times, const char* label, uint32_t seconds) {
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    if (times.last_tick && now - times.last_tick > seconds) {
        const clock_reading gap(now - times.last_tick);
        trace_line(times, "## %s ## [%.2d:%02d:%02d] ##", label, gap.hours, gap.minutes, gap.seconds);
    }
    // Recorded on each call, printed or not: the gap is between calls, not between lines. Calls
    // every 30 seconds with a limit of 60 never print.
    times.last_tick = now;
}
