// Great-circle arcs, for distances between inputs in longitude (x) and latitude (y) degrees.
//
// A place is a unit vector, and an arc the shorter way between two. Nearness is measured by the chord through the
// sphere, which orders distances as the arc does and needs no trigonometry.
#pragma once

#include <optional>

#include "cogo/segment.hpp"
#include "cogo/vector_3d.hpp"

vector_3d unit_vector_of(const st_coord& place);
// Without a z. The vector may have any length.
st_coord place_of(vector_3d direction);

struct gx_te_sph_segment {
    gx_te_sph_segment() = default;
    // The arc borrows its ends; for a single point they are one and the same object.
    gx_te_sph_segment(const st_coord& from, const st_coord& to);

    bool is_point() const { return start == end; }

    const st_coord* start;
    const st_coord* end;
    vector_3d u, v;  // of the start and the end
    vector_3d n;     // u x v
};

// The least and the greatest coordinate of the arc's points along a unit axis.
struct axis_range {
    double low, high;
};
axis_range gx_te_sph_box_axis(vector_3d axis, const gx_te_sph_segment& arc);

// The squared chord from p to the nearest point of the arc, and that point.
double gx_te_sph_chord_pt_seg(const gx_te_sph_segment& arc, vector_3d p, vector_3d& foot);

// Where two arcs cross, with z 0.
std::optional<st_coord> gx_te_sph_seg_cross(const gx_te_sph_segment& s, const gx_te_sph_segment& t);

// Where two arcs come nearest: at a crossing, or between an end of either and its foot on the other.
struct arc_approach {
    double squared_chord;
    st_coord place;
    vector_3d foot;
};
arc_approach gx_te_sph_seg_seg_dist(const gx_te_sph_segment& s, const gx_te_sph_segment& t);

// The great-circle distance in metres; -1 when a place is out of range.
double gx_te_gc_dist_2pts(const st_coord& p, const st_coord& q);
// The same from p to the nearest place on the arc s0-s1, with that place.
segment_foot gx_te_gc_dist_pt_seg(const st_coord& s0, const st_coord& s1, const st_coord& p);
