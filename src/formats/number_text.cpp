// Locale-free numbers, through the standard library's character conversions.
#include "formats/number_text.hpp"

#include <charconv>

#include "runtime/ascii.hpp"
#include "runtime/numeric.hpp"

namespace {

// The largest double has 309 digits before its point.
constexpr size_t longest_number = 400;

template <class... Format>
text_buffer& put_converted(text_buffer& buffer, Format... value_and_format) {
    char digits[longest_number];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value_and_format...);
    assert(error == std::errc{});
    // to_chars writes no closing zero, so the length comes from the end it returns.
    return buffer.put({digits, static_cast<size_t>(end - digits)});
}

// For an unsigned number beyond a double's range: whether it is too large rather than too small.
bool exceeds_one(std::string_view number) {
    const std::string_view digits = number.substr(0, number.find_first_of("eE"));
    const size_t point = std::min(digits.find('.'), digits.size());
    // The power of ten of the first nonzero digit, roughly: 0.001 gives 1 - 4 = -3, and 123.4
    // gives 3 - 0 = 3.
    const double magnitude = static_cast<double>(point) - static_cast<double>(digits.find_first_not_of("0."));
    double exponent = 0;
    // Starts at the exponent letter and skips it and any sign. The sum is a double, so a very long
    // exponent cannot overflow an integer.
    for (const char c : number.substr(digits.size())) {
        if (is_ascii_digit(c)) exponent = exponent * 10 + (c - '0');
    }
    // A minus can only belong to the exponent here, as the caller has removed the sign. 0.001e400
    // gives -3 + 400, too large; 1e-400 gives 1 - 400, too small.
    return magnitude + (number.find('-') == std::string_view::npos ? exponent : -exponent) > 0;
}

}  // namespace

std::optional<double> leading_number(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // from_chars would also take "inf", "nan" or a second minus, which this test keeps out.
    if (text.empty() || !(is_ascii_digit(text.front()) || text.front() == '.')) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it is out of range, but its end still marks where
        // the number stops.
        value = exceeds_one(text.substr(0, static_cast<size_t>(end - text.data()))) ? infinity : 0;
    }
    return negative ? -value : value;
}

text_buffer& text_buffer::put(std::string_view text) {
    failed_ = failed_ || !characters_.append_all(text);
    return *this;
}

text_buffer& text_buffer::put_fixed(double value, int decimals) {
    return put_converted(*this, value, std::chars_format::fixed, decimals);
}

text_buffer& text_buffer::put_general(double value, int digits) {
    return put_converted(*this, value, std::chars_format::general, digits);
}

text_buffer& text_buffer::put_integer(int64_t value) { return put_converted(*this, value); }

owned<char[]> text_buffer::copy() const {
    if (failed_) return nullptr;
    owned<char[]> copy = allocate_array<char>(uint64_t{characters_.size()} + 1);
    // Adding in 64 bits keeps the extra byte from wrapping a narrower size. std::copy returns the
    // place after the last character, where the zero goes.
    if (copy) *std::copy(characters_.begin(), characters_.end(), copy.get()) = '\0';
    return copy;
}
