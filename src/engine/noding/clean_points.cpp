// One check for each type of chain, which either gives it a fresh envelope or finds that it has collapsed.
#include "engine/noding/clean_points.hpp"

#include "cogo/arc.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/noding/chain_views.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_cluster"};

// A collapsed chain ends up deleted, whereas lack of memory leaves its status alone and is passed
// on to the caller.
enum class verdict { sound, collapsed, no_memory };

// Every check ends here, with the chain's bare envelope.
verdict accept(gx_te_chain& chain, const mer& envelope, double tol) {
    // Needs at least one vertex, as the tolerances of both ends are read.
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    chain.mer = envelope;
    // The widest of the three counts: with tol 0.001 and ends of 0.002 and 0.005 the margin is
    // 0.005.
    gx_te_geo_enlarge_mer(chain.mer, std::max({tol, vertices.front().tol, vertices.back().tol}));
    return verdict::sound;
}

// Compared with z, so a vertical line, whose ends coincide in the plane, does not count as
// collapsed.
bool ends_meet_in_space(const gx_te_chain& chain, double tol) {
    return same_fuzzy_point_3d(coords_of(chain).front(), coords_of(chain).back(), tol);
}

verdict check_ring(gx_te_chain& chain, double tol) {
    const std::span<const gx_te_coord> ring = coords_of(chain);
    // A ring that does not return to its start is given up, not closed. The ends are compared in
    // the plane, so a difference in z does not matter.
    if (ring.size() < 3 || !same_fuzzy_point(ring.front(), ring.back(), tol)) return verdict::collapsed;
    // Even and odd vertices go to plane bounds of their own, as in a path's box; z is taken in order.
    vertex_bounds plane(ring[0], 0), odd(ring[0], 0);
    double zmin = ring[0].z, zmax = ring[0].z;
    // Five vertices make two pairs, and the fifth is added after the loop.
    const size_t pairs = ring.size() / 2 * 2;
    for (size_t k = 0; k < pairs; k += 2) {
        plane.add(ring[k]);
        odd.add(ring[k + 1]);
        zmin = std::min(std::min(zmin, ring[k].z), ring[k + 1].z);
        zmax = std::max(std::max(zmax, ring[k].z), ring[k + 1].z);
    }
    if (pairs < ring.size()) {
        plane.add(ring.back());
        zmin = std::min(zmin, ring.back().z);
        zmax = std::max(zmax, ring.back().z);
    }
    // Until this merge `plane` lacks the odd vertices, so the box must be taken after it.
    plane.merge(odd);
    const box2d box = plane.box();
    return accept(chain, {box.xmin, box.ymin, zmin, box.xmax, box.ymax, zmax}, tol);
}

verdict check_line(gx_te_chain& chain, double tol) {
    if (ends_meet_in_space(chain, tol)) return verdict::collapsed;
    // Paths of two vertices and flattened arcs come here too and become lines. A chain that has
    // collapsed keeps its old type.
    chain.type = chain_type::line;
    return accept(chain, mer_of(coords_of(chain).front(), coords_of(chain).back()), tol);
}

verdict check_path(gx_te_chain& chain, bool drop_repeats, double tol) {
    if (count_of(chain.coords) <= 2) return check_line(chain, tol);
    return gx_te_geo_chain_path_check(chain, drop_repeats, tol) ? verdict::sound : verdict::no_memory;
}

verdict check_arc(gx_te_chain& chain, double tol) {
    // This also moves the chain's middle vertex halfway along the arc.
    if (const auto arc = gx_te_form_arc(chain, true)) {
        mer envelope;
        if (gx_te_cogo_arc_mer(&*arc, &envelope, nullptr) != GX_TE_COGO_OK) return verdict::collapsed;
        return accept(chain, envelope, tol);
    }
    // Ends that lie apart prove that there are at least two vertices, which the write to the
    // second one below relies on.
    if (ends_meet_in_space(chain, tol)) return verdict::collapsed;

    // The view has marked the flat arc invalid, but its chord is a good line.
    coords_of(chain)[1] = coords_of(chain).back();
    // The end was copied into second place first, as cutting the list would otherwise lose it:
    // start, middle, end becomes start, end.
    keep_first(chain.coords, 2);
    chain.radius = 0;
    chain.status = chain_status::ok;
    return check_line(chain, tol);
}

verdict check_circle(gx_te_chain& chain, double tol) {
    const auto circle = gx_te_form_circle(chain);
    mer envelope;
    // A circle smaller than its centre's tolerance has no view, so it collapses here too.
    if (!circle || gx_te_cogo_cir_mer(&*circle, &envelope, nullptr) != GX_TE_COGO_OK) return verdict::collapsed;
    return accept(chain, envelope, tol);
}

verdict check_curve(gx_te_chain& chain, double tol) {
    // A longer curve may well close on itself, so meeting ends condemn it only when no vertex lies
    // between them.
    if (count_of(chain.coords) <= 2 && ends_meet_in_space(chain, tol)) return verdict::collapsed;
    // The envelope is taken from the stroked spline, because the curve can bulge beyond the box of
    // its vertices.
    polyline_view stroke;
    if (!gx_te_form_polyline(chain, stroke, true)) return verdict::no_memory;
    // No points may mean an empty view or a spline that could not be stroked; both count as
    // collapsed.
    return stroke.points.empty() ? verdict::collapsed : accept(chain, stroke.shape.envelope, tol);
}

// The chain is live and has a vertex.
verdict gx_te_cluster_chain_check(gx_te_chain& chain, bool drop_repeats, double tol) {
    switch (chain.type) {
        case chain_type::region:
        case chain_type::island: return check_ring(chain, tol);
        case chain_type::path: return check_path(chain, drop_repeats, tol);
        case chain_type::line: return check_line(chain, tol);
        case chain_type::arc: return check_arc(chain, tol);
        case chain_type::circle: return check_circle(chain, tol);
        case chain_type::curve: return check_curve(chain, tol);
        case chain_type::node: return accept(chain, mer_of(coords_of(chain)[0], coords_of(chain)[0]), tol);
    }
    // Reached with a type that no case names. The chain is then deleted like a collapsed one.
    report.engine_fault();
    return verdict::collapsed;
}

}  // namespace

int gx_te_cluster_clean_points(gx_te_chain& chain, bool drop_repeats, double tol) {
    if (!is_live(chain)) return 1;
    // The checks read the first and last vertex without asking, so an empty chain must be caught
    // before them.
    const verdict found = coords_of(chain).empty()
                              ? verdict::collapsed
                              : gx_te_cluster_chain_check(chain, drop_repeats, std::max(engine_tolerance, tol));
    // This also replaces the invalid mark that a view may have left on the way.
    if (found == verdict::collapsed) chain.status = chain_status::deleted;
    return found != verdict::no_memory;
}

int gx_te_cluster_convert_arc_to_circle(gx_te_chain& chain) {
    if (!is_live(chain) || chain.type != chain_type::arc) return 1;
    const auto arc = gx_te_form_arc3(chain, true);
    const auto circle = arc ? fitted_circle(*arc) : std::nullopt;
    // Without a circle through its points the arc is deleted, and that still counts as success.
    if (!circle) {
        chain.status = chain_status::deleted;
        return 1;
    }

    const auto& [start, middle, end] = *arc;
    const double tol = std::max(coords_of(chain).front().tol, coords_of(chain).back().tol);
    // One full turn has ends that meet in space and a middle point away from both. With a
    // tolerance of 0.01, ends 0.005 apart and the middle across a circle of radius 1 qualify; a
    // tiny arc, or one whose ends differ in z, stays an arc.
    const bool goes_all_round = same_fuzzy_point_3d(start, end, tol) && !same_fuzzy_point_3d(middle, start, tol) &&
                                !same_fuzzy_point_3d(middle, end, tol) && circle->radius > tol;
    if (!goes_all_round) return 1;

    keep_first(chain.coords, 1);
    // The start vertex becomes the centre and hands on its tolerance. As the radius exceeds that
    // tolerance, gx_te_form_circle() will accept the result.
    coords_of(chain)[0] = {centre_of(*circle), coords_of(chain)[0].tol};
    chain.radius = circle->radius;
    chain.type = chain_type::circle;
    return 1;
}
