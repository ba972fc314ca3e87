/*
 * Copies input vertices into buffers for the encoders, and takes finished chains through `pending`
 * to the run's list while keeping the run's statistics. The copying functions answer 1 with an
 * empty buffer for input that cannot be used, and 0 when memory runs out. A chain is counted on
 * its way into `pending`, and the later move to the target counts nothing again. Only a REGION's
 * length may be held back there and settled afterwards.
 */
#include "engine/encode/encoding.hpp"

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/noding/noding.hpp"

namespace {

// The memory estimate uses the record sizes of the 32-bit build everywhere, so that statistics compare.
constexpr uint32_t bytes_per_chain = 176;
constexpr uint32_t bytes_per_vertex = 32;
constexpr uint32_t bytes_per_dynamic = 32;

void count_by_type(gx_te_statistics& stats, const gx_te_chain& chain) {
    // A region raises the dimension and nothing else here, though count_chain still includes its
    // vertices in the memory estimate and the maximum.
    if (is_region(chain)) return raise_dimension(stats.max_dim, GX_TE_TOPOLOGY_SURFACE);
    raise_dimension(stats.max_dim, is_node(chain) ? GX_TE_TOPOLOGY_NODE : GX_TE_TOPOLOGY_LINEAR);
    stats.counts[GX_TE_COUNT_VERTICES] += count_of(chain.coords);
    // Five vertices add 4 segments, a single one adds 0. Callers let only chains with vertices
    // through, so the subtraction cannot go below zero.
    stats.counts[GX_TE_COUNT_SEGMENTS] += count_of(chain.coords) - 1;
    stats.counts[GX_TE_COUNT_POINTS] += is_node(chain);
    stats.counts[GX_TE_COUNT_ARCS] += chain.type == chain_type::arc;
    stats.counts[GX_TE_COUNT_CIRCLES] += chain.type == chain_type::circle;
    stats.counts[GX_TE_COUNT_CURVES] += chain.type == chain_type::curve;
}

// Everything that loading a chain counts but its length.
void count_chain(gx_te_statistics& stats, const gx_te_chain& chain, double tol) {
    const uint32_t vertices = count_of(chain.coords);
    gx_te_geo_mer_union(stats.accumulated, chain.mer);
    stats.max_tol = std::max(stats.max_tol, tol);
    stats.max_vertices = std::max(stats.max_vertices, vertices);
    // A chain of 5 vertices with a `dyn` adds 176 + 32 * 5 + 32 = 368 bytes.
    stats.memory += bytes_per_chain + bytes_per_vertex * vertices + (chain.dyn ? bytes_per_dynamic : 0);
    count_by_type(stats, chain);
}

int measure_length(gx_te_statistics& stats, const gx_te_chain& chain) {
    double length, shortest;
    if (!gx_te_geo_chain_length(chain, length, shortest)) return 0;
    if (length > 0) {
        // A negative minimum means that nothing has been measured yet: from -1, a shortest segment
        // of 4 gives 4, and a later 2.5 gives 2.5. Chains without length are kept out, or they
        // would pull it to 0.
        stats.min_segment = stats.min_segment < 0 ? shortest : std::min(stats.min_segment, shortest);
        stats.max_chain_length = std::max(stats.max_chain_length, length);
    }
    return 1;
}

bool is_counted(const gx_te_chain& chain) { return is_live(chain) && count_of(chain.coords) > 0; }

}  // namespace

void gx_te_encode_init(gx_te_encode& encode, gx_te_rules& rules, const gx_te_keys& keys) {
    encode.rules = &rules;
    encode.keys = keys;
    // Replaces the record's default role; an encoder's caller may still choose another after this.
    encode.cross_role = loop_role_keep_all;
}

// Leaves null behind, so a second call finds nothing to free.
void gx_te_encode_free(gx_te_encode& encode) { const owned_chain_list dropped(std::exchange(encode.pending, nullptr)); }

uint32_t dimension_of(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_POINT: return GX_TE_TOPOLOGY_NODE;
        case VXGEO_CURVE:
        case VXGEO_PATH: return GX_TE_TOPOLOGY_LINEAR;
        case VXGEO_POLYGON: return GX_TE_TOPOLOGY_SURFACE;
        default: return GX_TE_TOPOLOGY_ANY;
    }
}

bool is_closed_run(const gx_te_encode& encode, std::span<const st_coord> points) {
    // A single point counts as closed, being its own first and last; an empty run does not.
    return !points.empty() && same_fuzzy_point(points.front(), points.back(), encode.keys.tol.same_tol);
}

int gx_te_chains_from_coords(std::span<const st_coord> coords, bool keep_direction, point_buffer& points) {
    // The buffer is emptied before `coords` is read, so `coords` must not point into it.
    points.clear();
    if (!points.append_all(coords)) return 0;
    if (!keep_direction) std::ranges::reverse(points);
    return 1;
}

int copy_control_points(const st_curve& curve, point_buffer& points) {
    return gx_te_chains_from_coords(coords_of(curve), curve.direction != VXGEO_REVERSE, points);
}

int copy_curve_vertices(st_curve& curve, point_buffer& points) {
    if (curve.kind == VXGEO_POLYLINE) return copy_control_points(curve, points);
    points.clear();
    if (!is_usable_curve(curve)) return 1;
    // A curve that passed its check can only fail to be densified for want of memory.
    const std::span<const st_coord> vertices = vertices_of(curve);
    return !vertices.empty() && points.append_all(vertices);
}

bool is_one_polyline(const st_path& path) {
    const std::span<const st_curve> curves = curves_of(path);
    return path.contiguous && curves.size() == 1 && curves[0].kind == VXGEO_POLYLINE;
}

int copy_path_vertices(st_path& path, point_buffer& points) {
    const std::span<st_curve> curves = curves_of(path);
    // A lone polyline needs no join, and its direction is applied while copying.
    if (is_one_polyline(path)) return copy_control_points(curves[0], points);
    points.clear();
    // Left without vertices, which the caller refuses; a join would only report what is known.
    if (curves.empty() || cannot_be_joined(path)) return 1;
    // Joined anew, because a writer may have reversed the cached vertices.
    if (vxgeo_path(&path)) return points.append_all(elements<st_coord>(path.vertices));
    // A join that failed for want of memory leaves the path joinable, and the run cannot go on without it.
    return cannot_be_joined(path);
}

int gx_te_encode_chain_load(gx_te_encode& encode, gx_te_chain& chain) {
    if (!is_live(chain)) return 1;
    gx_te_statistics& stats = encode.rules->stats;
    // Regions are tallied by operand even when they have no vertices, unlike everything counted
    // below.
    if (is_region(chain)) ++(is_second_operand(chain.lookup) ? stats.regions_keyed : stats.regions_unkeyed);
    if (is_counted(chain)) count_chain(stats, chain, encode.keys.tol.end_tol);
    // A chain with nothing to measure, or a region whose length is deferred, passes as measured.
    // Measuring comes before the move, while the chain still has its vertices.
    const bool measured =
        !is_counted(chain) || (encode.defers_region_length && is_region(chain)) || measure_length(stats, chain);
    if (measured && move_chain_to(encode.pending, chain)) return 1;
    // The estimate already includes the chain that failed, if it had vertices.
    return stats.memory == 0 ? encode_report.engine_memory()
                             : encode_report.engine_memory(static_cast<int>(stats.memory));
}

// For chains that do not go through `pending`: the regions are not tallied by operand, and no
// length is deferred.
int gx_te_encode_statistics(gx_te_statistics& stats, const gx_te_chain& chain, double tol) {
    if (!is_counted(chain)) return 1;
    count_chain(stats, chain, tol);
    return measure_length(stats, chain);
}

int gx_te_encode_region_length(gx_te_encode& encode, int32_t row, bool from_same_points) {
    if (row >= row_count(encode.pending)) return 1;
    const gx_te_chain& region = chain_at(encode.pending, row);
    if (!is_counted(region)) return 1;
    // Encoding copies each point that it keeps as it is, so a chain from the same points that lost none is the same.
    const auto is_same_chain = [&](const gx_te_chain& edges) {
        // A curved chain is ruled out because its vertices alone do not give its length.
        return is_counted(edges) && !is_curved(edges) && count_of(edges.coords) == count_of(region.coords);
    };
    // Exactly one chain must follow the region: with the region at row 3 and 5 rows in the list,
    // the edges are at row 4. The row test comes before the access, which would otherwise run past
    // the end when the region is last.
    const bool repeated =
        from_same_points && row + 2 == row_count(encode.pending) && is_same_chain(chain_at(encode.pending, row + 1));
    return repeated || measure_length(encode.rules->stats, region);
}

int gx_te_encode_load_chains(nlst* pending, nlst* target) {
    // Stops at the first move that fails; chains moved before it stay in the target.
    return std::ranges::all_of(chains_of(pending),
                               [&](gx_te_chain& chain) { return !is_live(chain) || move_chain_to(target, chain); });
}
