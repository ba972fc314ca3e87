// Dropping primitives by kind, from an input before it is encoded or from a result before it is stored.
#include "engine/core/output.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

namespace {

// Decides primitive by primitive whether the filter's flags keep it, and frees and unlinks those
// they do not. Whether a step worked and whether the primitive stays are separate answers: the
// return value is 0 on failure only, and `keep` carries the verdict. Polygons are repaired before
// their validity is judged, so a polygon can be changed and still be kept.
bool is_joined(const st_path& path) { return path.contiguous && path.vertices; }
bool is_closed_ring(const st_path& path) { return is_joined(path) && path.closed; }

// The flag for all curves outranks those for single kinds. A kind without a flag of its own is
// kept.
bool drops_curve(const gx_te_filter& filter, const st_curve& curve) {
    if (filter.drop[GX_TE_DROP_CURVES]) return true;
    switch (curve.kind) {
        case VXGEO_POLYLINE: return filter.drop[GX_TE_DROP_POLYLINES];
        case VXGEO_ARC: return filter.drop[curve.closed ? GX_TE_DROP_CLOSED_ARCS : GX_TE_DROP_OPEN_ARCS];
        case VXGEO_BEZIER:
        case VXGEO_SPLINE: return filter.drop[GX_TE_DROP_SPLINES];
        default: return false;
    }
}

}  // namespace

bool gx_te_validate_filter(const gx_te_filter& filter) {
    for (int flag = 0; flag < GX_TE_FILTER_FLAGS; ++flag) {
        // Dropping open holes alters polygons but drops no primitive, so that flag alone does not
        // make `gx_te_filter_geom_out` walk the list.
        if (filter.drop[flag] && flag != GX_TE_DROP_OPEN_HOLES) return true;
    }
    return false;
}

int gx_te_encode_repair_open_surface(st_polygon& polygon, const gx_te_filter& filter) {
    if (polygon.valid) return 1;
    if (!for_each_ring(polygon, join_if_possible)) return 0;
    if (!is_joined(polygon.exterior)) return 1;

    // Counted before any hole goes, for the two comparisons below. With two holes, one of them
    // open and dropped, `holes` stays 2 and the polygon is valid if the rings left are closed.
    const size_t holes = holes_of(polygon).size();
    if (filter.drop[GX_TE_DROP_OPEN_HOLES]) {
        remove_where<st_path>(polygon.interiors, [](st_path& hole) {
            if (is_closed_ring(hole)) return false;
            // The hole is freed inside the test that unlinks it, so the test must run once per
            // hole.
            vxgeo_free_path(hole);
            return true;
        });
    }
    polygon.valid = holes > 0 && for_each_ring(polygon, is_closed_ring);
    if (holes_of(polygon).size() < holes) {
        if (holes_of(polygon).empty()) discard_list(polygon.interiors);
        int valid;
        vxgeo_check_polygon(polygon, &valid);
    }
    return 1;
}

int gx_te_filter_geom_check(st_geometric_primitive& primitive, const gx_te_filter& filter, bool& keep) {
    keep = !filter.drop[GX_TE_DROP_EVERYTHING];
    if (!keep) return 1;
    switch (primitive.type) {
        case VXGEO_POINT: keep = !filter.drop[GX_TE_DROP_POINTS]; break;
        case VXGEO_CURVE: keep = !drops_curve(filter, primitive.body.curve); break;
        case VXGEO_PATH:
            keep = !filter.drop[GX_TE_DROP_PATHS];
            // Joining changes the path, so it is tried only when the answer matters.
            if (!keep || !filter.drop[GX_TE_DROP_BROKEN_PATHS]) break;
            if (!join_if_possible(primitive.body.path)) return 0;
            keep = is_joined(primitive.body.path);
            break;
        case VXGEO_POLYGON:
            keep = !filter.drop[GX_TE_DROP_POLYGONS];
            if (!keep) break;
            if (!gx_te_encode_repair_open_surface(primitive.body.polygon, filter)) return 0;
            keep = primitive.body.polygon.valid || !filter.drop[GX_TE_DROP_INVALID_POLYGONS];
            break;
        default: break;
    }
    return 1;
}

int gx_te_filter_geom_out(spatialobject& geometry, const gx_te_filter& filter) {
    if (!gx_te_validate_filter(filter)) return 1;
    bool ok = true;
    remove_where<st_geometric_primitive>(geometry.primitives, [&](st_geometric_primitive& primitive) {
        bool keep = true;
        // After a failure `ok` short-circuits the check, so the remaining primitives are kept
        // untouched. Those already dropped stay dropped.
        ok = ok && gx_te_filter_geom_check(primitive, filter, keep);
        if (!ok || keep) return false;
        vxgeo_free_geometric_primitive(primitive);
        return true;
    });
    return ok;
}
