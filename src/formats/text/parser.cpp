// A recursive-descent parser for the text language:
//
//     input  = [ Empty | value ]
//     value  = CONSTRUCTOR "(" [ value { "," value } | coord { "," coord } ] ")"
//            | LIST "{" value { "," value } "}" | True | False | number
//     coord  = number number [ number ]
//     number = [ "-" ] NUMBER | "(" expr ")"
//     expr   = term { ( "+" | "-" ) term }
//     term   = factor { ( "*" | "/" ) factor }
//     factor = NUMBER | "(" expr ")" | ( "+" | "-" ) factor | MATHS "(" [ expr { "," expr } ] ")"
//
// Arithmetic needs its parentheses because "1 -2" is a coordinate. The one token of look-ahead is the lexer's current
// token: each rule starts on its own first token and ends on the token after its last.
#include <cmath>

#include "formats/text/lexer.hpp"
#include "formats/text/value.hpp"
#include "geometry/check.hpp"
#include "runtime/scope_guard.hpp"
#include "vxgeo/text.h"

namespace {

constexpr reporter report{"vxgeo_parse"};

// Keeps hostile input from exhausting the stack.
constexpr int deepest_nesting = 256;

constexpr bool is_maths_token(int token) { return token >= VXGEO_TOKEN_SIN && token <= VXGEO_TOKEN_POW; }
constexpr bool is_constructor_token(int token) {
    return token >= VXGEO_TOKEN_CLOSED && token <= VXGEO_TOKEN_TRIANGLE && !is_maths_token(token);
}

// Each rule answers false after a report. What it has put in its output by then is for the caller to release.
class parser {
public:
    explicit parser(const char* text) {
        vxgeo_lex_init(text, &lex_);
        advance();
    }

    bool parse_input(spatialobject& out) {
        if (accept(VXGEO_TOKEN_EMPTY)) {
            expect(VXGEO_TOKEN_END, syntax_code::trailing_tokens);  // reported, but callers rely on its passing
            return true;
        }
        // A malformed number looks like the end of the input; only the error flag tells them apart.
        if (at(VXGEO_TOKEN_END)) return !lex_.error;
        owned_value value;
        return vxgeo_parse_value(*value) && expect(VXGEO_TOKEN_END, syntax_code::trailing_tokens) && !lex_.error &&
               vxgeo_parse_cast(&lex_, &out, value.get());
    }

private:
    void advance() { vxgeo_lex(&lex_); }
    bool at(int token) const { return lex_.token == token; }
    bool at_number() const { return at(VXGEO_TOKEN_NUMBER) || at(VXGEO_TOKEN_MINUS) || at(VXGEO_TOKEN_LEFT_PAREN); }
    bool fail(raised_code code) { return report_syntax(report, code, &lex_); }
    bool expect(int token, raised_code code) { return accept(token) || fail(code); }

    bool accept(int token) {
        if (!at(token)) return false;
        advance();
        return true;
    }

    bool accept_literal(double& number) {
        if (at(VXGEO_TOKEN_NUMBER)) number = lex_.number;
        return accept(VXGEO_TOKEN_NUMBER);
    }

    template <class Rule>
    bool nested(raised_code too_deep, Rule rule) {
        if (depth_ == deepest_nesting) return fail(too_deep);
        ++depth_;
        const bool parsed = rule();
        --depth_;
        return parsed;
    }

    bool vxgeo_parse_value(vxgeo_value& out) {
        if (is_constructor_token(lex_.token)) {
            return nested(syntax_code::value_expected, [&] { return parse_call(out); });
        }
        if (at(VXGEO_TOKEN_LIST)) return nested(syntax_code::value_expected, [&] { return parse_list(out); });
        if (at(VXGEO_TOKEN_TRUE) || at(VXGEO_TOKEN_FALSE)) {
            out = {VXGEO_VALUE_BOOLEAN, {.boolean = at(VXGEO_TOKEN_TRUE)}};
            advance();
            return true;
        }
        if (!at_number()) return fail(syntax_code::value_expected);
        out = value_of(0.0);
        return vxgeo_parse_number(out.as.number);
    }

    bool parse_list(vxgeo_value& out) {
        advance();
        if (!expect(VXGEO_TOKEN_LEFT_CURLY, syntax_code::left_curly_expected)) return false;
        do {
            owned_value element;
            if (!vxgeo_parse_value(*element) || !move_into_list_value(&lex_, out, *element)) return false;
        } while (accept(VXGEO_TOKEN_COMMA));
        return expect(VXGEO_TOKEN_RIGHT_CURLY, syntax_code::right_curly_expected);
    }

    // A constructor or a maths function.
    bool parse_call(vxgeo_value& out) {
        const int16_t function = lex_.token;
        advance();
        if (!expect(VXGEO_TOKEN_LEFT_PAREN, syntax_code::left_paren_expected)) return false;
        vxgeo_args args;
        args.count = 0;
        const scope_guard free_what_remains([&] { vxgeo_args_free(args); });
        if (!at(VXGEO_TOKEN_RIGHT_PAREN) && !parse_arguments(function, args)) return false;
        return expect(VXGEO_TOKEN_RIGHT_PAREN, syntax_code::right_paren_expected) &&
               vxgeo_parse_dispatch(&lex_, function, &args, &out);
    }

    bool parse_arguments(int function, vxgeo_args& args) {
        const bool is_maths = is_maths_token(function);
        do {
            if (args.count == VXGEO_MAX_ARGS) return fail(syntax_code::too_many_arguments);
            vxgeo_value& argument = args.values[args.count++];
            argument = is_maths ? value_of(0.0) : vxgeo_value{};
            if (!(is_maths ? vxgeo_parse_expr(argument.as.number) : vxgeo_parse_value(argument))) return false;
        } while (accept(VXGEO_TOKEN_COMMA) && !at(VXGEO_TOKEN_END));
        // Only a second number with no comma before it shows that the arguments are bare coordinates.
        const bool bare = !is_maths && args.count == 1 && args.values[0].kind == VXGEO_VALUE_NUMBER && at_number();
        return !bare || vxgeo_parse_coord_list(args.values[0]);
    }

    // `value` holds the first x, and becomes a point or a list of several.
    bool vxgeo_parse_coord_list(vxgeo_value& value) {
        st_point point{.coord = {.x = value.as.number}};
        if (!parse_y_and_z(point.coord)) return false;
        if (!at(VXGEO_TOKEN_COMMA)) {
            value = value_of(point);
            return true;
        }
        value = {VXGEO_VALUE_POINT_LIST, {.list = vxgeo_create_point_list(&point)}};
        if (!value.as.list) return false;
        while (accept(VXGEO_TOKEN_COMMA)) {
            if (!vxgeo_parse_number(point.coord.x) || !parse_y_and_z(point.coord)) return false;
            if (!append(value.as.list, point)) return false;
        }
        return true;
    }

    bool parse_y_and_z(st_coord& coord) {
        coord.z = VXGEO_ZNULL;
        return vxgeo_parse_number(coord.y) && (!at_number() || vxgeo_parse_number(coord.z));
    }

    // A number that is infinite or NaN, whether written so large or computed, is out of range: no geometry can use it.
    bool vxgeo_parse_number(double& out) {
        if (!parse_signed_number(out)) return false;
        return std::isfinite(out) || fail(syntax_code::number_expected);
    }

    bool parse_signed_number(double& out) {
        if (at(VXGEO_TOKEN_LEFT_PAREN)) {
            return nested(syntax_code::value_expected, [&] { return parse_bracketed(out); });
        }
        if (!accept(VXGEO_TOKEN_MINUS)) return accept_literal(out) || fail(syntax_code::factor_expected);
        if (!accept_literal(out)) return fail(syntax_code::number_expected);
        out = -out;
        return true;
    }

    bool parse_bracketed(double& out) {
        advance();
        return vxgeo_parse_expr(out) && expect(VXGEO_TOKEN_RIGHT_PAREN, syntax_code::right_paren_expected);
    }

    bool vxgeo_parse_expr(double& out) {
        if (!vxgeo_parse_term(out)) return false;
        while (at(VXGEO_TOKEN_PLUS) || at(VXGEO_TOKEN_MINUS)) {
            const bool adds = at(VXGEO_TOKEN_PLUS);
            advance();
            double term = 0;
            if (!vxgeo_parse_term(term)) return false;
            out = adds ? out + term : out - term;
        }
        return true;
    }

    bool vxgeo_parse_term(double& out) {
        if (!vxgeo_parse_factor(out)) return false;
        while (at(VXGEO_TOKEN_TIMES) || at(VXGEO_TOKEN_DIVIDE)) {
            const bool multiplies = at(VXGEO_TOKEN_TIMES);
            advance();
            double factor = 0;
            if (!vxgeo_parse_factor(factor)) return false;
            out = multiplies ? out * factor : out / factor;
        }
        return true;
    }

    bool vxgeo_parse_factor(double& out) {
        return accept_literal(out) || nested(syntax_code::factor_expected, [&] { return parse_compound_factor(out); });
    }

    bool parse_compound_factor(double& out) {
        if (at(VXGEO_TOKEN_LEFT_PAREN)) return parse_bracketed(out);
        if (accept(VXGEO_TOKEN_PLUS)) return vxgeo_parse_factor(out);
        if (accept(VXGEO_TOKEN_MINUS)) {
            if (!vxgeo_parse_factor(out)) return false;
            out = -out;
            return true;
        }
        if (!is_maths_token(lex_.token)) return fail(syntax_code::factor_expected);
        vxgeo_value result;
        if (!parse_call(result)) return false;
        out = result.as.number;
        return true;
    }

    vxgeo_lex_state lex_;
    int depth_ = 0;
};

}  // namespace

int vxgeo_parse_geometry(const char* text, spatialobject* out) {
    if (!out) return report.bad_argument("so");
    *out = blank_geometry;
    if (!text) return report.bad_argument("text");
    owned_geometry geometry;
    if (!parser(text).parse_input(*geometry) || !try_prepare_geometry(*geometry)) return 0;
    *out = geometry.release();
    return 1;
}
