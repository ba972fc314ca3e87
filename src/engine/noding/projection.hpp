// The projection kernels (see kernel.hpp): where a vertex of one chain comes within tolerance of the other chain.
//
//          | b          The end p of b stops short of a. Its foot f becomes a hit on a, which is then cut there.
//          p            If p is an inner vertex of a PATH it is a hit too, so that both chains get a node.
//     -----f------ a
//
// Unlike crossing, projection goes by the vertices' own tolerances: a foot counts within the tolerance of its point,
// and two vertices are the same within the larger of theirs.
#pragma once

#include "cogo/curve_projection.hpp"
#include "engine/noding/chain_sweep.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/kernel.hpp"

inline bool same_vertex(const gx_te_coord& p, const gx_te_coord& q) {
    return same_fuzzy_point(p, q, std::max(reach_of(p), q.tol));
}

// ---- One point onto one figure

// A point on a figure, with its position there.
struct projected_point {
    st_coord point;
    line_position position;
};
using projection = std::optional<projected_point>;

// A point at an end of the segment, the arc or the spline has no projection. Otherwise two chains that run close
// together would go on cutting ever shorter pieces off each other.
projection gx_te_fuzzy_proj_ptn_on_vect(const gx_te_coord& p, const gx_te_coord& start, const gx_te_coord& end);
projection gx_te_fuzzy_proj_ptn_on_arc(const gx_te_coord& p, chain_ends ends, const arc_points& arc);
projection gx_te_fuzzy_proj_ptn_on_circle(const gx_te_coord& p, const gx_te_cogo_circle& circle);
projection gx_te_fuzzy_proj_ptn_on_curve(const gx_te_coord& p, const gx_te_chain& curve,
                                         const prepared_curve_projection& spline);

// Where the extension of a line meets a segment, provided that this is within tolerance of an end of each.
projection gx_te_fuzzy_proj_line_on_vect(chain_ends line, chain_ends segment);

// Appends the projection, if there is one, as a hit on that operand.
inline int append_projection(hit_list& hits, const projection& found, operand_side side) {
    return !found || gx_te_fuzzy_proj_set_indexes(hits, found->point, found->position, side);
}

// Answers project(the prepared spline of a CURVE); 1 when the chain has no usable spline, 0 without memory. A sweep,
// when there is one, keeps the spline for the chain's next neighbours.
template <class Project>
int with_prepared_curve(indexed_chain curve, Project project) {
    const auto project_if_prepared = [&](int status, const prepared_curve_projection* spline) {
        return status == GX_TE_COGO_OK ? project(*spline) : status != GX_TE_COGO_NO_MEMORY;
    };
    if (curve.sweep) {
        if (!gx_te_form_start_end(curve.chain)) return 1;  // the test of a curve's view, without copying its vertices
        const prepared_curve_projection* kept = nullptr;
        const int status = curve.sweep->prepared_spline(curve.chain, kept);
        return project_if_prepared(status, kept);
    }
    curve_view view;
    if (!gx_te_form_curve(curve.chain, view, false)) return 0;
    if (view.skip) return 1;
    prepared_curve_projection spline;
    return project_if_prepared(spline.prepare(view.shape, nullptr), &spline);
}

// ---- Kernels. Each chain's ends, or for a PATH all its vertices, go onto the other chain.

// Lists nothing, but merges two nodes at one place.
int gx_te_fuzzy_proj_node_on_node(indexed_chain one, indexed_chain other, hit_list& hits);
int gx_te_fuzzy_proj_node_on_path(indexed_chain node, indexed_chain path, hit_list& hits);
int gx_te_fuzzy_proj_node_on_line(indexed_chain node, indexed_chain line, hit_list& hits);
int gx_te_fuzzy_proj_node_on_arc(indexed_chain node, indexed_chain arc, hit_list& hits);
int gx_te_fuzzy_proj_node_on_circle(indexed_chain node, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_proj_node_on_curve(indexed_chain node, indexed_chain curve, hit_list& hits);

int gx_te_fuzzy_proj_path_on_path(indexed_chain one, indexed_chain other, hit_list& hits);
int gx_te_fuzzy_proj_path_on_line(indexed_chain path, indexed_chain line, hit_list& hits);
int gx_te_fuzzy_proj_path_on_arc(indexed_chain path, indexed_chain arc, hit_list& hits);
int gx_te_fuzzy_proj_path_on_circle(indexed_chain path, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_proj_path_on_curve(indexed_chain path, indexed_chain curve, hit_list& hits);

// When no end lands, each line's extension is tried.
int gx_te_fuzzy_proj_line_on_line(indexed_chain one, indexed_chain other, hit_list& hits);
int gx_te_fuzzy_proj_line_on_arc(indexed_chain line, indexed_chain arc, hit_list& hits);
int gx_te_fuzzy_proj_line_on_circle(indexed_chain line, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_proj_line_on_curve(indexed_chain line, indexed_chain curve, hit_list& hits);

int gx_te_fuzzy_proj_arc_on_arc(indexed_chain one, indexed_chain other, hit_list& hits);
int gx_te_fuzzy_proj_arc_on_circle(indexed_chain arc, indexed_chain circle, hit_list& hits);
int gx_te_fuzzy_proj_arc_on_curve(indexed_chain arc, indexed_chain curve, hit_list& hits);

// The facing points of two circles that nearly touch from outside.
int gx_te_fuzzy_proj_circle_on_circle(indexed_chain one, indexed_chain other, hit_list& hits);
// Every vertex of the curve.
int gx_te_fuzzy_proj_circle_on_curve(indexed_chain circle, indexed_chain curve, hit_list& hits);
int gx_te_fuzzy_proj_curve_on_curve(indexed_chain one, indexed_chain other, hit_list& hits);
