/*
 * Puts library calls of many shapes behind one signature, so that a test can run any of them and
 * compare the answers as bytes. Each table entry holds a call as a captureless function that
 * unpacks request::arguments by name. request::operator() builds those arguments from its own
 * locals, makes the call, and turns result, value, written text and output geometry into one
 * string, or into nothing on failure. Calls that need a matrix, a state, a pattern or a trip
 * through a format go through the small helpers, which keep the same convention: a return of 0
 * means failure.
 */
#include "support/requests.hpp"

#include "geometry/records.hpp"
#include "runtime/scope_guard.hpp"
#include "support/bytes.hpp"

// The order of the members is fixed in two more places: the structured binding in
// REQUEST_ANSWERING names them by position, and operator() fills them by position. A member added,
// moved or removed here has to change in both. The pointers lead to the caller's geometries and to
// locals of operator(), so they hold for the length of one call.
struct request::arguments {
    spatialobject *a, *b;
    nlst* both;  // a and b
    double width, tolerance;
    int n, topology, secondary;
    spatialobject* out;
    double* value;
    // Holds VXGEO_TRUE before the call, so an entry that never passes it on is judged by its
    // return value alone.
    int* result;
    // Stays empty unless the entry passes it to a helper that writes a format or records
    // observations.
    std::string* written;
};

namespace {

// ---- Calls that need more than the plain arguments

int transform(spatialobject* g, spatialobject* origin, double width, double shift, int n, spatialobject* out,
              int* result) {
    // With width 2, shift 0.01 and n 3 this gives 2, 0.01, 45, 1, 0, 0, 2, 0, 0. An even n puts 1
    // in the seventh place instead of the width.
    const double parameters[] = {width, shift, 15.0 * n, 1, 0, 0, n % 2 ? width : 1, 0, 0};
    return func_transform(g, origin, parameters, out, result);
}

// The type is taken from func_affine_2d, and func_affine_3d is passed through it too, so the two
// must keep the same signature. Both get the same twelve numbers.
int affine(decltype(func_affine_2d) function, spatialobject* g, double width, double shear, spatialobject* out,
           int* result) {
    const double matrix[] = {width, shear, 1, 0, 1, width, 0, 0, 0, shear, 1, 2};
    return function(g, matrix, out, result);
}

// Asks twice, since the second call finds the states filled.
int with_states(decltype(pred_overlaps_wstate) predicate, spatialobject* a, spatialobject* b, int* result) {
    using owned_state = std::unique_ptr<vxgeo_so_state, decltype(&vxgeo_so_state_drop)>;
    // The states belong to this function and are dropped when it returns, after both calls have
    // used them.
    const owned_state state_a(vxgeo_so_state_create(a), vxgeo_so_state_drop);
    const owned_state state_b(vxgeo_so_state_create(b), vxgeo_so_state_drop);
    // The return value of this first call is dropped; the entry succeeds or fails by the second.
    predicate(a, state_a.get(), b, state_b.get(), result);
    return predicate(a, state_a.get(), b, state_b.get(), result);
}

// Tests the centroid of b against the polygon of a, as a list of one point. If a yields no polygon
// the answer is 0, which operator() reports as a failed request.
int point_in_polygon(spatialobject* a, spatialobject* b, int hint, int* result) {
    const st_point point{b->centroid};
    st_polygon* polygon = vxgeo_have_polygon(a);
    return polygon && pred_overlaps_pointlist_polygon_wstate(&point, result, 1, polygon, hint, nullptr);
}

// Each cell of the matrix by itself, so that a wrong one shows.
int relate(spatialobject* a, spatialobject* b, int cell, int* result) {
    // An array rather than a pointer to the literal, because one of its nine cells is overwritten
    // below.
    char pattern[] = "*********";
    // As 9 and 5 share no factor, the values 0 to 44 put each of the five symbols once into each
    // of the nine cells: 7 gives "*******1*", and 44 puts F in the last cell. The cast keeps a
    // negative number from indexing before the array: -1 becomes 4294967295 with a 32-bit
    // unsigned, which selects cell 3 and T.
    pattern[static_cast<unsigned>(cell) % 9] = "T012F"[static_cast<unsigned>(cell) % 5];
    return pred_relate(a, b, pattern, result);
}

// Appends the answers one after another. The yes-or-no tests always add bytes, while the
// measurements below add theirs only when the geometry has them.
int observe(spatialobject* g, std::string* written) {
    for (const auto test : {vxgeo_is_circulararc, vxgeo_is_circle, vxgeo_is_triangle, vxgeo_is_quad, vxgeo_is_box,
                            vxgeo_is_znull, vxgeo_obs_is_closed, vxgeo_obs_is_contiguous}) {
        *written += bytes_of(test(g));
    }
    for (const auto angle_of :
         {vxgeo_obs_point_dynamic_rotation, vxgeo_obs_ori_rotation, vxgeo_obs_start_tangent, vxgeo_obs_end_tangent}) {
        // The angle has no initial value, so it may be read only after the call has answered
        // nonzero. The radius and the count below follow the same rule.
        if (float angle; angle_of(g, &angle)) *written += bytes_of(angle);
    }
    st_coord centre;
    if (double radius; vxgeo_obs_center_radius(g, &centre, &radius)) *written += bytes_of(radius);
    if (uint32_t count; vxgeo_obs_nsubcurves(g, &count)) *written += bytes_of(count);
    double depth;
    int has_depth;
    // This last return value decides whether the whole entry counts as failed; the answers above
    // only add bytes.
    return vxgeo_obs_depth(g, &depth, &has_depth);
}

// ---- The formats, there and back. A text that the reader refuses is no fault of the writer's.

int through_blob(void* (*write)(spatialobject*), spatialobject* g, spatialobject* out, std::string* written) {
    *written = take_blob(write(g));
    // The temporary copy lives until the end of the full expression, so its data stays valid while
    // the reader runs. An empty blob ends the trip with 0 before anything is read.
    return !written->empty() && vxgeo_cast_from_blob(exact_copy(*written).data(), out);
}

// Serves any writer and reader with these signatures. The size and csid that the writer reports
// are handed to the reader beside the bytes, not recovered from them.
int through_record(decltype(mxtran_cast_from_geometry) write, decltype(mxtran_cast_to_geometry) read, spatialobject* g,
                   spatialobject* out, std::string* written) {
    void* record = nullptr;
    uint32_t size = 0, csid = 0;
    // A refused write returns before record is looked at.
    if (!write(g, &record, &size, &csid)) return 0;
    *written = take_bytes(record, size);
    return read(out, exact_copy(*written).data(), size, csid);
}

int through_wkb(spatialobject* g, spatialobject* out, std::string* written) {
    // The type is captured when the guard is made, so this has to come before the derivation
    // below. Without it, later requests on the same geometry could see another ogc_type, which
    // fingerprint() includes.
    const scope_guard restore_type([g, type = g->ogc_type] { g->ogc_type = type; });
    return vxgeo_ogc_derive_type(g, 0) &&
           through_record(vxgeo_ogc_cast_from_geometry, vxgeo_ogc_cast_to_geometry, g, out, written);
}

// The writer has already run when this is entered, as its call is the first argument in the table.
// A null text is therefore how its refusal arrives here, and it must be caught before strlen.
int through_text(char* text, int (*read)(const char*, spatialobject*), spatialobject* out, std::string* written) {
    if (!text) return 0;
    *written = take_bytes(text, std::strlen(text));
    // Reads from the copy in written, which outlives the call, and not from the writer's own
    // buffer.
    return read(written->c_str(), out);
}

int publish_gml(spatialobject* g, std::string* written) {
    owned_list<char*> lines;
    // The answer is kept until the lines have been gathered, so they are taken whatever it was.
    // They are joined without a separator.
    const int published = gx_xml_publish_geom(g, 0, &lines.slot());
    for (char* line : lines) *written += take_bytes(line, std::strlen(line));
    return published;
}

// ---- The tables. An entry is a call written with the names of request::arguments.

#define REQUEST_ANSWERING(failure_answer, ...)                                                              \
    request {                                                                                               \
#__VA_ARGS__,                                                                                             \
            [](request::arguments& all) -> int {                                                                  \
                [[maybe_unused]] auto& [a, b, both, width, tolerance, n, topology, secondary, out, value, result, \
                                        written] = all;                                                           \
                return __VA_ARGS__;                                                                               \
            },                                                                                                    \
            failure_answer \
    }
// For calls where VXGEO_FALSE is a proper answer. It is variadic because the commas of the call
// would otherwise split it into several macro arguments.
#define REQUEST(...) REQUEST_ANSWERING(VXGEO_UNDETERMINED, __VA_ARGS__)

// The text of each call is also its name, so renaming a helper or a member of arguments changes
// the names that tests see. Some entries derive their arguments: func_LL_buffer gets width and
// tolerance times 100000, so the defaults 1 and 0.01 become 100000 and 1000, and n % 2 switches an
// option between two values.
constexpr request functions[] = {
    REQUEST(func_geometry_intersect(a, b, out, result)),
    REQUEST(func_geometry_intersect_bylist(both, out, result)),
    REQUEST(func_aggregate_intersect(a, out, result)),
    REQUEST(func_node_intersect(a, b, secondary, out, result)),
    REQUEST(func_node_intersect_bylist(both, secondary, out, result)),
    REQUEST(func_aggregate_node_intersect(a, secondary, out, result)),
    REQUEST(func_geometry_symdifference(a, b, out, result)),
    REQUEST(func_geometry_symdifference_bylist(both, out, result)),
    REQUEST(func_aggregate_symdifference(a, out, result)),
    REQUEST(func_aggregate_symdifference_parms(a, topology, secondary, n % 2, out, result)),
    REQUEST(func_geometry_union(a, b, out, result)),
    REQUEST(func_geometry_union_bylist(both, out, result)),
    REQUEST(func_dissolve(a, out, result)),
    REQUEST(func_geometry_difference(a, b, out, result)),
    REQUEST(func_erase(a, b, out, result)),
    REQUEST(func_erase_outside(a, b, out, result)),
    REQUEST(func_split(a, b, out, result)),
    REQUEST(func_geometry_boundary(a, out, result)),
    REQUEST(func_adjacent(a, b, out, result)),
    REQUEST(func_clean(a, out, result)),
    REQUEST(func_clean_withparams(a, topology, secondary, tolerance, out, result)),
    REQUEST(func_adjust_fuzzy(a, b, width, out, result)),
    REQUEST(func_convexhull(a, out, result)),
    REQUEST(func_buffer(a, width, tolerance, out, result)),
    REQUEST(func_LL_buffer(a, width * 1e5, tolerance * 1e5, n, out, result)),
    REQUEST(func_distance(a, b, value, result)),
    REQUEST(func_distance_max(a, b, value, result)),
    REQUEST(func_geometry_distance_as_pts(a, b, value, out, GX_TE_SECONDARY_MIN + n % 2, result)),
    REQUEST(func_aggregate_distance(a, value, GX_TE_SECONDARY_MIN + n % 2, result)),
    REQUEST(func_LL_distance(a, b, value, result)),
    REQUEST(func_LL_distance_max(a, b, value, result)),
    REQUEST(relate(a, b, n, result)),
    REQUEST(pred_adjacent_to(a, b, result)),
    REQUEST(pred_cross(a, b, result)),
    REQUEST(pred_issimple(a, result)),
    REQUEST(pred_overlaps(a, b, result)),
    REQUEST(pred_outside(a, b, result)),
    REQUEST(pred_contained_by(a, b, result)),
    REQUEST(pred_contains(a, b, result)),
    REQUEST(with_states(pred_overlaps_wstate, a, b, result)),
    REQUEST(with_states(pred_outside_wstate, a, b, result)),
    REQUEST(with_states(pred_contained_by_wstate, a, b, result)),
    REQUEST(with_states(pred_contains_wstate, a, b, result)),
    REQUEST(point_in_polygon(a, b, n, result)),
    REQUEST(pred_equals(a, b, result)),
    REQUEST(pred_notequals(a, b, result)),
    REQUEST(pred_above(a, b, result)),
    REQUEST(pred_below(a, b, result)),
    REQUEST(pred_level(a, b, result)),
    REQUEST(pred_at_start_of(a, b, result)),
    REQUEST(pred_at_end_of(a, b, result)),
    REQUEST(pred_connected_to(a, b, result)),
    REQUEST(func_identical(a, b)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_area(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_length(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_length_3d(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_perimeter(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_perimeter_3d(a, value, result)),
    REQUEST(func_separation(a, b, value, result)),
    REQUEST(func_azimuth(a, value, result)),
    REQUEST(func_azimuth_2pts(a, b, value, result)),
    REQUEST(func_slope(a, value, result)),
    REQUEST(func_slope_2pts(a, b, value, result)),
    REQUEST(func_slope_avg(a, value, result)),
    REQUEST(func_slope_max(a, value, result)),
    REQUEST(func_slope_min(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_LL_area(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_LL_perimeter(a, value, result)),
    REQUEST_ANSWERING(VXGEO_FALSE, func_LL_length(a, value, result)),
    REQUEST(func_start_of(a, b, out, result)),
    REQUEST(func_end_of(a, b, out, result)),
    REQUEST(func_connect(a, b, out, result)),
    REQUEST(func_contain(a, b, out, result)),
    REQUEST(func_concat(a, b, out)),
    REQUEST(func_centroid(a, out)),
    REQUEST(func_center_of_gravity(a, out)),
    REQUEST(func_envelope(a, out)),
    REQUEST(func_envelope_mm(a, out)),
    REQUEST(func_boundingbox_bylist(both, out, result)),
    REQUEST(func_extract_at(a, n, out, result)),
    REQUEST(func_extract_exterior_boundary(a, out, result)),
    REQUEST(func_extract_interior_boundary(a, n, out, result)),
    REQUEST(func_extract_curve(a, n, out, result)),
    REQUEST(func_extract_subcurve(a, n, secondary, out, result)),
    REQUEST(func_extract_expanded(a, out, result)),
    REQUEST(func_extract_pointn(a, n, out, result)),
    REQUEST(func_extract_begin_point(a, out, result)),
    REQUEST(func_extract_end_point(a, out, result)),
    REQUEST(transform(a, b, width, tolerance, n, out, result)),
    REQUEST(affine(func_affine_2d, a, width, tolerance, out, result)),
    REQUEST(affine(func_affine_3d, a, width, tolerance, out, result)),
    REQUEST(func_filter_polygons(a, out)),
    REQUEST(func_filter_paths(a, out)),
    REQUEST(func_filter_curves(a, out)),
    REQUEST(func_filter_points(a, out)),
    REQUEST(func_filter(a, width, out)),
};

// The two vxgeo_output_geometry_opt entries take n % 2 as an option, so a caller has to pass both
// even and odd n to reach both forms.
constexpr request model[] = {
    REQUEST(observe(a, written)),
    REQUEST(through_blob(vxgeo_cast_to_blob, a, out, written)),
    REQUEST(through_wkb(a, out, written)),
    REQUEST(through_record(mxtran_cast_from_geometry, mxtran_cast_to_geometry, a, out, written)),
    REQUEST(through_text(vxgeo_output_geometry_opt(a, n % 2, 0), vxgeo_parse_geometry, out, written)),
    REQUEST(through_text(vxgeo_output_geometry_opt(a, n % 2, 1), vxgeo_parse_geometry, out, written)),
    REQUEST(through_text(vxgeo_kt2pnt_output(a), vxgeo_kt2pnt_parse, out, written)),
    REQUEST(through_text(vxgeo_kt2path_output(a), vxgeo_kt2path_parse, out, written)),
    REQUEST(through_text(vxgeo_kt2poly_output(a), vxgeo_kt2poly_parse, out, written)),
    REQUEST(through_text(vxgeo_kt2pset_output(a), vxgeo_kt2pset_parse, out, written)),
    REQUEST(publish_gml(a, written)),
    REQUEST(vxgeo_copy_geometry(a, out)),
    REQUEST(vxgeo_as_paths(a, out)),
    REQUEST(vxgeo_as_curves(a, out)),
    REQUEST(vxgeo_as_polylines(a, out)),
    REQUEST(vxgeo_as_points(a, out)),
    REQUEST(vxgeo_make_circle(out, a, width)),
    REQUEST(vxgeo_make_polygon_noisland(out, a)),
    REQUEST(vxgeo_make_polygon_bylist(out, both)),
    REQUEST(vxgeo_make_polygon_island_bylist(out, a, both)),
    REQUEST(through_blob(vxgeo_cast_to_blob_for_update, a, out, written)),
};

// ---- Fingerprints

void record(const st_coord& p, std::string& bytes) { bytes += bytes_of(p.x, p.y, p.z); }

// Writes chosen fields one by one, since the raw bytes of a struct could bring in padding or
// addresses that differ between equal geometries. The members of body are read only under the
// matching type.
void record(st_geometric_primitive& primitive, std::string& bytes) {
    bytes += bytes_of(primitive.type);
    record(primitive.llb, bytes);
    record(primitive.urt, bytes);
    if (primitive.type == VXGEO_POINT) record(primitive.body.point.coord, bytes);
    if (primitive.type == VXGEO_POLYGON) bytes += bytes_of(primitive.body.polygon.valid);
    for_each_path(primitive, [&](const st_path& path) {
        // The counts keep different groupings apart. Five points split into curves of 2 and 3 have
        // the same coordinates as a split into 3 and 2, but not the same bytes.
        bytes += bytes_of(path.closed, path.contiguous, path.direction, count_of(path.curves));
        return true;
    });
    for_each_curve(primitive, [&](const st_curve& curve) {
        bytes += bytes_of(curve.kind, curve.closed, curve.invalid, curve.direction, count_of(curve.coords));
        for (const st_coord& p : coords_of(curve)) record(p, bytes);
        return true;
    });
}

}  // namespace

std::optional<std::string> request::operator()(const request_inputs& inputs) const {
    // Both geometries must be given, even for a request that uses only a, because both are
    // dereferenced for the list.
    const auto [a, b, width, tolerance, n, topology, secondary] = inputs;
    // Set up by hand, so that the only allocations are those of the call.
    spatialobject pair[] = {*a, *b};
    // The list borrows the local array and is already full, with capacity equal to tally. It is
    // valid only until this function returns.
    nlst both{.size = sizeof(spatialobject), .capacity = 2, .tally = 2, .array = pair};
    owned_geometry out;
    // The starting values matter for entries that leave them alone: value then adds the same bytes
    // on every run, and result does not look like a failure.
    double value = 0;
    int result = VXGEO_TRUE;
    std::string written;
    arguments all{a, b, &both, width, tolerance, n, topology, secondary, out.get(), &value, &result, &written};
    // A request fails by returning 0, by leaving VXGEO_UNDETERMINED, or by leaving its own
    // failure_answer. So VXGEO_FALSE from pred_equals is an answer and gives bytes, while
    // VXGEO_FALSE from func_area gives nothing.
    if (!call(all) || result == VXGEO_UNDETERMINED || result == failure_answer) return std::nullopt;
    // The output geometry is included even when the entry does not use it. The string holds its
    // own bytes, so the locals may go.
    return bytes_of(result, value, written, fingerprint(*out));
}

// The spans view tables with static storage, so they stay valid for the whole run and own nothing.
std::span<const request> function_requests() { return functions; }
std::span<const request> model_requests() { return model; }

// Goes from the whole to its parts: the geometry's own fields, its centroid and envelope, then its
// primitives in stored order. The same primitives in another order therefore give other bytes.
std::string fingerprint(const spatialobject& geometry) {
    std::string bytes = bytes_of(geometry.csid, geometry.ogc_type, geometry.assembled);
    for (const st_coord& p : {geometry.centroid, geometry.llb, geometry.urt}) record(p, bytes);
    for (st_geometric_primitive& primitive : primitives_of(geometry)) record(primitive, bytes);
    return bytes;
}
