// Cuts a text into tokens, in one pass and without allocating. "#" and "--" start a comment that ends with its line.
#include "formats/text/lexer.hpp"

#include "formats/number_text.hpp"
#include "runtime/ascii.hpp"

namespace {

constexpr reporter report{"vxgeo_lex"};

// One character of the buffer is kept back for the terminating zero that take_token writes.
constexpr size_t longest_text = sizeof(vxgeo_lex_state::text) - 1;

// The terminating zero ends the run whatever the test says, so a test such as "not a quote" cannot
// carry the scan past the end of the text.
template <class Test>
const char* skip_while(const char* place, Test wanted) {
    while (*place != '\0' && wanted(*place)) ++place;
    return place;
}

bool is_word_character(char c) { return is_ascii_alphanumeric(c) || c == '_'; }

// Since comments are cut before symbols are looked at, "1--2" reads as the number 1 and then a
// comment, while "1-2" keeps its minus.
const char* skip_blanks_and_comments(const char* place) {
    for (;;) {
        place = skip_while(place, is_ascii_space);
        if (place[0] != '#' && !(place[0] == '-' && place[1] == '-')) return place;
        // This stops on the newline itself or at the end of the text; the next round then skips
        // the newline as a blank.
        place = skip_while(place, [](char c) { return c != '\n'; });
    }
}

// Makes the characters up to `end` the current token, and returns as much of them as its text holds.
std::string_view take_token(vxgeo_lex_state& lex, int16_t token, const char* end) {
    // A longer token is cut here, but the cursor still moves to its real end, so callers must
    // check the length themselves.
    const size_t length = std::string_view(lex.cursor, end).copy(lex.text, longest_text);
    lex.text[length] = '\0';
    lex.token = token;
    lex.cursor = end;
    return {lex.text, length};
}

// The error is sticky: vxgeo_lex answers the end token from then on, until vxgeo_lex_init clears
// the flag.
void stop(vxgeo_lex_state& lex, raised_code code) {
    report_syntax(report, code, &lex);
    lex.error = 1;
}

// The token's text leaves out both quotes. A backslash has no special meaning, so the next quote
// closes the string.
void vxgeo_lex_string(vxgeo_lex_state& lex) {
    const char* const first = ++lex.cursor;
    const char* const end = skip_while(first, [](char c) { return c != '"'; });
    const bool closed = *end == '"';
    const bool fits = std::string_view(first, end).size() <= longest_text;
    take_token(lex, closed && fits ? VXGEO_TOKEN_STRING : VXGEO_TOKEN_ILLEGAL, end);
    // This steps over the closing quote, if there is one; otherwise the cursor stays on the
    // terminating zero.
    lex.cursor += closed;
    if (!fits || !closed) stop(lex, fits ? syntax_code::string_not_closed : syntax_code::string_too_long);
}

// digits [. digits] [e [sign] digits]; a sign in front is a token of its own.
void vxgeo_lex_number(vxgeo_lex_state& lex) {
    const char* end = skip_while(lex.cursor, is_ascii_digit);
    if (*end == '.') end = skip_while(end + 1, is_ascii_digit);
    // Taken before the exponent is read, so that ".e5" is also found to have no digits.
    const bool has_digits = std::string_view(lex.cursor, end) != ".";
    bool exponent_complete = true;
    if (to_ascii_lower(*end) == 'e') {
        // In "2e-3" this skips "e-", in "2e3" just the "e". Looking at end[1] is within the text
        // because end[0] is not the terminating zero.
        end += end[1] == '+' || end[1] == '-' ? 2 : 1;
        exponent_complete = is_ascii_digit(*end);
        end = skip_while(end, is_ascii_digit);
    }

    lex.number = 0;
    const std::string_view text = take_token(lex, VXGEO_TOKEN_NUMBER, end);
    // A text that fills the buffer may have been cut, so a number of exactly that length is
    // refused as well.
    if (text.size() == longest_text) {
        stop(lex, syntax_code::number_too_long);
    } else {
        if (!exponent_complete) stop(lex, syntax_code::exponent_without_digits);
        if (!has_digits) stop(lex, syntax_code::number_without_digits);
    }
    // The token changes to the end token after the reports, which are made while it is still a
    // number.
    if (lex.error) {
        lex.token = VXGEO_TOKEN_END;
    } else {
        lex.number = *leading_number(text);
    }
}

// Words are looked up as cut by take_token. For a word that is no keyword, the number keeps its
// earlier value.
void vxgeo_lex_identifier(vxgeo_lex_state& lex) {
    const std::string_view word = take_token(lex, VXGEO_TOKEN_IDENTIFIER, skip_while(lex.cursor, is_word_character));
    if (const vxgeo_keyword* keyword = find_text_keyword(word)) {
        lex.token = keyword->token;
        lex.number = keyword->value;
    }
}

void lex_symbol(vxgeo_lex_state& lex) {
    // The position in token_symbols is the offset from the comma's code: "(" is at 3, so its token
    // is VXGEO_TOKEN_COMMA + 3.
    const size_t place = token_symbols.find(*lex.cursor);
    const bool known = place != std::string_view::npos;
    take_token(lex, static_cast<int16_t>(known ? VXGEO_TOKEN_COMMA + place : size_t{VXGEO_TOKEN_ILLEGAL}),
               lex.cursor + 1);
    if (!known) stop(lex, syntax_code::illegal_character);
}

}  // namespace

bool report_syntax(const reporter& source, raised_code code, vxgeo_lex_state* lex) {
    if (!lex) return source(code);
    return source(code, "token%s", vxgeo_lex_token(lex), "location%s", vxgeo_lex_where(lex));
}

// The state points into the caller's text, which must outlive it. No token is read yet; the first
// call of vxgeo_lex does that.
void vxgeo_lex_init(const char* text, vxgeo_lex_state* lex) {
    if (!report.given({{"lex", lex}})) return;
    lex->start = lex->cursor = text ? text : "";
    lex->error = 0;
    lex->text[0] = '\0';
}

int16_t vxgeo_lex(vxgeo_lex_state* lex) {
    if (!report.given({{"lex", lex}})) return VXGEO_TOKEN_END;
    lex->token = VXGEO_TOKEN_END;
    if (lex->error) return lex->token;
    lex->cursor = skip_blanks_and_comments(lex->cursor);
    const char first = *lex->cursor;
    // Digits must be tested before words, because is_word_character accepts them too.
    if (is_ascii_digit(first) || first == '.') {
        vxgeo_lex_number(*lex);
    } else if (is_word_character(first)) {
        vxgeo_lex_identifier(*lex);
    } else if (first == '"') {
        vxgeo_lex_string(*lex);
    } else if (first != '\0') {
        lex_symbol(*lex);
    }
    return lex->token;
}
