// Describing the lexer's current token and place, for error reports.
#include <iterator>

#include "formats/text/lexer.hpp"
#include "formats/text/text_piece.hpp"
#include "runtime/bounded_text.hpp"

namespace {

// Describes the lexer's current token, or the input round its cursor, as a short string for an
// error message. Token codes select a name from one of two tables or a character from the symbol
// string, and fill joins the pieces and writes them to a buffer in the lexer state. The caller
// gets a pointer into that state, so it has nothing to free, but the next call that uses the same
// buffer overwrites the text. Both token descriptions use display and the place uses location, so
// one message can hold a token and a place together.
constexpr reporter report{"vxgeo_lex"};

constexpr std::string_view end_of_input = "End of Input";

// In the order of their codes, from 1 and from VXGEO_TOKEN_IDENTIFIER. The misspelt name is kept for callers.
constexpr std::string_view keyword_names[] = {"VX_Closed",
                                              "VX_DirectionForward",
                                              "VX_DirectionReverse",
                                              "VX_Assembled",
                                              "ST_Spatial",
                                              "ST_Polygon",
                                              "ST_Path",
                                              "ST_Polyline",
                                              "ST_CircularArc",
                                              "VX_Circle",
                                              "ST_PiecewiseBezier",
                                              "VX_Curve",
                                              "ST_Point",
                                              "VX_PointDyanmic",
                                              "sin",
                                              "cos",
                                              "tan",
                                              "asin",
                                              "acos",
                                              "atan",
                                              "atan2",
                                              "sqrt",
                                              "abs",
                                              "pow",
                                              "VX_Box",
                                              "VX_Box_wh",
                                              "VX_Quad",
                                              "VX_Triangle",
                                              "Empty",
                                              "ST_LineString",
                                              "ST_MultiPoint",
                                              "ST_MultiLineString",
                                              "ST_MultiPolygon",
                                              "ST_GeometryCollection"};
constexpr std::string_view other_names[] = {"Identifier",  "COMMA",       "LEFT CURLY",   "RIGHT CURLY", "LEFT PAREN",
                                            "RIGHT PAREN", "LEFT SQUARE", "RIGHT SQUARE", "EQUAL",       "PLUS",
                                            "MINUS",       "TIMES",       "DIVIDE",       "True",        "False",
                                            "Number",      "String",      "LIST"};
// Keyword codes start at 1, so the number of names equals the highest code. This catches a missing
// or surplus name at build time, but not two names in the wrong order.
static_assert(std::size(keyword_names) == VXGEO_TOKEN_COLLECTION);
// Both end codes have a name, hence the 1 added to their difference.
static_assert(std::size(other_names) == VXGEO_TOKEN_LIST - VXGEO_TOKEN_IDENTIFIER + 1);

// Empty for a code that no token has.
std::string_view name_of(int token) {
    // Codes run one ahead of the index: code 1 gives VX_Closed. The end token is left out and gets
    // an empty name, so callers have to deal with it themselves.
    if (token > VXGEO_TOKEN_END && token <= VXGEO_TOKEN_COLLECTION) return keyword_names[token - 1];
    if (token >= VXGEO_TOKEN_IDENTIFIER && token <= VXGEO_TOKEN_LIST) {
        return other_names[token - VXGEO_TOKEN_IDENTIFIER];
    }
    return token == VXGEO_TOKEN_ILLEGAL ? "Illegal Character" : "";
}

// Empty unless the token is a single character.
std::string_view symbol_of(int token) {
    // Relies on the codes from comma to divide being consecutive and in the order of
    // token_symbols, where the comma is at 0.
    const bool is_symbol = token >= VXGEO_TOKEN_COMMA && token <= VXGEO_TOKEN_DIVIDE;
    return is_symbol ? token_symbols.substr(token - VXGEO_TOKEN_COMMA, 1) : "";
}

// A code in this range may still have no name, so callers test for an empty name as well.
bool is_in_range(int token) { return token >= VXGEO_TOKEN_END && token <= VXGEO_TOKEN_ILLEGAL; }

// The token's text, cut short when it is long.
struct excerpt {
    // A text of 128 characters is kept whole, and one of 129 becomes its first 128 and three dots.
    explicit excerpt(std::string_view text) : head(text.substr(0, longest)), rest(text.size() > longest ? "..." : "") {}

    static constexpr size_t longest = 128;
    // Both are views, so the text must outlive the excerpt.
    std::string_view head, rest;
};

template <class... Parts>
char* fill(std::span<char> buffer, Parts... parts) {
    text_buffer text;
    put_parts(text, parts...);
    bounded_text(buffer).put(text.text());
    return buffer.data();
}

char* describe_unused_code(vxgeo_lex_state& lex) {
    return fill(lex.display, "* Programming Error on token ", lex.token, " *");
}

}  // namespace

char* vxgeo_lex_token(vxgeo_lex_state* lex) {
    if (!report.given({{"lex", lex}})) return nullptr;
    // Must come before the name lookup, which would give an empty name and report the end of input
    // as an unused code.
    if (lex->token == VXGEO_TOKEN_END) return fill(lex->display, end_of_input);
    const std::string_view symbol = symbol_of(lex->token);
    // For a symbol the character comes from token_symbols and not from the lexer's text, so a
    // comma reads COMMA [ , ].
    const excerpt text(symbol.empty() ? lex->text : symbol);
    // An unknown code still goes on to the default case and shows its text, unlike in
    // vxgeo_lex_stoken, which gives the bare word.
    const std::string_view name = is_in_range(lex->token) ? name_of(lex->token) : "*Unknown*";
    if (name.empty()) return describe_unused_code(*lex);
    switch (lex->token) {
        case VXGEO_TOKEN_NUMBER:
            // The wrapper matters: put_part has no overload for a plain double, so 2.5 would
            // convert to int64_t and be written as 2. The input 2.50 gives Number (2.50, 2.5).
            return fill(lex->display, name, " (", text.head, text.rest, ", ", general_number{lex->number}, ")");
        case VXGEO_TOKEN_STRING: return fill(lex->display, name, " (", text.head, text.rest, ")");
        default: return fill(lex->display, name, " [ ", text.head, text.rest, " ]");
    }
}

char* vxgeo_lex_stoken(vxgeo_lex_state* lex) {
    if (!report.given({{"lex", lex}})) return nullptr;
    if (!is_in_range(lex->token)) return fill(lex->display, "*Unknown*");
    const std::string_view name = name_of(lex->token), symbol = symbol_of(lex->token);
    const excerpt text(lex->text);
    switch (lex->token) {
        case VXGEO_TOKEN_END: return fill(lex->display, end_of_input);
        case VXGEO_TOKEN_NUMBER: return fill(lex->display, general_number{lex->number});
        case VXGEO_TOKEN_IDENTIFIER: return fill(lex->display, name, ":", text.head, text.rest);
        case VXGEO_TOKEN_STRING: return fill(lex->display, "\"", text.head, text.rest, "\"");
        // A symbol is preferred to its name, so a comma gives the character itself, while a
        // keyword gives its name.
        default: return name.empty() ? describe_unused_code(*lex) : fill(lex->display, symbol.empty() ? name : symbol);
    }
}

char* vxgeo_lex_where(vxgeo_lex_state* lex) {
    if (!report.given({{"lex", lex}})) return nullptr;
    constexpr ptrdiff_t reach = 20;
    // Goes back 20 characters, or to the start of the input if that is nearer. With the cursor
    // behind the parenthesis of ST_Point(1 2) the result is <ST_Point(>|<1 2)>.
    const char* const first = lex->cursor - std::min(reach, lex->cursor - lex->start);
    // Moves forward one character at a time, since the terminating null may come before 20
    // characters are up and nothing behind it may be read.
    const char* end = lex->cursor;
    while (*end != '\0' && end - lex->cursor < reach) ++end;
    return fill(lex->location, "<", std::string_view(first, lex->cursor), ">|<", std::string_view(lex->cursor, end),
                ">");
}
