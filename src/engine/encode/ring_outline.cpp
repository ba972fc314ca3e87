#include "engine/encode/ring_outline.hpp"

#include <tuple>

#include "cogo/arc.hpp"
#include "cogo/polyline.hpp"

namespace {

enum class corner_kind { arc, point, fold };

// The outline at one vertex of the ring: it comes along a moved segment to `arrival` and goes on from `departure`.
struct gx_te_buffer_corner {
    corner_kind kind;
    st_coord arrival, departure;
    uint32_t arc_start = 0, arc_size = 0;  // where an arc's points lie in the list of all arcs
    std::span<st_coord> arc;               // what clipping has left of them
    bool skip = false;                     // a fold that was cut off
};

using corner_list = scratch_list<gx_te_buffer_corner, 16>;
using arc_points = scratch_list<st_coord>;

struct outline_style {
    double distance;  // positive to the left, which is the outside of a clockwise ring
    uint32_t arc_points;
    int ellipse_mode;
};

// ---- Thinning the ring

// Positive when the moved segments run into each other at the vertex, negative when they open apart.
double closing_turn(const st_coord& before, const st_coord& vertex, const st_coord& after, double distance) {
    return distance > 0 ? turn_at(before, vertex, after) : -turn_at(before, vertex, after);
}

// A mitre takes distance * tan(half the turn) off both segments; where they are too short for that, they fold.
bool folds_at(const st_coord& before, const st_coord& vertex, const st_coord& after, double distance) {
    const double a = distance_2d(before, vertex), b = distance_2d(vertex, after);
    return distance * turn_at(before, vertex, after) > std::min(a, b) * (a * b + dot(vertex - before, after - vertex));
}

// A small pocket whose mouth is narrow beside the distance lies wholly under the zone of its two rims: bridging it
// moves the outline by less than stroking an arc does. Without that, a jagged line's folds would all cross each other.
// Answers how many points of the line are left once the pocket that ends at `rim`, if there is one, is bridged.
size_t length_without_pocket(std::span<const st_coord> line, const st_coord& rim, const outline_style& style) {
    constexpr uint32_t usual_arc_points = 32;
    constexpr size_t most_pocket_points = 32;
    size_t length = line.size();
    if (length < 2 || !folds_at(line[length - 2], line.back(), rim, style.distance)) return length;

    const double radius = std::fabs(style.distance);
    const double widest_mouth = 2 * radius / std::max(style.arc_points, usual_arc_points);
    for (size_t k = line.size() - 1; k > 0 && line.size() - k <= most_pocket_points; --k) {
        if (!(closing_turn(line[k - 1], line[k], rim, style.distance) > 0)) break;
        const double mouth = distance_2d(line[k - 1], rim);
        if (mouth <= widest_mouth && !is_fuzzy_zero(mouth, default_work_tolerance)) length = k;
        if (mouth > radius) break;
    }
    return length;
}

// Copies the ring with y stretched, without repeated points and buried pockets. The copy is closed.
bool thin_ring(std::span<const st_coord> ring, double stretch, const outline_style& style, point_buffer& thinned) {
    for (const st_coord& original : ring) {
        const st_coord point{original.x, original.y * stretch, original.z};
        if (!thinned.empty() && same_fuzzy_point(point, thinned.back(), default_work_tolerance)) continue;
        thinned.keep_first(length_without_pocket(thinned.span(), point, style));
        if (!thinned.append(point)) return false;
    }
    thinned.back() = thinned.front();
    return true;
}

// ---- Corners

// `towards` is a direction from the vertex through the arc.
bool gx_te_buffer_prepare_arc(gx_te_buffer_corner& corner, const st_coord& vertex, vector_2d towards,
                              const outline_style& style, arc_points& arcs) {
    // Well beyond the arc, so that rounding cannot put it on the wrong side of a short chord.
    const double radius = std::fabs(style.distance);
    const st_coord beyond = vertex + (2 * radius / norm(towards)) * towards;
    corner.arc_start = arcs.size();
    if (!append_ellipse_stroke({vertex, corner.arrival, corner.departure, beyond, radius, radius, style.arc_points,
                                style.ellipse_mode, nullptr},
                               arcs)) {
        return false;
    }
    corner.arc_size = arcs.size() - corner.arc_start;
    return true;
}

bool append_corner(const st_coord& before, const st_coord& vertex, const st_coord& after, const outline_style& style,
                   corner_list& corners, arc_points& arcs) {
    const vector_2d in = (vertex - before) / distance_2d(before, vertex);
    const vector_2d out = (after - vertex) / distance_2d(vertex, after);
    const vector_2d shift_in = -style.distance * right_normal(in), shift_out = -style.distance * right_normal(out);
    const st_coord arrival = vertex + shift_in, departure = vertex + shift_out;

    const double noise = std::max(default_work_tolerance, circle_rounding_error(vertex, std::fabs(style.distance)));
    if (!(distance_2d(arrival, departure) > noise)) return corners.append({corner_kind::point, arrival, arrival});

    if (closing_turn(before, vertex, after, style.distance) > 0) {
        if (folds_at(before, vertex, after, style.distance)) {
            return corners.append({corner_kind::fold, arrival, departure});
        }
        // The mitre lies on the bisector, 1 / cos(half the turn) times the distance out. Taken from there rather than
        // from the crossing of the moved segments, it stays sound where they turn by a hair and pass for parallel; a
        // fold in their place would leave a back-step without area in the outline.
        const vector_2d bisector = in + out;  // 2 cos(half the turn) long
        const st_coord mitre = vertex + (2 / squared_norm(bisector)) * (shift_in + shift_out);
        return corners.append({corner_kind::point, mitre, mitre});
    }
    const vector_2d towards = dot(in, out) > 0 ? shift_in + shift_out : in - out;
    return corners.append({corner_kind::arc, arrival, departure}) &&
           gx_te_buffer_prepare_arc(corners.back(), vertex, towards, style, arcs);
}

// ---- Trimming
//
// Next to an arc, a fold usually makes a small loop inside the zone. Cutting those off where they arise leaves most
// outlines without a crossing.

// Which part of an arc a clip keeps.
enum class arc_part { from_crossing, up_to_crossing };

struct hit_list : gx_te_cogo_intr {
    hit_list() : gx_te_cogo_intr{} {}
    hit_list(const hit_list&) = delete;
    hit_list& operator=(const hit_list&) = delete;
    ~hit_list() { gx_te_cogo_intr_free(this); }

    std::span<const gx_te_cogo_intr_item> span() const { return counted_span(items, count); }
};

bool gx_te_buffer_intr_compare_a(const gx_te_cogo_intr_item& s, const gx_te_cogo_intr_item& t) {
    return std::tie(s.index_a, s.distance_a) < std::tie(t.index_a, t.distance_a);
}

bool gx_te_buffer_intr_compare_b(const gx_te_cogo_intr_item& s, const gx_te_cogo_intr_item& t) {
    return std::tie(s.index_b, s.distance_b) < std::tie(t.index_b, t.distance_b);
}

// Whether the later line comes out of the zone there, rather than entering it. A hit at a vertex is left alone.
bool emerges_at(const gx_te_cogo_intr_item& hit, std::span<const st_coord> earlier, std::span<const st_coord> later,
                const outline_style& style) {
    if (hit.distance_a == 0 || hit.distance_b == 0) return false;
    const vector_2d a = earlier[hit.index_a + 1] - earlier[hit.index_a],
                    b = later[hit.index_b + 1] - later[hit.index_b];
    return cross(a, b) * style.distance > 0;
}

// Finds where the loop between two stretches of the outline closes. False without memory.
bool find_loop(std::span<const st_coord> earlier, std::span<const st_coord> later, bool along_earlier,
               const outline_style& style, std::optional<gx_te_cogo_intr_item>& closing) {
    const gx_te_cogo_polyline a = polyline_over(earlier), b = polyline_over(later);
    hit_list hits;
    const int found = gx_te_cogo_int_poly_poly(&a, &b, &hits, GX_TE_COGO_SHARED_ENDS_HIT, 0, nullptr);
    if (found != GX_TE_COGO_FOUND) return found != GX_TE_COGO_NO_MEMORY;
    // The crossing nearest to the fold makes the smallest loop.
    const gx_te_cogo_intr_item nearest = along_earlier ? std::ranges::max(hits.span(), gx_te_buffer_intr_compare_a)
                                                       : std::ranges::min(hits.span(), gx_te_buffer_intr_compare_b);
    if (emerges_at(nearest, earlier, later, style)) closing = nearest;
    return true;
}

void gx_te_buffer_clip_arc(gx_te_buffer_corner& corner, const gx_te_cogo_intr_item& hit, arc_part keep) {
    if (keep == arc_part::from_crossing) {
        corner.arc = corner.arc.subspan(hit.index_b);
        corner.arrival = corner.arc.front() = hit.point;
    } else {
        corner.arc = corner.arc.first(hit.index_a + 2);
        corner.departure = corner.arc.back() = hit.point;
    }
}

// The three corners about a fold. The trimming steps answer false without memory.
struct fold_site {
    gx_te_buffer_corner &before, &fold, &after;
    const outline_style& style;
};

bool gx_te_buffer_clip_arc_by_line(const fold_site& site, gx_te_buffer_corner& corner, std::span<const st_coord> line,
                                   arc_part keep) {
    const bool arc_is_earlier = keep == arc_part::up_to_crossing;
    const std::span<const st_coord> arc = corner.arc;
    std::optional<gx_te_cogo_intr_item> hit;
    if (!find_loop(arc_is_earlier ? arc : line, arc_is_earlier ? line : arc, arc_is_earlier, site.style, hit)) {
        return false;
    }
    if (hit) gx_te_buffer_clip_arc(corner, *hit, keep);
    site.fold.skip = hit.has_value();
    return true;
}

// The arc after the fold, by the segment that leads into the fold.
bool gx_te_buffer_clip_border(const fold_site& site) {
    if (site.fold.skip || site.after.kind != corner_kind::arc) return true;
    const st_coord border[] = {site.before.departure, site.fold.arrival};
    return gx_te_buffer_clip_arc_by_line(site, site.after, border, arc_part::from_crossing);
}

// The arc before the fold, by the segment that leads out of it.
bool gx_te_buffer_clip_arc_tail(const fold_site& site) {
    if (site.fold.skip || site.before.kind != corner_kind::arc) return true;
    const st_coord border[] = {site.fold.departure, site.after.arrival};
    return gx_te_buffer_clip_arc_by_line(site, site.before, border, arc_part::up_to_crossing);
}

void gx_te_buffer_trim_repack(const fold_site& site, const gx_te_cogo_intr_item& hit) {
    gx_te_buffer_clip_arc(site.before, hit, arc_part::up_to_crossing);
    gx_te_buffer_clip_arc(site.after, hit, arc_part::from_crossing);
    site.fold.skip = true;
}

// The arcs on both sides of the fold, by each other.
bool gx_te_buffer_trim_border(const fold_site& site) {
    if (site.before.kind != corner_kind::arc || site.after.kind != corner_kind::arc) return true;
    std::optional<gx_te_cogo_intr_item> hit;
    if (!find_loop(site.before.arc, site.after.arc, true, site.style, hit)) return false;
    if (hit) gx_te_buffer_trim_repack(site, *hit);
    return true;
}

bool gx_te_buffer_trim_outline(corner_list& corners, const outline_style& style) {
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        if (corners[k].kind != corner_kind::fold || corners[k - 1].skip) continue;
        const fold_site site{corners[k - 1], corners[k], corners[k + 1], style};
        if (!gx_te_buffer_trim_border(site) || !gx_te_buffer_clip_border(site) || !gx_te_buffer_clip_arc_tail(site)) {
            return false;
        }
    }
    return true;
}

// ---- Joining

// `arc_point_count`: how many points the arcs of all corners have.
bool gx_te_buffer_form_outline(const corner_list& corners, size_t arc_point_count, point_buffer& outline) {
    // Each corner adds at most its two ends and its arc, and the outline repeats where it starts.
    size_t size = outline.size();
    if (!outline.resize_uninitialised(size + 2 * size_t{corners.size()} + arc_point_count + 1)) return false;
    const std::span<st_coord> points = outline.span();
    points[size++] = corners.back().departure;
    const auto go_to = [&](const st_coord& p) {
        if (!same_xy(p, points[size - 1])) points[size++] = p;
    };
    for (const gx_te_buffer_corner& corner : corners) {
        if (corner.skip) continue;
        go_to(corner.arrival);
        std::ranges::for_each(corner.arc, go_to);
        go_to(corner.departure);
    }
    outline.keep_first(size);
    return true;
}

bool is_too_narrow(std::span<const st_coord> ring, const outline_offset& offset) {
    const mer box = envelope_of_points(ring);
    return box.xmax - box.xmin <= 2 * offset.x || box.ymax - box.ymin <= 2 * offset.y;
}

}  // namespace

int gx_te_buffer_polygon(std::span<const st_coord> ring, const outline_offset& offset, const gx_te_buffer& settings,
                         point_buffer& outline) {
    if (ring.empty() || (offset.inward && is_too_narrow(ring, offset))) return 1;
    const outline_style style{offset.inward ? -offset.x : offset.x, settings.arc_points,
                              static_cast<int>(settings.widths.ellipse_mode)};
    // An elliptic zone is a round one in a plane whose y is stretched.
    const double stretch = offset.x / offset.y;
    point_buffer vertices;
    if (!vertices.reserve(ring.size()) || !thin_ring(ring, stretch, style, vertices)) return 0;
    if (vertices.size() < 3) return 1;

    corner_list corners;
    arc_points arcs;  // of all corners, which refer to them by place until the list has stopped growing
    if (!corners.reserve(vertices.size())) return 0;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const st_coord& after = vertices[i + 1 < vertices.size() ? i + 1 : 1];
        if (!append_corner(vertices[i - 1], vertices[i], after, style, corners, arcs)) return 0;
    }
    for (gx_te_buffer_corner& corner : corners) corner.arc = arcs.span().subspan(corner.arc_start, corner.arc_size);
    if (!gx_te_buffer_trim_outline(corners, style) || !gx_te_buffer_form_outline(corners, arcs.size(), outline)) {
        return 0;
    }
    if (stretch != 1) {
        for (st_coord& point : outline) point.y /= stretch;
    }
    return 1;
}
