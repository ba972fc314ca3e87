// The error reporter: prints one line per error and forwards its number to the engine run in progress on the same
// thread, or else to the host's callback. It works on the stack alone, so that it can still speak when memory has run
// out, and while it reports it changes nothing that another thread reads, so that calls on several threads can report
// at once, engine runs among them.
#include "runtime/fail.hpp"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <string_view>
#include <utility>

#include "runtime/bounded_text.hpp"
#include "runtime/report.hpp"
#include "runtime/trace.hpp"

namespace {

constexpr reporter report{"gx_te_util"};

constexpr size_t code_length = 5;
constexpr int16_t max_pairs = 6;
constexpr int16_t max_message_length = 384;
constexpr size_t max_value_length = 63;
constexpr int32_t unknown_code_number = -41;
constexpr int32_t no_error_number = 1;

// Runs of codes that differ in their last character, and the number of each run's first code.
constexpr struct {
    std::string_view stem;
    char first, last;
    int32_t number, step;
} code_runs[] = {
    {"UVX_", '0', '9', -40, 1},   {"UVX_", 'A', 'P', -30, 1},   {"UVX1", 'M', 'U', -300, -1},
    {"UVX1", 'V', 'V', -45, 0},   {"UVX2", 'A', 'Z', -201, -1}, {"01VX", 'A', 'N', -350, -1},
    {"01VX", 'R', 'Z', -367, -1},
};

// The host's, for the whole process.
std::atomic<gx_te_callback*> host_record = nullptr;

// The error callback of the engine run in progress on this thread, which takes this thread's reports in the host's
// place. A run lives on its caller's stack, so no other thread may see it.
thread_local gx_te_callback* run_record = nullptr;

// Whether this thread's reports are held back from the forward record, as while one of them is being forwarded.
thread_local bool forwarding_suspended = false;

bool is_warning(std::string_view code) { return code.size() == code_length && code.starts_with("01"); }

const char* without_directories(const char* file) {
    const char* backslash = std::strrchr(file, '\\');
    return backslash && backslash[1] ? backslash + 1 : file;
}

char type_letter(const char* pair_name) {
    const char* percent = std::strchr(pair_name, '%');
    return percent ? percent[1] : '\0';
}

int16_t collect_pairs(va_list arguments, gx_fail_pair (&pairs)[max_pairs]) {
    int16_t count = 0;
    for (gx_fail_pair& pair : pairs) {
        pair.name = va_arg(arguments, const char*);
        if (!pair.name) break;
        switch (type_letter(pair.name)) {
            case 'd': pair.integer = va_arg(arguments, int); break;
            case 's': pair.text = va_arg(arguments, const char*); break;
            default: pair.numbers = va_arg(arguments, const double*);
        }
        ++count;
    }
    return count;
}

void put_point(bounded_text& out, double x, double y) {
    char buffer[max_value_length + 1];
    bounded_text point(buffer);
    point.put("(");
    point.put_number(max_value_length, "%.10f", x);
    point.put(",");
    point.put_number(max_value_length, "%.10f", y);
    point.put(")");
    out.put(buffer);
}

void put_value(bounded_text& out, const gx_fail_pair& pair) {
    const char letter = type_letter(pair.name);
    if (letter == 'd') return out.put_formatted(max_value_length, "%d", pair.integer);
    if (letter == 's') return out.put_formatted(max_value_length, "%s", pair.text ? pair.text : "");
    if (std::string_view("efgp").find(letter) == std::string_view::npos) {
        return gx_trace(trace_level_fault, "gx_fail", __LINE__, __func__, "Unknown Format Directive '%c'", letter);
    }
    if (!pair.numbers) return;
    if (letter == 'p') return put_point(out, pair.numbers[0], pair.numbers[1]);
    out.put_number(max_value_length, letter == 'e' ? "%e" : "%f", pair.numbers[0]);
}

void put_placeholder(bounded_text& out, std::string_view name, std::span<const gx_fail_pair> pairs) {
    for (const gx_fail_pair& pair : pairs) {
        if (std::string_view(pair.name).starts_with(name) && pair.name[name.size()] == '%') return put_value(out, pair);
    }
}

}  // namespace

int32_t gx_fail_code_number(const char* code) {
    const std::string_view text = code;
    if (text.size() != code_length) return unknown_code_number;
    for (const auto& run : code_runs) {
        if (text.starts_with(run.stem) && text.back() >= run.first && text.back() <= run.last) {
            return run.number + run.step * (text.back() - run.first);
        }
    }
    return unknown_code_number;
}

void gx_fail_expand(char* out, int16_t size, const char* text, const gx_fail_pair* pairs, int16_t pair_count) {
    bounded_text message({out, static_cast<size_t>(size) + 1});
    std::string_view rest = text;
    if (rest.ends_with('\n')) rest.remove_suffix(1);
    // Percent signs divide the template into plain text and names in turn.
    for (bool is_name = false; !message.full(); is_name = !is_name) {
        const std::string_view piece = rest.substr(0, rest.find('%'));
        if (is_name) {
            put_placeholder(message, piece, {pairs, static_cast<size_t>(pair_count)});
        } else {
            message.put(piece);
        }
        if (piece.size() == rest.size()) break;
        rest.remove_prefix(piece.size() + 1);
    }
}

void gx_fail(const char* file, int line, const char* code, ...) {
    if (!code || is_warning(code)) return;

    gx_fail_pair pairs[max_pairs];
    va_list arguments;
    va_start(arguments, code);
    const int16_t pair_count = collect_pairs(arguments, pairs);
    va_end(arguments);

    // A code has no placeholders, so it expands to itself.
    char message[max_message_length + 1];
    gx_fail_expand(message, max_message_length, code, pairs, pair_count);
    std::printf("\"%s\", line %d: %s\n", file ? without_directories(file) : "", line, message);

    const gx_te_callback* forward = run_record ? run_record : host_record.load(std::memory_order_acquire);
    if (forward && !forwarding_suspended) {
        const unforwarded_reports no_cycle;  // the callback may report in its turn
        gx_te_error_method(gx_fail_code_number(code), forward);
    }
}

void gx_fail_set_mxerr(gx_te_callback* forward) { host_record.store(forward, std::memory_order_release); }

gx_te_callback* forward_to_run(gx_te_callback* run) { return std::exchange(run_record, run); }

unforwarded_reports::unforwarded_reports() : previous_(std::exchange(forwarding_suspended, true)) {}

unforwarded_reports::~unforwarded_reports() { forwarding_suspended = previous_; }

int gx_te_error_method(int32_t number, const gx_te_callback* error) {
    if (!error) return report.engine_fault();
    if (number == no_error_number || !error->fn) return 1;
    return call_back<gx_te_error_function>(*error, &number);
}
