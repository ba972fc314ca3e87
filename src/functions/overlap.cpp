// Whether two geometries share a point, found without the engine.
//
// Two lines or polygons whose edges never meet can share a point only by one lying wholly inside the other, and then
// any of its vertices shows it.
#include "functions/operand.hpp"
#include "geometry/records.hpp"
#include "runtime/scope_guard.hpp"
#include "vxgeo/predicates.h"

namespace {

// Whether any edge of one meets any edge of the other.
bool pred_overlaps_polyline_polyline(pred_polygon_edge_index& a, pred_polygon_edge_index& b) {
    // The longer edge list is searched and the shorter one walked: with 1000 edges against 4, at
    // most four edges have to be looked up. On a tie a is searched.
    pred_polygon_edge_index& searched = a.edges.size() >= b.edges.size() ? a : b;
    const pred_polygon_edge_index& walked = &searched == &a ? b : a;
    // The callbacks return true to go on. An edge that shares a stretch returns false, which ends
    // the walk, and the negation below turns that into a yes.
    const auto stays_clear = [&](const plane_edge& edge) {
        return for_each_edge_near(searched, box_of(edge),
                                  [&](uint32_t row) { return !shared_stretch(edge, searched.edges[row]); });
    };
    return !for_each_edge_run(walked.edges.span(), searched, [&](std::span<const plane_edge> run, bool near_an_edge) {
        // A run that is near no edge of the other side is passed over whole, without a look at its
        // edges.
        return !near_an_edge || std::ranges::all_of(run, stays_clear);
    });
}

// Whether a connected part of the line or polygon starts in or on the other polygon.
bool starts_within(st_geometric_primitive& primitive, pred_polygon_edge_index& polygon) {
    // One vertex per curve is enough, because a curve that crosses no edge of the polygon lies
    // wholly on one side of it. A curve without coordinates counts as outside, and a start on the
    // border counts as a hit.
    const auto starts_outside = [&](const st_curve& curve) {
        return coords_of(curve).empty() || side_of(polygon, position_of(coords_of(curve)[0])) == polygon_side::outside;
    };
    // The curves of a line may lie apart, so each start is tested. A polygon hangs together, so
    // the first exterior curve speaks for its holes too.
    if (primitive.type != VXGEO_POLYGON) return !for_each_curve(primitive, starts_outside);
    const std::span<const st_curve> exterior = curves_of(primitive.body.polygon.exterior);
    return !exterior.empty() && !starts_outside(exterior.front());
}

// Points are dealt with first, so edges are only asked for lines and polygons.
finding primitives_overlap(predicate_operand& a, uint32_t a_row, predicate_operand& b, uint32_t b_row) {
    if (a[a_row].type == VXGEO_POINT) return b.covers(b_row, a[a_row].body.point.coord);
    if (b[b_row].type == VXGEO_POINT) return a.covers(a_row, b[b_row].body.point.coord);

    pred_polygon_edge_index* const a_edges = a.edges_of(a_row);
    // If a's edges failed, b's are not built, since the failure has already been reported.
    pred_polygon_edge_index* const b_edges = a_edges ? b.edges_of(b_row) : nullptr;
    if (!b_edges) return finding::failed;
    // Both kinds of test are needed. A square from 4 to 5 inside one from 0 to 10 meets none of
    // its edges, and two bars crossing as a plus sign have no start inside each other. The
    // single-vertex tests come first because they cost less.
    return found_if((b[b_row].type == VXGEO_POLYGON && starts_within(a[a_row], *b_edges)) ||
                    (a[a_row].type == VXGEO_POLYGON && starts_within(b[b_row], *a_edges)) ||
                    pred_overlaps_polyline_polyline(*a_edges, *b_edges));
}

finding geometries_overlap(predicate_operand& walked, predicate_operand& searched) {
    return find_for_primitives(quantifier::any_of, walked, searched, [&](uint32_t row, uint32_t other) {
        return primitives_overlap(walked, row, searched, other);
    });
}

}  // namespace

int pred_overlaps(spatialobject* a, spatialobject* b, int* result) {
    return pred_overlaps_wstate(a, nullptr, b, nullptr, result);
}

int pred_overlaps_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                         int* result) {
    const auto call = check_prepared_call("pred_overlaps", a, state_a, b, state_b, result);
    if (call.ended()) return call.status();

    predicate_operand first(*a, state_a), second(*b, state_b);
    // The operand with more primitives is walked, so the edges kept until the end are those of the
    // smaller one; walked primitives give theirs up as they are judged. Swapping is allowed
    // because overlap is symmetric.
    return answer_with(
        result, first.size() > second.size() ? geometries_overlap(first, second) : geometries_overlap(second, first));
}

int pred_outside(spatialobject* a, spatialobject* b, int* result) {
    return pred_outside_wstate(a, nullptr, b, nullptr, result);
}

int pred_outside_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                        int* result) {
    // Sharing a single border point already counts as overlap, so geometries that merely touch are
    // not outside each other.
    return negated(pred_overlaps_wstate(a, state_a, b, state_b, result), result);
}

// Sets flags[i] to 1 for a point in or on the polygon, else to 0. All arguments are checked before
// the first flag is written. With n of 0 the lists may be null, and the call then only prepares
// the slot.
int pred_overlaps_pointlist_polygon_wstate(const st_point* points, int* flags, int n, st_polygon* polygon, int hint,
                                           vxgeo_so_slot* slot) {
    constexpr reporter report{"pred_overlaps"};
    if (slot && slot->kind != 0 && slot->kind != VXGEO_POLYGON) return report.bad_argument("state");
    if (n < 0) return report.bad_argument("numpts");
    if (n > 0 && (!points || !flags)) return report.bad_argument("list");
    const std::span<const st_point> queried{points, static_cast<size_t>(n)};
    if (!std::ranges::all_of(queried, [](const st_point& point) { return is_finite(point.coord); })) {
        return report.bad_argument("list");
    }
    // A prepared state holds a polygon that was checked when it was prepared.
    const bool is_prepared = slot && slot->kind == VXGEO_POLYGON;
    if (!polygon || (!is_prepared && !has_finite_coordinates(primitive_of(*polygon)))) {
        return report.bad_argument("polygon");
    }

    vxgeo_so_slot temporary{};
    // Without a slot the index lives in the temporary, which is cleared on every way out; the
    // caller's slot keeps its index for later calls.
    const scope_guard release([&] { clear_slot(temporary); });
    pred_polygon_edge_index* const index = edge_index_in(slot ? *slot : temporary, *polygon);
    if (!index) return 0;

    // A call with no points and no hint is a pure preparation, so it counts as a promise of very
    // many queries.
    if (slot && n == 0 && hint == 0) hint = std::numeric_limits<int>::max();
    // Only a hint beyond this call's own points matters: with n of 50, a hint of 50 changes
    // nothing and 51 does. As n is not negative, the hint is positive when it is cast.
    if (slot && hint > n) expect_queries(*index, static_cast<uint64_t>(hint));
    for (size_t i = 0; i < queried.size(); ++i) {
        flags[i] = side_of(*index, position_of(queried[i].coord)) != polygon_side::outside;
    }
    return 1;
}
