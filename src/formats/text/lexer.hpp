// What the readers built on the lexer share: the language's error codes, their report, and its words and symbols.
#pragma once

#include <string_view>

#include "runtime/report.hpp"
#include "vxgeo/text_parts.h"

namespace syntax_code {
inline constexpr const char* number_expected = "UVX2A";
inline constexpr const char* right_paren_expected = "UVX2B";
inline constexpr const char* left_paren_expected = "UVX2C";
inline constexpr const char* left_curly_expected = "UVX2D";
inline constexpr const char* right_curly_expected = "UVX2E";
inline constexpr const char* factor_expected = "UVX2F";
inline constexpr const char* not_a_list = "UVX2G";
inline constexpr const char* value_expected = "UVX2I";
inline constexpr const char* exponent_without_digits = "UVX2J";
inline constexpr const char* number_without_digits = "UVX2K";
inline constexpr const char* number_too_long = "UVX2L";
inline constexpr const char* string_too_long = "UVX2M";
inline constexpr const char* no_such_form = "UVX2N";
inline constexpr const char* not_geometric = "UVX2O";
inline constexpr const char* string_not_closed = "UVX2P";
inline constexpr const char* trailing_tokens = "UVX2Q";
inline constexpr const char* illegal_character = "UVX2R";
inline constexpr const char* scalar_as_geometry = "UVX2T";
inline constexpr const char* hole_with_holes = "UVX2U";
inline constexpr const char* box_point_count = "UVX2V";
inline constexpr const char* quad_point_count = "UVX2W";
inline constexpr const char* triangle_point_count = "UVX2X";
inline constexpr const char* too_many_arguments = "UVX2Y";
inline constexpr const char* comma_expected = "UVX2Z";
}  // namespace syntax_code

// Reports the code with the lexer's current token and location, if there is a lexer. Returns false.
bool report_syntax(const reporter& source, raised_code code, vxgeo_lex_state* lex);

// The characters of the one-character tokens, in the order of their codes from VXGEO_TOKEN_COMMA on.
inline constexpr std::string_view token_symbols = ",{}()[]=+-*/";

struct vxgeo_keyword {
    std::string_view name;
    int16_t token;
    double value = 0;  // of a named number
};

// The keyword that a word spells, in any case and after at most one prefix such as "ST_"; null for any other word.
const vxgeo_keyword* find_text_keyword(std::string_view word);
