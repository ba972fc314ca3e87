// The identity tests. Most compare the ends first, which rules out nearly every pair, and only then what lies between.
#include "engine/noding/identical.hpp"

#include "cogo/arc.hpp"
#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/coord_refs.hpp"
#include "engine/noding/duplicates.hpp"
#include "engine/noding/rounding.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_duplicates"};

// Opens a test: clears `same`, and reports chains of the wrong types in the test's name.
bool begin_test(const gx_te_chain& a, chain_type type_a, const gx_te_chain& b, chain_type type_b, bool& same,
                const char* test = __builtin_FUNCTION()) {
    // Cleared before the types are checked, so that a caller reads false after a fault as well.
    same = false;
    // The default argument is evaluated where begin_test is called, so `test` holds the name of
    // the identity test and not of this helper.
    return (a.type == type_a && b.type == type_b) || report.engine_fault(test);
}

// An adjuster still outlives a proposed survivor that is none.
int merge(gx_te_chain& survivor, gx_te_chain& victim, bool& same) {
    // Set before the merge, so it tells that the chains are identical even if the merge then fails
    // or finds one of them no longer live.
    same = true;
    return gx_te_duplicates_merge_chains(survivor, victim);
}

int merge_keeping(bool keep_a, gx_te_chain& a, gx_te_chain& b, bool& same) {
    // Callers pass a strict comparison, so on a tie `keep_a` is false and `b` is the proposed
    // survivor.
    return keep_a ? merge(a, b, same) : merge(b, a, same);
}

// For a victim that is only a point on the survivor.
int absorb(gx_te_chain& survivor, gx_te_chain& victim, bool& same) {
    same = true;
    return merge_chain_into(survivor, victim);
}

// A piece of a ring or a line that has shrunk to a point at one end of the survivor. Its sides are no longer told
// apart, and the neighbouring pieces of its input carry its parents, so the survivor takes none of them: put on the
// survivor's sides they would claim its whole length for that input, or make a ring seem to fill a hole that it only
// touches.
int absorb_collapsed(gx_te_chain& survivor, gx_te_chain& victim, bool& same) {
    same = true;
    // The status is set directly instead of through merge_chain_into, which would also hand over
    // parents, lookup range and pid. As there, nothing changes unless both chains are live.
    if (is_live(survivor) && is_live(victim)) victim.status = chain_status::deleted;
    return 1;
}

double larger_tol(const chain_ends& ends) { return std::max(ends.first->tol, ends.last->tol); }
double smaller_tol(const chain_ends& ends) { return std::min(ends.first->tol, ends.last->tol); }

// Chains may run opposite ways, so both pairings are tried, but each must hold as a whole: two
// ends of `a` that both meet the same end of `b` are not a match.
bool ends_match(const chain_ends& a, const chain_ends& b, double tol) {
    return (same_fuzzy_point(*a.first, *b.first, tol) && same_fuzzy_point(*a.last, *b.last, tol)) ||
           (same_fuzzy_point(*a.first, *b.last, tol) && same_fuzzy_point(*a.last, *b.first, tol));
}

// Two chains between the same two points, and the tolerance at which they are compared.
struct common_span {
    chain_ends a, b;
    double tol;
};

std::optional<common_span> match_ends(gx_te_chain& a, gx_te_chain& b, const double* tol) {
    const auto ends_a = gx_te_form_start_end(a), ends_b = gx_te_form_start_end(b);
    if (!ends_a || !ends_b) return std::nullopt;
    // One tolerance serves all four ends. Without `tol` it is the largest they carry: ends with
    // 0.01 and 0.02 against ends with 0.05 and 0.01 are compared at 0.05.
    const common_span span{*ends_a, *ends_b, tol ? *tol : std::max(larger_tol(*ends_a), larger_tol(*ends_b))};
    return ends_match(span.a, span.b, span.tol) ? std::optional(span) : std::nullopt;
}

bool lies_on_line(const st_coord& point, const chain_ends& line, double tol) {
    st_coord foot;
    gx_te_cogo_proj_pt_vec(&point, line.first, line.last, &foot, nullptr);
    return same_fuzzy_point(point, foot, tol);
}

// Compares the chords of two chains and settles the cases in which one has collapsed. `if_coincident` is asked about
// the remaining one.
template <class Coincident>
int compare_chords(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same, Coincident if_coincident) {
    const auto ends_a = gx_te_form_start_end(a), ends_b = gx_te_form_start_end(b);
    if (!ends_a || !ends_b) return 1;
    // An adjuster on either side loosens the test for a collapsed chain, see
    // gx_te_identical_vectors.
    switch (gx_te_identical_vectors(*ends_a->first, *ends_a->last, *ends_b->first, *ends_b->last,
                                    a.adjuster == 1 || b.adjuster == 1, tol)) {
        case segment_identity::coincident: return if_coincident(*ends_a, *ends_b);
        // The collapsed chain goes second, as the victim, so the two cases pass the chains in
        // opposite order.
        case segment_identity::a_collapsed: return absorb_collapsed(b, a, same);
        case segment_identity::b_collapsed: return absorb_collapsed(a, b, same);
        case segment_identity::different: break;
    }
    return 1;
}

// ---- Paths and splines

// The usual case of a shared border, which needs no sorting.
bool match_vertex_by_vertex(std::span<const gx_te_coord> a, std::span<const gx_te_coord> b, const double* tol) {
    const auto same_vertex = [&](const gx_te_coord& p, const gx_te_coord& q) {
        // Without a common tolerance the larger of the two vertices' own decides, so the result
        // does not depend on which chain comes first.
        return same_fuzzy_point(p, q, tol ? *tol : std::max(p.tol, q.tol));
    };
    // With both ends given, std::equal also compares the lengths, so chains with different numbers
    // of vertices fail here without reading past the shorter one. The second comparison walks `b`
    // backwards, for a border drawn the other way round.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_vertex) ||
           std::equal(a.begin(), a.end(), b.rbegin(), b.rend(), same_vertex);
}

int merge_if_vertices_match(std::span<gx_te_coord_ref> refs, gx_te_chain& a, gx_te_chain& b, bool& same) {
    int32_t with_extra_vertices = ref_side_none;
    if (!gx_te_duplicates_coord_match_list(refs, with_extra_vertices, same)) return 0;
    // The chain with the extra vertices is the one to keep, as it holds the more detailed course.
    // When neither side has any, `a` is proposed.
    return !same || merge_keeping(with_extra_vertices != ref_side_b, a, b, same);
}

// Clears `along` unless every point lies within the tolerance of the line. False without memory.
bool check_along(std::span<const st_coord> points, std::span<const st_coord> line, double tol, bool& along) {
    box_index segments;
    // Lack of memory is the return value and the geometric result is `along`, so a caller must
    // check both.
    if (!index_segments(segments, line)) return false;
    // Once `along` is false, a later call leaves it false and measures nothing, so the two
    // directions can be checked one after the other into the same flag.
    along = along && std::ranges::all_of(points, [&](const st_coord& point) {
                // The walk breaks off at the first segment that is near enough, and a walk that
                // was broken off is what counts as success. Widening the point's box by the
                // tolerance lets it meet segments that pass beside the point.
                return !segments.for_each_meeting(widened(box_of(point), tol), [&](uint32_t k) {
                    // Written as a negated <= so that a distance that is not a number counts as
                    // too far.
                    return !(foot_on_segment(line[k], line[k + 1], point).distance <= tol);
                });
            });
    return true;
}

bool list_stroke(std::span<const st_coord> stroke, const chain_ends& ends, int32_t side, const double* tol,
                 scratch_list<gx_te_coord_ref>& refs) {
    for (size_t k = 0; k < stroke.size(); ++k) {
        const double own_tol = k == 0 || k + 1 == stroke.size() ? ends.first->tol : ends.last->tol;
        // The reference borrows the stroke's point, so the stroke must stay in place until the
        // matching is over. The side serves as the index by which the matching tells the chains
        // apart.
        if (!refs.append({&stroke[k], side, tol ? *tol : own_tol, static_cast<int32_t>(k), ref_unlinked})) return false;
    }
    return true;
}

// ---- Arcs

std::optional<double> length_of_arc(gx_te_chain& chain) {
    const auto arc = gx_te_form_arc(chain, false);
    double length;
    // An arc that cannot be formed or measured yields no length, which gx_te_identical_arcs takes
    // into account when it picks the survivor.
    if (!arc || gx_te_cogo_arc_length(&*arc, &length, nullptr) != GX_TE_COGO_OK) return std::nullopt;
    return length;
}

bool lies_near_arc(const st_coord& point, const arc_points& arc, const gx_te_cogo_circle& circle, double tol) {
    // A point at the centre has no direction to the circle, and so is near no part of it.
    const auto outwards = direction_between(centre_of(circle), point, nullptr);
    if (!outwards) return false;
    // The foot is the point of the full circle nearest to `point`: for a circle of radius 5 about
    // the origin, (0, 5.2) has its foot at (0, 5).
    const st_coord foot = centre_of(circle) + circle.radius * *outwards;
    const auto is_foot = [&](const st_coord& p) { return same_fuzzy_point(foot, p, tol); };
    // Nearness to the circle is not enough, as the foot may lie on the part that the arc leaves
    // out. The three defining points are accepted within the tolerance too, so that a foot just
    // past an end still counts.
    return is_foot(point) && (lies_on_arc(arc, foot) || std::ranges::any_of(arc, is_foot));
}

bool same_circle(const gx_te_cogo_circle& a, const gx_te_cogo_circle& b, double tol) {
    // Centre and radius are each held to the tolerance: centres 0.003 apart with radii 5 and 5.004
    // are the same circle at 0.01.
    return same_fuzzy_point(centre_of(a), centre_of(b), tol) && std::fabs(a.radius - b.radius) <= tol;
}

int inherit_side(nlst*& side, const nlst* parents) {
    if (!gx_te_merge_parents_lists(side, parents)) return 0;
    gx_te_parents_compress(side);
    return 1;
}

// Gives the arc the circle's parents, and leaves of the circle the rest of the way round, through `opposite`.
int complete_arc(gx_te_chain& arc, const arc_points& points, gx_te_chain& circle, const st_coord& opposite) {
    // A circle runs clockwise, which is what its parents' sides refer to.
    const bool clockwise = turn_at(points[0], points[1], points[2]) < 0;
    // An arc that turns the other way than the circle sees the circle's right on its own left, so
    // the sides are swapped for it.
    if (!inherit_side(arc.right, clockwise ? circle.right : circle.left) ||
        !inherit_side(arc.left, clockwise ? circle.left : circle.right)) {
        return 0;
    }
    // From the arc's first point through `opposite` to its last, the rest turns the other way than
    // the arc. It is reversed for a clockwise arc, so that it comes out clockwise in both cases,
    // like the circle was, and the circle's own parent lists keep their sides.
    arc_points rest{points[0], opposite, points[2]};
    if (clockwise) std::ranges::reverse(rest);

    // The tolerance must be read before the coordinates are discarded, as the new vertices are
    // given the same one.
    const double tol = coords_of(circle)[0].tol;
    discard_list(circle.coords);
    circle.type = chain_type::arc;
    std::span<st_coord> vertices = rest;
    // The circle's chain lives on as the remaining arc, with its new vertices and location built
    // from the three points.
    return gx_te_geo_filter_seg(circle, vertices, 0, 0) && gx_te_geo_form_location(circle, vertices, tol, tol);
}

}  // namespace

// Compares two chords by their end points alone, so a caller whose chain may bulge must still
// check what lies between. The answer says which chord, if either, has shrunk to a point on an end
// of the other.
segment_identity gx_te_identical_vectors(const gx_te_coord& a1, const gx_te_coord& a2, const gx_te_coord& b1,
                                         const gx_te_coord& b2, bool with_adjuster, const double* tol) {
    const auto meet = [&](const gx_te_coord& p, const gx_te_coord& q) {
        return same_fuzzy_point(p, q, tol ? *tol : std::max(p.tol, q.tol));
    };
    const auto is_point = [&](const gx_te_coord& p, const gx_te_coord& q) {
        // With the vertices' own tolerances a chord is a point only by the smaller of its two:
        // ends 0.03 apart with tolerances 0.01 and 0.05 would meet at 0.05 but are no point at
        // 0.01. A common tolerance or an adjuster drops that caution.
        return tol || with_adjuster ? meet(p, q) : same_fuzzy_point(p, q, std::min(p.tol, q.tol));
    };
    // Coincidence is tested first, so two chords that have both shrunk at the same place are
    // merged with their parents instead of being treated as collapsed.
    if ((meet(a1, b1) && meet(a2, b2)) || (meet(a1, b2) && meet(a2, b1))) return segment_identity::coincident;
    if (is_point(b1, b2)) {
        // Both ends of the point must meet the same end of the other chord; one at each end would
        // be no collapse.
        if ((meet(a1, b1) && meet(a1, b2)) || (meet(a2, b1) && meet(a2, b2))) return segment_identity::b_collapsed;
    } else if (is_point(a1, a2)) {
        if ((meet(b1, a1) && meet(b1, a2)) || (meet(b2, a1) && meet(b2, a2))) return segment_identity::a_collapsed;
    }
    return segment_identity::different;
}

int gx_te_identical_nodes(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::node, b, chain_type::node, same)) return 0;
    const auto span = match_ends(a, b, tol);
    // The node with the smaller tolerance is proposed as survivor, and `b` on a tie.
    return !span || merge_keeping(span->a.first->tol < span->b.first->tol, a, b, same);
}

int gx_te_identical_node_linear(gx_te_chain& node, gx_te_chain& other, const double* tol, bool& same) {
    same = false;
    if (!is_node(node) || is_region(other)) return report.engine_fault();
    if (is_node(other)) return gx_te_identical_nodes(node, other, tol, same);
    const gx_te_coord* point = gx_te_form_node(node);
    // Boxes that do not meet rule out most pairs before any vertex is looked at. A circle is never
    // matched with a node here.
    if (!point || !is_live(other) || other.type == chain_type::circle || !mers_meet(node.mer, other.mer)) return 1;
    if (count_of(other.coords) < 2) return 0;

    // Without a common tolerance it is the node's own that counts, not that of the chain's vertex.
    const auto is_at_node = [&](const gx_te_coord& p) { return same_fuzzy_point(p, *point, tol ? *tol : point->tol); };
    // Only vertices are compared, so a node in the middle of a segment is left alone. A matching
    // node is a mere point on the chain, and absorb makes the chain survive even if the node is an
    // adjuster.
    return std::ranges::none_of(coords_of(other), is_at_node) || absorb(other, node, same);
}

// Deliberately wider than the tolerance, since the filter below may let a pair through needlessly
// but must not turn away one that the tests would merge. A tolerance t above the floor gives 2t
// plus twice the floor.
double straight_end_reach(double tol) { return 2 * (std::max(tol, fuzzy_floor) + fuzzy_floor); }

// A cheap filter on coordinates only, run by gx_te_duplicates_prim before the tests for straight
// chains. True means no more than that the pair is worth testing.
bool may_be_identical_straight(const gx_te_chain& a, const gx_te_chain& b, const double* tol) {
    const std::span<const gx_te_coord> of_a = coords_of(a), of_b = coords_of(b);
    // Such chains are left to the tests, which report them.
    if (of_a.size() < 2 || of_b.size() < 2) return true;
    const gx_te_coord &a1 = of_a.front(), &a2 = of_a.back(), &b1 = of_b.front(), &b2 = of_b.back();
    // A tolerance that is not a number is left to the tests, which take the larger of two in their own order.
    if (!tol && std::isnan(a1.tol + a2.tol + b1.tol + b2.tol)) return true;
    // Ends are matched within the larger of their tolerances.
    const double reach = straight_end_reach(tol ? *tol : std::max(std::max(a1.tol, a2.tol), std::max(b1.tol, b2.tol)));
    const auto gap = [](const gx_te_coord& p, const gx_te_coord& q) {
        // The larger of the two coordinate differences never exceeds the true distance, so points
        // within reach of each other always pass, and no root is taken.
        return std::max(std::fabs(p.x - q.x), std::fabs(p.y - q.y));
    };
    const auto near = [&](const gx_te_coord& p, const gx_te_coord& q) { return gap(p, q) <= reach; };
    if ((near(a1, b1) && near(a2, b2)) || (near(a1, b2) && near(a2, b1))) return true;
    // Otherwise only a chain that has collapsed onto one end of the other is merged; its ends lie within twice the
    // reach of each other.
    const auto collapsed_onto = [&](const gx_te_coord& p, const gx_te_coord& q, const gx_te_coord& e1,
                                    const gx_te_coord& e2) {
        // The bound on the gap follows from the two conditions after it, by way of the shared end,
        // and is tested first because it fails at once for a chain of ordinary length.
        return gap(p, q) <= 2 * reach && ((near(p, e1) && near(q, e1)) || (near(p, e2) && near(q, e2)));
    };
    return collapsed_onto(b1, b2, a1, a2) || collapsed_onto(a1, a2, b1, b2);
}

int gx_te_identical_lines(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::line, b, chain_type::line, same)) return 0;
    return compare_chords(a, b, tol, same, [&](const chain_ends& of_a, const chain_ends& of_b) {
        // The longer line is proposed as survivor; equal lengths leave `b`.
        return merge_keeping(distance_2d(*of_a.first, *of_a.last) > distance_2d(*of_b.first, *of_b.last), a, b, same);
    });
}

int gx_te_identical_path_line(gx_te_chain& path, gx_te_chain& line, const double* tol, bool& same) {
    if (!begin_test(path, chain_type::path, line, chain_type::line, same)) return 0;
    const auto span = match_ends(path, line, tol);
    // An adjuster line would outlive a path that is none, and the path's vertices would go with
    // it, so such a pair is left unmerged.
    if (!span || line.adjuster == 1) return 1;
    const auto is_on_line = [&](const gx_te_coord& p) { return lies_on_line(p, span->b, tol ? *tol : p.tol); };
    // With the ends already matched, a path of two vertices is the line itself and needs no
    // projection.
    const bool straight = count_of(path.coords) == 2 || std::ranges::all_of(coords_of(path), is_on_line);
    return !straight || merge(path, line, same);
}

int gx_te_identical_curve_line(gx_te_chain& curve, gx_te_chain& line, const double* tol, bool& same) {
    if (!begin_test(curve, chain_type::curve, line, chain_type::line, same)) return 0;
    const auto span = match_ends(curve, line, tol);
    if (!span) return 1;
    owned_list<st_coord> stroke;
    if (!gx_te_geo_get_coords(curve, stroke, true)) return 0;
    // Points of the stroke carry no tolerance of their own, so the one from the ends applies to
    // them all.
    const auto is_on_line = [&](const st_coord& p) { return lies_on_line(p, span->b, span->tol); };
    const bool straight = stroke.size() == 2 || std::ranges::all_of(stroke, is_on_line);
    return !straight || merge(curve, line, same);
}

int gx_te_identical_paths(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::path, b, chain_type::path, same)) return 0;
    const auto span = match_ends(a, b, tol);
    mer common;
    // Disjoint boxes end the test. Otherwise `common` receives the overlap, in which every vertex
    // of two identical paths has to lie.
    if (!span || gx_te_cogo_mer_overlap(&a.mer, &b.mer, &common) == GX_TE_COGO_MER_DISJOINT) return 1;
    if (match_vertex_by_vertex(coords_of(a), coords_of(b), tol)) return merge(a, b, same);

    gx_te_geo_enlarge_mer(common, span->tol);
    owned_list<gx_te_coord_ref> refs;
    bool all_in = false;
    // The walk stops at the first vertex outside the window, since one such vertex proves the
    // paths different. Path `b` is then not listed at all, which spares the sorting.
    if (!gx_te_duplicates_path_clip(a, refs.slot(), ref_side_a, tol, &common, vertex_choice::all, &all_in)) return 0;
    if (!all_in) return 1;
    // Appends to the same list, as the matching needs the references of both sides together.
    if (!gx_te_duplicates_path_clip(b, refs.slot(), ref_side_b, tol, &common, vertex_choice::all, &all_in)) return 0;
    return !all_in || merge_if_vertices_match(refs.span(), a, b, same);
}

int gx_te_identical_curves(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::curve, b, chain_type::curve, same)) return 0;
    const auto span = match_ends(a, b, tol);
    if (!span) return 1;
    owned_list<st_coord> stroke_a, stroke_b;
    if (!gx_te_geo_get_coords(a, stroke_a, true) || !gx_te_geo_get_coords(b, stroke_b, true)) return 0;

    // Equal length alone proves nothing: mirror images have it too.
    const double length_a = length_of_points(stroke_a.span()), length_b = length_of_points(stroke_b.span());
    // Lengths that differ by more than the tolerance do not settle the matter: the vertices are
    // still compared further down.
    if (std::fabs(length_a - length_b) <= span->tol) {
        // The reach has a lower bound, so that two strokes of one course with points in different
        // places are not told apart at a very small tolerance.
        const double reach = std::max(span->tol, default_work_tolerance);
        bool along = true;
        // Both directions are needed: a stroke can lie wholly along part of another that also
        // strays elsewhere.
        if (!check_along(stroke_a.span(), stroke_b.span(), reach, along) ||
            !check_along(stroke_b.span(), stroke_a.span(), reach, along)) {
            return 0;
        }
        if (along) return merge_keeping(length_a > length_b, a, b, same);
    }

    // A stroke of two points is a straight chord. Against one with more points it is taken as
    // different, without a vertex match.
    if (stroke_a.size() != stroke_b.size() && std::min(stroke_a.size(), stroke_b.size()) <= 2) return 1;
    scratch_list<gx_te_coord_ref> refs;
    return list_stroke(stroke_a.span(), span->a, ref_side_a, tol, refs) &&
           list_stroke(stroke_b.span(), span->b, ref_side_b, tol, refs) &&
           merge_if_vertices_match(refs.span(), a, b, same);
}

int gx_te_identical_circles(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::circle, b, chain_type::circle, same)) return 0;
    const auto circle_a = gx_te_form_circle(a), circle_b = gx_te_form_circle(b);
    if (!circle_a || !circle_b) return 1;
    const double reach = tol ? *tol : std::max(coords_of(a)[0].tol, coords_of(b)[0].tol);
    // The circle with the larger radius is proposed as survivor, and `b` on a tie.
    return !same_circle(*circle_a, *circle_b, reach) || merge_keeping(a.radius > b.radius, a, b, same);
}

int gx_te_identical_arcs(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::arc, b, chain_type::arc, same)) return 0;
    const auto span = match_ends(a, b, tol);
    if (!span || !gx_te_form_arc3(a, false) || !gx_te_form_arc3(b, false)) return 1;
    if (!same_fuzzy_point(coords_of(a)[1], coords_of(b)[1], span->tol)) {
        // Middle points that differ may still lie on one arc at different places, so each arc is
        // tried as the carrier of the other. The second try is skipped once the first has merged
        // them, or has failed.
        return gx_te_identical_arc_merger(a, b, tol, same) && (same || gx_te_identical_arc_merger(b, a, tol, same));
    }
    const auto length_a = length_of_arc(a), length_b = length_of_arc(b);
    // `b` is kept if `a` has no length, or if `b` is longer and its smaller tolerance is no larger
    // than that of `a`. A missing length of `b` compares as less than any number, so then `a`
    // stays.
    const bool b_is_better = !length_a || (smaller_tol(span->b) <= smaller_tol(span->a) && length_a < length_b);
    return merge_keeping(!b_is_better, a, b, same);
}

int gx_te_identical_arc_merger(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same) {
    if (!begin_test(a, chain_type::arc, b, chain_type::arc, same)) return 0;
    const auto span = match_ends(a, b, tol);
    const auto arc_a = gx_te_form_arc3(a, false), arc_b = gx_te_form_arc3(b, false);
    if (!span || !arc_a || !arc_b) return 1;
    const auto circle = fitted_circle(*arc_a);
    if (!circle) return 1;

    const double reach = tol ? *tol : std::max(engine_tolerance, larger_tol(span->b));
    // A point placed on the arc, such as its middle, lies off the fitted circle by as much as rounding leaves it.
    const auto is_on_a = [&](const st_coord& p) {
        return lies_near_arc(p, *arc_a, *circle, std::max(reach, rounding_at(p)));
    };
    // All three points of `b` must lie on `a`. Two halves of one circle share ends and centre, yet
    // (0, -1) is not on the half through (-1, 0), (0, 1) and (1, 0), so they stay apart.
    return !std::ranges::all_of(*arc_b, is_on_a) || merge(a, b, same);
}

int gx_te_identical_arc_line(gx_te_chain& arc, gx_te_chain& line, const double* tol, bool& same) {
    if (!begin_test(arc, chain_type::arc, line, chain_type::line, same)) return 0;
    if (!gx_te_form_arc3(arc, false)) return 1;
    return compare_chords(arc, line, tol, same, [&](const chain_ends& chord, const chain_ends& segment) {
        const double reach = tol ? *tol : std::max(engine_tolerance, smaller_tol(chord));
        const st_coord midpoint = *segment.first + 0.5 * (*segment.last - *segment.first);
        // The arc's middle vertex is measured against the middle of the line: for a line from (0,
        // 0) to (10, 0) and a middle vertex at (5, 0.004), a reach of 0.01 finds no bulge and the
        // two merge. An arc with a radius below the reach never counts as bulging.
        const bool bulges = reach <= arc.radius && distance_2d(midpoint, coords_of(arc)[1]) >= reach;
        return bulges || merge(arc, line, same);
    });
}

int gx_te_identical_arc_circle(gx_te_chain& arc, gx_te_chain& circle, const double* tol, bool& same) {
    if (!begin_test(arc, chain_type::arc, circle, chain_type::circle, same)) return 0;
    const auto part = gx_te_form_arc(arc, false);
    const auto whole = gx_te_form_circle(circle);
    if (!part || !whole) return 1;
    const std::span<const gx_te_coord> vertices = coords_of(arc);
    const double reach = tol ? *tol : std::max({vertices[0].tol, vertices[2].tol, coords_of(circle)[0].tol});
    // The arc has to lie on the same circle; its ends need no match, as a circle has none.
    if (!same_circle(part->circle, *whole, reach)) return 1;

    const st_coord centre = centre_of(*whole);
    st_coord cuts[2];
    // The line through the arc's middle vertex and the centre cuts the circle next to that vertex
    // and diametrically opposite. The farther cut is the opposite one, whichever order they come
    // in: for a middle vertex (0, 1) on the unit circle it is (0, -1).
    if (gx_te_cogo_int_lin_cir(&vertices[1], &centre, &*whole, cuts, nullptr) != 2) return 1;
    const bool first_is_farther = distance_2d(cuts[0], vertices[1]) > distance_2d(cuts[1], vertices[1]);
    // Here `same` does not mean that a chain is deleted: both stay live, the arc as the common
    // part and the circle as what remains.
    same = true;
    return complete_arc(arc, {vertices[0], vertices[1], vertices[2]}, circle, first_is_farther ? cuts[0] : cuts[1]);
}
