// Text written into a fixed buffer; what does not fit is dropped.
#pragma once

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "runtime/ascii.hpp"

class bounded_text {
public:
    // The buffer's last byte is kept for the closing zero.
    explicit bounded_text(std::span<char> buffer) : buffer_(buffer) { buffer_[0] = '\0'; }

    bool full() const { return length_ + 1 == buffer_.size(); }

    void put(std::string_view text) {
        length_ += text.copy(&buffer_[length_], buffer_.size() - 1 - length_);
        buffer_[length_] = '\0';
    }

    // Puts at most `limit` characters of what snprintf makes of the values.
    template <class... Values>
    void put_formatted(size_t limit, const char* format, Values... values) {
        const size_t room = std::min(limit, buffer_.size() - 1 - length_);
        const int wanted = std::snprintf(&buffer_[length_], room + 1, format, values...);
        if (wanted > 0) length_ += std::min(room, static_cast<size_t>(wanted));
        buffer_[length_] = '\0';
    }

    // The same for a format of just one number, whose decimal mark becomes "." whatever the host's locale.
    template <class... Values>
    void put_number(size_t limit, const char* format, Values... values) {
        const size_t start = length_;
        put_formatted(limit, format, values...);
        char *const first = &buffer_[start], *const last = &buffer_[length_];
        std::replace_if(first, last, is_of_decimal_mark, '.');
        // A locale's mark may take several bytes.
        const char* const end = std::unique(first, last, [](char a, char b) { return a == '.' && b == '.'; });
        length_ = static_cast<size_t>(end - buffer_.data());
        buffer_[length_] = '\0';
    }

private:
    static bool is_of_decimal_mark(char c) { return !is_ascii_alphanumeric(c) && c != ' ' && c != '+' && c != '-'; }

    std::span<char> buffer_;
    size_t length_ = 0;
};
