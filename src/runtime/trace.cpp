// The trace printer. It expands formats itself, one directive at a time, so that every piece has a bounded length.
#include "runtime/trace.hpp"

#include <atomic>
#include <cstdarg>
#include <cstring>

#include "runtime/bounded_text.hpp"
#include "vxgeo/runtime.h"

namespace {

constexpr size_t max_message_length = 385;
constexpr size_t max_conversion_length = 64;
constexpr size_t max_flag_count = 14;
constexpr int max_stars = 2;

// The host may choose a stream while other threads trace.
std::atomic<FILE*> chosen_stream = nullptr;

// The array holds the "%", at most 14 flags, the letter and the closing zero, hence 14 + 3. The
// initial value zeroes the rest, so the text stays terminated as characters are added.
struct directive {
    char format[max_flag_count + 3] = "%";  // as snprintf takes it
    char letter = '\0';
    int stars = 0;
};

// Reads the directive that follows a "%" and moves the cursor past it.
directive read_directive(const char*& cursor) {
    directive found;
    char* out = found.format + 1;
    // `*cursor` is tested first because strchr would also find the closing zero of its list. An
    // "l" is dropped but still counts towards the limit: "%-5ld" becomes "%-5d". A fifteenth flag
    // is taken as the letter.
    for (size_t i = 0; i < max_flag_count && *cursor && std::strchr(".0123456789*-l", *cursor); ++i, ++cursor) {
        found.stars += *cursor == '*';
        if (*cursor != 'l') *out++ = *cursor;
    }
    found.letter = *out = *cursor;
    // At the end of the format the cursor stays on the zero, which then ends the loop in
    // print_formatted.
    if (*cursor) ++cursor;
    return found;
}

// The list comes by pointer so that the next directive goes on after the values read here; a
// va_list passed by value could not be relied on after the call.
template <class Number>
void put_number(bounded_text& out, const directive& d, va_list* values) {
    if (d.stars > max_stars) return out.put("Too many format parameters");
    int widths[max_stars] = {};
    // Widths precede the number among the values: "%*.*f" with 8, 2 and 1.5 reads two ints, then
    // the double, and gives 1.50 in eight columns.
    for (int i = 0; i < d.stars; ++i) widths[i] = va_arg(*values, int);
    const Number number = va_arg(*values, Number);
    switch (d.stars) {
        case 0: return out.put_number(max_conversion_length, d.format, number);
        case 1: return out.put_number(max_conversion_length, d.format, widths[0], number);
        default: return out.put_number(max_conversion_length, d.format, widths[0], widths[1], number);
    }
}

void put_directive(bounded_text& out, const directive& d, va_list* values) {
    if (d.stars > 0 && (d.letter == 'c' || d.letter == 's')) {
        return out.put_formatted(max_conversion_length, "Too many format parameters for format directive %c", d.letter);
    }
    switch (d.letter) {
        case '\0': return;
        case 'c': {
            // A char arrives as an int through variable arguments. Flags have no effect here:
            // "%5c" puts one character.
            const char text[] = {static_cast<char>(va_arg(*values, int)), '\0'};  // a zero byte puts nothing
            return out.put(text);
        }
        case 's': return out.put_formatted(max_conversion_length, d.format, va_arg(*values, const char*));
        case 'd': return put_number<int>(out, d, values);
        case 'u':
        case 'x': return put_number<unsigned>(out, d, values);
        case 'f':
        case 'g': return put_number<double>(out, d, values);
        default: return out.put_formatted(max_conversion_length, "Unknown format directive %c", d.letter);
    }
}

void print_formatted(const char* format, va_list* values) {
    char buffer[max_message_length + 1];
    bounded_text message(buffer);
    while (*format && !message.full()) {
        if (*format == '%') {
            put_directive(message, read_directive(++format), values);
        } else {
            message.put({format++, 1});
        }
    }
    std::fprintf(trace_stream(), "%s%s\n", buffer, message.full() ? ".." : "");
}

void print_plain(const char* text) {
    if (!std::strchr(text, '\n')) {
        std::fprintf(trace_stream(), "%s\n", text);
        return;
    }
    while (*text) {
        const size_t length = std::strcspn(text, "\n");
        std::fprintf(trace_stream(), "%.*s\n", static_cast<int>(std::min(length, max_message_length)), text);
        // The newline is stepped over but the closing zero is not, so "a\n" prints one line and
        // "a\n\nb" prints three, the middle one empty.
        text += length + (text[length] == '\n');
    }
}

}  // namespace

FILE* vxgeo_dump_file(FILE* stream) {
    chosen_stream.store(stream, std::memory_order_release);
    return stream;
}

FILE* trace_stream() {
    // Acquire pairs with the release in vxgeo_dump_file, so a thread that sees a new stream also
    // sees what the host did to set it up.
    FILE* const stream = chosen_stream.load(std::memory_order_acquire);
    return stream ? stream : stdout;
}

void gx_trace(int level, const char* /*file*/, int /*line*/, const char* /*function*/, const char* format, ...) {
    if (!gx_trace_level_ok(level)) return;
    va_list values;
    va_start(values, format);
    if (std::strcmp(format, "%s") == 0) {
        print_plain(va_arg(values, const char*));
    } else if (!std::strchr(format, '%')) {
        print_plain(format);
    } else {
        print_formatted(format, &values);
    }
    va_end(values);
}
