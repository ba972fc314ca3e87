// The keywords of the language. Their hash gives each a slot of its own, so a look-up is one comparison.
#include <algorithm>
#include <array>

#include "formats/text/lexer.hpp"
#include "runtime/ascii.hpp"
#include "runtime/numeric.hpp"

namespace {

// Names must be in capitals and without a prefix, because a look-up strips the prefix and folds
// only the typed word. The last rows carry a value with the number token, so PI or CNULL acts as a
// number.
constexpr vxgeo_keyword keywords[] = {
    {"CLOSED", VXGEO_TOKEN_CLOSED},
    {"DIRECTIONFORWARD", VXGEO_TOKEN_FORWARD},
    {"DIRECTIONREVERSE", VXGEO_TOKEN_REVERSE},
    {"ASSEMBLED", VXGEO_TOKEN_ASSEMBLED},
    {"GEOMETRY", VXGEO_TOKEN_SPATIAL},
    {"OBJECT", VXGEO_TOKEN_SPATIAL},
    {"SPATIAL", VXGEO_TOKEN_SPATIAL},
    {"SPATIALOBJECT", VXGEO_TOKEN_SPATIAL},
    {"POLYGON", VXGEO_TOKEN_POLYGON},
    {"COMPOUNDCURVE", VXGEO_TOKEN_PATH},
    {"PATH", VXGEO_TOKEN_PATH},
    {"LINE", VXGEO_TOKEN_POLYLINE},
    {"POLYLINE", VXGEO_TOKEN_POLYLINE},
    {"CIRCULARARC", VXGEO_TOKEN_ARC},
    {"CIRCULARSTRING", VXGEO_TOKEN_ARC},
    {"CIRCLE", VXGEO_TOKEN_CIRCLE},
    {"PIECEWISEBEZIER", VXGEO_TOKEN_BEZIER},
    {"CURVE", VXGEO_TOKEN_SPLINE},
    {"COORD", VXGEO_TOKEN_POINT},
    {"COORD2D", VXGEO_TOKEN_POINT},
    {"COORD3D", VXGEO_TOKEN_POINT},
    {"COORDINATES", VXGEO_TOKEN_POINT},
    {"NODE", VXGEO_TOKEN_POINT},
    {"POINT", VXGEO_TOKEN_POINT},
    {"POINTS", VXGEO_TOKEN_POINT},
    {"SURFACE", VXGEO_TOKEN_POINT},
    {"NODEDYNAMIC", VXGEO_TOKEN_POINT_DYNAMIC},
    {"POINTDYNAMIC", VXGEO_TOKEN_POINT_DYNAMIC},
    {"SIN", VXGEO_TOKEN_SIN},
    {"COS", VXGEO_TOKEN_COS},
    {"TAN", VXGEO_TOKEN_TAN},
    {"ASIN", VXGEO_TOKEN_ASIN},
    {"ACOS", VXGEO_TOKEN_ACOS},
    {"ATAN", VXGEO_TOKEN_ATAN},
    {"ATAN2", VXGEO_TOKEN_ATAN2},
    {"SQRT", VXGEO_TOKEN_SQRT},
    {"ABS", VXGEO_TOKEN_ABS},
    {"POW", VXGEO_TOKEN_POW},
    {"BOX", VXGEO_TOKEN_BOX},
    {"RECTANGLE", VXGEO_TOKEN_BOX},
    {"BOX_WH", VXGEO_TOKEN_BOX_WH},
    {"QUAD", VXGEO_TOKEN_QUAD},
    {"TRIANGLE", VXGEO_TOKEN_TRIANGLE},
    {"EMPTY", VXGEO_TOKEN_EMPTY},
    {"LINESTRING", VXGEO_TOKEN_LINESTRING},
    {"MULTIPOINT", VXGEO_TOKEN_MULTIPOINT},
    {"MULTILINESTRING", VXGEO_TOKEN_MULTILINESTRING},
    {"MULTIPOLYGON", VXGEO_TOKEN_MULTIPOLYGON},
    {"GEOMETRYCOLLECTION", VXGEO_TOKEN_COLLECTION},
    {"TRUE", VXGEO_TOKEN_TRUE},
    {"FALSE", VXGEO_TOKEN_FALSE},
    {"LIST", VXGEO_TOKEN_LIST},
    {"PI", VXGEO_TOKEN_NUMBER, pi},
    {"ZERO_DIVIDE", VXGEO_TOKEN_NUMBER, 1e-20},
    {"CNULL", VXGEO_TOKEN_NUMBER, VXGEO_CNULL},
    {"ZNULL", VXGEO_TOKEN_NUMBER, VXGEO_ZNULL},
};

constexpr std::string_view prefixes[] = {"TQV", "ST_", "GX_", "GXO", "VX_", "NKT"};
// Each prefix must have this length, since find_text_keyword compares and cuts the same number of
// characters for all of them.
constexpr size_t prefix_length = 3;

// When a new keyword collides, this count or the constants in slot_of have to change until the
// assertion below holds.
constexpr uint32_t slot_count = 164;

// The arithmetic wraps on purpose.
constexpr uint32_t slot_of(std::string_view word) {
    // The first letter weighs 32, the next 31, and so on. For PI, (80 * 32 + 73 * 31) * 379 is
    // 1827917; shifted right by 9 it gives 3570, and modulo 164 slot 126. Capitals are hashed, so
    // pi lands there too.
    constexpr uint32_t first_weight = 32, spread = 379, dropped_bits = 9;
    uint32_t hash = 0, weight = first_weight;
    for (const char c : word) hash += static_cast<unsigned char>(to_ascii_upper(c)) * weight-- * spread;
    return (hash >> dropped_bits) % slot_count;
}

// Slots without a keyword stay null; when two keywords share one, the later pointer replaces the
// earlier.
constexpr auto vxgeo_keyword_table = [] {
    std::array<const vxgeo_keyword*, slot_count> table{};
    for (const vxgeo_keyword& keyword : keywords) table[slot_of(keyword.name)] = &keyword;
    return table;
}();

static_assert(std::ranges::all_of(keywords,
                                  [](const vxgeo_keyword& k) {
                                      // A replaced keyword finds another name in its slot, so a
                                      // collision stops the build instead of losing a word at run
                                      // time.
                                      return vxgeo_keyword_table[slot_of(k.name)]->name == k.name;
                                  }),
              "two keywords share a slot");

// Only the first argument is folded. Lengths must match too, so POINT does not spell POINTS.
bool spells(std::string_view word, std::string_view capitals) {
    return std::ranges::equal(word, capitals, {}, to_ascii_upper);
}

}  // namespace

// Strips one prefix at most, in capitals or small letters: st_point becomes point. A word shorter
// than three characters cannot equal a prefix, so remove_prefix stays in range.
const vxgeo_keyword* find_text_keyword(std::string_view word) {
    const auto starts_word = [&](std::string_view prefix) { return spells(word.substr(0, prefix_length), prefix); };
    if (std::ranges::any_of(prefixes, starts_word)) word.remove_prefix(prefix_length);
    const vxgeo_keyword* keyword = vxgeo_keyword_table[slot_of(word)];
    // Any word falls into some slot, so the full comparison decides; an unused slot is null and is
    // tested first.
    return keyword && spells(word, keyword->name) ? keyword : nullptr;
}
