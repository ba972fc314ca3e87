// Filtered copies of a geometry: the primitives of one type, or all of them with fewer vertices.
#include "cogo/polyline.hpp"
#include "cogo/ring.hpp"
#include "functions/convention.hpp"
#include "geometry/records.hpp"
#include "vxgeo/storage.h"

namespace {

constexpr const char* source = "func_filter";

// Copies the whole input first and then drops the primitives of other types, so `g` itself is
// never changed. An input with no primitive of the wanted type gives an empty output with the csid
// of `g` and still counts as success.
int keep_type(const char* name, int32_t type, spatialobject* g, spatialobject* out) {
    const function_name function{source, name};
    if (!is_finite_input(g)) return function.bad_argument("so1");
    if (!vxgeo_copy_geometry(g, out)) return function.cannot_create();

    // Taken before the removal, since the comparison further down needs the old count.
    const uint32_t count = count_of(out->primitives);
    remove_where<st_geometric_primitive>(out->primitives, [type](st_geometric_primitive& primitive) {
        // The primitive's own storage has to be freed here, before its entry leaves the list.
        if (primitive.type != type) vxgeo_free_geometric_primitive(primitive);
        return primitive.type != type;
    });
    // With nothing kept, nothing of the input's derived data is left either.
    if (!has_primitives(out)) {
        discard_list(out->primitives);
        reset_output(*out, g->csid);
        return 1;
    }
    // The copied centroid describes the full set of primitives, so it holds only if nothing was
    // dropped. With 5 primitives of which 3 are kept, 3 != 5 and it is unset before the output is
    // finished.
    if (count_of(out->primitives) != count) out->centroid = unset_coord;
    return finish_output(function, *out);
}

// Arcs and splines become polylines; a Bezier curve has no vertices on the curve to thin, and stays.
bool func_filter_tol_curve(st_curve& curve, double tol) {
    if (curve.kind != VXGEO_POLYLINE && !is_densified_kind(curve)) return true;
    // An arc or spline too malformed to densify stays too.
    if (is_densified_kind(curve) && !vertex_list_if_any(curve)) return lacks_vertices(curve);
    // Starting from a blank curve means that only the direction is carried over. Kind and tangents
    // of an arc or spline would not fit the thinned coordinates.
    st_curve thinned = blank_curve;
    thinned.direction = curve.direction;
    thinned.coords = vxgeo_curve_filter(&curve, tol);
    if (!thinned.coords) return false;
    // The old curve is freed only now because the filter reads it, and because a failed filter
    // must leave it whole. The plain assignment then hands the new coordinate list to `curve`.
    vxgeo_free_curve(curve);
    curve = thinned;
    return true;
}

// A ring is thinned less and less until it is still a ring. Null on failure.
nlst* thinned_vertices(const st_path& path, double tol) {
    // The cap keeps the halving effective, as an infinite tolerance would stay infinite when
    // halved. A ring that loses too many points at 8 is tried again from its full vertex list at
    // 4, then at 2, and so on.
    for (tol = std::min(tol, std::numeric_limits<double>::max());; tol /= 2) {
        owned_list<st_coord> thinned(vxgeo_filter(path.vertices, tol));
        // An open path takes the first result, however short. A failed filter also leaves here,
        // and its null is what tells the caller.
        if (!thinned.get() || !path.closed || thinned.size() >= min_ring_points) return thinned.release();
        // Ends the loop once the tolerance no longer exceeds the model's: the vertices are then
        // copied unthinned. A zero or negative tolerance gets here in the first round if the ring
        // came out too short.
        if (!(tol > model_tolerance)) return vxgeo_util_copy_object_coord_list(path.vertices);
    }
}

// A contiguous path becomes one polyline.
bool func_filter_tol_path(st_path& path, double tol) {
    if (!join_if_possible(path)) return false;
    // Without a joined vertex list the path has gaps or could not be joined, so its curves are
    // thinned one by one and stay separate.
    if (!path.vertices) {
        return for_each_curve(path, [tol](st_curve& curve) { return func_filter_tol_curve(curve, tol); });
    }

    owned_curve line;
    nlst* curves = nullptr;
    // The replacement is complete before the old path is freed, since the thinning reads
    // `path.vertices` and a failure must not leave a half-emptied path.
    line->coords = thinned_vertices(path, tol);
    if (!line->coords || !move_into(curves, line)) return false;
    vxgeo_free_path(path);
    path.curves = curves;
    path.contiguous = 1;
    return true;
}

// Being short along one axis is enough: with a tolerance of 5, a hole of 100 by 3 is narrow, while
// one of 100 by 5 is not. Rings that are open, not contiguous or made of several curves are never
// judged narrow.
bool is_narrow_ring(const st_path& ring, double tol) {
    if (!ring.closed || !ring.contiguous || count_of(ring.curves) != 1) return false;
    const mer extent = envelope_of_points(vertices_of(curves_of(ring).front()));
    return extent.xmax - extent.xmin < tol || extent.ymax - extent.ymin < tol;
}

// The rings are thinned first, so a hole is judged by the shape it has afterwards. The exterior is
// not tested here, whatever its size.
bool func_filter_tol_polygon(st_polygon& polygon, double tol) {
    if (!for_each_ring(polygon, [tol](st_path& ring) { return func_filter_tol_path(ring, tol); })) return false;
    remove_where<st_path>(polygon.interiors, [tol](st_path& hole) {
        const bool narrow = is_narrow_ring(hole, tol);
        if (narrow) vxgeo_free_path(hole);
        return narrow;
    });
    return true;
}

bool func_filter_tol_primitive(st_geometric_primitive& primitive, double tol) {
    switch (primitive.type) {
        case VXGEO_CURVE: return func_filter_tol_curve(primitive.body.curve, tol);
        case VXGEO_PATH: return func_filter_tol_path(primitive.body.path, tol);
        case VXGEO_POLYGON: return func_filter_tol_polygon(primitive.body.polygon, tol);
        default: return true;
    }
}

// Turns a primitive that is smaller than the tolerance both ways into the centre of its envelope.
bool collapse_if_small(st_geometric_primitive& primitive, double tol) {
    // Both extents must be below the tolerance, unlike for holes: with a tolerance of 5, a
    // primitive of 4 by 2 collapses and one of 30 by 2 stays.
    const mer box = envelope_of(primitive);
    const bool small = box.xmax - box.xmin < tol && box.ymax - box.ymin < tol;
    if (!small || primitive.type == VXGEO_POINT || is_unset(primitive.llb)) return false;

    const double z = has_z(primitive.urt) ? (box.zmin + box.zmax) / 2 : VXGEO_ZNULL;
    // `box` and `z` are copies, so the centre can still be worked out after the primitive they
    // came from is freed.
    vxgeo_free_geometric_primitive(primitive);
    primitive = primitive_of(st_point{{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, z}, nullptr});
    return true;
}

}  // namespace

int func_filter_polygons(spatialobject* g, spatialobject* out) {
    return keep_type("func_filter_polygon", VXGEO_POLYGON, g, out);
}

int func_filter_paths(spatialobject* g, spatialobject* out) {
    return keep_type("func_filter_path", VXGEO_PATH, g, out);
}

int func_filter_curves(spatialobject* g, spatialobject* out) {
    return keep_type("func_filter_curve", VXGEO_CURVE, g, out);
}

int func_filter_points(spatialobject* g, spatialobject* out) {
    return keep_type("func_filter_point", VXGEO_POINT, g, out);
}

int func_filter(spatialobject* g, double tol, spatialobject* out) {
    constexpr function_name function = source;
    if (!is_finite_input(g)) return function.bad_argument("so1");
    if (!out) return function.bad_argument("so_result");
    if (!std::isfinite(tol)) return function.bad_argument("tol");
    reset_output(*out, g->csid);
    if (!vxgeo_copy_geometry(g, out)) return function.cannot_create();
    if (!has_primitives(out)) return 1;

    for (st_geometric_primitive& primitive : primitives_of(*out)) {
        if (!func_filter_tol_primitive(primitive, tol)) return 0;
    }
    // Collapsing reads the primitives' envelopes, so the thinned output is finished before that
    // pass begins.
    if (!finish_output(function, *out)) return 0;

    bool collapsed = false;
    // The `|=` does not short-circuit, so the primitives after the first collapsed one are tested
    // too.
    for (st_geometric_primitive& primitive : primitives_of(*out)) collapsed |= collapse_if_small(primitive, tol);
    // Only a collapse changes the output after it was finished, so only then is it finished a
    // second time.
    return !collapsed || finish_output(function, *out);
}
