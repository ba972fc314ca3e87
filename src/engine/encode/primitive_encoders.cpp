#include "engine/encode/primitive_encoders.hpp"

#include "cogo/crossing_verdicts.hpp"
#include "cogo/ring.hpp"
#include "engine/core/events.hpp"
#include "engine/encode/chain_encoders.hpp"
#include "runtime/scope_guard.hpp"

namespace {

// Marks the key with the kind of its source, and the run with that dimension.
void note_source(gx_te_encode& encode, uint32_t dimension) {
    if (dimension == GX_TE_TOPOLOGY_LINEAR) gx_te_parent_flag_set(encode.keys.key, GX_TE_PARENT_LINEAR);
    if (dimension == GX_TE_TOPOLOGY_SURFACE) gx_te_parent_flag_set(encode.keys.key, GX_TE_PARENT_SURFACE);
    raise_dimension(encode.rules->stats.max_dim, dimension);
}

// Encodes the rings with the key inside the exterior (on its right) and outside the holes.
template <class EncodeRing>
int encode_rings(gx_te_encode& encode, st_polygon& polygon, EncodeRing encode_ring) {
    encode.side = chain_side::right;
    if (!encode_ring(polygon.exterior)) return 0;
    encode.side = chain_side::left;
    return encode_each(encode, holes_of(polygon), encode_ring);
}

// ---- For overlays

int gx_te_chains_from_node(gx_te_encode& encode, const st_point& point) {
    return gx_te_encode_chain_node(encode, point.coord, point.dynamic);
}

int encode_spline(gx_te_encode& encode, const st_curve& curve, std::span<st_coord> points) {
    gx_te_tangent tangents;
    if (curve.kind == VXGEO_SPLINE && !gx_te_geo_encode_curve_tangent(curve, tangents)) return 0;
    if (curve.direction == VXGEO_REVERSE) tangents = reversed_tangents(tangents);
    return gx_te_encode_chain_curve(encode, points, tangents);
}

int gx_te_chains_from_linear(gx_te_encode& encode, st_curve& curve) {
    if (!is_usable_curve(curve)) return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    point_buffer points;
    if (encode.rules->linearize || curve.kind == VXGEO_POLYLINE) {
        return copy_curve_vertices(curve, points) && gx_te_encode_chain_path(encode, points.span());
    }
    if (!copy_control_points(curve, points)) return 0;
    if (is_circle_curve(curve)) return gx_te_encode_chain_circle(encode, points[1], distance_2d(points[0], points[1]));
    if (curve.kind == VXGEO_ARC) return gx_te_encode_chain_arc(encode, points.span());
    return encode_spline(encode, curve, points.span());
}

int encode_curves(gx_te_encode& encode, const st_path& path) {
    encode.curve_row = 0;
    return encode_each(encode, curves_of(path), [&](st_curve& curve) {
        const int done = gx_te_chains_from_linear(encode, curve);
        ++encode.curve_row;
        return done;
    });
}

// The edges of a ring that crosses or touches itself: its loops, each on its own.
int gx_te_chains_from_cross_path(gx_te_encode& encode, std::span<const st_coord> ring) {
    point_buffer edges;
    if (!edges.append_all(ring)) return 0;
    // Cleaning may remove what looked like a crossing, and then no splitting turns the ring.
    turn_clockwise(edges.span());
    return gx_te_encode_chain_path_cross(encode, edges.span());
}

// Whether the ring, as it was copied, is its path's only curve, and closes exactly. Closing it then moves no vertex in
// the plane, so the curve's own copy turns clockwise just as the ring does.
bool is_whole_curve(const st_path& path, std::span<const st_coord> ring) {
    return is_one_polyline(path) && same_xy(ring.front(), ring.back());
}

// Whether the ring that a region was encoded from still holds the curve's own vertices as its edges take them. Encoding
// moves no vertex where it neither sets z nor thins, and the ring turned to run clockwise repeats its first vertex at
// the end, where the turned curve repeats its last: they are the same where the curve's ends are.
bool ring_repeats_curve(const gx_te_encode& encode, const st_curve& curve, bool reversed) {
    const std::span<const st_coord> vertices = coords_of(curve);
    return !thins_vertices(encode.keys.tol) && !sets_z(encode.rules->zcrd) &&
           (!reversed || same_bytes(vertices.first(1), vertices.last(1)));
}

// The path chain of a ring that is one curve, whose region was encoded from `ring` at `region_row`, the curve turned
// clockwise. Tells whether the chain was encoded from `ring` as well, and so from the region's vertices.
int encode_edges_of_whole_curve(gx_te_encode& encode, const st_path& path, std::span<st_coord> ring, bool reversed,
                                int32_t region_row, bool& from_ring) {
    st_curve& curve = curves_of(path)[0];
    if (!is_usable_curve(curve)) return refuse(encode, GX_TE_ERROR_INVALID_PRIMITIVE);
    from_ring = ring_repeats_curve(encode, curve, reversed);
    if (from_ring) {
        const scope_guard forget_region([&] { encode.located_row = no_row; });
        encode.located_row = region_row;
        return gx_te_encode_chain_oriented_path(encode, ring);
    }
    point_buffer points;
    if (!copy_control_points(curve, points)) return 0;
    if (reversed) std::ranges::reverse(points);
    return gx_te_encode_chain_oriented_path(encode, points.span());
}

// The region and the path chain of a ring that is one curve, with the ring's orientation found once for both. The
// path chain mostly has the region's vertices, and then its length is measured once for both.
int encode_whole_curve(gx_te_encode& encode, const st_path& path, std::span<st_coord> ring, chain_type type) {
    const bool reversed = turn_clockwise(ring);
    const int32_t region_row = row_count(encode.pending);
    bool from_ring = false;
    encode.defers_region_length = true;
    const int encoded =
        gx_te_encode_chain_clockwise_region(encode, ring, type) &&
        (is_refused(encode) || encode_edges_of_whole_curve(encode, path, ring, reversed, region_row, from_ring));
    encode.defers_region_length = false;
    return encoded && gx_te_encode_region_length(encode, region_row, from_ring);
}

int encode_closed_ring(gx_te_encode& encode, const st_path& path, std::span<st_coord> ring) {
    const chain_type type = encode.ring_role == ring_kind::hole ? chain_type::island : chain_type::region;
    const auto encode_region = [&] { return is_refused(encode) || gx_te_encode_chain_region(encode, ring, type); };
    const bool whole_curve = is_whole_curve(path, ring);
    ring.back() = ring.front();

    const int crossing = encode.rules->self_cross_check == 1 ? find_self_crossing_once(ring) : GX_TE_COGO_NONE;
    if (crossing == GX_TE_COGO_NO_MEMORY) return encode_report.engine_memory();
    if (crossing == GX_TE_COGO_FOUND) return gx_te_chains_from_cross_path(encode, ring) && encode_region();

    const scope_guard leave_ring([&] {
        encode.sbnd.clear();
        encode.known_simple = false;
    });
    encode.known_simple = !thins_vertices(encode.keys.tol);
    if (whole_curve) return is_refused(encode) || encode_whole_curve(encode, path, ring, type);
    return gx_te_keep_sbnd(encode, path, ring) && encode_region() && encode_curves(encode, path);
}

// A path of a polygon. One that encloses nothing is encoded as lines.
int gx_te_chains_from_path(gx_te_encode& encode, st_path& path) {
    if (curves_of(path).empty()) return 1;

    const scope_guard restore_key([&, key = encode.keys.key] { encode.keys.key = key; });
    if (encode.ring_role == ring_kind::hole) gx_te_parent_flag_set(encode.keys.key, GX_TE_PARENT_HOLE);

    point_buffer ring;
    if (!copy_path_vertices(path, ring)) return 0;
    if (ring.empty() && encode.keys.filter.drop[GX_TE_DROP_BROKEN_PATHS]) {
        count_input(encode, GX_TE_COUNT_FILTERED);
        return 1;
    }
    const bool encloses = ring.size() >= min_ring_points && is_closed_run(encode, ring.span());
    if (!encloses || encode.ring_role == ring_kind::lines) return encode_curves(encode, path);
    return encode_closed_ring(encode, path, ring.span());
}

// A collapsed ring is put to the host at once, so that it can keep the rest of the polygon.
void ask_about_collapse(gx_te_encode& encode) {
    if (encode.status == GX_TE_ERROR_COLLAPSED && host_tolerates(*encode.rules, encode.status)) {
        encode.status = GX_TE_STATUS_OK;
    }
}

int gx_te_chains_from_surface(gx_te_encode& encode, st_polygon& polygon) {
    gx_te_statistics& stats = encode.rules->stats;
    gx_te_parent_flag_set(encode.keys.key, GX_TE_PARENT_SURFACE);
    count_input(encode, polygon.valid ? GX_TE_COUNT_SURFACES : GX_TE_COUNT_OPEN_SURFACES);
    raise_dimension(stats.max_dim, polygon.valid ? GX_TE_TOPOLOGY_SURFACE : GX_TE_TOPOLOGY_LINEAR);
    stats.parent_ids = std::max(stats.parent_ids, 1u);
    take_last_pid(encode);

    encode.side = chain_side::right;
    encode.ring_role = polygon.valid ? ring_kind::exterior : ring_kind::lines;
    if (!gx_te_chains_from_path(encode, polygon.exterior)) return 0;
    if (is_refused(encode)) {
        ask_about_collapse(encode);
        return 1;
    }

    encode.side = chain_side::left;
    encode.ring_role = ring_kind::hole;
    return encode_each(encode, holes_of(polygon), [&](st_path& hole) {
        if (!gx_te_chains_from_path(encode, hole)) return 0;
        ask_about_collapse(encode);
        return 1;
    });
}

// ---- As vertex lists

// Distances are measured between whole features, so there all primitives of one share its id.
void take_pid_of_primitive(gx_te_encode& encode) {
    is_distance(encode.rules->primary) ? take_last_pid(encode) : take_new_pid(encode);
}

int gx_te_expended_chains_from_node(gx_te_encode& encode, const st_point& point) {
    take_pid_of_primitive(encode);
    return gx_te_chains_from_node(encode, point);
}

int gx_te_expended_chains_from_linear(gx_te_encode& encode, st_curve& curve) {
    take_pid_of_primitive(encode);
    point_buffer points;
    return copy_curve_vertices(curve, points) && gx_te_encode_chain_ring(encode, points.span());
}

int encode_joined(gx_te_encode& encode, st_path& path) {
    point_buffer points;
    return copy_path_vertices(path, points) && gx_te_encode_chain_ring(encode, points.span());
}

int gx_te_expended_chains_from_path(gx_te_encode& encode, st_path& path) {
    take_pid_of_primitive(encode);
    return encode_joined(encode, path);
}

int gx_te_expended_chains_from_surface(gx_te_encode& encode, st_polygon& polygon) {
    take_last_pid(encode);
    return encode_rings(encode, polygon, [&](st_path& ring) { return encode_joined(encode, ring); });
}

// ---- As boundaries

int encode_boundary_of_run(gx_te_encode& encode, std::span<st_coord> points, bool is_ring) {
    if (points.empty()) return refuse(encode, GX_TE_ERROR_BAD_VERTICES);
    if (points.size() == 1) return gx_te_encode_chain_as_nodes(encode, points);
    const st_coord ends[] = {points.front(), points.back()};
    if (!same_fuzzy_point(ends[0], ends[1], engine_tolerance)) return gx_te_encode_chain_as_nodes(encode, ends);
    return !is_ring || gx_te_encode_chain_ring(encode, points);
}

int gx_te_boundary_chains_from_linear(gx_te_encode& encode, st_curve& curve) {
    point_buffer points;
    return copy_curve_vertices(curve, points) && encode_boundary_of_run(encode, points.span(), false);
}

int gx_te_boundary_chains_from_path(gx_te_encode& encode, st_path& path, bool is_ring) {
    point_buffer points;
    return copy_path_vertices(path, points) && encode_boundary_of_run(encode, points.span(), is_ring);
}

int gx_te_boundary_chains_from_surface(gx_te_encode& encode, st_polygon& polygon) {
    return encode_rings(encode, polygon,
                        [&](st_path& ring) { return gx_te_boundary_chains_from_path(encode, ring, true); });
}

// ---- Counting

int counter_of(const st_geometric_primitive& primitive) {
    if (primitive.type == VXGEO_POINT) return GX_TE_COUNT_POINTS;
    if (primitive.type == VXGEO_PATH) return GX_TE_COUNT_PATHS;
    if (primitive.type == VXGEO_POLYGON) return GX_TE_COUNT_SURFACES;
    const st_curve& curve = primitive.body.curve;
    if (curve.kind == VXGEO_ARC) return curve.closed ? GX_TE_COUNT_CIRCLES : GX_TE_COUNT_ARCS;
    return curve.kind == VXGEO_POLYLINE ? GX_TE_COUNT_LINES : GX_TE_COUNT_CURVES;
}

}  // namespace

int gx_te_encode_feature_primitive(gx_te_encode& encode, st_geometric_primitive& primitive) {
    auto& body = primitive.body;
    if (primitive.type == VXGEO_POLYGON) return gx_te_chains_from_surface(encode, body.polygon);
    note_source(encode, dimension_of(primitive));
    switch (primitive.type) {
        case VXGEO_POINT: return gx_te_chains_from_node(encode, body.point);
        case VXGEO_CURVE: return gx_te_chains_from_linear(encode, body.curve);
        default: return encode_curves(encode, body.path);
    }
}

int gx_te_encode_feature_expended(gx_te_encode& encode, st_geometric_primitive& primitive) {
    auto& body = primitive.body;
    note_source(encode, dimension_of(primitive));
    switch (primitive.type) {
        case VXGEO_POINT: return gx_te_expended_chains_from_node(encode, body.point);
        case VXGEO_CURVE: return gx_te_expended_chains_from_linear(encode, body.curve);
        case VXGEO_PATH: return gx_te_expended_chains_from_path(encode, body.path);
        default: return gx_te_expended_chains_from_surface(encode, body.polygon);
    }
}

int gx_te_encode_feature_boundary(gx_te_encode& encode, st_geometric_primitive& primitive) {
    auto& body = primitive.body;
    note_source(encode, dimension_of(primitive) - 1);
    switch (primitive.type) {
        case VXGEO_POINT: return 1;
        case VXGEO_CURVE: return gx_te_boundary_chains_from_linear(encode, body.curve);
        case VXGEO_PATH: return gx_te_boundary_chains_from_path(encode, body.path, false);
        default: return gx_te_boundary_chains_from_surface(encode, body.polygon);
    }
}

void gx_te_encode_feature_loader(gx_te_encode& encode, const st_geometric_primitive& primitive) {
    note_source(encode, dimension_of(primitive));
    count_input(encode, counter_of(primitive));
}
