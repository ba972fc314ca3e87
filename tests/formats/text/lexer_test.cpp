/*
 * Checks the lexer by itself: vxgeo_lex_init sets a state on a text, each vxgeo_lex moves it one
 * token on, and the describing functions then tell of the current token and place. The table
 * compares the short texts of whole token runs with the codes reported on the way; the last test
 * passes null pointers.
 */
#include "support/null_arguments.hpp"
#include "support/output.hpp"
#include "vxgeo/text_parts.h"

namespace {

// The short text of every token, up to the end or the first error.
std::string tokens_of(const std::string& text) {
    vxgeo_lex_state lex;
    vxgeo_lex_init(text.c_str(), &lex);
    std::string tokens;
    while (vxgeo_lex(&lex) != VXGEO_TOKEN_END) {
        tokens += (tokens.empty() ? "" : "|") + std::string(vxgeo_lex_stoken(&lex));
    }
    return tokens;
}

TEST(Lexer, CutsATextIntoTokens) {
    // Two minus signs start a comment up to the end of the line, so y is lost, while "- -" gives
    // two tokens. A second decimal point starts a new number: 1.5.3 is 1.5 and 0.3. 1e999 becomes
    // infinity without a report, so refusing it is left to the caller. Numbers may have 510
    // characters but not 511. After an illegal character the run ends, even with text left.
    const struct {
        std::string text, tokens, codes;
    } cases[] = {
        {"st_point Node TQVPOINT ST_ST_Point", "ST_Point|ST_Point|ST_Point|Identifier:ST_ST_Point"},
        {"pi PI2 box_wh pointdynamic false list", "3.14159|Identifier:PI2|VX_Box_wh|VX_PointDyanmic|False|LIST"},
        {"1e5x 1.5.3 1. 1e999 1e-999", "100000|Identifier:x|1.5|0.3|1|inf|0"},
        {",{}()[]=+*/-", ",|{|}|(|)|[|]|=|+|*|/|-"},
        {"x--y\n- -z # more", "Identifier:x|-|-|Identifier:z"},
        {"\"\"\"a b\"", "\"\"|\"a b\""},
        {std::string(600, 'x') + " 1", "Identifier:" + std::string(128, 'x') + "...|1"},
        {std::string(510, '0'), "0"},
        {std::string(511, '0'), "", "UVX2L"},
        {"1 2e+ 3", "1", "UVX2J"},
        {".e", "", "UVX2J UVX2K"},
        {"\xe9 1", "Illegal Character", "UVX2R"},
        {"\"abc", "Illegal Character", "UVX2P"},
        {'"' + std::string(512, 's') + '"', "Illegal Character", "UVX2M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reported_codes([&] { EXPECT_EQ(tokens_of(c.text), c.tokens); }), c.codes) << c.text;
    }
}

TEST(Lexer, DescribesItsTokenAndPlace) {
    vxgeo_lex_state lex;
    vxgeo_lex_init("Line(2.50 0, 1 1, 2 2, 3 3, 4 4)", &lex);
    for (const char* expected : {"ST_Polyline [ Line ]", "LEFT PAREN [ ( ]", "Number (2.50, 2.5)"}) {
        vxgeo_lex(&lex);
        EXPECT_STREQ(vxgeo_lex_token(&lex), expected);
    }
    // The bar stands after the last token read, and what follows is cut after 20 characters.
    EXPECT_STREQ(vxgeo_lex_where(&lex), "<Line(2.50>|< 0, 1 1, 2 2, 3 3, 4>");
    // Sets numbers that stand for no token, to reach the fallback texts.
    lex.token = 40;
    EXPECT_STREQ(vxgeo_lex_token(&lex), "* Programming Error on token 40 *");
    lex.token = -1;
    EXPECT_STREQ(vxgeo_lex_token(&lex), "*Unknown* [ 2.50 ]");
}

TEST(Lexer, RefusesANullState) {
    vxgeo_lex_state lex;
    // Gives a usable argument for each parameter type. The state is set anew each time, so no call
    // starts where an earlier one stopped.
    const auto supply = [&]<class T>(std::type_identity<T>) -> T {
        if constexpr (std::is_same_v<T, vxgeo_lex_state*>) {
            vxgeo_lex_init("Point(1 2)", &lex);
            return &lex;
        }
        if constexpr (std::is_same_v<T, const char*>) return "Point(1 2)";
        return T{};
    };
    EXPECT_NULLS_REFUSED(vxgeo_lex_init, supply, nullptr, {0});  // a null text is an empty one
    // A null state reads as the end of the text, so a loop like the one in tokens_of still stops.
    EXPECT_NULLS_REFUSED(vxgeo_lex, supply, int16_t{VXGEO_TOKEN_END});
    for (const auto describe : {vxgeo_lex_token, vxgeo_lex_stoken, vxgeo_lex_where}) {
        expect_nulls_refused("a description", describe, supply, nullptr);
    }
}

}  // namespace
