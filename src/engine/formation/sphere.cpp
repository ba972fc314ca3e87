// Arcs on the unit sphere. A great circle is known by its pole n; a line through the centre meets it in two opposite
// points, of which the one nearer the arc's middle is the only one that can lie on the arc.
#include "engine/formation/sphere.hpp"

#include "geometry/latlong.hpp"

namespace {

// A vector shorter than this has no direction.
constexpr double least_length = 1e-16;

double squared_chord(vector_3d a, vector_3d b) { return dot(a - b, a - b); }

// For a direction in the arc's plane: whether it or its opposite passes between the ends.
bool separates_ends(vector_3d direction, const gx_te_sph_segment& arc) {
    return dot(cross(direction, arc.u), cross(direction, arc.v)) <= 0;
}

bool faces_arc(vector_3d direction, const gx_te_sph_segment& arc) { return dot(direction, arc.u + arc.v) >= 0; }

vector_3d turned_to_arc(vector_3d direction, const gx_te_sph_segment& arc) {
    return faces_arc(direction, arc) ? direction : -1 * direction;
}

// Where the great circle through p and the pole cuts the arc between its ends, if it does.
std::optional<vector_3d> inner_foot(const gx_te_sph_segment& arc, vector_3d p) {
    const vector_3d chord = arc.v - arc.u;
    const double t = -dot(cross(p, arc.u), arc.n) / dot(cross(p, chord), arc.n);
    if (!(t > 0 && t < 1)) return std::nullopt;
    return normalised(arc.u + t * chord);
}

}  // namespace

vector_3d unit_vector_of(const st_coord& place) {
    const double longitude = place.x * latlong_radians_per_degree, latitude = place.y * latlong_radians_per_degree;
    return {std::cos(latitude) * std::sin(longitude), std::cos(latitude) * std::cos(longitude), std::sin(latitude)};
}

st_coord place_of(vector_3d direction) {
    const double latitude = std::asin(std::clamp(direction.z / norm(direction), -1.0, 1.0));
    return {std::atan2(direction.x, direction.y) * degrees_per_radian, latitude * degrees_per_radian, VXGEO_ZNULL};
}

// Crossing u with the chord, not with v, keeps the pole of a short arc from drowning in rounding.
gx_te_sph_segment::gx_te_sph_segment(const st_coord& from, const st_coord& to)
    : start(&from), end(&to), u(unit_vector_of(from)), v(unit_vector_of(to)), n(cross(u, v - u)) {}

axis_range gx_te_sph_box_axis(vector_3d axis, const gx_te_sph_segment& arc) {
    const double at_start = dot(axis, arc.u), at_end = dot(axis, arc.v);
    const axis_range ends{std::min(at_start, at_end), std::max(at_start, at_end)};
    if (norm(arc.n) < least_length) return ends;

    const vector_3d pole = normalised(arc.n);
    const vector_3d summit = axis - dot(axis, pole) * pole;
    if (norm(summit) < least_length || !separates_ends(summit, arc)) return ends;
    const double at_summit = dot(axis, normalised(turned_to_arc(summit, arc)));
    return {std::min(ends.low, at_summit), std::max(ends.high, at_summit)};
}

double gx_te_sph_chord_pt_seg(const gx_te_sph_segment& arc, vector_3d p, vector_3d& foot) {
    foot = inner_foot(arc, p).value_or(arc.u);
    for (const vector_3d& end : {arc.u, arc.v}) {
        if (squared_chord(p, end) < squared_chord(p, foot)) foot = end;
    }
    return squared_chord(p, foot);
}

std::optional<st_coord> gx_te_sph_seg_cross(const gx_te_sph_segment& s, const gx_te_sph_segment& t) {
    const vector_3d meeting = turned_to_arc(cross(s.n, t.n), s);
    st_coord place{};
    if (norm(meeting) < least_length) {
        // One great circle, or arcs so short that the plane is the better guide.
        if (!segments_meet(*s.start, *s.end, *t.start, *t.end, place, default_work_tolerance)) return std::nullopt;
    } else {
        if (!separates_ends(meeting, s) || !separates_ends(meeting, t) || !faces_arc(meeting, t)) return std::nullopt;
        place = place_of(meeting);
    }
    return st_coord{place.x, place.y, 0};
}

arc_approach gx_te_sph_seg_seg_dist(const gx_te_sph_segment& s, const gx_te_sph_segment& t) {
    if (!s.is_point() && !t.is_point()) {
        if (const auto crossing = gx_te_sph_seg_cross(s, t)) return {0, *crossing, unit_vector_of(*crossing)};
    }
    arc_approach nearest{infinity, *s.start, t.u};
    const auto try_end = [&](const st_coord& place, vector_3d p, const gx_te_sph_segment& other) {
        vector_3d foot{};
        const double found = gx_te_sph_chord_pt_seg(other, p, foot);
        if (found < nearest.squared_chord) nearest = {found, place, foot};
    };
    if (s.is_point() || !t.is_point()) {
        try_end(*s.start, s.u, t);
        try_end(*s.end, s.v, t);
    }
    if (!s.is_point()) {
        try_end(*t.start, t.u, s);
        try_end(*t.end, t.v, s);
    }
    return nearest;
}

double gx_te_gc_dist_2pts(const st_coord& p, const st_coord& q) {
    int out_of_range = 0;
    const double distance = vxgeo_greatcircle_dist(p.x, p.y, q.x, q.y, &out_of_range);
    return out_of_range ? -1 : distance;
}

segment_foot gx_te_gc_dist_pt_seg(const st_coord& s0, const st_coord& s1, const st_coord& p) {
    segment_foot nearest{s0, gx_te_gc_dist_2pts(p, s0)};
    const auto try_place = [&](const st_coord& place) {
        const double distance = gx_te_gc_dist_2pts(p, place);
        if (distance < nearest.distance) nearest = {place, distance};
    };
    try_place(s1);
    if (const auto foot = inner_foot({s0, s1}, unit_vector_of(p))) try_place(place_of(*foot));
    return nearest;
}
