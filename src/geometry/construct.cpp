// Geometries of one primitive, built from coordinates or from the primitives of other geometries.
#include "vxgeo/construct.h"

#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/storage.h"

namespace {

constexpr reporter report{"vxgeo_construct"};

// Makes `out` the prepared geometry of that one point, curve or polygon; empty after a failure.
template <class Body>
bool make_geometry(owned_record<Body>& body, spatialobject* out, const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"so_result", out}}, function)) return false;
    owned_geometry geometry;
    *out = blank_geometry;
    if (!move_into(*geometry, body) || !try_prepare_geometry(*geometry)) return report.cannot_create(function);
    *out = geometry.release();
    return true;
}

bool make_arc(const st_coord (&coords)[3], spatialobject* out, const char* function = __builtin_FUNCTION()) {
    owned_curve arc;
    arc->kind = VXGEO_ARC;
    arc->coords = coord_list_of(coords);
    return arc->coords && make_geometry(arc, out, function);
}

// The ring that a path or polygon stands for; null for other primitives.
const st_path* ring_of(const st_geometric_primitive& primitive) {
    if (primitive.type == VXGEO_PATH) return &primitive.body.path;
    return primitive.type == VXGEO_POLYGON ? &primitive.body.polygon.exterior : nullptr;
}

bool is_one_outline(const spatialobject* geometry) {
    return vxgeo_have_curve(geometry) || vxgeo_have_path(geometry) || vxgeo_have_polygon(geometry);
}

// Fills a blank ring with a copy of the geometry's only curve, path or exterior.
bool copy_outline(const spatialobject& geometry, st_path& ring) {
    const st_geometric_primitive& primitive = primitives_of(geometry).front();
    if (const st_path* outline = ring_of(primitive)) return vxgeo_util_copy_object_path(*outline, ring);
    return vxgeo_util_append_curve_to_list(primitive.body.curve, ring.curves);
}

// The flags with which a polygon round one curve starts. They outlast the check only if the curve is unusable.
void presume_closed(st_polygon& polygon) { polygon.valid = polygon.exterior.closed = polygon.exterior.contiguous = 1; }

// Whether the listed geometries hold single primitives of one type and no holes, and at least one of them.
bool are_ring_parts(const nlst* parts, const char* function = __builtin_FUNCTION()) {
    const st_geometric_primitive* first = nullptr;
    for (const spatialobject& part : elements<spatialobject>(parts)) {
        if (!has_primitives(&part)) continue;
        const st_geometric_primitive& primitive = primitives_of(part).front();
        if (!first) first = &primitive;
        const bool has_holes = primitive.type == VXGEO_POLYGON && !holes_of(primitive.body.polygon).empty();
        if (primitives_of(part).size() > 1 || primitive.type != first->type || has_holes) {
            return report.bad_argument("lst", function);
        }
    }
    return first && first->type >= VXGEO_POINT && first->type <= VXGEO_POLYGON;
}

// Appends copies of the rings that the parts make up: one for all points or curves, else one for each part.
bool append_rings(const nlst* parts, nlst*& rings) {
    owned_curve through_points;
    owned_path of_curves;
    const auto add = [&](const st_geometric_primitive& primitive) -> bool {
        if (const st_path* ring = ring_of(primitive)) return vxgeo_util_append_path_to_list(*ring, rings);
        if (primitive.type == VXGEO_POINT) return append(through_points->coords, primitive.body.point.coord);
        return vxgeo_util_append_curve_to_list(primitive.body.curve, of_curves->curves);
    };
    for (const spatialobject& part : elements<spatialobject>(parts)) {
        if (!std::ranges::all_of(primitives_of(part), add)) return false;
    }
    if (through_points->coords && !move_into(of_curves->curves, through_points)) return false;
    return !of_curves->curves || move_into(rings, of_curves);
}

// Like make_geometry, but the result keeps only what storing the polygon keeps.
bool make_stored_copy(owned_polygon& polygon, spatialobject* out) {
    owned_geometry draft, copy;
    *out = blank_geometry;
    if (!move_into(*draft, polygon) || !vxgeo_copy_geometry(draft.get(), copy.get())) return false;
    if (!try_prepare_geometry(*copy)) return false;
    *out = copy.release();
    return true;
}

}  // namespace

int vxgeo_make_point(const st_coord* coord, spatialobject* out) {
    if (!report.given({{"coord", coord}, {"so_result", out}})) return 0;
    owned_point point({*coord, nullptr});
    return make_geometry(point, out);
}

int vxgeo_make_apolyline(const st_coord* coords, int count, st_curve* out) {
    if (!report.given({{"coords", coords}, {"curve", out}})) return 0;
    *out = blank_curve;
    if (count >= 0) out->coords = vxgeo_create_coord_list_from_array(coords, count);
    return out->coords || report.cannot_create("vxgeo_make_curve");
}

int vxgeo_make_polyline(const st_coord* coords, int count, spatialobject* out) {
    if (!report.given({{"coords", coords}, {"so_result", out}})) return 0;
    owned_curve polyline;
    *out = blank_geometry;
    if (!vxgeo_make_apolyline(coords, count, polyline.get())) return report.cannot_create();
    return make_geometry(polyline, out);
}

void vxgeo_make_box(const mer* box, st_coord ring[5]) {
    if (!report.given({{"box", box}, {"ring", ring}})) return;
    ring[0] = ring[4] = {box->xmin, box->ymin, box->zmin};
    ring[1] = {box->xmax, box->ymin, box->zmin};
    ring[2] = {box->xmax, box->ymax, box->zmax};
    ring[3] = {box->xmin, box->ymax, box->zmax};
}

int vxgeo_make_circulararc(spatialobject* out, const spatialobject* start, const spatialobject* middle,
                           const spatialobject* end) {
    const st_point *a = vxgeo_have_point(start), *b = vxgeo_have_point(middle), *c = vxgeo_have_point(end);
    if (!a || !b || !c) return report.bad_argument(!a ? "param1" : !b ? "param2" : "param3");
    return make_arc({a->coord, b->coord, c->coord}, out);
}

int vxgeo_make_circle(spatialobject* out, const spatialobject* centre, double radius) {
    const st_point* point = vxgeo_have_point(centre);
    if (!point) return report.bad_argument("param1");
    const st_coord east{point->coord.x + radius, point->coord.y, point->coord.z};
    return make_arc({east, point->coord, east}, out);
}

int vxgeo_make_polygon(const st_curve* ring, spatialobject* out) {
    if (!report.given({{"ring", ring}, {"so_result", out}})) return 0;
    // Preparing can fail after it has replaced a list, so the caller's lists are taken only once a copy has succeeded.
    owned_polygon polygon;
    *out = blank_geometry;
    presume_closed(*polygon);
    if (!vxgeo_util_append_curve_to_list(*ring, polygon->exterior.curves)) return report.cannot_create();
    if (!make_geometry(polygon, out)) return 0;
    st_curve& kept = curves_of(vxgeo_have_polygon(out)->exterior).front();
    owned_curve given(*ring);
    std::swap(kept.coords, given->coords);
    return 1;
}

int vxgeo_make_polygon_noisland(spatialobject* out, spatialobject* source) {
    owned_geometry stored;
    if (!vxgeo_copy_geometry(source, stored.get())) return 0;
    if (!is_one_outline(stored.get())) return report.bad_argument("param1");
    owned_polygon polygon;
    presume_closed(*polygon);
    if (!copy_outline(*stored, polygon->exterior)) return report.cannot_create();
    return make_geometry(polygon, out);
}

int vxgeo_make_polygon_bylist(spatialobject* out, const nlst* parts) {
    if (!report.given({{"so_result", out}, {"lst", parts}})) return 0;
    owned_polygon polygon;
    if (!are_ring_parts(parts) || !append_rings(parts, polygon->interiors)) return 0;
    polygon->exterior = holes_of(*polygon).front();
    nlst_remove(polygon->interiors, 0);
    if (holes_of(*polygon).empty()) discard_list(polygon->interiors);
    return make_stored_copy(polygon, out);
}

int vxgeo_make_polygon_island_bylist(spatialobject* out, const spatialobject* exterior, const nlst* holes) {
    if (!report.given({{"so_result", out}, {"lst", holes}})) return 0;
    if (!are_ring_parts(holes)) return 0;
    if (!is_one_outline(exterior)) return report.bad_argument("ring");
    owned_polygon polygon;
    if (!copy_outline(*exterior, polygon->exterior)) return report.cannot_create();
    return append_rings(holes, polygon->interiors) && make_stored_copy(polygon, out);
}
