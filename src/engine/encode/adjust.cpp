/*
 * Replaces control points by the targets of matching pairs, found in a table ordered by source x.
 * make_adjust_table builds the table, which is then only read. For each primitive,
 * gx_te_encode_feature_adjust fetches the tolerance and works down from polygon to path to curve
 * to point. The table borrows the list of pairs, which must neither be freed nor reordered while
 * the table is in use.
 */
#include "engine/encode/adjust.hpp"

#include "cogo/tolerance.hpp"
#include "engine/encode/primitive_encoders.hpp"
#include "runtime/sort.hpp"

namespace {

void gx_te_encode_adjust_point(st_coord& point, const adjust_table& table, double tol) {
    const gx_te_adjust_pair key{point, point, std::max(std::fabs(tol), engine_tolerance)};
    // Wide enough for the most tolerant pair. For a point at x 10, a tolerance of 0.5 and a
    // largest pair tolerance of 2, sources from x 8 to 12 are tried, plus the small floor at
    // either end.
    const double reach = std::max(key.tol, table.largest_tol) + fuzzy_floor;
    const auto lies_west = [&](const gx_te_adjust_pair& pair) { return pair.source.x < point.x - reach; };

    const gx_te_adjust_pair* nearest = nullptr;
    double least = infinity;
    for (auto pair = std::ranges::partition_point(table.pairs, lies_west);
         pair != table.pairs.end() && pair->source.x <= point.x + reach; ++pair) {
        const bool in_space = has_z(point) && has_z(pair->source);
        const double distance = in_space ? distance_3d(point, pair->source) : distance_2d(point, pair->source);
        // The window limits x alone, so the comparison still decides whether a pair matches. On
        // equal distances the earlier pair wins.
        if (distance < least && gx_te_adjust_pair_compare(*pair, key) == 0) {
            nearest = &*pair;
            least = distance;
        }
    }
    if (nearest) point = nearest->target;
}

void gx_te_encode_adjust_update_coords(std::span<st_coord> coords, size_t stride, const adjust_table& table,
                                       double tol) {
    for (size_t i = 0; i < coords.size(); i += stride) gx_te_encode_adjust_point(coords[i], table, tol);
}

void gx_te_encode_adjust_update_curve(st_curve& curve, const adjust_table& table, double tol) {
    const std::span<st_coord> coords = coords_of(curve);
    const bool is_arc = curve.kind == VXGEO_ARC;
    // In an arc of five points, 0, 2 and 4 move while 1 and 3 stay.
    gx_te_encode_adjust_update_coords(coords, is_arc ? 2 : 1, table, tol);
    // Both ends might have matched different pairs; copying the first keeps the arc exactly
    // closed.
    if (is_arc && curve.closed && !coords.empty()) coords.back() = coords.front();
    discard_list(curve.expanded);
}

void gx_te_encode_adjust_update_path(st_path& path, const adjust_table& table, double tol) {
    for (st_curve& curve : curves_of(path)) gx_te_encode_adjust_update_curve(curve, table, tol);
    discard_list(path.vertices);
}

void gx_te_encode_adjust_update_polygon(st_polygon& polygon, const adjust_table& table, double tol) {
    gx_te_encode_adjust_update_path(polygon.exterior, table, tol);
    for (st_path& hole : holes_of(polygon)) gx_te_encode_adjust_update_path(hole, table, tol);
}

}  // namespace

adjust_table make_adjust_table(nlst* pairs) {
    // The binary search for the first pair in reach depends on this order.
    sort_stably(elements<gx_te_adjust_pair>(pairs), adjust_source_before);
    adjust_table table{elements<gx_te_adjust_pair>(pairs)};
    for (const gx_te_adjust_pair& pair : table.pairs) table.largest_tol = std::max(table.largest_tol, pair.tol);
    return table;
}

void gx_te_encode_feature_adjust(gx_te_encode& encode, st_geometric_primitive& primitive, const adjust_table& table) {
    gx_te_encode_feature_loader(encode, primitive);
    const double tol = encode.keys.tol.end_tol;
    switch (primitive.type) {
        case VXGEO_POINT: return gx_te_encode_adjust_point(primitive.body.point.coord, table, tol);
        case VXGEO_CURVE: return gx_te_encode_adjust_update_curve(primitive.body.curve, table, tol);
        case VXGEO_PATH: return gx_te_encode_adjust_update_path(primitive.body.path, table, tol);
        default: return gx_te_encode_adjust_update_polygon(primitive.body.polygon, table, tol);
    }
}
