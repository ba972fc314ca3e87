// The views of a chain, and the halving of an arc that keeps its middle vertex well placed.
#include "engine/noding/chain_views.hpp"

#include "cogo/arc.hpp"
#include "cogo/intersection.hpp"
#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"
#include "engine/core/chain_shape.hpp"

namespace {

// Whether a view may go ahead. A live chain that breaks the view's rule on its shape becomes invalid.
bool is_usable(gx_te_chain& chain, bool well_shaped) {
    // A chain that is no longer live keeps its status, so one already deleted is not turned into
    // an invalid one.
    if (is_live(chain) && !well_shaped) chain.status = chain_status::invalid;
    // Asked again after the assignment, so that a chain marked invalid just above is refused as
    // well.
    return is_live(chain);
}

bool is_same_point(const st_coord& p, const st_coord& q) { return same_fuzzy_point(p, q, engine_tolerance); }

// Keeps the point's z. False at the centre, from where no direction leads.
bool move_onto_circle(st_coord& p, const gx_te_cogo_circle& circle) {
    // Answering false leaves p as it was, since it is written in the last step alone.
    const st_coord centre = centre_of(circle);
    const auto outwards = direction_between(centre, p, nullptr);
    if (!outwards || is_same_point(p, centre)) return false;
    st_coord moved = centre + circle.radius * *outwards;
    if (distance_2d(moved, p) > circle.radius) moved = centre + -circle.radius * *outwards;
    p = {moved.x, moved.y, p.z};
    return true;
}

}  // namespace

std::optional<chain_ends> gx_te_form_start_end(gx_te_chain& chain) {
    const auto vertices = coords_of(chain);
    // One vertex does for a node, while other types need two. A line with a single vertex turns
    // invalid here and gives no ends.
    if (!is_usable(chain, vertices.size() >= (is_node(chain) ? 1u : 2u))) return std::nullopt;
    return chain_ends{&vertices.front(), is_node(chain) ? &vertices.front() : &vertices.back()};
}

gx_te_coord* gx_te_form_node(gx_te_chain& chain) {
    assert(is_node(chain));
    return is_usable(chain, !coords_of(chain).empty()) ? coords_of(chain).data() : nullptr;
}

std::optional<chain_ends> gx_te_form_vect(gx_te_chain& chain) {
    assert(chain.type == chain_type::line);
    return gx_te_form_start_end(chain);
}

std::optional<gx_te_cogo_circle> gx_te_form_circle(gx_te_chain& chain) {
    assert(chain.type == chain_type::circle);
    const auto centre = coords_of(chain);
    // The count is tested first, so centre[0] is not read from an empty list. A radius equal to
    // the centre's tolerance still passes.
    if (!is_usable(chain, centre.size() == 1 && chain.radius >= centre[0].tol)) return std::nullopt;
    return gx_te_cogo_circle{centre[0].x, centre[0].y, centre[0].z, chain.radius};
}

std::optional<arc_points> gx_te_form_arc3(gx_te_chain& chain, bool adjust) {
    assert(chain.type == chain_type::arc);
    const auto vertices = coords_of(chain);
    if (!is_usable(chain, vertices.size() == 3)) return std::nullopt;
    arc_points arc{vertices[0], vertices[1], vertices[2]};
    if (!adjust) return arc;
    // The midpoint is sought on a copy. If that fails, the chain turns invalid but its vertices
    // stay as they were.
    if (!is_usable(chain, gx_te_fuzzy_arc_midptn(arc))) return std::nullopt;
    // The new position goes into the chain itself, with the middle vertex's own tolerance, so
    // asking with `adjust` edits the chain.
    vertices[1] = {arc[1], vertices[1].tol};
    return arc;
}

std::optional<gx_te_cogo_arc> gx_te_form_arc(gx_te_chain& chain, bool adjust) {
    const auto points = gx_te_form_arc3(chain, adjust);
    if (!points) return std::nullopt;
    const auto arc = fitted_arc(*points);
    // Collinear points turn the chain invalid even without `adjust`. check_arc() counts on that
    // mark and takes it back when it makes a line of the chord.
    return is_usable(chain, arc.has_value()) ? arc : std::nullopt;
}

int gx_te_form_polyline(gx_te_chain& chain, polyline_view& view, bool expand) {
    // Set either way, so a view used before does not keep its old answer. An empty view is still a
    // success; 0 is left for lack of memory.
    view.skip = !is_usable(chain, !coords_of(chain).empty());
    if (view.skip) return 1;
    if (!gx_te_geo_get_coords(chain, view.points, expand)) return 0;
    view.shape = polyline_over(view.points.span());
    return 1;
}

int gx_te_form_curve(gx_te_chain& chain, curve_view& view, bool expand) {
    assert(chain.type == chain_type::curve);
    view.skip = !is_usable(chain, coords_of(chain).size() >= 2);
    if (view.skip) return 1;
    if (!gx_te_geo_get_coords(chain, view.points, expand)) return 0;
    // The record points into view.points, so it is filled after they are loaded and holds no
    // longer than they stay in place.
    view.shape = {view.points.data(), static_cast<int32_t>(view.points.size()), chain.tan_start, chain.tan_end,
                  static_cast<int32_t>(chain.tan_type)};
    return 1;
}

bool gx_te_fuzzy_chain_closed(gx_te_chain& chain, double tol) {
    // This question can change the chain: a live one with too few vertices is marked invalid and
    // counts as not closed.
    const auto ends = gx_te_form_start_end(chain);
    return ends && same_fuzzy_point(*ends->first, *ends->last, tol);
}

std::optional<gx_te_cogo_arc> fitted_arc(const arc_points& points) {
    gx_te_cogo_arc arc;
    if (gx_te_cogo_arc_3pts(&points[0], &points[1], &points[2], &arc, nullptr) != GX_TE_COGO_OK) return std::nullopt;
    return arc;
}

std::optional<gx_te_cogo_circle> fitted_circle(const arc_points& points) {
    gx_te_cogo_circle circle;
    if (gx_te_cogo_cir_3pts(&points[0], &points[1], &points[2], &circle, nullptr) != GX_TE_COGO_OK) return std::nullopt;
    return circle;
}

bool gx_te_fuzzy_arc_midptn(arc_points& arc) {
    const auto circle = fitted_circle(arc);
    // Copies, because the split moves the points it is given onto the circle, and the arc must
    // keep its own ends.
    st_coord start = arc[0], end = arc[2];
    const auto halfway = circle ? gx_te_split_cir_midptn(start, end, *circle) : std::nullopt;
    if (!halfway) return false;
    // The two candidates lie on opposite sides of the circle. The old middle point tells which
    // belongs to the arc, so it is replaced only after that test and the z interpolation.
    for (st_coord middle : *halfway) {
        if (!lies_on_arc(arc, middle)) continue;
        gx_te_cogo_interp_z_arc(arc.data(), &middle);
        arc[1] = middle;
        return fitted_arc(arc).has_value();
    }
    // Neither candidate counted as on the arc, so the given middle point stays and the arc is
    // still accepted.
    return true;
}

std::optional<std::array<st_coord, 2>> gx_te_split_cir_midptn(st_coord& p, st_coord& q,
                                                              const gx_te_cogo_circle& circle) {
    // When q cannot be moved, p has been moved already, so a caller that gets nothing back may
    // still find p changed.
    if (is_same_point(p, q) || !move_onto_circle(p, circle) || !move_onto_circle(q, circle)) return std::nullopt;

    // Both points lie on the chord's bisector. Its direction comes from the chord or from the chord's midpoint,
    // whichever is the longer vector: near a half circle the midpoint is all rounding error.
    const st_coord centre = centre_of(circle);
    const vector_2d to_midpoint = (p - centre) + (q - centre), across_chord = right_normal(q - p);
    // For a unit circle at the origin with p (0.8, 0.6) and q (0.8, -0.6) the squares are 2.56 and
    // 1.44, so the midpoint decides and the answers are (1, 0) and (-1, 0). For (1, 0) and (-1, 0)
    // the midpoint vector is zero and the chord decides.
    const vector_2d bisector = squared_norm(to_midpoint) > squared_norm(across_chord) ? to_midpoint : across_chord;
    // With both points on the circle the two squares add up to 4 r², so the longer vector cannot
    // vanish and the division holds.
    const vector_2d radius = circle.radius * (bisector / norm(bisector));

    std::array<st_coord, 2> halfway{centre + radius, centre + -1 * radius};
    for (st_coord& middle : halfway) {
        gx_te_cogo_interp_z_seg(&p, &q, &middle);
        // Also stops points that were apart at first but came together when moved onto the circle.
        if (!fitted_circle({p, middle, q})) return std::nullopt;
    }
    return halfway;
}

int gx_te_fuzzy_seg_list_load(const nlst* coords, const mer* window, nlst*& segments, int32_t side) {
    const auto vertices = elements<gx_te_coord>(coords);
    const int32_t last = static_cast<int32_t>(vertices.size()) - 1;
    // Five vertices give four rounds, one vertex gives one, and an empty list, where `last` is -1,
    // gives none.
    for (int32_t k = 0; k < (last == 0 ? 1 : last); ++k) {
        const gx_te_segment segment = make_segment(vertices[k], vertices[std::min(k + 1, last)], k, side);
        // Each segment keeps its place k in the vertex list, even when the window leaves out those
        // before it. Segments appended before memory runs out are not taken back here.
        if ((!window || mers_meet(segment.box, *window)) && !append(segments, segment)) return 0;
    }
    return 1;
}
