// The builders behind the language's constructors. The dispatch has matched the kinds of the arguments against its
// table before it calls one, so a builder asks about kinds only to tell its own forms apart.
#pragma once

#include "formats/text/value.hpp"

struct constructor_call {
    vxgeo_lex_state* lex;  // for reports
    int16_t token;
    std::span<vxgeo_value> args;
    vxgeo_value& out;

    bool is(size_t place, int kind) const { return place < args.size() && args[place].kind == kind; }
    double number(size_t place) const { return args[place].as.number; }
    const st_coord& coord(size_t place) const { return args[place].as.point.coord; }

    // A point in that place is the centroid of what is built.
    void take_centroid(size_t place, st_coord& centroid) const {
        if (is(place, VXGEO_VALUE_POINT)) centroid = coord(place);
    }

    // These make the call's result and answer true.
    bool yield(const vxgeo_value& value) {
        out = value;
        return true;
    }
    template <class Record>
    bool yield(owned_record<Record>& record) {
        return yield(value_of(record.release()));
    }
};

// Answers false after a report, leaving `out` alone.
using value_builder = bool(constructor_call& call);

// Points, curves and paths.
value_builder build_point, build_dynamic_point, build_plain_curve, build_circle, build_spline_by_angles,
    build_spline_by_points, build_path;
// Polygons.
value_builder build_polygon, build_box, build_box_by_size, build_quad, build_triangle;
// Geometries and flags.
value_builder vxgeo_spatial, vxgeo_spatial_csid, build_assembled, build_closed, build_directed;

// A new list of the coordinates of a point list, which is released, or else of all the arguments, which are points.
// Null without memory.
nlst* take_coords(std::span<vxgeo_value> args);

// Moves a curve, a path, a list of curves or the polyline through a list of points into a blank path.
bool take_path(vxgeo_value& value, st_path& path);

// The counter-clockwise ring of the box with two opposite corners. Its lower edge takes the lesser z, or the only one.
void box_ring_between(const st_coord& a, const st_coord& b, st_coord (&ring)[5]);
