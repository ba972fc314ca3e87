// What the reader and the writer of well-known binary share: the OGC types and their codes.
#pragma once

#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/storage.h"

inline constexpr reporter ogc_report{"vxgeo_ogc"};

enum class wkb_type : uint32_t {
    none,
    point,
    linestring,
    polygon,
    multipoint,
    multilinestring,
    multipolygon,
    collection
};

inline constexpr uint8_t wkb_little_endian = 1;
inline constexpr size_t wkb_position_size = 2 * sizeof(double);

struct ogc_type_facts {
    const char* name;
    const char* st_name;
    wkb_type written_as;
    const char* mismatch_name;  // reported when the content is of another kind; null where any content goes
};

// By OGC type.
inline constexpr ogc_type_facts ogc_types[] = {
    {"Geometry", "ST_Geometry", wkb_type::collection},
    {"Point", "ST_Point", wkb_type::point, "OGC Point"},
    {"Curve", "ST_Curve", wkb_type::none},
    {"LineString", "ST_LineString", wkb_type::linestring, "OGC LineString"},
    {"Surface", "ST_Surface", wkb_type::none},
    {"Polygon", "ST_Polygon", wkb_type::polygon, "OGC Polygon"},
    {"GeometryCollection", "ST_GeomCollection", wkb_type::collection},
    {"MultiPoint", "ST_MultiPoint", wkb_type::multipoint, "OGC MultiPoint"},
    {"MultiCurve", "ST_MultiCurve", wkb_type::none},
    {"MultiLineString", "ST_MultiLineString", wkb_type::multilinestring, "OGC MultiLineString"},
    {"MultiSurface", "ST_MultiSurface", wkb_type::none},
    {"MultiPolygon", "ST_MultiPolygon", wkb_type::multipolygon, "OGC MultiPolygon"},
};

// The OGC type of a geometry that is read from, or best written as, that kind of WKB (not `none`).
constexpr int32_t ogc_type_of(wkb_type type) {
    int32_t ogc_type = VXGEO_OGC_POINT;
    while (ogc_types[ogc_type].written_as != type) ++ogc_type;
    return ogc_type;
}

constexpr bool holds_items(wkb_type type) { return type >= wkb_type::multipoint; }

// What is written of a path, once it is joined. One that is not contiguous is left out.
inline std::span<const st_coord> written_vertices(const st_path& path) {
    return elements<st_coord>(path.contiguous ? path.vertices : nullptr);
}

// visit(ring) for the rings that are written: those with vertices, and none when the exterior has none.
template <class Visit>
void for_each_written_ring(st_polygon& polygon, Visit visit) {
    if (written_vertices(polygon.exterior).empty()) return;
    for_each_ring(polygon, [&](st_path& ring) {
        if (!written_vertices(ring).empty()) visit(ring);
        return true;
    });
}
