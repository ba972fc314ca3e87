/*
 * Turns runs of coordinates into chains (nodes, segments, arcs, circles, splines, paths and
 * regions) and hands them on to be loaded. An encoder checks its input, turns the points where
 * direction matters, and passes a fresh chain through build_chain, which sets Z, identity, keys
 * and then coordinates. The chain is then loaded as it is or searched for crossings of its own.
 * Points are changed in place: they may come back reversed, closed or with another Z. For the
 * curves of a ring, gx_te_keep_sbnd has to run first, because it leaves in the encode state the
 * starting points by which each curve is later turned.
 */
#include "engine/encode/chain_encoders.hpp"

#include "cogo/ring.hpp"
#include "cogo/tolerance.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/noding.hpp"
#include "engine/noding/rounding.hpp"

namespace {

bool has_usable_count(std::span<const st_coord> points, size_t least) {
    return points.size() >= least && points.size() <= max_chain_points;
}

// Splines are crossed by refining down to the working tolerance. Where rounding is far coarser than that, the search
// finds crossings without number.
bool is_too_coarse_for_spline(const st_coord& point) { return rounding_at(point) > 100 * default_work_tolerance; }

// With GX_TE_Z_SET_ALL each Z is replaced; otherwise only one within engine_tolerance of the
// match. With match 0 and value 5, a Z of 0 becomes 5 and a Z of 3 stays. A NaN never matches, as
// its comparison is false.
void gx_te_encode_set_zcrd(std::span<st_coord> points, const gx_te_zcrd& rule) {
    if (!sets_z(rule)) return;
    for (st_coord& point : points) {
        if (rule.mode == GX_TE_Z_SET_ALL || std::fabs(point.z - rule.match) < engine_tolerance) point.z = rule.value;
    }
}

// Has to run before the parent and the coordinates are set: the former reads the chain's lookup,
// the latter its adjuster. The sign of pid tells the operands apart, so primitive 7 of the second
// operand gets -7.
void gx_te_encode_set_internals(gx_te_chain& chain, const gx_te_encode& encode) {
    chain.id = row_count(encode.pending);
    chain.pid = is_second_operand(encode.keys.side_id) ? -encode.pid : encode.pid;
    chain.lookup = chain.lookup_max = encode.keys.side_id;
    chain.adjuster = encode.keys.tol.mode;
}

int gx_te_encode_set_parent(gx_te_chain& chain, const gx_te_encode& encode) {
    // There the second operand only contributes its crossings.
    if (encode.rules->primary == GX_TE_OVERLAY_NODES && is_second_operand(chain.lookup)) return 1;
    // A fresh chain has one key on a side, so its list holds just that; merging chains makes room for more.
    const auto put_key = [&](chain_side side, nlst*& parents) {
        // A side that is not wanted counts as success, so 0 means only that room or the append
        // failed.
        return (encode.side != side && encode.side != chain_side::both) ||
               (make_room(parents, sizeof(gx_te_parent), 1) && append(parents, encode.keys.key));
    };
    return put_key(chain_side::right, chain.right) && put_key(chain_side::left, chain.left);
}

// The region that the encoder says was located from these points, where the chain can take its vertices.
const gx_te_chain* located_model(const gx_te_encode& encode, const gx_te_chain& chain, std::span<const st_coord> points,
                                 double end_tol, double vertex_tol) {
    // Without a valid row the chain is located from its points in the ordinary way.
    if (encode.located_row == no_row || encode.located_row >= row_count(encode.pending)) return nullptr;
    const gx_te_chain& region = chain_at(encode.pending, encode.located_row);
    // The count is compared with the unfiltered points, so a region that lost a vertex to
    // filtering, say 4 left of 5, cannot serve as a model.
    const bool usable = is_region(region) && count_of(region.coords) == points.size() &&
                        can_locate_as(chain, region, end_tol, vertex_tol);
    return usable ? &region : nullptr;
}

// Filters first, then locates what is left. Either step can succeed and still leave a chain that
// is not live, so both are followed by their own test, which gives the refusal its proper reason.
int gx_te_encode_chain_coord(gx_te_encode& encode, gx_te_chain& chain, std::span<st_coord> points) {
    const gx_te_tol& tol = encode.keys.tol;
    if (!gx_te_geo_filter_seg(chain, points, tol.dist_filter, tol.bend_filter)) return 0;
    if (!is_live(chain)) return refuse(encode, GX_TE_ERROR_FILTERED_AWAY);

    // Zero tolerances keep the vertices of this chain from being given any reach of their own.
    const bool fixed = chain.adjuster == 1 || encode.rules->no_tolerance == 1;
    const double end_tol = fixed ? 0 : tol.end_tol, vertex_tol = fixed ? 0 : tol.vertex_tol;
    const gx_te_chain* model = located_model(encode, chain, points, end_tol, vertex_tol);
    if (!(model ? gx_te_geo_form_location_as(chain, *model, end_tol, vertex_tol)
                : gx_te_geo_form_location(chain, points, end_tol, vertex_tol))) {
        return 0;
    }
    if (!is_live(chain)) return refuse(encode, GX_TE_ERROR_COLLAPSED);
    // Comes last so that it sees the coordinates as filtered and located.
    return gx_te_cluster_convert_arc_to_circle(chain);
}

// Fills a fresh chain whose type is set. One that is refused is no longer live, so loading it does nothing.
int build_chain(gx_te_encode& encode, gx_te_chain& chain, std::span<st_coord> points) {
    gx_te_encode_set_zcrd(points, encode.rules->zcrd);
    gx_te_encode_set_internals(chain, encode);
    return gx_te_encode_set_parent(chain, encode) && gx_te_encode_chain_coord(encode, chain, points);
}

// Overrides the tolerances that location gave to the two end vertices. A single vertex would be
// both ends at once, so shorter chains are left alone, and a chain with adjuster 1 keeps zero.
void gx_te_encode_vertex_tol(gx_te_chain& chain, double first, double last) {
    if (!is_live(chain) || count_of(chain.coords) < 2) return;
    coords_of(chain).front().tol = chain.adjuster == 1 ? 0 : first;
    coords_of(chain).back().tol = chain.adjuster == 1 ? 0 : last;
}

// Loads the chain, or its pieces if it crosses itself.
int gx_te_encode_chain_cross(gx_te_encode& encode, gx_te_chain& chain) {
    // The search receives the pending list itself, so on that way the chain does not pass through
    // gx_te_encode_chain_load here.
    gx_te_rules& rules = *encode.rules;
    if (rules.self_cross_check != 1 || encode.known_simple) return gx_te_encode_chain_load(encode, chain);
    const loop_treatment loops{encode.side, encode.cross_role};
    bool crossed = false;
    if (!gx_te_encode_statistics(rules.stats, chain, encode.keys.tol.end_tol) ||
        !gx_te_intersect_chain_self_cross(chain, encode.pending, rules.tol.same_tol, loops, rules, crossed)) {
        return 0;
    }
    // Adds one for a chain that crosses itself, however many crossings it has.
    rules.stats.self_crossings += crossed;
    return 1;
}

// 0 for the same point, else by x and then y.
int gx_te_sbnd_compare(const st_coord& a, const st_coord& b) {
    // Sameness is fuzzy but the order is exact: (1, 2) against (1, 3) has equal x and gives -1 by
    // y.
    if (same_fuzzy_point(a, b, engine_tolerance)) return 0;
    return (a.x != b.x ? a.x < b.x : a.y < b.y) ? -1 : 1;
}

// Turns a closed run clockwise, and a curve of a ring the way the clockwise ring runs. Tells whether it reversed.
bool gx_te_seek_sbnd(const gx_te_encode& encode, std::span<st_coord> points) {
    if (points.size() < 2) return false;
    if (gx_te_sbnd_compare(points.front(), points.back()) == 0) return turn_clockwise(points);
    // The entry is the point where this curve starts on the clockwise ring. A curve from (0, 0) to
    // (4, 0) whose entry is (4, 0) is reversed. With no entries the curve belongs to no ring and
    // keeps its direction.
    if (encode.sbnd.empty() || gx_te_sbnd_compare(points.front(), encode.sbnd[encode.curve_row]) == 0) return false;
    std::ranges::reverse(points);
    return true;
}

// Closes a nearly closed run exactly; tells whether it is closed.
bool snap_closed(const gx_te_encode& encode, std::span<st_coord> points) {
    // Closing a run of two points would shrink its only segment to nothing.
    if (points.size() <= 2 || !is_closed_run(encode, points)) return false;
    points.back() = points.front();
    return true;
}

int build_path(gx_te_encode& encode, gx_te_chain& chain, std::span<st_coord> points) {
    count_input(encode, GX_TE_COUNT_PATHS);
    snap_closed(encode, points);
    return build_chain(encode, chain, points);
}

// Works on copies of the ends, as build_chain may set their Z and the next segment shares a vertex
// with this one. The end tolerances can only be set after build_chain, which would otherwise
// overwrite them.
int encode_segment(gx_te_encode& encode, const st_coord& from, const st_coord& to, double from_tol, double to_tol) {
    st_coord ends[] = {from, to};
    owned_chain chain(chain_type::line);
    if (!build_chain(encode, chain, ends)) return 0;
    gx_te_encode_vertex_tol(chain, from_tol, to_tol);
    return gx_te_encode_chain_load(encode, chain);
}

}  // namespace

bool turn_clockwise(std::span<st_coord> ring) { return turn_clockwise(ring, clockwise_doubled_area(ring)); }

// The area is negative for a counterclockwise ring, so a unit square drawn that way gives -2 and
// is reversed. A zero or NaN area leaves the ring as it is.
bool turn_clockwise(std::span<st_coord> ring, double doubled_area) {
    if (!(doubled_area < 0)) return false;
    std::ranges::reverse(ring);
    return true;
}

// Stores for each curve of the path the end at which it starts when the ring is run clockwise, in
// the order of the curves. The ring must still run as it was joined, since its direction is
// measured against that joining.
int gx_te_keep_sbnd(gx_te_encode& encode, const st_path& path, std::span<const st_coord> ring) {
    // Zero area counts as clockwise, in agreement with turn_clockwise, which does not reverse such
    // a ring.
    const bool clockwise = !(clockwise_doubled_area(ring) < 0);
    encode.sbnd.clear();

    // Retraces the joining, in which each curve is attached to the back or the front of what came before.
    st_coord front{}, back{};
    for (const st_curve& curve : curves_of(path)) {
        if (coords_of(curve).empty()) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
        const st_coord &first = coords_of(curve).front(), &last = coords_of(curve).back();
        // Each pass appends one entry, so an empty list marks the first curve. Its starting end
        // then matches the back below, which makes it the first one attached.
        if (encode.sbnd.empty()) front = back = curve.direction == VXGEO_REVERSE ? last : first;

        bool forward;
        if (same_model_point(back, first) || same_model_point(back, last)) {
            forward = same_model_point(back, first);
            back = forward ? last : first;
        } else {
            // Attached at the front, a curve whose first point meets the front runs against the
            // joining, and its last point becomes the new front. Otherwise its last point is taken
            // to be the one that meets it.
            forward = !same_model_point(front, first);
            front = forward ? first : last;
        }
        // Take (0, 0) to (1, 0), then a curve stored from (1, 1) to (1, 0). The second meets the
        // back with its last point, so forward is false. If the joined ring is counterclockwise,
        // both flags are false and its first point (1, 1) is kept, where the clockwise ring enters
        // it.
        if (!encode.sbnd.append(forward == clockwise ? first : last)) return 0;
    }
    return 1;
}

int gx_te_encode_chain_node(gx_te_encode& encode, st_coord point, const st_point_dynamic* dynamic) {
    owned_chain chain(chain_type::node);
    return gx_te_geo_point_dynamic(chain, dynamic) && build_chain(encode, chain, {&point, 1}) &&
           gx_te_encode_chain_load(encode, chain);
}

int gx_te_encode_chain_as_nodes(gx_te_encode& encode, std::span<const st_coord> points) {
    return encode_each(encode, points, [&](const st_coord& p) { return gx_te_encode_chain_node(encode, p, nullptr); });
}

int gx_te_encode_chain_arc(gx_te_encode& encode, std::span<st_coord> points) {
    if (points.size() != 3) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    // Reversing swaps the ends and leaves the middle point, so the points still describe the same
    // arc.
    gx_te_seek_sbnd(encode, points);
    owned_chain chain(chain_type::arc);
    st_coord centre;
    if (!gx_cogo_arc_center_radius(&points[0], &points[1], &points[2], &centre, &chain.radius)) {
        return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    }
    return build_chain(encode, chain, points) && gx_te_encode_chain_load(encode, chain);
}

int gx_te_encode_chain_circle(gx_te_encode& encode, st_coord centre, double radius) {
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius >= engine_tolerance)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    owned_chain chain(chain_type::circle);
    chain.radius = radius;
    return build_chain(encode, chain, {&centre, 1}) && gx_te_encode_chain_load(encode, chain);
}

int gx_te_encode_chain_curve(gx_te_encode& encode, std::span<st_coord> points, gx_te_tangent tangents) {
    if (!has_usable_count(points, 2)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    // Rounding depends on where a point lies, so one far-off vertex is enough to stop the whole
    // curve.
    if (std::ranges::any_of(points, is_too_coarse_for_spline)) return encode_report.engine_fault();
    owned_chain chain(chain_type::curve);
    // The tangents belong to the ends and have to be turned together with the points.
    set_tangents(chain, gx_te_seek_sbnd(encode, points) ? reversed_tangents(tangents) : tangents);
    return build_chain(encode, chain, points) && gx_te_encode_chain_cross(encode, chain);
}

int gx_te_encode_chain_line(gx_te_encode& encode, std::span<st_coord> points) {
    if (!has_usable_count(points, 2)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    gx_te_statistics& stats = encode.rules->stats;
    stats.max_vertices = std::max(stats.max_vertices, static_cast<uint32_t>(points.size()));
    count_input(encode, GX_TE_COUNT_LINES);

    const gx_te_tol& tol = encode.keys.tol;
    // In a closed run the first and last point are one inner vertex, so they take the vertex
    // tolerance instead of that of a free end.
    const double end_tol = snap_closed(encode, points) ? tol.vertex_tol : tol.end_tol;
    bool any_kept = false;
    for (size_t i = 1; i < points.size() && !is_refused(encode); ++i) {
        // Repeated points make no segment, but a run of just two is passed on, so that build_chain
        // decides about its only segment. The loop also stops at a refusal, which need not show as
        // a 0.
        if (points.size() > 2 && same_fuzzy_point(points[i - 1], points[i], tol.same_tol)) continue;
        // Asks whether a segment was kept, not for the first index: in the open run A, A, B, C the
        // pair A-A is skipped and A-B still starts with the end tolerance.
        const double from_tol = any_kept ? tol.vertex_tol : end_tol;
        const double to_tol = i + 1 < points.size() ? tol.vertex_tol : end_tol;
        if (!encode_segment(encode, points[i - 1], points[i], from_tol, to_tol)) return 0;
        any_kept = true;
    }
    return any_kept || refuse(encode, GX_TE_ERROR_COLLAPSED);
}

// Loads the path without a search for crossings, so it suits runs that cannot cross themselves or
// need no search.
int gx_te_encode_chain_ring(gx_te_encode& encode, std::span<st_coord> points) {
    if (!has_usable_count(points, 2)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    owned_chain chain(chain_type::path);
    return build_path(encode, chain, points) && gx_te_encode_chain_load(encode, chain);
}

int gx_te_encode_chain_path_cross(gx_te_encode& encode, std::span<st_coord> points) {
    if (!has_usable_count(points, 2)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    owned_chain chain(chain_type::path);
    return build_path(encode, chain, points) && gx_te_encode_chain_cross(encode, chain);
}

int gx_te_encode_chain_path(gx_te_encode& encode, std::span<st_coord> points) {
    gx_te_seek_sbnd(encode, points);
    return gx_te_encode_chain_oriented_path(encode, points);
}

// Keeps the direction of the points, so the caller must have turned them already if it matters.
// With path_mode 0 the run becomes separate segments instead of one path.
int gx_te_encode_chain_oriented_path(gx_te_encode& encode, std::span<st_coord> points) {
    // A triangle, and an open line of two segments, are too short to cross themselves.
    const bool closed = is_closed_run(encode, points);
    if (encode.rules->path_mode == 0 || (closed && points.size() <= min_ring_points)) {
        return gx_te_encode_chain_line(encode, points);
    }
    return points.size() <= 3 ? gx_te_encode_chain_ring(encode, points) : gx_te_encode_chain_path_cross(encode, points);
}

int gx_te_encode_chain_region(gx_te_encode& encode, std::span<st_coord> points, chain_type type) {
    if (!has_usable_count(points, 3)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    turn_clockwise(points);
    return gx_te_encode_chain_clockwise_region(encode, points, type);
}

// Relies on the points being clockwise already and does not test it; gx_te_encode_chain_region
// turns them first.
int gx_te_encode_chain_clockwise_region(gx_te_encode& encode, std::span<st_coord> points, chain_type type) {
    if (!has_usable_count(points, 3)) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    owned_chain chain(type);
    if (!build_chain(encode, chain, points)) return 0;
    // So that the ring sorts before its own edges.
    gx_te_geo_enlarge_mer(chain.mer, default_work_tolerance);
    return gx_te_encode_chain_load(encode, chain);
}
