// Reading point-list strings, with the lexer and the error codes of the text language.
#include <cmath>

#include "formats/text/lexer.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "vxgeo/pointlist.h"

namespace {

constexpr reporter report{"vxgeo_kt2"};

constexpr size_t least_ring_size = 4;

// The tokens of one string. What does not fit is reported.
class token_reader {
public:
    explicit token_reader(const char* text) {
        vxgeo_lex_init(text, &lex_);
        vxgeo_lex(&lex_);
    }

    bool refuse(raised_code code) { return report_syntax(report, code, &lex_); }

    bool accept(int16_t token) {
        if (lex_.token != token) return false;
        vxgeo_lex(&lex_);
        return true;
    }

    bool open() { return accept(VXGEO_TOKEN_LEFT_PAREN) || refuse(syntax_code::left_paren_expected); }
    bool close() { return accept(VXGEO_TOKEN_RIGHT_PAREN) || refuse(syntax_code::right_paren_expected); }
    // A lexer that has met an error also answers with the end token, and has reported.
    bool finish() { return lex_.token == VXGEO_TOKEN_END ? !lex_.error : refuse(syntax_code::trailing_tokens); }

    // A number too large for a double is out of range, as no geometry can use an infinite coordinate.
    bool unsigned_number(double& value) {
        value = lex_.number;
        return (std::isfinite(value) && accept(VXGEO_TOKEN_NUMBER)) || refuse(syntax_code::number_expected);
    }

    bool number(double& value) {
        const bool negative = accept(VXGEO_TOKEN_MINUS);
        if (!unsigned_number(value)) return false;
        if (negative) value = -value;
        return true;
    }

    bool pair(st_coord& p) {
        p.z = VXGEO_ZNULL;
        return number(p.x) && (accept(VXGEO_TOKEN_COMMA) || refuse(syntax_code::comma_expected)) && number(p.y);
    }

private:
    vxgeo_lex_state lex_;
};

// A run of coinciding points shrinks to its last, except at the very start: so both ends stay as written.
void vxgeo_kt2_dedup(nlst* list) {
    const std::span<st_coord> coords = elements<st_coord>(list);
    size_t kept = 1;
    for (const st_coord& p : coords.subspan(1)) {
        if (!same_model_point(coords[kept - 1], p)) {
            coords[kept++] = p;
        } else if (kept > 1) {
            coords[kept - 1] = p;
        }
    }
    keep_first(list, kept);
}

bool read_polyline(token_reader& in, st_curve& curve) {
    if (!in.open()) return false;
    do {
        st_coord p;
        if (!in.pair(p) || !append(curve.coords, p)) return false;
    } while (in.accept(VXGEO_TOKEN_COMMA));
    vxgeo_kt2_dedup(curve.coords);
    return in.close();
}

bool check_ring(const st_curve& ring, const char* kind) {
    const std::span<const st_coord> coords = coords_of(ring);
    return (coords.size() >= least_ring_size && same_xy(coords.front(), coords.back())) ||
           report(error_code::not_closed, "what%s", kind);
}

bool add_polygon(owned_curve& exterior, spatialobject& geometry) {
    owned_polygon polygon;
    return move_into(polygon->exterior.curves, exterior) && move_into(geometry, polygon);
}

bool read_point(token_reader& in, spatialobject& geometry) {
    st_coord p;
    return in.open() && in.pair(p) && in.close() && in.finish() && vxgeo_util_add_new_point(geometry, p);
}

bool read_path(token_reader& in, spatialobject& geometry) {
    owned_curve curve;
    return read_polyline(in, *curve) && in.finish() && move_into(geometry, curve);
}

bool read_polygon(token_reader& in, spatialobject& geometry) {
    owned_curve ring;
    return read_polyline(in, *ring) && in.finish() && check_ring(*ring, "kt2poly") && add_polygon(ring, geometry);
}

// `enclosing` holds the polygon's row for the previous ring and for each ring around it, outermost first. A ring may
// lie in any of them or in none; at an even depth it starts a polygon.
bool read_set_ring(token_reader& in, scratch_list<uint32_t>& enclosing, spatialobject& geometry) {
    double level;
    if (!in.open() || !in.number(level)) return false;
    const double depth = std::trunc(level) + 1;
    if (!(depth >= 0 && depth <= enclosing.size())) return in.refuse(error_code::bad_ring_level);
    enclosing.keep_first(static_cast<size_t>(depth));

    owned_curve ring;
    if (!read_polyline(in, *ring) || !in.close() || !check_ring(*ring, "kt2pset")) return false;
    if (enclosing.size() % 2 == 0) {
        return enclosing.append(count_of(geometry.primitives)) && add_polygon(ring, geometry);
    }

    st_polygon& polygon = primitives_of(geometry)[enclosing.back()].body.polygon;
    owned_path hole;
    return move_into(hole->curves, ring) && move_into(polygon.interiors, hole) && enclosing.append(enclosing.back());
}

bool read_polygon_set(token_reader& in, spatialobject& geometry) {
    double count;
    if (!in.unsigned_number(count)) return false;
    if (!fits<int32_t>(count)) return in.refuse(syntax_code::number_expected);
    scratch_list<uint32_t> enclosing;
    for (auto left = static_cast<int32_t>(count); left > 0; --left) {
        if (!read_set_ring(in, enclosing, geometry)) return false;
    }
    return in.finish();
}

int parse(const char* text, spatialobject* out, bool (*read)(token_reader&, spatialobject&),
          const char* function = __builtin_FUNCTION()) {
    if (!out) return report.bad_argument("so", function);
    *out = blank_geometry;
    if (!text) return report.bad_argument("text", function);
    token_reader in(text);
    owned_geometry geometry;
    if (!read(in, *geometry) || !try_prepare_geometry(*geometry)) return 0;
    *out = geometry.release();
    return 1;
}

}  // namespace

int vxgeo_kt2pnt_parse(const char* text, spatialobject* out) { return parse(text, out, read_point); }
int vxgeo_kt2path_parse(const char* text, spatialobject* out) { return parse(text, out, read_path); }
int vxgeo_kt2poly_parse(const char* text, spatialobject* out) { return parse(text, out, read_polygon); }
int vxgeo_kt2pset_parse(const char* text, spatialobject* out) { return parse(text, out, read_polygon_set); }
