// Numbers in the text formats, read and written as in the "C" locale whatever the host's is.
#pragma once

#include <optional>
#include <string_view>

#include "geometry/views.hpp"
#include "runtime/list.hpp"

// The longest decimal number at the start of the text, with an optional sign; none when there is no digit. One that
// is too large for a double is infinite, one too small 0.
std::optional<double> leading_number(std::string_view text);

// Makes a value that is only rounding noise 0, so that it is written neither with an exponent nor as "-0".
template <class Real>
Real& snap_to_zero(Real& value) {
    if (std::fabs(value) <= model_tolerance) value = 0;
    return value;
}

// A text that grows at its end. After a failed allocation it ignores what is put and yields nothing.
class text_buffer {
public:
    text_buffer& put(std::string_view text);
    // As "%.*f" and "%.*g" print them.
    text_buffer& put_fixed(double value, int decimals);
    text_buffer& put_general(double value, int digits);
    text_buffer& put_integer(int64_t value);

    bool failed() const { return failed_; }
    std::string_view text() const { return {characters_.data(), characters_.size()}; }
    // The text with a closing zero, for gx_free; null when memory ran out.
    owned<char[]> copy() const;

private:
    scratch_list<char> characters_;
    bool failed_ = false;
};
