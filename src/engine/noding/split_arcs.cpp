// Splitting arcs and circles. A circle is first opened into two arcs; each point then halves the arc it lies on.
//
// A cut keeps the split point's own x and y rather than the nearest point of the refitted circle, so that the arc
// ends exactly where the chain that crossed it does.
#include "cogo/arc.hpp"
#include "cogo/segment.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/split.hpp"

namespace {

// The point halfway from p to q along the arc, which holds both.
std::optional<st_coord> middle_between(const arc_points& arc, const gx_te_cogo_circle& circle, st_coord p, st_coord q) {
    const auto halfway = gx_te_split_cir_midptn(p, q, circle);
    if (!halfway) return std::nullopt;
    const bool turns_left = turn_at(arc[0], arc[1], arc[2]) > 0;
    st_coord middle = (*halfway)[(turn_at(p, (*halfway)[0], q) > 0) == turns_left ? 0 : 1];
    gx_te_cogo_interp_z_arc(arc.data(), &middle);
    return middle;
}

// The middle vertices of the two parts; a part too short to bend has none.
using arc_middles = std::array<std::optional<st_coord>, 2>;

// Empty when the point does not cut the arc.
std::optional<arc_middles> gx_te_split_arc_get_middle_points(const arc_points& arc, const st_coord& point, double tol) {
    if (same_fuzzy_point(arc[0], arc[2], engine_tolerance) ||
        is_at_either_end(point, arc[0], arc[2], std::max(tol, rounding_at(point))) || !lies_on_arc(arc, point)) {
        return std::nullopt;
    }
    const auto circle = fitted_circle(arc);
    if (!circle) return std::nullopt;
    // The test above forgives a point just beyond an end, which would make one part nearly the whole circle.
    if ((turn_at(arc[0], point, arc[2]) > 0) != (turn_at(arc[0], arc[1], arc[2]) > 0)) return std::nullopt;
    return arc_middles{middle_between(arc, *circle, arc[0], point), middle_between(arc, *circle, point, arc[2])};
}

// Appends the part of an arc between two vertices: a LINE when it is too flat to be an ARC.
bool append_part(const gx_te_chain& whole, const gx_te_coord& start, const std::optional<st_coord>& middle,
                 const gx_te_coord& end, nlst*& pieces) {
    const auto arc = middle ? fitted_arc({start, *middle, end}) : std::nullopt;
    owned_chain part;
    if (!gx_te_geo_copy_chain(whole, part, false) || !append(part.coords, start) ||
        (arc && !append(part.coords, gx_te_coord{*middle, coords_of(whole)[1].tol})) || !append(part.coords, end)) {
        return false;
    }
    part.type = arc ? chain_type::arc : chain_type::line;
    part.radius = arc ? arc->circle.radius : 0;
    if (arc) gx_te_cogo_arc_mer(&*arc, &part.mer, nullptr);
    return move_chain_to(pieces, part);
}

// Appends the two parts of an ARC that the point cuts, and else nothing.
int gx_te_split_arc(gx_te_chain& chain, const gx_te_intersection& point, nlst*& parts, double tol) {
    const auto arc = chain.type == chain_type::arc ? gx_te_form_arc3(chain, false) : std::nullopt;
    const auto middles = arc ? gx_te_split_arc_get_middle_points(*arc, point.vertex, tol) : std::nullopt;
    if (!middles) return 1;
    gx_te_coord cut = point.vertex;
    gx_te_cogo_interp_z_arc(arc->data(), &cut);
    const auto vertices = coords_of(chain);
    return append_part(chain, vertices[0], (*middles)[0], cut, parts) &&
           append_part(chain, cut, (*middles)[1], vertices[2], parts);
}

// Replaces the arcs of the list that pass through the point by their parts.
int gx_te_split_group_of_arcs(const gx_te_intersection& point, owned_chain_list& arcs, double tol) {
    constexpr double beyond_any_hit = 100 * default_work_tolerance;
    const box2d near_point = widened(box_of(point.vertex), beyond_any_hit);
    for (uint32_t row = 0, count = arcs.size(); row < count; ++row) {
        if (!boxes_meet(box_of(arcs[row].mer), near_point)) continue;
        owned_chain_list parts;
        if (!gx_te_split_arc(arcs[row], point, parts.slot(), tol)) return 0;
        if (parts.empty()) continue;
        std::swap(arcs[row], parts[0]);
        if (!move_chain_to(arcs.slot(), parts[1])) return 0;
    }
    return 1;
}

int cut_arcs(owned_chain_list& arcs, const split_points& points, nlst*& pieces, double tol) {
    for (const gx_te_intersection& point : points) {
        if (!gx_te_split_group_of_arcs(point, arcs, tol)) return 0;
    }
    return arcs.size() < 2 || gx_te_geo_transfer_clean_chains(arcs.get(), pieces, tol);
}

// Appends the arc of the circle between the first and last point. It runs clockwise like the circle itself, so the
// parents stay on their sides.
int gx_te_split_make_circle_arc(arc_points points, const gx_te_chain& circle, nlst*& arcs) {
    if (turn_at(points[0], points[1], points[2]) > 0) std::swap(points[0], points[2]);
    const gx_te_coord& centre = coords_of(circle).front();
    if (has_z(centre)) points[0].z = points[1].z = points[2].z = centre.z;

    owned_chain arc;
    if (!gx_te_geo_copy_chain(circle, arc, false)) return 0;
    arc.type = chain_type::arc;
    return gx_te_geo_form_location(arc, points, centre.tol, centre.tol) && move_chain_to(arcs, arc);
}

// Opens a CIRCLE into two arcs between two points, or at the diameter through the first when the second is null or
// too near.
int gx_te_split_circle(const gx_te_intersection* second, const gx_te_intersection& first, gx_te_chain& chain,
                       nlst*& arcs) {
    const auto circle = gx_te_form_circle(chain);
    if (!circle) return 1;
    const st_coord opposite_point = centre_of(*circle) + (centre_of(*circle) - first.vertex);
    const st_coord start = first.vertex, end = second ? second->vertex : opposite_point;

    st_coord p = start, q = end;
    const auto halfway = gx_te_split_cir_midptn(p, q, *circle);
    if (!halfway) return !second || gx_te_split_circle(nullptr, first, chain, arcs);
    return gx_te_split_make_circle_arc({start, (*halfway)[0], end}, chain, arcs) &&
           gx_te_split_make_circle_arc({start, (*halfway)[1], end}, chain, arcs);
}

}  // namespace

int gx_te_split_chain_arc(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol) {
    if (!gx_te_form_arc3(chain, false)) return 1;
    gx_te_split_intr_sort(points, tol);
    owned_chain whole;
    owned_chain_list arcs;
    return gx_te_geo_copy_chain(chain, whole, true) && move_chain_to(arcs.slot(), whole) &&
           cut_arcs(arcs, points, pieces, tol);
}

int gx_te_split_chain_circle(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol) {
    gx_te_split_intr_sort(points, tol);
    if (points.empty()) return 1;
    owned_chain_list arcs;
    return gx_te_split_circle(points.size() > 1 ? &points[1] : nullptr, points[0], chain, arcs.slot()) &&
           cut_arcs(arcs, points, pieces, tol);
}
