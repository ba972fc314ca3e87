// Writing a mixed run of strings and numbers in one call: put_parts(text, "ST_Point(", fixed_number{x, 12}, ...).
#pragma once

#include "formats/number_text.hpp"

// A number to be written as "%.*f" or "%.*g" would write it.
struct fixed_number {
    double value;
    int digits;
};
struct general_number {
    double value;
    int digits = 6;
};

inline void put_part(text_buffer& text, std::string_view part) { text.put(part); }
inline void put_part(text_buffer& text, int64_t part) { text.put_integer(part); }
inline void put_part(text_buffer& text, fixed_number part) { text.put_fixed(part.value, part.digits); }
inline void put_part(text_buffer& text, general_number part) { text.put_general(part.value, part.digits); }

template <class... Parts>
void put_parts(text_buffer& text, const Parts&... parts) {
    (put_part(text, parts), ...);
}
