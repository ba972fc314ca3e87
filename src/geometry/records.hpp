// Making, owning, appending and copying the geometry records.
//
// An operation that returns int answers 1, or 0 after a report. Appending hands a record's lists over to the list's
// owner; when it fails they are still the caller's. Nothing here checks a record or computes an envelope: finish a
// geometry with vxgeo_prepare_geometry.
#pragma once

#include "geometry/views.hpp"

// Fixed settings: the field width and digits of printed numbers, and how finely splines and arcs are densified.
constexpr int16_t vxgeo_output_width() { return 0; }
constexpr int16_t vxgeo_output_precision() { return 12; }
constexpr int16_t vxgeo_curve_densify() { return 64; }
constexpr int16_t vxgeo_arc_densify() { return 64; }

// ---- Records that own nothing yet

inline constexpr st_point blank_point{};  // at (0, 0, 0)
inline constexpr st_curve blank_curve{.centroid = unset_coord,
                                      .direction = VXGEO_NO_DIRECTION,
                                      .kind = VXGEO_POLYLINE,
                                      .tangents = {VXGEO_TANGENT_NONE, unset_coord, unset_coord}};
inline constexpr st_path blank_path{.centroid = unset_coord, .direction = VXGEO_NO_DIRECTION};
inline constexpr st_polygon blank_polygon{.centroid = unset_coord, .exterior = blank_path};
// Not assembled, csid 0: where readers and constructors start.
inline constexpr spatialobject blank_geometry{nullptr, unset_coord, unset_coord, unset_coord, unset_coord};

inline void vxgeo_util_point_init(st_point& point) { point = blank_point; }
inline void vxgeo_util_curve_init(st_curve& curve) { curve = blank_curve; }
inline void vxgeo_util_path_init(st_path& path) { path = blank_path; }
inline void vxgeo_util_polygon_init(st_polygon& polygon) { polygon = blank_polygon; }
// A primitive with a blank body; fails for an unknown type.
int vxgeo_util_primitive_init(int32_t type, st_geometric_primitive& primitive);
// A blank geometry that is flagged assembled: where the engine's outputs start.
void gx_te_spatialobject_init(spatialobject& geometry, int32_t csid);

// A primitive with that body, whose lists it shares, and an unset envelope.
constexpr st_geometric_primitive primitive_of(const st_point& point) {
    return {VXGEO_POINT, {.point = point}, unset_coord, unset_coord};
}
constexpr st_geometric_primitive primitive_of(const st_curve& curve) {
    return {VXGEO_CURVE, {.curve = curve}, unset_coord, unset_coord};
}
constexpr st_geometric_primitive primitive_of(const st_path& path) {
    return {VXGEO_PATH, {.path = path}, unset_coord, unset_coord};
}
constexpr st_geometric_primitive primitive_of(const st_polygon& polygon) {
    return {VXGEO_POLYGON, {.polygon = polygon}, unset_coord, unset_coord};
}

// ---- Releasing

// These release what a record owns and null its pointers; the record itself stays.
void vxgeo_free_point(st_point& point);
void vxgeo_free_curve(st_curve& curve);
void vxgeo_free_path(st_path& path);
void vxgeo_free_polygon(st_polygon& polygon);
void vxgeo_free_geometric_primitive(st_geometric_primitive& primitive);

// These release a list with all that its records own. Null is accepted.
void vxgeo_free_curve_list(nlst* curves);
void vxgeo_free_path_list(nlst* paths);
void vxgeo_free_geometry_list(nlst* primitives);
// Null is reported.
inline int vxgeo_free_coord_list(nlst* coords) { return nlst_free(coords); }

// The blank state and the release of each record, for code that is written once for all of them.
template <class Record>
struct record_traits;
template <>
struct record_traits<st_point> {
    static constexpr st_point blank = blank_point;
    static void release(st_point& point) { vxgeo_free_point(point); }
};
template <>
struct record_traits<st_curve> {
    static constexpr st_curve blank = blank_curve;
    static void release(st_curve& curve) { vxgeo_free_curve(curve); }
};
template <>
struct record_traits<st_path> {
    static constexpr st_path blank = blank_path;
    static void release(st_path& path) { vxgeo_free_path(path); }
};
template <>
struct record_traits<st_polygon> {
    static constexpr st_polygon blank = blank_polygon;
    static void release(st_polygon& polygon) { vxgeo_free_polygon(polygon); }
};
template <>
struct record_traits<st_geometric_primitive> {
    static constexpr st_geometric_primitive blank = primitive_of(blank_point);
    static void release(st_geometric_primitive& primitive) { vxgeo_free_geometric_primitive(primitive); }
};
template <>
struct record_traits<spatialobject> {
    static constexpr spatialobject blank = blank_geometry;
    static void release(spatialobject& geometry) { vxgeo_free_geometry(&geometry); }
};

// Holds a record, blank at first, and releases what it owns unless that was handed on:
//
//     owned_curve curve;
//     if (!append_all(curve->coords, points)) return false;
//     return move_into(path.curves, curve);
template <class Record>
class owned_record {
public:
    owned_record() = default;
    explicit owned_record(const Record& adopted) : record_(adopted) {}
    owned_record(owned_record&& other) noexcept : record_(other.release()) {}
    owned_record& operator=(owned_record&& other) noexcept {
        std::swap(record_, other.record_);
        return *this;
    }
    ~owned_record() { record_traits<Record>::release(record_); }

    Record* get() { return &record_; }
    const Record* get() const { return &record_; }
    Record* operator->() { return &record_; }
    const Record* operator->() const { return &record_; }
    Record& operator*() { return record_; }
    const Record& operator*() const { return record_; }

    // Hands the record over and starts again with a blank one.
    Record release() { return std::exchange(record_, record_traits<Record>::blank); }

private:
    Record record_ = record_traits<Record>::blank;
};

using owned_point = owned_record<st_point>;
using owned_curve = owned_record<st_curve>;
using owned_path = owned_record<st_path>;
using owned_polygon = owned_record<st_polygon>;
using owned_primitive = owned_record<st_geometric_primitive>;
using owned_geometry = owned_record<spatialobject>;

// ---- Lists. A creator returns null after a report; it copies `first`, when given, into the new list.

nlst* vxgeo_create_geometry_list(const st_geometric_primitive* first = nullptr);
nlst* vxgeo_create_path_list(const st_path* first = nullptr);
nlst* vxgeo_create_curve_list(const st_curve* first = nullptr);
nlst* vxgeo_create_point_list(const st_point* first = nullptr);
nlst* vxgeo_create_coord_list(const st_coord* first = nullptr);
// An empty coordinate list with room for n.
nlst* vxgeo_alloc_coord_list(uint32_t n);
// A list of copies of n coordinates; of none when the array is null.
nlst* vxgeo_create_coord_list_from_array(const st_coord* coords, uint32_t n);
inline nlst* coord_list_of(std::span<const st_coord> coords) {
    return vxgeo_create_coord_list_from_array(coords.data(), static_cast<uint32_t>(coords.size()));
}
// Appends one element of the list's own size; the longer the list, the larger its increment becomes.
int vxgeo_add_coord_list(nlst* list, const void* element);

// Appends a copy of an item of that size, creating a null list first.
int gx_te_append_item_to_list(nlst** list, const void* item, uint32_t size);

// ---- Appending primitives

// Appends the record itself.
int vxgeo_util_add_new_primitive(const st_geometric_primitive& primitive, spatialobject& geometry);
inline int vxgeo_ogc_add_primitive(spatialobject& geometry, const st_geometric_primitive& primitive) {
    return vxgeo_util_add_new_primitive(primitive, geometry);
}
// The point takes over the dynamic record.
int vxgeo_util_add_new_point(spatialobject& geometry, const st_coord& coord, st_point_dynamic* dynamic = nullptr);
int vxgeo_util_add_new_polygon(spatialobject& geometry, const st_polygon& polygon);
// A curve over a copy of at least two coordinates. Only a spline takes the tangent mode, and the angles (radians)
// that the mode names.
int vxgeo_util_add_new_curve(spatialobject& geometry, int32_t kind, std::span<const st_coord> coords,
                             int32_t tangent_mode = VXGEO_TANGENT_NONE, float start_angle = 0, float end_angle = 0);

// Moves an owned record to the end of a list of such records, creating a null list first. Most such lists never get
// a second record, so a new one has room for just one.
template <class Record>
[[nodiscard]] bool move_into(nlst*& list, owned_record<Record>& record) {
    if (!list && !make_room(list, sizeof(Record), 1)) return false;
    if (!append(list, *record)) return false;
    record.release();
    return true;
}

// Moves an owned point, curve, path or polygon into the geometry as its last primitive.
template <class Body>
[[nodiscard]] bool move_into(spatialobject& geometry, owned_record<Body>& body) {
    if (!vxgeo_util_add_new_primitive(primitive_of(*body), geometry)) return false;
    body.release();
    return true;
}

// ---- Deep copies. `copy` is overwritten without being released; after a failure it must still be released.

// The copy's envelope is unset.
int vxgeo_util_copy_object(const st_geometric_primitive& primitive, st_geometric_primitive& copy);
int vxgeo_util_copy_object_point(const st_point& point, st_point& copy);
int vxgeo_util_copy_object_curve(const st_curve& curve, st_curve& copy);
// An empty list in the path becomes a null one.
int vxgeo_util_copy_object_path(const st_path& path, st_path& copy);
// The polygon without its holes.
int vxgeo_util_copy_object_polygon_exterior(const st_polygon& polygon, st_polygon& copy);
// Appends copies of the polygon's holes to those of `copy`.
int vxgeo_util_copy_object_polygon_interior(const st_polygon& polygon, st_polygon& copy);
// Null for a null list, and after a report.
nlst* vxgeo_util_copy_object_coord_list(const nlst* coords);
// The whole geometry with its envelopes, flags and caches, without the round trip through a blob that
// vxgeo_copy_geometry makes.
int vxgeo_util_copy_geometry(const spatialobject& geometry, spatialobject& copy);

// These append a deep copy, creating a null list first.
int vxgeo_util_append_primitive_to_list(const st_geometric_primitive& primitive, nlst*& primitives);
int vxgeo_util_append_curve_to_list(const st_curve& curve, nlst*& curves);
int vxgeo_util_append_path_to_list(const st_path& path, nlst*& paths);

// ---- What a geometry holds

// The body of a geometry's only primitive when it is of that type; else, and for a null geometry, null.
st_point* vxgeo_have_point(const spatialobject* geometry);
st_curve* vxgeo_have_curve(const spatialobject* geometry);
st_path* vxgeo_have_path(const spatialobject* geometry);
st_polygon* vxgeo_have_polygon(const spatialobject* geometry);
// Only a polygon without holes.
st_polygon* vxgeo_have_polygon_noisland(const spatialobject* geometry);

struct primitive_counts {
    uint32_t polygons, paths, curves, points, total;
};

// Counts the primitives of the four known types.
primitive_counts vxgeo_scan_geometry(const spatialobject& geometry);
