// Views hand out a chain's geometry in the records of the coordinate-geometry kit, which knows nothing of chains.
//
// An empty view tells the caller to leave the chain alone: it is not OK, or it has too few vertices (or no usable
// shape) for its type and the view has just marked it INVALID. A typed view must be given a chain of its type.
#pragma once

#include <array>
#include <optional>

#include "engine/core/chain.hpp"
#include "runtime/list.hpp"
#include "vxgeo/te_cogo.h"

// The first and last vertex, inside the chain's own list.
struct chain_ends {
    gx_te_coord* first;
    gx_te_coord* last;
};

// Start, a point on the arc, end.
using arc_points = std::array<st_coord, 3>;

// A record of the kit together with the points that it refers to.
template <class Shape>
struct point_view {
    Shape shape{};
    owned_list<st_coord> points;
    bool skip = false;  // the view is empty
};
using polyline_view = point_view<gx_te_cogo_polyline>;
using curve_view = point_view<gx_te_cogo_curve>;

// Any type; a NODE gives its one vertex twice.
std::optional<chain_ends> gx_te_form_start_end(gx_te_chain& chain);
// The vertex of a NODE; null is the empty view.
gx_te_coord* gx_te_form_node(gx_te_chain& chain);
// The ends of a LINE.
std::optional<chain_ends> gx_te_form_vect(gx_te_chain& chain);
// A CIRCLE, unless its radius is below its centre's tolerance.
std::optional<gx_te_cogo_circle> gx_te_form_circle(gx_te_chain& chain);
// The three points of an ARC. With `adjust` the chain's middle vertex is first moved halfway along the arc.
std::optional<arc_points> gx_te_form_arc3(gx_te_chain& chain, bool adjust);
// An ARC by centre, radius and angles; empty too for collinear points.
std::optional<gx_te_cogo_arc> gx_te_form_arc(gx_te_chain& chain, bool adjust);

// The points of any chain with their mer; with `expand`, arcs, circles and splines are stroked, which may give no
// points at all. 0 without memory.
int gx_te_form_polyline(gx_te_chain& chain, polyline_view& view, bool expand);
// The vertices (with `expand`: the stroked points) and tangents of a CURVE. 0 without memory.
int gx_te_form_curve(gx_te_chain& chain, curve_view& view, bool expand);

// Whether the first and last vertex are the same point in the plane; false for a chain whose view is empty.
bool gx_te_fuzzy_chain_closed(gx_te_chain& chain, double tol);

// The arc, or the circle, through three points; nothing when they are collinear.
std::optional<gx_te_cogo_arc> fitted_arc(const arc_points& points);
std::optional<gx_te_cogo_circle> fitted_circle(const arc_points& points);

inline bool lies_on_arc(const arc_points& arc, const st_coord& p) {
    return gx_te_cogo_arc3_pt(arc.data(), &p, nullptr) == 1;
}

// Moves the middle point halfway along the arc. False when the arc is degenerate: collinear, or closed.
[[nodiscard]] bool gx_te_fuzzy_arc_midptn(arc_points& arc);

// Moves p and q onto the circle and answers the two points halfway between them, one on each arc that they bound.
// Empty when they coincide with each other or with the centre.
std::optional<std::array<st_coord, 2>> gx_te_split_cir_midptn(st_coord& p, st_coord& q,
                                                              const gx_te_cogo_circle& circle);

// Appends a gx_te_segment for each segment of a vertex list whose box meets the window (null: for every segment).
// A single vertex gives one segment of no length. The records point into the vertex list. 0 without memory.
int gx_te_fuzzy_seg_list_load(const nlst* coords, const mer* window, nlst*& segments, int32_t side);
