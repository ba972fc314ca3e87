// Points, curves and paths from their arguments. Whether the coordinates suit a curve's kind is for the check of the
// finished geometry to say.
#include "cogo/vector_2d.hpp"
#include "formats/text/builders.hpp"

namespace {

// The coordinates are stored even when null, so the answer is what tells the caller that making
// them failed.
bool fill_curve(st_curve& curve, int32_t kind, nlst* coords) {
    curve.kind = kind;
    curve.coords = coords;
    return coords != nullptr;
}

// Tokens other than the arc and the Bezier give a polyline.
int32_t curve_kind_of(int token) {
    return token == VXGEO_TOKEN_ARC ? VXGEO_ARC : token == VXGEO_TOKEN_BEZIER ? VXGEO_BEZIER : VXGEO_POLYLINE;
}

// Turns are dropped first, so that any finite angle fits a float.
float tangent_angle(double degrees) {
    // The remainder lies within half a turn either way: 450 degrees becomes 90, and 270 becomes
    // -90.
    return static_cast<float>(std::remainder(degrees, full_turn_degrees) * radians_per_degree);
}

}  // namespace

// Takes either one point list, in which case later arguments are ignored, or arguments that are
// all points. There must be at least one argument and at most VXGEO_MAX_ARGS, the size of the
// local array.
nlst* take_coords(std::span<vxgeo_value> args) {
    if (args.front().kind == VXGEO_VALUE_POINT_LIST) {
        const owned_value points(take_value(args.front()));
        return vxgeo_parse_plist(points->as.list);
    }
    st_coord coords[VXGEO_MAX_ARGS];
    std::ranges::transform(args, coords, [](const vxgeo_value& point) { return point.as.point.coord; });
    return coord_list_of({coords, args.size()});
}

// Accepts a finished path, a list of curves, a single curve, or a point or point list that becomes
// one polyline. The value's content is moved out, so it must not be used again.
bool take_path(vxgeo_value& value, st_path& path) {
    owned_curve curve;
    switch (value.kind) {
        case VXGEO_VALUE_PATH: path = take_value(value).as.path; return true;
        case VXGEO_VALUE_CURVE_LIST: path.curves = take_value(value).as.list; return true;
        case VXGEO_VALUE_CURVE: *curve = take_value(value).as.curve; return move_into(path.curves, curve);
        default: return fill_curve(*curve, VXGEO_POLYLINE, take_coords({&value, 1})) && move_into(path.curves, curve);
    }
}

bool build_point(constructor_call& call) {
    // Without a third number the point has no z.
    const double z = call.is(2, VXGEO_VALUE_NUMBER) ? call.number(2) : VXGEO_ZNULL;
    return call.yield(value_of(st_point{{call.number(0), call.number(1), z}, nullptr}));
}

bool build_dynamic_point(constructor_call& call) {
    const st_point_dynamic dynamic{static_cast<float>(call.number(1)), static_cast<float>(call.number(2)),
                                   call.coord(3)};
    owned_point point({call.coord(0), allocate_copy(dynamic).release()});
    // The copy of the dynamic part is null if its allocation failed, and then no point is yielded.
    return point->dynamic && call.yield(point);
}

bool build_plain_curve(constructor_call& call) {
    owned_curve curve;
    // A centroid is looked for only after a point list. Where the points are separate arguments,
    // the one at index 1 is a point of the curve.
    if (call.is(0, VXGEO_VALUE_POINT_LIST)) call.take_centroid(1, curve->centroid);
    return fill_curve(*curve, curve_kind_of(call.token), take_coords(call.args)) && call.yield(curve);
}

// (centre, point on the circle), (centre, radius) or (x, y, radius).
bool build_circle(constructor_call& call) {
    const st_coord centre =
        call.is(0, VXGEO_VALUE_POINT) ? call.coord(0) : st_coord{call.number(0), call.number(1), VXGEO_ZNULL};
    // The last argument is the radius or the point on the circle in each of the three forms, at
    // index 1 or 2.
    const size_t last = call.args.size() - 1;
    const st_coord start = call.is(last, VXGEO_VALUE_POINT)
                               ? call.coord(last)
                               : st_coord{centre.x + call.number(last), centre.y, centre.z};
    // A full circle is an arc that ends where it starts, with the centre between. For (5, 5, 2)
    // the coordinates are (7, 5), (5, 5), (7, 5).
    const st_coord coords[] = {start, centre, start};
    owned_curve circle;
    return fill_curve(*circle, VXGEO_ARC, coord_list_of(coords)) && call.yield(circle);
}

// ([start angle,] points [, end angle] [, centroid])
bool build_spline_by_angles(constructor_call& call) {
    const bool has_start = call.is(0, VXGEO_VALUE_NUMBER);
    // The index of the point list, from which the end angle is found: for (30, points, 60) the
    // list is at 1 and the end angle at 2; for (points, 60) they are at 0 and 1.
    const size_t points = has_start ? 1 : 0;
    const bool has_end = call.is(points + 1, VXGEO_VALUE_NUMBER);

    owned_curve spline;
    // The coordinates go in before the tangents are set, since the orientation functions work on
    // the curve itself.
    if (!fill_curve(*spline, VXGEO_SPLINE, take_coords(call.args.subspan(points)))) return false;
    call.take_centroid(call.args.size() - 1, spline->centroid);
    spline->tangents.mode = (has_start ? VXGEO_TANGENT_START : 0) | (has_end ? VXGEO_TANGENT_END : 0);
    const bool start_set =
        !has_start || vxgeo_curve_start_tangent_orientation(spline.get(), tangent_angle(call.number(0)));
    const bool end_set =
        !has_end || vxgeo_curve_end_tangent_orientation(spline.get(), tangent_angle(call.number(points + 1)));
    return start_set && end_set && call.yield(spline);
}

// (start tangent, points, end tangent [, centroid]). A tangent point that lies on its own end gives no tangent.
bool build_spline_by_points(constructor_call& call) {
    owned_curve spline;
    // The span starts at the point list, and take_coords ignores the end tangent and centroid
    // behind it.
    if (!fill_curve(*spline, VXGEO_SPLINE, take_coords(call.args.subspan(1)))) return false;
    call.take_centroid(3, spline->centroid);
    const std::span<const st_coord> coords = coords_of(*spline);
    // The start tangent is compared with the first coordinate and the end tangent with the last.
    // If the points begin at (0, 0), a start tangent of (0, 0) leaves the start bit unset.
    if (coords.size() >= 2 && !same_model_point(call.coord(0), coords.front())) {
        spline->tangents.mode |= VXGEO_TANGENT_START;
        spline->tangents.start = call.coord(0);
    }
    if (coords.size() >= 2 && !same_model_point(call.coord(2), coords.back())) {
        spline->tangents.mode |= VXGEO_TANGENT_END;
        spline->tangents.end = call.coord(2);
    }
    return call.yield(spline);
}

bool build_path(constructor_call& call) {
    owned_path path;
    call.take_centroid(1, path->centroid);
    // If either step fails, the owned path still holds what it was given and releases it.
    return take_path(call.args[0], *path) && call.yield(path);
}
