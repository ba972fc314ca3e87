/*
 * Walks every coordinate a geometry holds, either to measure its vertices or to shift the whole
 * record in place. One walk hands out the vertex lists, the other the single points beside them.
 * The box needs the first alone, while a move runs both, so that cached vertices, centroids and
 * envelopes stay in step with the stored coordinates without being rebuilt. The two walks cover
 * different fields: a field named in both would be moved twice.
 */
#include "geometry/translate.hpp"

#include "geometry/views.hpp"

namespace {

// Visits every coordinate list of the primitives: stored, densified and joined. The views of a const geometry are
// not const.
template <class Visit>
void for_each_vertex_list(const spatialobject& geometry, Visit visit) {
    const auto curve_lists = [&](st_curve& curve) {
        visit(coords_of(curve));
        // Null until the curve is densified, and then read as an empty list, so the walk builds no
        // cache.
        visit(elements<st_coord>(curve.expanded));
    };
    const auto path_lists = [&](st_path& path) {
        for (st_curve& curve : curves_of(path)) curve_lists(curve);
        visit(elements<st_coord>(path.vertices));
    };
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        auto& body = primitive.body;
        switch (primitive.type) {
            // A point has no list, so its coordinate is passed as a list of one.
            case VXGEO_POINT: visit(std::span<st_coord>(&body.point.coord, 1)); break;
            case VXGEO_CURVE: curve_lists(body.curve); break;
            case VXGEO_PATH: path_lists(body.path); break;
            case VXGEO_POLYGON:
                path_lists(body.polygon.exterior);
                for (st_path& hole : holes_of(body.polygon)) path_lists(hole);
                break;
            default: break;
        }
    }
}

// The points that are not vertices: centroids, envelope corners and pointers.
template <class Visit>
void for_each_other_point(spatialobject& geometry, Visit visit) {
    const auto curve_points = [&](st_curve& curve) {
        visit(curve.centroid);
        // The tangent points are visited for splines only, and each only when its mode bit is set.
        if (curve.kind != VXGEO_SPLINE) return;
        if (curve.tangents.mode & VXGEO_TANGENT_START) visit(curve.tangents.start);
        if (curve.tangents.mode & VXGEO_TANGENT_END) visit(curve.tangents.end);
    };
    const auto path_points = [&](st_path& path) {
        visit(path.centroid);
        for (st_curve& curve : curves_of(path)) curve_points(curve);
    };
    for (st_coord* point : {&geometry.centroid, &geometry.orientation, &geometry.llb, &geometry.urt}) visit(*point);
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        visit(primitive.llb);
        visit(primitive.urt);
        auto& body = primitive.body;
        switch (primitive.type) {
            case VXGEO_POINT:
                // The orientation record is optional, so a point may have none.
                if (body.point.dynamic) visit(body.point.dynamic->orientation);
                break;
            case VXGEO_CURVE: curve_points(body.curve); break;
            case VXGEO_PATH: path_points(body.path); break;
            case VXGEO_POLYGON:
                visit(body.polygon.centroid);
                path_points(body.polygon.exterior);
                for (st_path& hole : holes_of(body.polygon)) path_points(hole);
                break;
            default: break;
        }
    }
}

}  // namespace

// Vertices (1, 5) and (4, 2) give x from 1 to 4 and y from 2 to 5. Lists not yet built add
// nothing, so an arc counts with its defining coordinates alone until it is densified.
box2d vertex_box(const spatialobject& geometry) {
    box2d box = empty_box;
    for_each_vertex_list(geometry, [&](std::span<const st_coord> vertices) {
        for (const st_coord& vertex : vertices) {
            if (!is_unset(vertex)) box = united(box, box_of(vertex));
        }
    });
    return box;
}

void translate_geometry(spatialobject& geometry, const vector_2d& offset) {
    const auto move = [&](st_coord& point) {
        // With the offset added, an unset point could pass for a real one.
        if (is_unset(point)) return;
        point.x += offset.x;
        point.y += offset.y;
    };
    for_each_vertex_list(geometry, [&](std::span<st_coord> vertices) {
        for (st_coord& vertex : vertices) move(vertex);
    });
    for_each_other_point(geometry, move);
}
