// The geometry of one chain: giving it vertices, thinning and checking them, measuring it and reading it as points.
//
// Unless said otherwise a chain that is not live is left alone, and degenerate input is no failure: it only changes
// the chain's status. An `int` result is 0 only when memory ran out.
#pragma once

#include <array>
#include <optional>

#include "cogo/box_index.hpp"
#include "engine/core/chain.hpp"

// ---- Rectangles and coordinates

// The box of some vertices in the plane and the largest of their tolerances, gathered in one pass. A coordinate that
// is no number is passed over, as united() passes it over, except in the vertex that a box starts from.
class vertex_bounds {
public:
    vertex_bounds() = default;
    vertex_bounds(const gx_te_coord& first, double tol) : box_(first), tol_(tol) {}

    void add(const gx_te_coord& vertex) {
        box_.add(vertex);
        tol_ = std::max(tol_, vertex.tol);
    }

    // Takes in bounds made from the same first vertex.
    void merge(const vertex_bounds& other) {
        box_.merge(other.box_);
        tol_ = std::max(tol_, other.tol_);
    }

    box2d box() const { return box_.box(); }
    double tolerance() const { return tol_; }

private:
    growing_box box_;
    double tol_ = 0;
};

// Moves the four sides outwards. A positive distance is first raised to what the coordinates' size can register.
void gx_te_geo_enlarge_mer(mer& box, double distance);

// The box of a point with each side moved outwards. A positive distance is raised in each direction to what that
// coordinate's size can register, so that a point far out in y keeps a narrow box in x.
mer gx_te_geo_point_mer(const st_coord& point, double distance);

// Grows the box in x and y to include the other.
constexpr void gx_te_geo_mer_union(mer& box, const mer& other) {
    box.xmin = std::min(box.xmin, other.xmin);
    box.ymin = std::min(box.ymin, other.ymin);
    box.xmax = std::max(box.xmax, other.xmax);
    box.ymax = std::max(box.ymax, other.ymax);
}

// The rectangle as a closed ring without z, clockwise from its lower left corner, which it repeats at the end.
constexpr std::array<st_coord, 5> gx_te_geo_mer_ring(const mer& box) {
    return {{{box.xmin, box.ymin, VXGEO_ZNULL},
             {box.xmin, box.ymax, VXGEO_ZNULL},
             {box.xmax, box.ymax, VXGEO_ZNULL},
             {box.xmax, box.ymin, VXGEO_ZNULL},
             {box.xmin, box.ymin, VXGEO_ZNULL}}};
}

// Gives both points one z: the mean, or the only one there is.
void gx_te_merge_z(st_coord& a, st_coord& b);

// ---- Building

// Gives a chain without coordinates these points, each with the tolerance due to its place, closes a nearly closed
// path exactly, and cleans the chain, which also sets its mer.
int gx_te_geo_form_location(gx_te_chain& chain, std::span<const st_coord> points, double end_tol, double vertex_tol);
// The vertices that gx_te_geo_form_location gives a chain of the type before it cleans it, written to `vertices`, which
// has room for as many as there are points.
void gx_te_geo_locate_vertices(chain_type type, std::span<const st_coord> points, std::span<gx_te_coord> vertices,
                               double end_tol, double vertex_tol);

// Whether gx_te_geo_form_location_as can give the chain the vertices of the model: whether the two types give the
// vertices between the ends one tolerance.
bool can_locate_as(const gx_te_chain& chain, const gx_te_chain& model, double end_tol, double vertex_tol);
// gx_te_geo_form_location from the vertices of a chain that was located from the same points with the same tolerances,
// and has lost none of them since; the chains may differ in type where can_locate_as allows it.
int gx_te_geo_form_location_as(gx_te_chain& chain, const gx_te_chain& model, double end_tol, double vertex_tol);

// Readies points for gx_te_geo_form_location: thins those of a line in place (the span shrinks), finds an arc's
// radius or makes a flat arc a line, and marks the chain invalid when their number does not suit its type.
int gx_te_geo_filter_seg(gx_te_chain& chain, std::span<st_coord>& points, double dist, double bend);

// ---- Thinning. A distance or tolerance of 0 or less does nothing.

// Drops points nearer than `dist` to the one kept before. Both ends stay, except that an array of three or more
// points that all lie that near the first shrinks to that one.
void gx_te_geo_dist_filter_crd(std::span<st_coord>& points, double dist, bool three_d);
void gx_te_geo_dist_filter_chain(gx_te_chain& chain, double dist, bool three_d);
// Douglas-Peucker.
int gx_te_geo_bend_filter_crd(std::span<st_coord>& points, double tol, bool three_d);
int gx_te_geo_bend_filter_chain(gx_te_chain& chain, double tol, bool three_d);
// Both, in 3D, on a path or a curve, which is cleaned when it lost vertices.
int gx_te_geo_filter_chain(gx_te_chain& chain, double dist, double bend, double clean_tol);

// ---- Checking. These two mark a chain that is not live, or too short, as deleted.

// Removes repeated vertices on request and sets the mer. Two vertices make a line; a closed path without area goes
// through the spike check.
int gx_te_geo_chain_path_check(gx_te_chain& chain, bool remove_duplicates, double tol);

// Finds whether the chain runs out and back along itself (`is_spike` may be null). A spike of one segment, and with
// `fold` any spike, is cut to its outward half and gets all its parents, surfaces now as spikes, on both sides.
int gx_te_geo_chain_spike_check(gx_te_chain& chain, bool* is_spike, bool fold, double tol);

// ---- Rings

enum class region_relation : int32_t {
    undecided = -2,  // no ring, or rounding left the question open
    outside = 12,
    inside = 13,
    on_edge = 14,
    on_vertex = 15,
    along_boundary = 16,  // of a whole line; never of a point
};

// Where a point lies relative to a ring whose segments are taken one after another, in order along the ring. The first
// segment within the tolerance decides; until then the crossings of a ray to either side are counted.
class ring_crossings {
public:
    ring_crossings(const st_coord& point, double tol) : point_(point), tol_(tol) {}

    // False once a segment within the tolerance has decided, when later segments no longer matter.
    bool take(const st_coord& from, const st_coord& to);
    region_relation relation() const;

private:
    st_coord point_;
    double tol_;
    bool odd_left_ = false, odd_right_ = false;
    std::optional<region_relation> contact_;
};

// Where a point lies relative to the segments between the ring's vertices. The first segment within the tolerance
// decides, so a vertex may answer on_edge. Segments wholly above or below the point play no part.
region_relation locate_in_ring(const st_coord& point, std::span<const gx_te_coord> ring, double tol);

// The same for a live or set-aside chain of three or more vertices. A null tolerance stands for the working one.
region_relation gx_te_geo_overlay_pt_inside_region(const st_coord& point, const gx_te_chain& region, const double* tol);

// The area within the vertices, positive when they run clockwise; 0 for a chain that is not live.
double gx_te_geo_chain_area(const gx_te_chain& chain);
inline bool gx_te_geo_chain_clockwise(const gx_te_chain& chain) { return !(gx_te_geo_chain_area(chain) < 0); }

// Reverses the vertices; parents and tangents stay as they are.
void gx_te_geo_chain_reverse(gx_te_chain& chain);
// Makes a closed chain start and end at its first vertex of least x.
void gx_te_geo_chain_rotate_start(gx_te_chain& chain);

// ---- As points. Lists are of st_coord and created on demand; with `expand`, arcs, circles and curves are stroked.

// Appends a vertex without its tolerance.
inline int gx_te_geo_point_append(const gx_te_coord& vertex, nlst*& list) { return append<st_coord>(list, vertex); }
// Appends the chain's points. A circle runs clockwise; a flat arc gives nothing.
int gx_te_geo_get_coords_list(const gx_te_chain& chain, nlst*& list, bool expand);
// Replaces `points` by the chain's points.
int gx_te_geo_get_coords(const gx_te_chain& chain, owned_list<st_coord>& points, bool expand);
// Appends the stroke of the spline through the chain's vertices.
int gx_te_geo_chain_expand_spline(const gx_te_chain& chain, nlst*& list);

// The length in the plane and the shortest segment, both of the stroked chain; 0 when it is not live.
int gx_te_geo_chain_length(const gx_te_chain& chain, double& length, double& shortest);

// ---- End tangents of a curve

// The three tangent fields of a chain.
struct gx_te_tangent {
    float tan_start = 0;
    float tan_end = 0;
    uint32_t tan_type = VXGEO_TANGENT_NONE;
};

constexpr gx_te_tangent tangents_of(const gx_te_chain& chain) {
    return {chain.tan_start, chain.tan_end, chain.tan_type};
}
constexpr void set_tangents(gx_te_chain& chain, const gx_te_tangent& tangents) {
    chain.tan_start = tangents.tan_start;
    chain.tan_end = tangents.tan_end;
    chain.tan_type = tangents.tan_type;
}
// The tangents that give the same shape once the vertices are reversed.
gx_te_tangent reversed_tangents(const gx_te_tangent& tangents);

// From a curve's tangent points to angles, and back.
int gx_te_geo_encode_curve_tangent(const st_curve& curve, gx_te_tangent& tangents);
int gx_te_geo_decode_curve_tangent(st_curve& curve, const gx_te_tangent& tangents);
// The tangent points of a spline through these points.
st_curve_tangents gx_te_geo_set_curve_orientation(std::span<const st_coord> points, const gx_te_tangent& tangents);
