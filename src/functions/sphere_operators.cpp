// Distances and buffers for longitude and latitude. The engine works in degrees: it finds the two places between which
// a distance is measured, and buffers with an ellipse that is a circle on the ground at the geometry's centre.
#include "functions/engine_call.hpp"
#include "functions/operators.hpp"
#include "geometry/check.hpp"
#include "geometry/latlong.hpp"
#include "geometry/records.hpp"

namespace {

// Measures ground distances between two geometries and buffers one by a width in metres, leaving
// the geometric work to engine runs. Both distances end in func_LL_distance_extremum, which takes
// two witness points from the engine and measures the great circle between them; the least
// distance passes through distance_unless_overlapping first. The buffer converts metres to degrees
// at the centre of the envelope, so the envelope must be set before buffer_in_degrees runs.
constexpr const char* source = "func_spherical";
// Shared by the least and the greatest distance, so func_LL_distance_max makes its checks under
// this name too.
constexpr function_name distance_name{source, "func_LL_distance"};

// The output gets the two places that are nearest, or farthest apart.
int func_geometry_distance_as_pts_sph(spatialobject& out, spatialobject* a, spatialobject* b, int extremum,
                                      int* result) {
    const auto call = call_checks({source, __func__}, result, VXGEO_FALSE).operands(a, b);
    if (call.ended()) return call.status();

    engine_call run(GX_TE_DISTANCE_SPHERICAL, out, a->csid);
    run.rules.secondary = extremum;
    run.add(a);
    run.add(b);
    return run.answer(result);
}

int func_LL_distance_extremum(spatialobject* a, spatialobject* b, int extremum, double* value, int* result) {
    const auto call = call_checks(distance_name, result).value(value);
    if (call.ended()) return call.status();

    owned_geometry witnesses;
    const int status = func_geometry_distance_as_pts_sph(*witnesses, a, b, extremum, result);
    if (!status || *result != VXGEO_TRUE) return status;
    const std::span<const st_geometric_primitive> places = primitives_of(*witnesses);
    // Both primitives have to be points before body.point is read from them; anything else is
    // answered with VXGEO_FALSE and no distance.
    if (places.size() != 2 || vxgeo_scan_geometry(*witnesses).points != 2) return answer_with(result, VXGEO_FALSE);

    const st_coord &from = places[0].body.point.coord, &to = places[1].body.point.coord;
    int out_of_range = 0;
    const double distance = vxgeo_greatcircle_dist(from.x, from.y, to.x, to.y, &out_of_range);
    return answer_measure(distance_name, distance, !out_of_range, value, result);
}

int func_LL_distance_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                            double* value, int* result) {
    const auto call = call_checks(distance_name, result, VXGEO_FALSE).value(value).operands(a, b);
    if (call.ended()) return call.status();

    return distance_unless_overlapping(a, state_a, b, state_b, value, result, [&] {
        return func_LL_distance_extremum(a, b, GX_TE_SECONDARY_MIN, value, result);
    });
}

// The engine counts segments by the half circle.
uint32_t half_circle_segments(int circle_segments) {
    constexpr int64_t usual = 12, fewest = 3, most = 1000;
    // Halves are rounded up, so 5 becomes 3 and 16 becomes 8, then clamped: 1 gives 3 and 5000
    // gives 1000. Widening to 64 bits keeps the + 1 from overflowing at the largest int.
    return static_cast<uint32_t>(circle_segments == 0 ? usual
                                                      : std::clamp((int64_t{circle_segments} + 1) / 2, fewest, most));
}

int buffer_in_degrees(spatialobject& g, double metres, double tol, int nseg, spatialobject& out, int* result) {
    double lon_per_metre = 0, lat_per_metre = 0;
    vxgeo_LL_buffer_step((g.llb.x + g.urt.x) / 2, (g.llb.y + g.urt.y) / 2, &lon_per_metre, &lat_per_metre, nullptr);

    engine_call run(GX_TE_BUFFER, out, g.csid);
    gx_te_callback_init(&run.rules.event);
    run.rules.secondary = GX_TE_SECONDARY_EXCURSION;
    run.rules.nested = 1;
    gx_te_buffer& buffer = run.rules.buffer;
    // At latitude 60 a metre spans about twice as many degrees of longitude as of latitude, so
    // left is about twice right, and width about 1.5 times right.
    buffer.widths.width = (lon_per_metre + lat_per_metre) * metres / 2;
    buffer.widths.left = lon_per_metre * metres;
    buffer.widths.right = lat_per_metre * metres;
    buffer.widths.sided = 1;
    buffer.buffer_option = 0;
    buffer.arc_points = half_circle_segments(nseg);

    // Detail finer than the error of the arcs' chords would not show in the outline.
    const double chord_error = (1 - std::cos(pi / buffer.arc_points)) * buffer.widths.width / 2;
    gx_te_pack input = run.next_pack(&g);
    // The smaller step turns tol into degrees, so the filter does not exceed tol on the ground
    // along either axis. With 12 segments chord_error is about 0.017 of the width. The 0.0 is the
    // floor when tol and width are both negative.
    input.keys.tol.bend_filter = std::max({0.0, std::min(lon_per_metre, lat_per_metre) * tol, chord_error});
    run.add(input);
    return run.answer(result);
}

}  // namespace

int func_LL_distance(spatialobject* a, spatialobject* b, double* value, int* result) {
    return func_LL_distance_wstate(a, nullptr, b, nullptr, value, result);
}

int func_LL_distance_max(spatialobject* a, spatialobject* b, double* value, int* result) {
    return func_LL_distance_extremum(a, b, GX_TE_SECONDARY_MAX, value, result);
}

int func_LL_buffer(spatialobject* g, double width, double tol, int nseg, spatialobject* out, int* result) {
    constexpr function_name function{source, "func_LL_buffer"};
    const auto call = call_checks(function, result, VXGEO_FALSE).output(out).usable(g);
    if (call.ended()) return call.status();

    // A width of 0 needs no conversion to degrees, so func_buffer takes over, and tol and nseg are
    // not used.
    if (width == 0) return func_buffer(g, 0, 0, out, result);
    *result = VXGEO_FALSE;
    // Computing a missing envelope writes to the caller's geometry; buffer_in_degrees takes its
    // centre from llb and urt.
    if ((is_unset(g->centroid) || is_unset(g->llb)) && !vxgeo_envelop_geometry(*g)) return function.bad_argument("so1");
    return buffer_in_degrees(*g, width, tol, nseg, *out, result);
}
