// Geometries for tests, written in the text language, and measures that do not rely on the library's own.
//
//     Point(1 2)   Point(1 2 3)   Line(0 0, 4 0, 4 3)   Box(0 0, 2 2)   Polygon(0 0, 4 0, 0 3, 0 0)
//     Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Box(1 1, 2 2))                         one hole
//     Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), LIST{Box(1 1, 2 2), Box(3 3, 4 4)})    two holes
//     CircularArc(1 0, 0 1, -1 0)   Circle(0, 0, 5)   Polygon(Circle(0, 0, 5))      a circle alone is a curve
//     Curve(0 0, 1 1, 2 0)   Path(LIST{Line(0 0, 1 0), CircularArc(1 0, 2 1, 3 0)})
//     LIST{Point(1 1), Box(2 2, 3 3)}   Spatial(Point(1 2), 7)   Empty              several; csid 7; none
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "support/wkb.hpp"
#include "vxgeo/runtime.h"
#include "vxgeo/storage.h"
#include "vxgeo/text.h"

// The prepared geometry; a text that does not parse fails the test.
inline owned_geometry geometry_from(const std::string& text) {
    owned_geometry geometry;
    EXPECT_EQ(vxgeo_parse_geometry(text.c_str(), geometry.get()), 1) << text;
    return geometry;
}

// Parses a text that ends too soon, which is refused with a report, that many times.
inline void refused_parses(int times) {
    for (int i = 0; i < times; ++i) {
        owned_geometry unfinished;
        vxgeo_parse_geometry("Point(1 2", unfinished.get());
    }
}

// A coordinate without z.
constexpr st_coord xy(double x, double y) { return {x, y, VXGEO_ZNULL}; }

// The geometry of the text with each x, y or z that equals `marker` set to `value`, copies of its vertices included,
// and prepared again. It makes what the text language refuses, such as a NaN, which a stored blob may still hold.
inline owned_geometry geometry_with(const std::string& text, double marker, double value) {
    owned_geometry geometry = geometry_from(text);
    const auto replace = [&](st_coord& p) {
        for (double* const axis : {&p.x, &p.y, &p.z}) *axis = *axis == marker ? value : *axis;
    };
    const auto replace_all = [&](nlst* coords) {
        for (st_coord& p : elements<st_coord>(coords)) replace(p);
        return true;
    };
    for (st_geometric_primitive& primitive : primitives_of(*geometry)) {
        if (primitive.type == VXGEO_POINT) replace(primitive.body.point.coord);
        for_each_curve(primitive,
                       [&](st_curve& curve) { return replace_all(curve.coords) && replace_all(curve.expanded); });
        for_each_path(primitive, [&](st_path& path) { return replace_all(path.vertices); });
    }
    geometry->centroid = unset_coord;
    vxgeo_prepare_geometry(geometry.get());
    return geometry;
}

// "0 0, 1.5 0 7": nine digits, and a z only where there is one.
inline std::string coords_text(std::span<const st_coord> coords) {
    std::ostringstream text;
    text.precision(9);
    for (const st_coord& p : coords) {
        text << (&p == coords.data() ? "" : ", ") << p.x + 0.0 << ' ' << p.y + 0.0;
        if (has_z(p)) text << ' ' << p.z;
    }
    return text.str();
}
inline std::string coords_text(const st_coord& p) { return coords_text({&p, 1}); }

// The area within a ring, positive when it runs counter-clockwise.
inline double shoelace_area(std::span<const st_coord> ring) {
    double twice = 0;
    for (size_t i = 2; i < ring.size(); ++i) {
        const st_coord &o = ring[0], &a = ring[i - 1], &b = ring[i];
        twice += (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }
    return twice / 2;
}

// The area of all polygons, less their holes.
inline double total_area(const spatialobject& geometry) {
    double area = 0;
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type != VXGEO_POLYGON) continue;
        area += std::abs(shoelace_area(vertices_of(primitive.body.polygon.exterior)));
        for (st_path& hole : holes_of(primitive.body.polygon)) area -= std::abs(shoelace_area(vertices_of(hole)));
    }
    return area;
}

// The length of all curves, those of paths and rings included.
inline double total_length(const spatialobject& geometry) {
    double length = 0;
    for_each_curve(geometry, [&](st_curve& curve) {
        const std::span<const st_coord> vertices = vertices_of(curve);
        for (size_t i = 1; i < vertices.size(); ++i) length += distance_2d(vertices[i - 1], vertices[i]);
        return true;
    });
    return length;
}

// Whether a host can use a result as it is: it passes the library's full check and can be written as WKB, under the
// OGC type that its primitives give it, with rings that other tools accept.
inline bool is_valid_and_storable(spatialobject& geometry) {
    int valid = 0;
    void* wkb = nullptr;
    uint32_t size = 0, csid = 0;
    const bool stored =
        vxgeo_ogc_derive_type(&geometry, 0) == 1 && vxgeo_ogc_cast_from_geometry(&geometry, &wkb, &size, &csid) == 1;
    const bool accepted = !has_ring_touching_itself({static_cast<const char*>(wkb), size});
    gx_free(wkb);
    return stored && accepted && vxgeo_check_geometry(geometry, &valid) == 1 && valid == 1;
}
