// A point gives an ellipse and a circle a pair of them. Everything else is treated as a ring: a line is one that runs
// there and back, and so is a ring that crosses itself. A raw outline (ring_outline.hpp) is reduced to the loops that
// bound the zone (outline_loops.hpp), and those become the chains.
#include "engine/encode/buffer_encoders.hpp"

#include <optional>

#include "cogo/arc.hpp"
#include "cogo/orientation.hpp"
#include "cogo/polyline.hpp"
#include "cogo/polyline_crossing.hpp"
#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "engine/encode/chain_encoders.hpp"
#include "engine/encode/outline_loops.hpp"
#include "engine/encode/ring_outline.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/noding.hpp"
#include "geometry/records.hpp"
#include "runtime/scope_guard.hpp"

namespace {

enum class buffer_mode {
    exterior,   // the zone's edge moves outwards by the width
    hole,       // inwards
    two_sided,  // outwards by its magnitude
};

const gx_te_buffer_width& run_widths(const gx_te_encode& encode) { return encode.rules->buffer.widths; }
bool is_shrinking(const gx_te_encode& encode) { return run_widths(encode).width < 0; }
bool is_forbidden_width(const gx_te_encode& encode) {
    return is_shrinking(encode) && !encode.rules->buffer.negative_allowed;
}

// How far the outline of a ring lies outside it, in x and in y.
outline_offset offset_of(const gx_te_encode& encode, buffer_mode mode) {
    const gx_te_buffer_width& widths = run_widths(encode);
    const bool inward = mode != buffer_mode::two_sided && is_shrinking(encode) == (mode == buffer_mode::exterior);
    return {std::fabs(widths.left), std::fabs(widths.right), inward};
}

bool has_parents(const nlst* side) { return count_of(side) > 0; }

void delete_chain(gx_te_chain& chain) {
    gx_te_geo_free_chain(chain);
    chain.status = chain_status::deleted;
}

// Readies the record for outlines whose inside (right) or outside is the zone.
void gx_te_buffer_chain_settings(gx_te_encode& encode, chain_side zone_side, bool inward) {
    encode.side = zone_side;
    encode.cross_role = inward ? loop_role_drop_reversed : loop_role_keep_sides;
    raise_dimension(encode.rules->stats.max_dim, GX_TE_TOPOLOGY_SURFACE);
}

// ---- Cutter copies

// A REGION takes the faces inside it out of the zone; an ISLAND of the same id exempts those inside itself.
std::optional<chain_type> cutter_type(const gx_te_chain& outline, buffer_mode mode) {
    const bool left = has_parents(outline.left), right = has_parents(outline.right);
    if (left) return mode != buffer_mode::two_sided || right ? std::optional(chain_type::region) : std::nullopt;
    const bool exempts = mode == buffer_mode::two_sided || (mode == buffer_mode::hole && right);
    return exempts ? std::optional(chain_type::island) : std::nullopt;
}

// The negative of the outlines' own.
int32_t cutter_pid(const gx_te_encode& encode) {
    return is_second_operand(encode.keys.side_id) ? encode.pid : -encode.pid;
}

int add_cutter_copy(gx_te_encode& encode, int32_t row, chain_type type) {
    owned_chain copy;
    if (!gx_te_geo_copy_chain(chain_at(encode.pending, row), copy, true)) return 0;
    copy.type = type;
    copy.pid = cutter_pid(encode);
    copy.id = row_count(encode.pending);
    count_input(encode, GX_TE_COUNT_SECOND_FEATURES);
    return move_chain_to(encode.pending, copy);
}

int gx_te_buffer_chain_cutter(gx_te_encode& encode, int32_t first, buffer_mode mode) {
    for (int32_t row = first, end = row_count(encode.pending); row < end; ++row) {
        gx_te_chain& outline = chain_at(encode.pending, row);
        if (outline.type == chain_type::line) delete_chain(outline);
        if (!is_live(outline)) continue;
        const auto type = cutter_type(outline, mode);
        if (type && !add_cutter_copy(encode, row, *type)) return 0;
    }
    return 1;
}

// Holes that grow beyond a shrunken exterior can enclose a face out there. A REGION round everything, from which the
// exterior's outlines (the rows below `exterior_end`) are exempt, takes it out.
int cut_away_outside(gx_te_encode& encode, int32_t exterior_end) {
    take_new_pid(encode);
    for (int32_t row = 0; row < exterior_end; ++row) {
        const gx_te_chain& outline = chain_at(encode.pending, row);
        const bool holds_zone = is_live(outline) && !is_region(outline) && !has_parents(outline.left);
        if (holds_zone && !add_cutter_copy(encode, row, chain_type::island)) return 0;
    }
    mer box = encode.rules->stats.accumulated;
    gx_te_geo_enlarge_mer(box, std::fabs(run_widths(encode).width));
    const auto frame = gx_te_geo_mer_ring(box);

    owned_chain outside(chain_type::region);
    outside.pid = cutter_pid(encode);
    outside.lookup = outside.lookup_max = encode.keys.side_id;
    return gx_te_geo_form_location(outside, frame, 0, 0) && gx_te_encode_chain_load(encode, outside);
}

// ---- Points and circles

owned_list<st_coord> stroke_ellipse(const gx_te_encode& encode, const st_coord& centre, const arc_points& through,
                                    double rx, double ry) {
    const gx_te_buffer& buffer = encode.rules->buffer;
    return owned_list<st_coord>(gx_te_cogo_ellipse(&centre, &through[0], &through[2], &through[1], rx, ry,
                                                   buffer.arc_points, static_cast<int>(buffer.widths.ellipse_mode),
                                                   nullptr));
}

// The ellipse that lies the widths outside (scale 1) or inside (-1) a circle.
int gx_te_buffer_chain_circle_expend(gx_te_encode& encode, const st_coord& centre, double radius, double scale) {
    const outline_offset offset = offset_of(encode, buffer_mode::two_sided);
    owned_list<st_coord> ring =
        stroke_ellipse(encode, centre, {centre, centre, centre}, radius + scale * offset.x, radius + scale * offset.y);
    if (!ring.get()) return encode_report.engine_memory();
    if (ring.size() < 2) return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);

    gx_te_buffer_chain_settings(encode, scale > 0 ? chain_side::right : chain_side::left, false);
    encode.known_simple = true;
    const scope_guard reset([&] { encode.known_simple = false; });
    return gx_te_encode_chain_path_cross(encode, ring.span());
}

// Whether the ring stroked the widths outside a circle holds the circle's own vertices, those that every other
// operation sees. A width narrower than the sag of the buffer's coarser stroke leaves them outside it.
std::optional<bool> outer_ring_holds_circle(const gx_te_encode& encode, const st_coord& centre, double radius) {
    const outline_offset offset = offset_of(encode, buffer_mode::two_sided);
    const owned_list<st_coord> ring =
        stroke_ellipse(encode, centre, {centre, centre, centre}, radius + offset.x, radius + offset.y);
    if (!ring.get()) return std::nullopt;
    const std::span<const st_coord> points = ring.span();
    for (size_t k = 1; k < points.size(); ++k) {
        if (foot_on_segment(points[k - 1], points[k], centre).distance < radius) return false;
    }
    return true;
}

int gx_te_buffer_chain_node(gx_te_encode& encode, const st_coord& point) {
    if (is_forbidden_width(encode)) return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    return gx_te_buffer_chain_circle_expend(encode, point, 0, 1);
}

int gx_te_buffer_chain_circle(gx_te_encode& encode, const st_coord& centre, double radius) {
    if (!gx_te_buffer_chain_circle_expend(encode, centre, radius, 1)) return 0;
    const outline_offset offset = offset_of(encode, buffer_mode::two_sided);
    if (is_refused(encode) || !(std::max(offset.x, offset.y) + default_work_tolerance < radius)) return 1;
    const int32_t first = row_count(encode.pending);
    return gx_te_buffer_chain_circle_expend(encode, centre, radius, -1) &&
           gx_te_buffer_chain_cutter(encode, first, buffer_mode::hole);
}

// ---- Loops that bound nothing

// Whether the point lies clearly nearer to the segment than the offset.
bool gx_te_buffer_point_filter(const st_coord& point, const st_coord& from, const st_coord& to,
                               const outline_offset& offset) {
    // Stretching y turns the elliptic zone into a circle.
    const auto seen_from_point = [&](const st_coord& p) {
        return st_coord{p.x - point.x, (p.y - point.y) * (offset.x / offset.y), VXGEO_ZNULL};
    };
    const double distance = foot_on_segment(seen_from_point(from), seen_from_point(to), {}).distance;
    return distance < offset.x - 2 * default_work_tolerance;
}

// The same for any segment of the ring.
bool gx_te_buffer_poly_filter(const st_coord& point, std::span<const st_coord> ring, const box_index& segments,
                              const outline_offset& offset) {
    const box2d reach{point.x - offset.x, point.y - offset.y, point.x + offset.x, point.y + offset.y};
    return !segments.for_each_meeting(
        reach, [&](uint32_t k) { return !gx_te_buffer_point_filter(point, ring[k], ring[k + 1], offset); });
}

// At least the length of a loop of the ring's outline with that many points, all of which lie within the offset of
// the ring's box: no segment is longer than the diagonal of that box, twice widened to be safe from rounding.
double longest_outline(size_t points, const box_index& segments, const outline_offset& offset) {
    const box2d box = widened(segments.bounds(), 2 * std::max(offset.x, offset.y));
    return static_cast<double>(points) * std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
}

// Whether a loop is to be dropped: it has no width, or it stays nearer to the ring than the offset all the way round.
// That is how a ring too small for an inward offset turns inside out. Single points may lie that near on a good loop,
// where it crosses the chord of a stroked arc.
bool gx_te_buffer_chain_filter(std::span<const st_coord> loop, double doubled_area, std::span<const st_coord> ring,
                               const box_index& segments, const outline_offset& offset) {
    if (!(std::fabs(doubled_area) > default_work_tolerance * longest_outline(loop.size(), segments, offset)) &&
        !(std::fabs(doubled_area) > default_work_tolerance * length_of_points(loop))) {
        return true;
    }
    for (size_t i = 1; i < loop.size(); ++i) {
        for (const st_coord& point : {loop[i], loop[i] + 0.5 * (loop[i - 1] - loop[i])}) {
            if (!gx_te_buffer_poly_filter(point, ring, segments, offset)) return false;
        }
    }
    return true;
}

// ---- Rings and lines

// `clear`: the loop was found to keep clear of itself as it stands, so that encoding it unchanged, in the same order
// and without thinning, need not search it again.
int encode_loop(gx_te_encode& encode, std::span<st_coord> loop, double doubled_area, buffer_mode mode, bool inward,
                bool clear) {
    // A loop that runs the other way round encloses what its outline leaves out.
    const bool turned = turn_clockwise(loop, doubled_area);
    const bool zone_inside = turned == (mode == buffer_mode::hole);
    gx_te_buffer_chain_settings(encode, zone_inside ? chain_side::right : chain_side::left, inward);
    encode.known_simple = clear && !turned && !thins_vertices(encode.keys.tol);
    const scope_guard reset([&] { encode.known_simple = false; });
    if (!gx_te_encode_chain_path_cross(encode, loop)) return 0;
    // The filters may leave nothing of a small loop, which is no reason to lose the others.
    if (is_one_of(encode.status, GX_TE_ERROR_FILTERED_AWAY, GX_TE_ERROR_COLLAPSED)) encode.status = GX_TE_STATUS_OK;
    return 1;
}

// By the even-odd rule, with the point's side of each edge taken exactly: a point within a rounding step of an edge
// still lies on one side of it.
bool lies_inside(const st_coord& point, std::span<const st_coord> ring, const box_index& segments) {
    bool inside = false;
    segments.for_each_meeting({point.x, point.y, infinity, point.y}, [&](uint32_t k) {
        const st_coord &from = ring[k], &to = ring[k + 1];
        const bool rises = to.y > point.y;
        if ((from.y > point.y) != rises && (exact_turn(from, to, point) > 0) == rises) inside = !inside;
        return true;
    });
    return inside;
}

// A ring that crosses itself or has spikes has no one outer side, so it is outlined on both. This tells whether a loop
// of that outline is to be dropped, lying on the side from which the zone's edge moves away.
bool gx_te_buffer_chain_cross_spikes(std::span<const st_coord> loop, std::span<const st_coord> ring,
                                     const box_index& segments, bool inward) {
    return lies_inside(loop.front(), ring, segments) != inward;
}

// The loops round all that lies within the offset of a run, on either side.
bool trace_both_sides(const gx_te_encode& encode, std::span<const st_coord> run, outline_loops& loops) {
    point_buffer there_and_back, outline;
    return there_and_back.append_all(run) &&
           std::all_of(run.rbegin() + 1, run.rend(), [&](const st_coord& p) { return there_and_back.append(p); }) &&
           gx_te_buffer_polygon(there_and_back.span(), offset_of(encode, buffer_mode::two_sided), encode.rules->buffer,
                                outline) &&
           loops.trace(outline);
}

// The loops of a simple ring that has moved by the offset. The ring is left clockwise.
bool trace_one_side(const gx_te_encode& encode, std::span<st_coord> ring, buffer_mode mode, outline_loops& loops) {
    turn_clockwise(ring);
    point_buffer outline;
    return gx_te_buffer_polygon(ring, offset_of(encode, mode), encode.rules->buffer, outline) && loops.trace(outline);
}

// The run is exactly closed unless it is two-sided.
int gx_te_buffer_chain_ring(gx_te_encode& encode, std::span<st_coord> run, buffer_mode mode, bool tangled) {
    outline_loops loops;
    box_index segments;
    const bool traced = tangled || mode == buffer_mode::two_sided ? trace_both_sides(encode, run, loops)
                                                                  : trace_one_side(encode, run, mode, loops);
    if (!traced || !index_segments(segments, run)) return encode_report.engine_memory();

    const outline_offset offset = offset_of(encode, mode);
    const int32_t first = row_count(encode.pending);
    for (uint32_t k = 0; k < loops.size() && !is_refused(encode); ++k) {
        double doubled_area = clockwise_doubled_area(loops[k]);
        if (gx_te_buffer_chain_filter(loops[k], doubled_area, run, segments, offset)) continue;
        if (tangled && gx_te_buffer_chain_cross_spikes(loops[k], run, segments, offset.inward)) continue;
        // The gaps in the band about the ring are then what remains of its inside. The area of the reversed loop is
        // summed afresh, as rounding may keep it from being the exact negative.
        const bool reversed = tangled && offset.inward;
        if (reversed) {
            std::ranges::reverse(loops[k]);
            doubled_area = clockwise_doubled_area(loops[k]);
        }
        if (!encode_loop(encode, loops[k], doubled_area, mode, offset.inward, loops.keeps_clear() && !reversed)) {
            return 0;
        }
    }
    return gx_te_buffer_chain_cutter(encode, first, mode);
}

// An open run encloses nothing and has two sides, wherever it crosses itself. As a hole it is of no use.
int gx_te_buffer_chain_poly(gx_te_encode& encode, std::span<st_coord> run, buffer_mode mode) {
    if (mode == buffer_mode::two_sided || !is_closed_run(encode, run)) {
        if (mode == buffer_mode::hole) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
        return gx_te_buffer_chain_ring(encode, run, buffer_mode::two_sided, false);
    }
    run.back() = run.front();
    const int crossing = encode.rules->self_cross_check == 1 ? find_self_crossing(run) : GX_TE_COGO_NONE;
    if (crossing == GX_TE_COGO_NO_MEMORY) return encode_report.engine_memory();
    return gx_te_buffer_chain_ring(encode, run, mode, crossing == GX_TE_COGO_FOUND);
}

// ---- Runs of vertices

// The bend filter at the working tolerance. It is run on each straight stretch alone: a clear bend stays anyway, and
// over a whole zigzag the filter would take quadratic time to find that out.
int drop_collinear_points(std::span<st_coord>& points) {
    const auto is_bend = [&](size_t i) {
        return foot_on_segment(points[i - 1], points[i + 1], points[i]).distance > 2 * default_work_tolerance;
    };
    size_t kept = 1;
    for (size_t start = 0, end = 1; end < points.size(); ++end) {
        if (end + 1 < points.size() && !is_bend(end)) continue;
        std::span<st_coord> stretch = points.subspan(start, end - start + 1);
        if (!gx_te_geo_bend_filter_crd(stretch, default_work_tolerance, true)) return 0;
        for (const st_coord& point : stretch.subspan(1)) points[kept++] = point;
        start = end;
    }
    points = points.first(kept);
    return 1;
}

int gx_te_buffer_filter_coords(point_buffer& points, const gx_te_tol& tol) {
    std::span<st_coord> kept = points.span();
    gx_te_geo_dist_filter_crd(kept, std::max(tol.dist_filter, default_work_tolerance), true);
    const int done = tol.bend_filter > default_work_tolerance ? gx_te_geo_bend_filter_crd(kept, tol.bend_filter, true)
                                                              : drop_collinear_points(kept);
    points.keep_first(kept.size());
    return done;
}

int gx_te_buffer_chain_cross_ring(gx_te_encode& encode, point_buffer& points, buffer_mode mode) {
    if (points.empty()) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    if (!gx_te_buffer_filter_coords(points, encode.keys.tol)) return 0;

    const double tol = std::max(encode.keys.tol.same_tol, default_work_tolerance);
    if (std::ranges::all_of(points, [&](const st_coord& p) { return same_fuzzy_point(p, points.front(), tol); })) {
        return (mode != buffer_mode::two_sided && is_shrinking(encode)) || gx_te_buffer_chain_node(encode, points[0]);
    }
    return gx_te_buffer_chain_poly(encode, points.span(), mode);
}

// Buffers a curve as the line of its own stroke, the one that every other operation sees.
int buffer_own_stroke(gx_te_encode& encode, st_curve& curve, point_buffer& points) {
    return copy_curve_vertices(curve, points) && gx_te_buffer_chain_cross_ring(encode, points, buffer_mode::two_sided);
}

// Buffers a string of arcs as the line of its own stroke. A coarser stroke, such as that of the buffer's own arcs,
// would lie inside the arc by more than a narrow width, and the zone would miss the arc between its points.
int gx_te_buffer_chain_arc(gx_te_encode& encode, st_curve& curve) {
    point_buffer points;
    if (!copy_control_points(curve, points)) return 0;
    if (points.size() < 3) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    st_coord centre;
    double radius;
    if (points.size() == 3 && !gx_cogo_arc_center_radius(&points[0], &points[1], &points[2], &centre, &radius)) {
        return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    }
    return buffer_own_stroke(encode, curve, points);
}

int gx_te_buffer_chains_from_linear(gx_te_encode& encode, st_curve& curve) {
    if (is_forbidden_width(encode) || !is_usable_curve(curve)) return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    point_buffer points;
    if (curve.kind != VXGEO_ARC) return buffer_own_stroke(encode, curve, points);
    if (is_circle_curve(curve)) {
        if (!copy_control_points(curve, points)) return 0;
        const st_coord centre = points[1];
        const double radius = distance_2d(points[0], centre);
        const std::optional<bool> holds = outer_ring_holds_circle(encode, centre, radius);
        if (!holds) return encode_report.engine_memory();
        if (*holds) return gx_te_buffer_chain_circle(encode, centre, radius);
        // Too narrow a zone for the stroked rings: it follows the circle's own stroke, as about a closed line.
        return buffer_own_stroke(encode, curve, points);
    }
    return gx_te_buffer_chain_arc(encode, curve);
}

int gx_te_buffer_chains_from_path(gx_te_encode& encode, st_path& path, buffer_mode mode) {
    point_buffer points;
    return copy_path_vertices(path, points) && gx_te_buffer_chain_cross_ring(encode, points, mode);
}

int gx_te_buffer_chains_from_surface(gx_te_encode& encode, st_polygon& polygon) {
    count_input(encode, polygon.valid ? GX_TE_COUNT_SURFACES : GX_TE_COUNT_OPEN_SURFACES);
    if (!gx_te_buffer_chains_from_path(encode, polygon.exterior, buffer_mode::exterior)) return 0;
    const int32_t exterior_end = row_count(encode.pending);
    if (is_refused(encode) || exterior_end == 0) return 1;

    for (st_path& hole : holes_of(polygon)) {
        take_new_pid(encode);
        if (!gx_te_buffer_chains_from_path(encode, hole, buffer_mode::hole)) return 0;
        encode.status = GX_TE_STATUS_OK;  // a hole that cannot be buffered is passed over
    }
    const auto is_cutter = [](const gx_te_chain& chain) { return is_live(chain) && is_region(chain); };
    const bool holes_grew = is_shrinking(encode) && std::ranges::any_of(chains_of(encode.pending), is_cutter);
    return !holes_grew || cut_away_outside(encode, exterior_end);
}

}  // namespace

int gx_te_encode_feature_buffer(gx_te_encode& encode, st_geometric_primitive& primitive) {
    gx_te_parent_flag_set(encode.keys.key, GX_TE_PARENT_SURFACE);
    take_new_pid(encode);
    switch (primitive.type) {
        case VXGEO_POINT: return gx_te_buffer_chain_node(encode, primitive.body.point.coord);
        case VXGEO_CURVE: return gx_te_buffer_chains_from_linear(encode, primitive.body.curve);
        case VXGEO_PATH: return gx_te_buffer_chains_from_path(encode, primitive.body.path, buffer_mode::exterior);
        default: return gx_te_buffer_chains_from_surface(encode, primitive.body.polygon);
    }
}
