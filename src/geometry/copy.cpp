// Deep copies of primitives. A copy never points at its source's lists, not even while it is half made, so that
// releasing it after a failure is always safe.
#include "geometry/records.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"vxgeo_copy"};

// A null result has two meanings: with a null source it is a faithful copy, with a list given it
// is a failure.
bool duplicate_coords(const nlst* coords, nlst*& copy) {
    copy = vxgeo_util_copy_object_coord_list(coords);
    return copy || !coords;
}

// The copy has an owner until it is complete and moved, so a half-made record is released here and
// never enters the list.
template <class Record>
bool append_copy(const Record& record, int (*copy_record)(const Record&, Record&), nlst*& list) {
    owned_record<Record> copy;
    return copy_record(record, *copy) && move_into(list, copy);
}

}  // namespace

nlst* vxgeo_util_copy_object_coord_list(const nlst* coords) {
    if (!coords) return nullptr;
    // An empty list is copied as an empty list, not as null, so that callers can take null for
    // failure.
    return count_of(coords) ? coord_list_of(elements<st_coord>(coords)) : vxgeo_create_coord_list();
}

int vxgeo_util_copy_object_point(const st_point& point, st_point& copy) {
    // If the allocation fails, the copy has its coordinate and a null `dynamic`, which the next
    // line tells apart from a point that had none.
    copy = {point.coord, point.dynamic ? allocate_copy(*point.dynamic).release() : nullptr};
    return copy.dynamic || !point.dynamic || report.cannot_create();
}

int vxgeo_util_copy_object_curve(const st_curve& curve, st_curve& copy) {
    // The assignment also brings in the source's list pointers, so both are cleared before the
    // first step that can fail. It releases nothing, so `copy` must not own lists on entry.
    copy = curve;
    copy.coords = copy.expanded = nullptr;
    // The stroke is copied along with the coordinates, so a copied arc or spline keeps its
    // vertices without being densified again.
    return (duplicate_coords(curve.expanded, copy.expanded) && duplicate_coords(curve.coords, copy.coords)) ||
           report.cannot_create();
}

int vxgeo_util_copy_object_path(const st_path& path, st_path& copy) {
    copy = path;
    copy.curves = copy.vertices = nullptr;
    for (const st_curve& curve : curves_of(path)) {
        if (!vxgeo_util_append_curve_to_list(curve, copy.curves)) return 0;
    }
    // An empty vertex list becomes null here, unlike a curve's coordinates, which stay an empty
    // list.
    return count_of(path.vertices) == 0 || duplicate_coords(path.vertices, copy.vertices);
}

int vxgeo_util_copy_object_polygon_exterior(const st_polygon& polygon, st_polygon& copy) {
    // Replaces the whole record, which leaves `interiors` null.
    copy = {.centroid = polygon.centroid, .valid = polygon.valid};
    return vxgeo_util_copy_object_path(polygon.exterior, copy.exterior);
}

// Appends to the holes that `copy` already has, so it has to follow the exterior copy, which
// resets them.
int vxgeo_util_copy_object_polygon_interior(const st_polygon& polygon, st_polygon& copy) {
    return std::ranges::all_of(
        holes_of(polygon), [&](const st_path& hole) { return vxgeo_util_append_path_to_list(hole, copy.interiors); });
}

int vxgeo_util_copy_object(const st_geometric_primitive& primitive, st_geometric_primitive& copy) {
    // Sets up the body for the type first, since the copy functions below write into the member
    // that the type selects.
    if (!vxgeo_util_primitive_init(primitive.type, copy)) return 0;
    switch (primitive.type) {
        case VXGEO_POINT: return vxgeo_util_copy_object_point(primitive.body.point, copy.body.point);
        case VXGEO_CURVE: return vxgeo_util_copy_object_curve(primitive.body.curve, copy.body.curve);
        case VXGEO_PATH: return vxgeo_util_copy_object_path(primitive.body.path, copy.body.path);
        default:
            return vxgeo_util_copy_object_polygon_exterior(primitive.body.polygon, copy.body.polygon) &&
                   vxgeo_util_copy_object_polygon_interior(primitive.body.polygon, copy.body.polygon);
    }
}

int vxgeo_util_append_primitive_to_list(const st_geometric_primitive& primitive, nlst*& primitives) {
    // The envelope corners `llb` and `urt` are not carried over by this copy;
    // vxgeo_util_copy_geometry sets them itself.
    return append_copy(primitive, vxgeo_util_copy_object, primitives);
}

int vxgeo_util_append_curve_to_list(const st_curve& curve, nlst*& curves) {
    return append_copy(curve, vxgeo_util_copy_object_curve, curves);
}

int vxgeo_util_append_path_to_list(const st_path& path, nlst*& paths) {
    return append_copy(path, vxgeo_util_copy_object_path, paths);
}

int vxgeo_util_copy_geometry(const spatialobject& geometry, spatialobject& copy) {
    copy = geometry;
    copy.primitives = nullptr;
    for (const st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (!vxgeo_util_append_primitive_to_list(primitive, copy.primitives)) return 0;
        // The record just appended is the last one, and is looked up afresh on each pass because
        // the list may have moved as it grew.
        st_geometric_primitive& copied = primitives_of(copy).back();
        copied.llb = primitive.llb;
        copied.urt = primitive.urt;
    }
    return 1;
}
