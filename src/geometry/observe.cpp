// The observers and type tests: each family is one helper, and each exported name one line.
#include "vxgeo/observe.h"

#include "cogo/vector_2d.hpp"
#include "geometry/bearing.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/cogo.h"

namespace {

// Answers questions about one geometry: its coordinates, envelope, tangents, flags, counts and
// type. An exported function mostly picks a member pointer, kind or flag and hands it to a helper,
// which checks the output pointer, finds the geometry's sole primitive and reads the value. Values
// go out through pointers, while the int result says whether there was one; the type tests and
// flag questions answer in the result itself. Geometries are read without being changed, except
// that the width, height and depth questions may first have the envelope computed.
constexpr reporter report{"vxgeo_observer"};

// A third answer beside 0 and 1, for a geometry the question does not fit. It counts as true in a
// plain condition, so callers have to compare with 1.
constexpr int not_applicable = -1;

using axis = double st_coord::*;
// Pointers to members, so that one helper can serve three coordinates and can still ask whether it
// was given z.
constexpr axis x = &st_coord::x, y = &st_coord::y, z = &st_coord::z;

// Writes the value even when it returns false: a geometry that is not a single point gives
// VXGEO_CNULL. The default argument is evaluated where the helper is called, so a report names the
// exported function and not this helper.
bool point_value(const spatialobject* geometry, axis along, double* value,
                 const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"value", value}}, function)) return false;
    const st_point* point = vxgeo_have_point(geometry);
    *value = point ? point->coord.*along : VXGEO_CNULL;
    return point != nullptr;
}

// Null has two meanings here: the geometry is not a single point, or its point carries no dynamic
// record. A caller that must tell them apart has to ask vxgeo_have_point as well.
const st_point_dynamic* dynamic_of(const spatialobject* geometry) {
    const st_point* point = vxgeo_have_point(geometry);
    return point ? point->dynamic : nullptr;
}

// Without a dynamic record the output becomes 0 and the result false, so a stored scale of 0
// differs from a missing one only in the result.
bool dynamic_scale(const spatialobject* geometry, float st_point_dynamic::*scale, float* value,
                   const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"value", value}}, function)) return false;
    const st_point_dynamic* dynamic = dynamic_of(geometry);
    *value = dynamic ? dynamic->*scale : 0;
    return dynamic != nullptr;
}

// Has three outcomes: a dynamic record gives its own coordinate and true, a point without one
// gives 0 and false, and a geometry that is not a point gives VXGEO_CNULL and false.
bool dynamic_orientation(const spatialobject* geometry, axis along, double* value,
                         const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"value", value}}, function)) return false;
    const st_point_dynamic* dynamic = dynamic_of(geometry);
    *value = dynamic ? dynamic->orientation.*along : vxgeo_have_point(geometry) ? 0 : VXGEO_CNULL;
    return dynamic != nullptr;
}

// A point of the geometry record, and the point that says whether it is set and has a z.
struct landmark {
    st_coord spatialobject::*point;
    st_coord spatialobject::*witness;
};

constexpr landmark llb{&spatialobject::llb, &spatialobject::llb};
// The upper corner has no test of its own: it counts as set, and as having a z, whenever the lower
// corner does. Code that sets one corner must therefore set the other.
constexpr landmark urt{&spatialobject::urt, &spatialobject::llb};
constexpr landmark cen{&spatialobject::centroid, &spatialobject::centroid};
constexpr landmark ori{&spatialobject::orientation, &spatialobject::orientation};

// Unlike point_value, this leaves the output untouched when it returns false, so a caller must
// look at the result before using the value.
bool landmark_value(const spatialobject* geometry, landmark mark, axis along, double* value,
                    const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"value", value}}, function)) return false;
    // The null test has to come first, since the witness is read through the geometry. A missing z
    // matters just for the z axis: x and y of a flat envelope are still answered.
    if (!geometry || is_unset(geometry->*mark.witness) || (along == z && !has_z(geometry->*mark.witness))) return false;
    *value = (geometry->*mark.point).*along;
    return true;
}

// Takes a geometry it may change, because an unset envelope is computed on the spot. A flat
// geometry asked for its depth still returns true, but with `valid` 0 and `value` untouched. With
// llb.x = 2 and urt.x = 7 the width is 5.
bool envelope_size(spatialobject* geometry, axis along, double* value, int* valid,
                   const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"so1", geometry}, {"value", value}, {"valid", valid}}, function)) return false;
    if (is_unset(geometry->llb) && !vxgeo_envelop_geometry(*geometry)) return report.bad_argument("so1", function);
    *valid = along != z || has_z(geometry->llb);
    if (*valid) *value = geometry->urt.*along - geometry->llb.*along;
    return true;
}

bool is_curve_of_kind(const spatialobject* geometry, int32_t kind) {
    const st_curve* curve = vxgeo_have_curve(geometry);
    return curve && curve->kind == kind;
}

bool is_spline_with(const spatialobject* geometry, int32_t tangent_bit) {
    // The second lookup cannot give null, because the kind test before it has already found the
    // curve.
    return is_curve_of_kind(geometry, VXGEO_SPLINE) && has_tangent(*vxgeo_have_curve(geometry), tangent_bit);
}

// The geometry's only curve, which may also be the closed ring of a polygon without holes.
const st_curve* lone_curve(const spatialobject* geometry) {
    const st_polygon* polygon = vxgeo_have_polygon(geometry);
    // A polygon whose exterior is not closed falls through to vxgeo_have_curve, which answers null
    // for it because the sole primitive is not a curve.
    return polygon && polygon->exterior.closed ? sole_curve_of(*polygon) : vxgeo_have_curve(geometry);
}

// The ring of a geometry that is one valid polygon with that many corners, all in one curve.
const st_curve* ring_with_corners(const spatialobject* geometry, uint32_t corners) {
    const st_polygon* polygon = vxgeo_have_polygon(geometry);
    const st_curve* ring = polygon && polygon->valid ? sole_curve_of(*polygon) : nullptr;
    // A closed ring repeats its first corner at the end, so a triangle has 4 coordinates and a
    // quadrilateral 5.
    return ring && count_of(ring->coords) == corners + 1 ? ring : nullptr;
}

// Answers 1 or 0 for a geometry that is a single curve or path, and not_applicable for others,
// including polygons and null.
int has_direction(const spatialobject* geometry, int32_t direction) {
    if (const st_curve* curve = vxgeo_have_curve(geometry)) return curve->direction == direction;
    if (const st_path* path = vxgeo_have_path(geometry)) return path->direction == direction;
    return not_applicable;
}

// Trusts the stored flags and looks at no coordinates; for a polygon the `valid` flag stands in
// for closedness. Other types answer true so that they do not decide the result of all_of.
bool is_flagged_closed(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_CURVE: return primitive.body.curve.closed == 1;
        case VXGEO_PATH: return primitive.body.path.closed == 1;
        case VXGEO_POLYGON: return primitive.body.polygon.valid == 1;
        default: return true;
    }
}

// A null geometry is not an error here: it counts as 0 and the call succeeds.
bool count_primitives(const spatialobject* geometry, uint32_t primitive_counts::*counter, uint32_t* count,
                      const char* function = __builtin_FUNCTION()) {
    if (!report.given({{"count", count}}, function)) return false;
    *count = geometry ? vxgeo_scan_geometry(*geometry).*counter : 0;
    return true;
}

uint32_t sum_over_curves(const spatialobject* geometry, uint32_t (*share)(const st_curve&)) {
    uint32_t sum = 0;
    for_each_curve(geometry ? *geometry : blank_geometry, [&](const st_curve& curve) {
        // Returning true keeps the walk going to the next curve. A null geometry is replaced by
        // the blank one, which has no primitives, so its sum is 0.
        sum += share(curve);
        return true;
    });
    return sum;
}

uint32_t count_pieces(const st_curve& curve) {
    if (!curve.coords) return 0;
    // The floor of 1 keeps an empty list from wrapping around: 0 coordinates give 1 - 1 = 0 steps,
    // not the largest unsigned number.
    const uint32_t steps = std::max(count_of(curve.coords), 1u) - 1;
    switch (curve.kind) {
        case VXGEO_POLYLINE: return steps;
        // Neighbouring arcs share an end, so each takes two steps: 5 coordinates are 4 steps and 2
        // arcs. A Bezier piece takes three in the same way, so 7 coordinates make 2 pieces.
        case VXGEO_ARC: return steps / 2;
        case VXGEO_BEZIER: return steps / 3;
        // A spline is one piece however many coordinates it runs through.
        case VXGEO_SPLINE: return 1;
        default: return 0;
    }
}

}  // namespace

int vxgeo_obs_point_x(const spatialobject* g, double* value) { return point_value(g, x, value); }
int vxgeo_obs_point_y(const spatialobject* g, double* value) { return point_value(g, y, value); }
int vxgeo_obs_point_z(const spatialobject* g, double* value) { return point_value(g, z, value); }

int vxgeo_obs_point_dynamic_xscale(const spatialobject* g, float* value) {
    return dynamic_scale(g, &st_point_dynamic::xscale, value);
}

int vxgeo_obs_point_dynamic_yscale(const spatialobject* g, float* value) {
    return dynamic_scale(g, &st_point_dynamic::yscale, value);
}

int vxgeo_obs_point_dynamic_rotation(const spatialobject* g, float* value) {
    if (!report.given({{"value", value}})) return 0;
    *value = 0;
    // The dynamic record is looked for first, so the rotation is asked only of a point that has
    // one. Otherwise the 0 written above stands.
    return dynamic_of(g) && vxgeo_point_dynamic_rotation(vxgeo_have_point(g), value);
}

int vxgeo_obs_point_dynamic_ori_x(const spatialobject* g, double* value) { return dynamic_orientation(g, x, value); }
int vxgeo_obs_point_dynamic_ori_y(const spatialobject* g, double* value) { return dynamic_orientation(g, y, value); }

int vxgeo_obs_llb_x(const spatialobject* g, double* value) { return landmark_value(g, llb, x, value); }
int vxgeo_obs_llb_y(const spatialobject* g, double* value) { return landmark_value(g, llb, y, value); }
int vxgeo_obs_llb_z(const spatialobject* g, double* value) { return landmark_value(g, llb, z, value); }
int vxgeo_obs_urt_x(const spatialobject* g, double* value) { return landmark_value(g, urt, x, value); }
int vxgeo_obs_urt_y(const spatialobject* g, double* value) { return landmark_value(g, urt, y, value); }
int vxgeo_obs_urt_z(const spatialobject* g, double* value) { return landmark_value(g, urt, z, value); }
int vxgeo_obs_cen_x(const spatialobject* g, double* value) { return landmark_value(g, cen, x, value); }
int vxgeo_obs_cen_y(const spatialobject* g, double* value) { return landmark_value(g, cen, y, value); }
int vxgeo_obs_cen_z(const spatialobject* g, double* value) { return landmark_value(g, cen, z, value); }
int vxgeo_obs_ori_x(const spatialobject* g, double* value) { return landmark_value(g, ori, x, value); }
int vxgeo_obs_ori_y(const spatialobject* g, double* value) { return landmark_value(g, ori, y, value); }
int vxgeo_obs_ori_z(const spatialobject* g, double* value) { return landmark_value(g, ori, z, value); }

// The angle is the bearing from the centroid to the orientation point, turned from radians into
// degrees. Both points must be set; otherwise the result is 0 and the output keeps its old value.
int vxgeo_obs_ori_rotation(const spatialobject* g, float* degrees) {
    if (!report.given({{"degrees", degrees}})) return 0;
    if (!g || is_unset(g->centroid) || is_unset(g->orientation)) return 0;
    *degrees = static_cast<float>(bearing_towards(g->centroid, g->orientation) * degrees_per_radian);
    return 1;
}

int vxgeo_obs_width(spatialobject* g, double* value, int* valid) { return envelope_size(g, x, value, valid); }
int vxgeo_obs_height(spatialobject* g, double* value, int* valid) { return envelope_size(g, y, value, valid); }
int vxgeo_obs_depth(spatialobject* g, double* value, int* valid) { return envelope_size(g, z, value, valid); }

// Answers 0 unless the geometry is a single spline whose tangent mode includes the start; the
// angle is then computed by the curve function.
int vxgeo_obs_start_tangent(const spatialobject* g, float* angle) {
    return is_spline_with(g, VXGEO_TANGENT_START) && vxgeo_curve_start_tangent(vxgeo_have_curve(g), angle);
}

int vxgeo_obs_end_tangent(const spatialobject* g, float* angle) {
    return is_spline_with(g, VXGEO_TANGENT_END) && vxgeo_curve_end_tangent(vxgeo_have_curve(g), angle);
}

int vxgeo_obs_center_radius(const spatialobject* g, st_coord* centre, double* radius) {
    const st_curve* arc = lone_curve(g);
    // This test must stay ahead of the three indexed reads below, which check no length
    // themselves.
    if (!arc || !is_three_point_arc(*arc)) return 0;
    const std::span<const st_coord> coords = coords_of(*arc);
    return gx_cogo_arc_center_radius(&coords[0], &coords[1], &coords[2], centre, radius);
}

int vxgeo_obs_assembled(const spatialobject* g) { return g ? g->assembled : 0; }

int vxgeo_obs_is_closed(const spatialobject* g) {
    // The primitives are checked first because the scan dereferences the geometry. A single point
    // among the primitives makes the whole question not applicable; without points, one open
    // primitive is enough for the answer 0.
    if (!has_primitives(g) || vxgeo_scan_geometry(*g).points > 0) return not_applicable;
    return std::ranges::all_of(primitives_of(*g), is_flagged_closed);
}

int vxgeo_obs_is_invalid(const spatialobject* g) {
    const st_curve* curve = vxgeo_have_curve(g);
    return curve ? curve->invalid == 1 : not_applicable;
}

int vxgeo_obs_is_contiguous(const spatialobject* g) {
    const st_path* path = vxgeo_have_path(g);
    return path ? path->contiguous == 1 : not_applicable;
}

int vxgeo_obs_is_forward_direction(const spatialobject* g) { return has_direction(g, VXGEO_FORWARD); }
int vxgeo_obs_is_reverse_direction(const spatialobject* g) { return has_direction(g, VXGEO_REVERSE); }
int vxgeo_obs_is_null_direction(const spatialobject* g) { return has_direction(g, VXGEO_NO_DIRECTION); }

int vxgeo_obs_nitems(const spatialobject* g, uint32_t* count) {
    return count_primitives(g, &primitive_counts::total, count);
}

int vxgeo_obs_npolygons(const spatialobject* g, uint32_t* count) {
    return count_primitives(g, &primitive_counts::polygons, count);
}

int vxgeo_obs_npaths(const spatialobject* g, uint32_t* count) {
    return count_primitives(g, &primitive_counts::paths, count);
}

int vxgeo_obs_ncurves(const spatialobject* g, uint32_t* count) {
    return count_primitives(g, &primitive_counts::curves, count);
}

int vxgeo_obs_npoints(const spatialobject* g, uint32_t* count) {
    return count_primitives(g, &primitive_counts::points, count);
}

// Counts the pieces inside the curves, so one polyline of 5 coordinates adds 4 here but 1 to
// vxgeo_obs_ncurves.
int vxgeo_obs_nsubcurves(const spatialobject* g, uint32_t* count) {
    if (!report.given({{"count", count}})) return 0;
    *count = sum_over_curves(g, count_pieces);
    return 1;
}

int vxgeo_obs_ncoords(const spatialobject* g, uint32_t* count) {
    if (!count_primitives(g, &primitive_counts::points, count)) return 0;
    *count += sum_over_curves(g, [](const st_curve& curve) { return count_of(curve.coords); });
    return 1;
}

// These four ask for a geometry with exactly one primitive, so one that holds two points is not a
// point.
int vxgeo_is_point(const spatialobject* g) { return vxgeo_have_point(g) != nullptr; }
int vxgeo_is_curve(const spatialobject* g) { return vxgeo_have_curve(g) != nullptr; }
int vxgeo_is_path(const spatialobject* g) { return vxgeo_have_path(g) != nullptr; }
int vxgeo_is_polygon(const spatialobject* g) { return vxgeo_have_polygon(g) != nullptr; }
int vxgeo_is_polyline(const spatialobject* g) { return is_curve_of_kind(g, VXGEO_POLYLINE); }
int vxgeo_is_piecewise_bezier(const spatialobject* g) { return is_curve_of_kind(g, VXGEO_BEZIER); }
int vxgeo_is_vx_curve(const spatialobject* g) { return is_curve_of_kind(g, VXGEO_SPLINE); }
// A full circle is stored as an arc too, so it is taken out here to keep the two answers apart.
int vxgeo_is_circulararc(const spatialobject* g) { return is_curve_of_kind(g, VXGEO_ARC) && !vxgeo_is_circle(g); }
int vxgeo_is_triangle(const spatialobject* g) { return ring_with_corners(g, 3) != nullptr; }
int vxgeo_is_quad(const spatialobject* g) { return ring_with_corners(g, 4) != nullptr; }

int vxgeo_is_circle(const spatialobject* g) {
    const st_curve* curve = lone_curve(g);
    return curve && is_circle_curve(*curve);
}

// Compares the ring's area with that of the envelope, which a four-cornered ring fills only when
// its sides run along the axes. A 4 by 3 rectangle has 12 for both; a diamond on (2,0), (4,2),
// (2,4) and (0,2) has 8 against 16. The envelope is read as it stands, so it must be set
// beforehand.
int vxgeo_is_box(const spatialobject* g) {
    const st_curve* ring = ring_with_corners(g, 4);
    double area;
    if (!ring || !gx_cogo_poly_area(ring->coords, &area)) return 0;
    return std::fabs(area - (g->urt.y - g->llb.y) * (g->urt.x - g->llb.x)) <= model_tolerance;
}

int vxgeo_is_znull(const spatialobject* g) {
    const st_point* point = vxgeo_have_point(g);
    return point && point->coord.z <= VXGEO_ZNULL;
}
