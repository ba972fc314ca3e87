// Taking a geometry apart into simpler primitives.
//
// The work is done on a private copy, from which rings and curves are moved out rather than copied again. A moved
// record is left blank, so that whatever happens the copy can be released as a whole.
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/construct.h"
#include "vxgeo/storage.h"

namespace {

constexpr reporter report{"vxgeo_as"};

// Empties the source record before anything can fail: the blank goes into `body` and the old
// contents belong to `moved`. From then on exactly one owner holds the lists, so releasing the
// private copy later cannot free what `out` has received.
template <class Body>
bool keep(Body& body, spatialobject& out) {
    owned_record<Body> moved(std::exchange(body, record_traits<Body>::blank));
    return move_into(out, moved);
}

using curve_step = bool (*)(st_curve&, spatialobject&);

// Binds the step at compile time, so that one walk over the curves serves every target and each
// instance is a plain function pointer that fits a field of `conversion`.
template <curve_step Step, class Body>
bool convert_curves(Body& body, spatialobject& out) {
    return for_each_curve(body, [&](st_curve& curve) { return Step(curve, out); });
}

bool vxgeo_as_paths_polygon(st_polygon& polygon, spatialobject& out) {
    return for_each_ring(polygon, [&](st_path& ring) { return keep(ring, out); });
}

// Builds a fresh curve from the vertices alone, so the source's kind and tangents are not carried
// over. An arc or spline without a stroke gets one on the way, which is why the curve is not
// const.
bool vxgeo_as_polylines_curve(st_curve& curve, spatialobject& out) {
    owned_curve polyline;
    // A curve without coordinates becomes a polyline with an empty list, since asking for its
    // vertices would be reported as an error.
    polyline->coords =
        curve.coords ? vxgeo_util_copy_object_coord_list(vxgeo_get_coord_list(&curve)) : vxgeo_create_coord_list();
    return polyline->coords ? move_into(out, polyline) : report.cannot_create();
}

// Uses the defining coordinates, not the stroke: an arc through (0,0), (1,1) and (2,0) hands on
// those three, however finely it would be densified.
bool vxgeo_as_points_curve(st_curve& curve, spatialobject& out) {
    return std::ranges::all_of(coords_of(curve), [&](const st_coord& p) { return vxgeo_util_add_new_point(out, p); });
}

constexpr auto vxgeo_as_curves_path = convert_curves<keep, st_path>;
constexpr auto vxgeo_as_curves_polygon = convert_curves<keep, st_polygon>;
constexpr auto vxgeo_as_polylines_path = convert_curves<vxgeo_as_polylines_curve, st_path>;
constexpr auto vxgeo_as_polylines_polygon = convert_curves<vxgeo_as_polylines_curve, st_polygon>;
constexpr auto vxgeo_as_points_path = convert_curves<vxgeo_as_points_curve, st_path>;
constexpr auto vxgeo_as_points_polygon = convert_curves<vxgeo_as_points_curve, st_polygon>;

// What becomes of each type of primitive; points always stay.
struct conversion {
    const char* name;  // the function named in a report
    curve_step curve;
    bool (*path)(st_path&, spatialobject&);
    bool (*polygon)(st_polygon&, spatialobject&);

    // A primitive of any other type is dropped without failing the conversion.
    bool apply(st_geometric_primitive& primitive, spatialobject& out) const {
        switch (primitive.type) {
            case VXGEO_POINT: return keep(primitive.body.point, out);
            case VXGEO_CURVE: return curve(primitive.body.curve, out);
            case VXGEO_PATH: return path(primitive.body.path, out);
            case VXGEO_POLYGON: return polygon(primitive.body.polygon, out);
            default: return true;
        }
    }
};

bool convert(spatialobject* geometry, spatialobject* out, const conversion& rules) {
    if (!report.given({{"geometry", geometry}, {"out", out}}, rules.name)) return false;
    if (!vxgeo_copy_geometry(geometry, out)) return report.cannot_create(rules.name);
    if (!out->primitives) return true;
    owned_geometry source;
    // `out` keeps the rest of the copied geometry and starts again without primitives. The loop
    // walks the detached list, so appending to `out` cannot disturb the records being visited.
    source->primitives = std::exchange(out->primitives, nullptr);
    for (st_geometric_primitive& primitive : primitives_of(*source)) {
        // After a failure `out` still holds what was added before it, while `source` releases the
        // remainder.
        if (!rules.apply(primitive, *out)) return false;
    }
    return try_prepare_geometry(*out);
}

}  // namespace

int vxgeo_as_paths(spatialobject* geometry, spatialobject* out) {
    // `keep` is instantiated by the type of each field, so single curves stay curves here and are
    // not wrapped in paths.
    return convert(geometry, out, {"vxgeo_as_paths", keep, keep, vxgeo_as_paths_polygon});
}

int vxgeo_as_curves(spatialobject* geometry, spatialobject* out) {
    return convert(geometry, out, {"vxgeo_as_curves", keep, vxgeo_as_curves_path, vxgeo_as_curves_polygon});
}

int vxgeo_as_polylines(spatialobject* geometry, spatialobject* out) {
    return convert(
        geometry, out,
        {"vxgeo_as_polyliness", vxgeo_as_polylines_curve, vxgeo_as_polylines_path, vxgeo_as_polylines_polygon});
}

int vxgeo_as_points(spatialobject* geometry, spatialobject* out) {
    return convert(geometry, out,
                   {"vxgeo_as_points", vxgeo_as_points_curve, vxgeo_as_points_path, vxgeo_as_points_polygon});
}
