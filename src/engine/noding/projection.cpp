// Projecting single points, and the kernels that need no more than that: those without a PATH.
#include "engine/noding/projection.hpp"

#include "cogo/arc.hpp"
#include "cogo/segment.hpp"
#include "engine/noding/duplicates.hpp"

namespace {

using enum operand_side;

// Only the point's own tolerance counts, never that of the figure. It is raised to the rounding of
// its coordinates: at x = 500000 that is 7.5e-10, so a tolerance of 0.001 stays in force but one
// of 1e-10 gives way to it.
bool reaches(const gx_te_coord& p, const st_coord& foot) { return same_fuzzy_point(foot, p, reach_of(p)); }

// A foot that only rounding separates from its point is that point, so that both chains get the very same node.
st_coord settled_foot(const st_coord& p, const st_coord& foot) {
    // Only x and y go back to the point. The z stays that of the foot, so it has to be
    // interpolated before this is called.
    return distance_2d(p, foot) <= rounding_at(p) ? st_coord{p.x, p.y, foot.z} : foot;
}

// Empty for every status but success, which the callers take as no hit rather than as a failure.
std::optional<st_coord> nearest_on_circle(const gx_te_cogo_circle& circle, const st_coord& p) {
    st_coord foot;
    if (gx_te_cogo_proj_pt_cir(&circle, &p, &foot, nullptr) != GX_TE_COGO_OK) return std::nullopt;
    return foot;
}

// Appends project(end) for the ends of a chain, as hits on the operand `side`. A node has one end.
template <class Project>
int project_ends(gx_te_chain& chain, operand_side side, hit_list& hits, Project project) {
    // A chain without usable ends is no error: nothing is listed and the kernel goes on. The
    // answer is 0 only when a hit could not be appended.
    const auto ends = gx_te_form_start_end(chain);
    if (!ends) return 1;
    // The two ends are compared as pointers, not as places. A closed chain whose last vertex
    // repeats its first still has both projected, and only a chain of one vertex skips the second.
    return append_projection(hits, project(*ends->first), side) &&
           (ends->first == ends->last || append_projection(hits, project(*ends->last), side));
}

// `side` names the operand that receives the hits, which is the line here and not the chain whose
// ends are projected. Swapping it would cut the wrong chain.
int ends_on_line(gx_te_chain& chain, gx_te_chain& line, operand_side side, hit_list& hits) {
    const auto ends = gx_te_form_vect(line);
    return !ends || project_ends(chain, side, hits, [&](const gx_te_coord& p) {
        return gx_te_fuzzy_proj_ptn_on_vect(p, *ends->first, *ends->last);
    });
}

// The three points give the shape of the arc, while the ends are its own vertices with their
// tolerances, which the comparison with p needs.
int ends_on_arc(gx_te_chain& chain, gx_te_chain& arc, operand_side side, hit_list& hits) {
    const auto points = gx_te_form_arc3(arc, false);
    const auto ends = gx_te_form_start_end(arc);
    return !points || !ends || project_ends(chain, side, hits, [&](const gx_te_coord& p) {
        return gx_te_fuzzy_proj_ptn_on_arc(p, *ends, *points);
    });
}

int ends_on_circle(gx_te_chain& chain, gx_te_chain& circle, operand_side side, hit_list& hits) {
    const auto shape = gx_te_form_circle(circle);
    return !shape || project_ends(chain, side, hits,
                                  [&](const gx_te_coord& p) { return gx_te_fuzzy_proj_ptn_on_circle(p, *shape); });
}

// The curve comes with its sweep, so that a kept spline can be used. Both ends of the chain share
// one preparation.
int ends_on_curve(gx_te_chain& chain, indexed_chain curve, operand_side side, hit_list& hits) {
    return with_prepared_curve(curve, [&](const prepared_curve_projection& spline) {
        return project_ends(chain, side, hits, [&](const gx_te_coord& p) {
            return gx_te_fuzzy_proj_ptn_on_curve(p, curve.chain, spline);
        });
    });
}

// The point of a circle that faces another circle, when it comes within tolerance of that one.
projection facing_point(const gx_te_cogo_circle& circle, const gx_te_chain& other) {
    const gx_te_coord& centre = coords_of(other).front();
    const auto foot = nearest_on_circle(circle, centre);
    // The foot is the circle's nearest point to the other centre. With radii 5 and 7, centres
    // 12.001 apart and a tolerance of 0.01, it lies 7.001 from the other centre, within 7.01, and
    // counts. The test is written as a negated <= so that a distance that is not a number is
    // turned down as well.
    if (!foot || !(distance_2d(*foot, centre) <= other.radius + centre.tol)) return std::nullopt;
    return projected_point{{foot->x, foot->y, centre.z}, on_circle};
}

}  // namespace

projection gx_te_fuzzy_proj_ptn_on_vect(const gx_te_coord& p, const gx_te_coord& start, const gx_te_coord& end) {
    // The last test turns away a segment that is too short to have a direction.
    if (same_vertex(p, start) || same_vertex(p, end) || same_vertex(start, end)) return std::nullopt;
    st_coord foot;
    gx_te_cogo_proj_pt_vec(&p, &start, &end, &foot, nullptr);
    if (!reaches(p, foot)) return std::nullopt;
    // The hit takes its height from the segment, not from p. This must come before settled_foot,
    // which passes on the z of the foot.
    gx_te_cogo_interp_z_seg(&start, &end, &foot);
    // The position is the distance from the start on segment 0. For a segment from (0,0) to (10,0)
    // and p at (4,0.001) with tolerance 0.01, the foot is (4,0) and the position {0, 4}.
    return projected_point{settled_foot(p, foot), {0, distance_2d(start, foot)}};
}

projection gx_te_fuzzy_proj_ptn_on_arc(const gx_te_coord& p, chain_ends ends, const arc_points& arc) {
    if (same_vertex(p, *ends.first) || same_vertex(p, *ends.last)) return std::nullopt;
    const auto circle = fitted_circle(arc);
    auto foot = circle ? nearest_on_circle(*circle, p) : std::nullopt;
    // The foot is sought on the full circle, so it can fall in the part that the arc leaves open;
    // lies_on_arc turns that away.
    if (!foot || !reaches(p, *foot) || !lies_on_arc(arc, *foot)) return std::nullopt;
    gx_te_cogo_interp_z_arc(arc.data(), &*foot);
    // The distance is measured straight from the first vertex, not along the arc. On a radius of 5
    // around the origin, from (5,0) to a foot at (3,4), it is 4.47 and not the arc length of 4.64.
    return projected_point{settled_foot(p, *foot), {0, distance_2d(*ends.first, *foot)}};
}

projection gx_te_fuzzy_proj_ptn_on_circle(const gx_te_coord& p, const gx_te_cogo_circle& circle) {
    auto foot = nearest_on_circle(circle, p);
    if (!foot || !reaches(p, *foot)) return std::nullopt;
    const st_coord centre = centre_of(circle);
    // A circle has no vertices along it to take a height from, so z is interpolated between its
    // centre and p.
    gx_te_cogo_interp_z_seg(&centre, &p, &*foot);
    return projected_point{settled_foot(p, *foot), on_circle};
}

projection gx_te_fuzzy_proj_ptn_on_curve(const gx_te_coord& p, const gx_te_chain& curve,
                                         const prepared_curve_projection& spline) {
    // The curve must have vertices, since the first and last are read without a test.
    // with_prepared_curve sees to that before it calls its function.
    if (same_vertex(p, coords_of(curve).front()) || same_vertex(p, coords_of(curve).back())) return std::nullopt;
    const gx_te_cogo_intr_item foot = spline.project(p);
    if (!reaches(p, foot.point)) return std::nullopt;
    // Here `a` only selects which position of the item is read. It does not say on which operand
    // the hit is listed; the caller passes that to append_projection, and it may well be b.
    return projected_point{foot.point, position_on(a, foot)};
}

projection gx_te_fuzzy_proj_line_on_vect(chain_ends line, chain_ends segment) {
    const gx_te_coord &p0 = *line.first, &p1 = *line.last, &s0 = *segment.first, &s1 = *segment.last;
    // Lines that already share an end have no gap to close by extending one of them.
    if (same_vertex(p0, s0) || same_vertex(p1, s1) || same_vertex(p0, s1) || same_vertex(p1, s0)) return std::nullopt;
    st_coord x;
    // The order matters: x is read only once a crossing was found. It must then be near an end of
    // both, but not at an end of the segment. On a segment from (0,0) to (10,0) with tolerance
    // 0.01, a crossing at (9.995,0) is near enough to s1, while one at (9.9,0) is not.
    if (!gx_te_cogo_int_lin_vec(&p0, &p1, &s0, &s1, &x, nullptr) || is_at_either_end(x, s0, s1, engine_tolerance) ||
        !(reaches(s0, x) || reaches(s1, x)) || !(reaches(p0, x) || reaches(p1, x))) {
        return std::nullopt;
    }
    gx_te_cogo_interp_z_cross(&p0, &p1, &s0, &s1, &x);
    return projected_point{x, {0, distance_2d(s0, x)}};
}

int gx_te_fuzzy_proj_node_on_node(indexed_chain one, indexed_chain other, hit_list&) {
    const gx_te_coord *const p = gx_te_form_node(one.chain), *const q = gx_te_form_node(other.chain);
    // A missing view or two distinct places answer 1 with nothing done. Otherwise the answer is
    // that of the merge, which is why this kernel needs no hit list.
    return !p || !q || !same_vertex(*p, *q) || gx_te_duplicates_merge_chains(one.chain, other.chain);
}

int gx_te_fuzzy_proj_node_on_line(indexed_chain node, indexed_chain line, hit_list& hits) {
    // A node has no length to cut, so one direction is enough and the hit goes on b, the line. The
    // other node kernels do the same.
    return ends_on_line(node.chain, line.chain, b, hits);
}

int gx_te_fuzzy_proj_node_on_arc(indexed_chain node, indexed_chain arc, hit_list& hits) {
    return ends_on_arc(node.chain, arc.chain, b, hits);
}

int gx_te_fuzzy_proj_node_on_circle(indexed_chain node, indexed_chain circle, hit_list& hits) {
    return ends_on_circle(node.chain, circle.chain, b, hits);
}

int gx_te_fuzzy_proj_node_on_curve(indexed_chain node, indexed_chain curve, hit_list& hits) {
    return ends_on_curve(node.chain, curve, b, hits);
}

int gx_te_fuzzy_proj_line_on_line(indexed_chain one, indexed_chain other, hit_list& hits) {
    if (!ends_on_line(other.chain, one.chain, a, hits) || !ends_on_line(one.chain, other.chain, b, hits)) return 0;
    const auto s = gx_te_form_vect(one.chain), t = gx_te_form_vect(other.chain);
    // The list has to be empty on entry: a hit left there by an earlier call would keep the
    // extensions from being tried.
    if (!hits.empty() || !s || !t) return 1;
    // Each line is extended onto the other in turn, since each needs a hit with a position of its
    // own.
    return append_projection(hits, gx_te_fuzzy_proj_line_on_vect(*t, *s), a) &&
           append_projection(hits, gx_te_fuzzy_proj_line_on_vect(*s, *t), b);
}

int gx_te_fuzzy_proj_line_on_arc(indexed_chain line, indexed_chain arc, hit_list& hits) {
    return ends_on_line(arc.chain, line.chain, a, hits) && ends_on_arc(line.chain, arc.chain, b, hits);
}

int gx_te_fuzzy_proj_line_on_circle(indexed_chain line, indexed_chain circle, hit_list& hits) {
    // A circle has no ends to project, so only the ends of the line are tried.
    return ends_on_circle(line.chain, circle.chain, b, hits);
}

int gx_te_fuzzy_proj_line_on_curve(indexed_chain line, indexed_chain curve, hit_list& hits) {
    return ends_on_curve(line.chain, curve, b, hits) && ends_on_line(curve.chain, line.chain, a, hits);
}

int gx_te_fuzzy_proj_arc_on_arc(indexed_chain one, indexed_chain other, hit_list& hits) {
    return ends_on_arc(other.chain, one.chain, a, hits) && ends_on_arc(one.chain, other.chain, b, hits);
}

int gx_te_fuzzy_proj_arc_on_circle(indexed_chain arc, indexed_chain circle, hit_list& hits) {
    return ends_on_circle(arc.chain, circle.chain, b, hits);
}

int gx_te_fuzzy_proj_arc_on_curve(indexed_chain arc, indexed_chain curve, hit_list& hits) {
    return ends_on_curve(arc.chain, curve, b, hits) && ends_on_arc(curve.chain, arc.chain, a, hits);
}

int gx_te_fuzzy_proj_circle_on_circle(indexed_chain one, indexed_chain other, hit_list& hits) {
    const auto c = gx_te_form_circle(one.chain), d = gx_te_form_circle(other.chain);
    // A centre inside or on the larger circle rules out a touch from outside. Radii 5 and 2 with
    // centres 4 apart stop here, while radii 5 and 7 with centres 12.001 apart go on.
    if (!c || !d || distance_2d(centre_of(*c), centre_of(*d)) <= std::max(c->radius, d->radius)) return 1;
    // The arguments cross over: a point on d belongs to `other`, hence b, and is measured against
    // `one`.
    return append_projection(hits, facing_point(*d, one.chain), b) &&
           append_projection(hits, facing_point(*c, other.chain), a);
}

int gx_te_fuzzy_proj_circle_on_curve(indexed_chain circle, indexed_chain curve, hit_list& hits) {
    const auto shape = gx_te_form_circle(circle.chain);
    // No view of the curve is formed here, as its vertices are enough, so whether it is live has
    // to be tested by hand.
    if (!shape || !is_live(curve.chain)) return 1;
    for (const gx_te_coord& vertex : coords_of(curve.chain)) {
        if (!append_projection(hits, gx_te_fuzzy_proj_ptn_on_circle(vertex, *shape), a)) return 0;
    }
    return 1;
}

int gx_te_fuzzy_proj_curve_on_curve(indexed_chain one, indexed_chain other, hit_list& hits) {
    return ends_on_curve(other.chain, one, a, hits) && ends_on_curve(one.chain, other, b, hits);
}
