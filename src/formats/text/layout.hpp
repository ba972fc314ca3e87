// How the printers' pieces of text are laid out: run together on one line, or each on a line of its own,
//
//        ST_Spatial(
//     --  Envelope(NULL)       indented by the brackets that are open, behind "--" or three blanks.
//         LIST{
#pragma once

#include <algorithm>

#include "formats/text/text_piece.hpp"

enum class layout_mode { one_line, pretty, pretty_with_comments };

class text_layout {
public:
    explicit text_layout(layout_mode mode) : mode_(mode) {}

    bool is_pretty() const { return mode_ != layout_mode::one_line; }
    bool keeps_comments() const { return mode_ == layout_mode::pretty_with_comments; }

    // The parts are as for put_parts.
    template <class... Parts>
    void piece(const Parts&... parts) {
        if (is_pretty()) return line("   ", parts...);
        put_parts(text_, parts...);
    }

    template <class... Parts>
    void comment(const Parts&... parts) {
        if (keeps_comments()) line("--", parts...);
    }

    // The text with a closing zero; null when memory ran out.
    owned<char[]> text() const { return text_.copy(); }

private:
    // A line that opens a bracket and the one that closes it are both at the outer depth.
    template <class... Parts>
    void line(std::string_view margin, const Parts&... parts) {
        const size_t depth_before = depth_;
        (follow_brackets(parts), ...);
        text_.put(margin);
        for (size_t level = std::min(depth_before, depth_); level > 0; --level) text_.put(" ");
        put_parts(text_, parts..., "\n");
    }

    template <class Part>
    void follow_brackets(const Part& part) {
        if constexpr (std::is_convertible_v<Part, std::string_view>) {
            for (const char c : std::string_view(part)) {
                if (c == '(' || c == '{') ++depth_;
                if ((c == ')' || c == '}') && depth_ > 0) --depth_;
            }
        }
    }

    text_buffer text_;
    layout_mode mode_;
    size_t depth_ = 0;
};
