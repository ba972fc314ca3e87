// The geometry records' life: lists, appending and releasing.
#include "geometry/records.hpp"

#include "runtime/report.hpp"

namespace {

// Creates, fills, inspects and releases the geometry records and the lists that hold them.
// Appending copies a record but not the lists it points to, so the lists pass to the new owner.
// Release runs the other way, from a list through its records down to the lists they own. The
// vxgeo_have functions share one lookup that finds a geometry's sole primitive.
constexpr reporter report{"vxgeo_utilities"};
constexpr reporter engine_report{"gx_te_util"};

constexpr uint32_t first_capacity = 4;
constexpr uint32_t record_increment = 8;
constexpr uint32_t point_increment = 16;
constexpr uint32_t coord_increment = 64;

// The list stays owned until the first record is in it, so a failed append releases it and the
// caller gets null.
template <class Record>
nlst* create_list(uint32_t increment, const Record* first) {
    owned_list<Record> list(nlst_alloc(sizeof(Record), first_capacity, increment, nullptr));
    if (!list.get() || (first && !list.append(*first))) return nullptr;
    return list.release();
}

template <class Record>
void free_records(nlst* list) {
    // The records go first, because the pointers to what they own live in the memory of the list.
    for (Record& record : elements<Record>(list)) record_traits<Record>::release(record);
    discard_list(list);
}

using primitive_body = decltype(st_geometric_primitive::body);

// Gives a pointer into the geometry's own record, not a copy: writes through it change the
// geometry, and it must not outlive the primitive list. The type is compared first because it
// tells which member of the body is in use.
template <class Body>
Body* sole_body(const spatialobject* geometry, int32_t type, Body primitive_body::*body) {
    if (!geometry || count_of(geometry->primitives) != 1) return nullptr;
    st_geometric_primitive& primitive = primitives_of(*geometry).front();
    return primitive.type == type ? &(primitive.body.*body) : nullptr;
}

}  // namespace

int vxgeo_util_primitive_init(int32_t type, st_geometric_primitive& primitive) {
    switch (type) {
        case VXGEO_POINT: primitive = primitive_of(blank_point); return 1;
        case VXGEO_CURVE: primitive = primitive_of(blank_curve); return 1;
        case VXGEO_PATH: primitive = primitive_of(blank_path); return 1;
        case VXGEO_POLYGON: primitive = primitive_of(blank_polygon); return 1;
        default: return report.bad_argument("type");
    }
}

void gx_te_spatialobject_init(spatialobject& geometry, int32_t csid) {
    geometry = blank_geometry;
    geometry.assembled = 1;
    geometry.csid = csid;
}

// The pointer is nulled as it is handed to gx_free, so releasing the same point twice does not
// free the record twice.
void vxgeo_free_point(st_point& point) { gx_free(std::exchange(point.dynamic, nullptr)); }

void vxgeo_free_curve(st_curve& curve) {
    discard_list(curve.coords);
    discard_list(curve.expanded);
}

void vxgeo_free_path(st_path& path) {
    vxgeo_free_curve_list(std::exchange(path.curves, nullptr));
    discard_list(path.vertices);
}

// The exterior is part of the polygon record and has just its contents released, whereas the holes
// are a list of their own that goes entirely.
void vxgeo_free_polygon(st_polygon& polygon) {
    vxgeo_free_path(polygon.exterior);
    vxgeo_free_path_list(std::exchange(polygon.interiors, nullptr));
}

void vxgeo_free_geometric_primitive(st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_POINT: return vxgeo_free_point(primitive.body.point);
        case VXGEO_CURVE: return vxgeo_free_curve(primitive.body.curve);
        case VXGEO_PATH: return vxgeo_free_path(primitive.body.path);
        case VXGEO_POLYGON: return vxgeo_free_polygon(primitive.body.polygon);
        default: return;
    }
}

// Releases the primitives and leaves the envelope and flags as they were. The result is 1 even for
// null.
int vxgeo_free_geometry(spatialobject* geometry) {
    if (geometry) vxgeo_free_geometry_list(std::exchange(geometry->primitives, nullptr));
    return 1;
}

// Makes the geometry forget its derived lists, the expanded coordinates of curves and the joined
// vertices of paths. A null vertex list is what makes vxgeo_path_rotation and the inside tests
// join the curves again. The lists are not freed here.
int vxgeo_clear_geometry(spatialobject* geometry) {
    for (st_geometric_primitive& primitive : primitives_of(geometry ? *geometry : blank_geometry)) {
        for_each_curve(primitive, [](st_curve& curve) {
            curve.expanded = nullptr;
            return true;
        });
        for_each_path(primitive, [](st_path& path) {
            path.vertices = nullptr;
            return true;
        });
    }
    return 1;
}

void vxgeo_free_curve_list(nlst* curves) { free_records<st_curve>(curves); }
void vxgeo_free_path_list(nlst* paths) { free_records<st_path>(paths); }
void vxgeo_free_geometry_list(nlst* primitives) { free_records<st_geometric_primitive>(primitives); }

nlst* vxgeo_create_geometry_list(const st_geometric_primitive* first) { return create_list(record_increment, first); }
nlst* vxgeo_create_path_list(const st_path* first) { return create_list(record_increment, first); }
nlst* vxgeo_create_curve_list(const st_curve* first) { return create_list(record_increment, first); }
nlst* vxgeo_create_point_list(const st_point* first) { return create_list(point_increment, first); }
nlst* vxgeo_create_coord_list(const st_coord* first) { return create_list(coord_increment, first); }

nlst* vxgeo_alloc_coord_list(uint32_t n) {
    // Asking for room for 0 gives the usual first capacity.
    return nlst_alloc(sizeof(st_coord), n ? n : first_capacity, coord_increment, nullptr);
}

nlst* vxgeo_create_coord_list_from_array(const st_coord* coords, uint32_t n) {
    owned_list<st_coord> list(nlst_alloc(sizeof(st_coord), n, coord_increment, nullptr));
    if (!list.get() || (coords && !list.append_all({coords, n}))) return nullptr;
    return list.release();
}

int vxgeo_add_coord_list(nlst* list, const void* element) {
    constexpr uint32_t growth = 4;
    // The increment grows fourfold with the list, which keeps the number of enlargements small.
    // Starting from 64, it becomes 256 when the tally reaches 256, and 1024 when that reaches
    // 1024.
    if (list && list->tally / growth >= list->increment) nlst_set_inc(list, list->increment * growth);
    return nlst_add(list, element);
}

int vxgeo_add_curve_list(nlst* list, const void* curve) { return nlst_add(list, curve); }
int vxgeo_add_path_list(nlst* list, const void* path) { return nlst_add(list, path); }
int vxgeo_add_geometry_list(nlst* list, const void* primitive) { return nlst_add(list, primitive); }

int gx_te_append_item_to_list(nlst** list, const void* item, uint32_t size) {
    constexpr uint32_t capacity = 3, increment = 2;
    if (!list || !item) return engine_report.engine_fault();
    // The size matters just for a new list; an existing one must already hold items of that size.
    // If the append then fails, the new list stays with the caller.
    if (!*list) *list = nlst_alloc(size, capacity, increment, nullptr);
    return *list && nlst_add(*list, item);
}

int vxgeo_util_add_new_primitive(const st_geometric_primitive& primitive, spatialobject& geometry) {
    if (!geometry.primitives) geometry.primitives = vxgeo_create_geometry_list();
    // A list that could not be created and a failed append end in the same report.
    return (geometry.primitives && append(geometry.primitives, primitive)) || report.cannot_create();
}

int vxgeo_util_add_new_point(spatialobject& geometry, const st_coord& coord, st_point_dynamic* dynamic) {
    return vxgeo_util_add_new_primitive(primitive_of(st_point{coord, dynamic}), geometry);
}

int vxgeo_util_add_new_polygon(spatialobject& geometry, const st_polygon& polygon) {
    return vxgeo_util_add_new_primitive(primitive_of(polygon), geometry);
}

int vxgeo_util_add_new_curve(spatialobject& geometry, int32_t kind, std::span<const st_coord> coords,
                             int32_t tangent_mode, float start_angle, float end_angle) {
    if (coords.size() < 2) return report.bad_argument("ncrd");
    // Owned from the start, so the early return below releases whatever the curve holds by then.
    owned_curve curve;
    curve->kind = kind;
    curve->coords = coord_list_of(coords);
    if (!curve->coords) return 0;
    if (kind == VXGEO_SPLINE) {
        // The mode must be set before the tests below, which read it from the curve. An angle
        // whose bit is missing from the mode is ignored.
        curve->tangents.mode = tangent_mode;
        if (has_tangent(*curve, VXGEO_TANGENT_START)) vxgeo_curve_start_tangent_orientation(curve.get(), start_angle);
        if (has_tangent(*curve, VXGEO_TANGENT_END)) vxgeo_curve_end_tangent_orientation(curve.get(), end_angle);
    }
    // On success the local curve is blanked and its lists belong to the geometry; on failure they
    // are released with it.
    return move_into(geometry, curve);
}

st_point* vxgeo_have_point(const spatialobject* geometry) {
    return sole_body(geometry, VXGEO_POINT, &primitive_body::point);
}

st_curve* vxgeo_have_curve(const spatialobject* geometry) {
    return sole_body(geometry, VXGEO_CURVE, &primitive_body::curve);
}

st_path* vxgeo_have_path(const spatialobject* geometry) {
    return sole_body(geometry, VXGEO_PATH, &primitive_body::path);
}

st_polygon* vxgeo_have_polygon(const spatialobject* geometry) {
    return sole_body(geometry, VXGEO_POLYGON, &primitive_body::polygon);
}

st_polygon* vxgeo_have_polygon_noisland(const spatialobject* geometry) {
    st_polygon* polygon = vxgeo_have_polygon(geometry);
    return polygon && holes_of(*polygon).empty() ? polygon : nullptr;
}

primitive_counts vxgeo_scan_geometry(const spatialobject& geometry) {
    primitive_counts counts{};
    for (const st_geometric_primitive& primitive : primitives_of(geometry)) {
        // A comparison adds 1 or 0, so a primitive of an unknown type adds to no counter. The
        // total is the sum of the four and can thus be smaller than the length of the list.
        counts.polygons += primitive.type == VXGEO_POLYGON;
        counts.paths += primitive.type == VXGEO_PATH;
        counts.curves += primitive.type == VXGEO_CURVE;
        counts.points += primitive.type == VXGEO_POINT;
    }
    counts.total = counts.polygons + counts.paths + counts.curves + counts.points;
    return counts;
}
