// Reading GML 2 from a chain of closed elements. An element follows its content, so each `coordinates` is claimed by
// the element after it, and rings wait for their `Polygon`:
//
//     coordinates  LinearRing  outerBoundaryIs  coordinates  LinearRing  innerBoundaryIs  Polygon
//
// A cast answers false only without memory; what is wrong with the input goes into `result`.
#include "formats/number_text.hpp"
#include "geometry/records.hpp"
#include "runtime/ascii.hpp"
#include "runtime/memory.hpp"
#include "runtime/report.hpp"
#include "vxgeo/gml.h"
#include "vxgeo/text.h"

namespace {

constexpr reporter report{"gx_xml"};

constexpr char field_separator = ',', tuple_separator = ' ';

using coord_list = owned_list<st_coord>;

bool is_named(const gx_xml_element* element, std::string_view name) {
    return element && element->name && element->name == name;
}

// ---- Coordinates

// Removes the text up to the first separator, and that separator; returns the former.
std::string_view take_until(std::string_view& text, char separator) {
    const std::string_view piece = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

// Digits with at most one point and one exponent mark; a sign only at the start or right behind the mark.
bool gx_xml_number_check(std::string_view field) {
    int points = 0, marks = 0;
    bool sign_allowed = true;
    for (const char c : field) {
        const bool is_mark = to_ascii_upper(c) == 'E';
        if (!is_ascii_digit(c) && c != '.' && !is_mark && !(sign_allowed && (c == '+' || c == '-'))) return false;
        points += c == '.';
        marks += is_mark;
        sign_allowed = is_mark;
    }
    return points <= 1 && marks <= 1;
}

// A number too large for a double is refused, as the text language refuses it: no geometry can use an infinity.
bool parse_field(std::string_view field, double& value) {
    const auto number = gx_xml_number_check(field) ? leading_number(field) : std::nullopt;
    if (!number || !std::isfinite(*number)) return false;
    value = *number;
    return true;
}

// "x", "x,y" or "x,y,z"; an empty z is none.
bool parse_tuple(std::string_view tuple, st_coord& p) {
    p = {0, 0, VXGEO_ZNULL};
    const auto separators = std::ranges::count(tuple, field_separator);
    return separators <= 2 && parse_field(take_until(tuple, field_separator), p.x) &&
           (separators == 0 || parse_field(take_until(tuple, field_separator), p.y)) &&
           (tuple.empty() || parse_field(tuple, p.z));
}

bool stop_with(int reason, int& result) {
    result = reason;
    return true;
}

bool gx_xml_parse_coords(std::string_view text, coord_list& coords, int& result) {
    while (!text.empty()) {
        const std::string_view tuple = take_until(text, tuple_separator);
        if (tuple.empty()) continue;
        st_coord p;
        if (!parse_tuple(tuple, p)) return stop_with(GX_XML_BAD_COORDINATES, result);
        if (!coords.append(p)) return false;
    }
    return true;
}

// ---- Primitives

bool gx_xml_cast_to_point(spatialobject& geometry, const coord_list& coords, int& result) {
    if (coords.size() != 1) return stop_with(GX_XML_BAD_COORDINATES, result);
    return vxgeo_util_add_new_point(geometry, coords.front());
}

owned_curve gx_xml_cast_to_polyline(coord_list& coords) {
    owned_curve curve;
    curve->direction = VXGEO_FORWARD;
    curve->coords = coords.release();
    return curve;
}

bool gx_xml_cast_to_curve(spatialobject& geometry, coord_list& coords, int& result) {
    if (coords.size() < 2) return stop_with(GX_XML_BAD_COORDINATES, result);
    owned_curve curve = gx_xml_cast_to_polyline(coords);
    return move_into(geometry, curve);
}

// The rings that wait for their polygon are the curves of a path.
bool gx_xml_cast_to_curve_list(st_path& pending, coord_list& coords, int& result) {
    if (coords.size() < 2) return stop_with(GX_XML_BAD_COORDINATES, result);
    owned_curve curve = gx_xml_cast_to_polyline(coords);
    return move_into(pending.curves, curve);
}

bool gx_xml_cast_to_ring(st_path& ring, st_curve& taken) {
    owned_curve curve(std::exchange(taken, blank_curve));
    return move_into(ring.curves, curve);
}

// The first ring is the exterior, whatever its tag said.
bool gx_xml_cast_to_polygon(spatialobject& geometry, owned_path pending) {
    const std::span<st_curve> rings = curves_of(*pending);
    if (rings.empty()) return true;
    owned_polygon polygon;
    if (!gx_xml_cast_to_ring(polygon->exterior, rings.front())) return false;
    for (st_curve& ring : rings.subspan(1)) {
        owned_path hole;
        if (!gx_xml_cast_to_ring(*hole, ring) || !move_into(polygon->interiors, hole)) return false;
    }
    return move_into(geometry, polygon);
}

bool cast_coordinates(const gx_xml_element& element, spatialobject& geometry, st_path& pending, int& result) {
    if (!element.text) return stop_with(GX_XML_BAD_COORDINATES, result);
    coord_list coords;
    if (!gx_xml_parse_coords(element.text, coords, result)) return false;
    if (result != GX_XML_READ) return true;

    const gx_xml_element* owner = element.next;
    if (!owner) return stop_with(GX_XML_UNKNOWN_SEQUENCE, result);
    if (is_named(owner, "Point")) return gx_xml_cast_to_point(geometry, coords, result);
    if (is_named(owner, "LinearRing")) {
        const bool is_boundary = is_named(owner->next, "outerBoundaryIs") || is_named(owner->next, "innerBoundaryIs");
        return is_boundary ? gx_xml_cast_to_curve_list(pending, coords, result)
                           : stop_with(GX_XML_UNKNOWN_SEQUENCE, result);
    }
    // A box that closes a boundedBy is an envelope, not a geometry.
    const bool is_box = is_named(owner, "Box") && owner->next && !is_named(owner->next, "boundedBy");
    return !(is_box || is_named(owner, "LineString")) || gx_xml_cast_to_curve(geometry, coords, result);
}

bool cast_text_geometry(const char* text, spatialobject& geometry, int& result) {
    if (!text) return stop_with(GX_XML_NO_INPUT, result);
    owned_geometry parsed;
    const allocation_watch memory;
    if (!vxgeo_parse_geometry(text, parsed.get())) {
        return !memory.saw_failure() && stop_with(GX_XML_UNKNOWN_SEQUENCE, result);
    }
    if (!has_primitives(&geometry)) {
        std::swap(geometry, *parsed);
        return true;
    }
    if (!append_all<st_geometric_primitive>(geometry.primitives, primitives_of(*parsed))) return false;
    discard_list(parsed->primitives);
    return true;
}

}  // namespace

int gx_xml_cast_to_geometry(const gx_xml_element* chain, spatialobject* geometry, int mode, int* result) {
    if (!result) return report.engine_fault();
    if (!chain) return stop_with(GX_XML_NO_INPUT, *result);
    if (!geometry) return report.engine_fault();

    *result = GX_XML_READ;
    owned_path pending;
    for (const gx_xml_element* element = chain; element && *result == GX_XML_READ; element = element->next) {
        if (mode == GX_XML_ALLOW_TEXT_GEOMETRY && is_named(element, "ST_Spatial")) {
            return cast_text_geometry(element->text, *geometry, *result);
        }
        if (is_named(element, "coordinates") && !cast_coordinates(*element, *geometry, *pending, *result)) return 0;
        if (is_named(element, "Polygon") && !gx_xml_cast_to_polygon(*geometry, owned_path(pending.release()))) return 0;
    }
    return 1;
}
