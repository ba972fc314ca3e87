// The parser's values. They are moved and never copied, and a move empties its source, so that every list has one
// owner at all times and any value can be released whenever something fails.
#pragma once

#include "geometry/records.hpp"
#include "vxgeo/text_parts.h"

// Release all that the values own and leave them empty.
void vxgeo_value_free(vxgeo_value& value);
void vxgeo_args_free(vxgeo_args& args);

template <>
struct record_traits<vxgeo_value> {
    static constexpr vxgeo_value blank{};
    static void release(vxgeo_value& value) { vxgeo_value_free(value); }
};

using owned_value = owned_record<vxgeo_value>;

constexpr vxgeo_value value_of(const spatialobject& geometry) { return {VXGEO_VALUE_GEOMETRY, {.geometry = geometry}}; }
constexpr vxgeo_value value_of(const st_point& point) { return {VXGEO_VALUE_POINT, {.point = point}}; }
constexpr vxgeo_value value_of(const st_curve& curve) { return {VXGEO_VALUE_CURVE, {.curve = curve}}; }
constexpr vxgeo_value value_of(const st_path& path) { return {VXGEO_VALUE_PATH, {.path = path}}; }
constexpr vxgeo_value value_of(const st_polygon& polygon) { return {VXGEO_VALUE_POLYGON, {.polygon = polygon}}; }
constexpr vxgeo_value value_of(double number) { return {VXGEO_VALUE_NUMBER, {.number = number}}; }

// Moves the value out.
inline vxgeo_value take_value(vxgeo_value& value) { return std::exchange(value, {}); }

constexpr bool is_primitive_value(const vxgeo_value& value) {
    return value.kind >= VXGEO_VALUE_POINT && value.kind <= VXGEO_VALUE_POLYGON;
}

// Turns a list of points, curves, paths or polygons into one of primitives. False after a report, with nothing changed.
bool vxgeo_value_to_primitive_list(vxgeo_lex_state* lex, vxgeo_value& list);

// Moves a point, curve, path or polygon to the end of a list value, or of an empty value, which so becomes a list of
// that kind. A list that gets a second kind becomes one of primitives. False after a report.
bool move_into_list_value(vxgeo_lex_state* lex, vxgeo_value& list, vxgeo_value& element);
