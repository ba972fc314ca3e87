// Affine transforms: a copy of the geometry whose coordinates are multiplied by a homogeneous matrix.
#include <array>

#include "cogo/vector_2d.hpp"
#include "functions/convention.hpp"
#include "geometry/views.hpp"
#include "vxgeo/storage.h"

namespace {

// Checks the input, copies the geometry and moves the copy's coordinates in place. func_transform
// builds its matrix from nine numbers and applies it about the centroid of an origin geometry,
// while the affine functions take the matrix as given and act about (0, 0, 0). All three then go
// through output_transformed, which walks the primitives down to their curves with one
// func_transform_ctx. A point that marks a direction is moved before the vertex it belongs to,
// because it needs that vertex's unmoved height.
template <size_t N>
using column = std::array<double, N>;
// Row by row, acting on columns.
template <size_t N>
using matrix = std::array<std::array<double, N>, N>;

template <size_t N>
matrix<N> func_transform_mat_identity() {
    matrix<N> identity{};
    for (size_t i = 0; i < N; ++i) identity[i][i] = 1;
    return identity;
}

template <size_t N>
matrix<N> func_transform_mat_mul(const matrix<N>& a, const matrix<N>& b) {
    matrix<N> product{};
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = 0; j < N; ++j) {
            for (size_t k = 0; k < N; ++k) product[i][j] += a[i][k] * b[k][j];
        }
    }
    return product;
}

template <size_t N>
column<N> func_transform_mat_vec(const matrix<N>& m, const column<N>& v) {
    column<N> product{};
    for (size_t i = 0; i < N; ++i) {
        for (size_t k = 0; k < N; ++k) product[i] += m[i][k] * v[k];
    }
    return product;
}

// The values serve as row and column indices. z_axis fits matrix<4> alone: in matrix<3> index 2 is
// the homogeneous row.
enum axis : size_t { x_axis, y_axis, z_axis };

// The matrix m preceded by a turn that carries one axis towards another.
template <size_t N>
matrix<N> after_turn(const matrix<N>& m, axis from, axis towards, double degrees) {
    const vector_2d turned = unit_vector_at(degrees * radians_per_degree);
    matrix<N> turn = func_transform_mat_identity<N>();
    // For 90 degrees from x towards y, turned is (0, 1): the offset (1, 0) goes to (0, 1), and (0,
    // 1) goes to (-1, 0).
    turn[from][from] = turn[towards][towards] = turned.x;
    turn[towards][from] = turned.y;
    turn[from][towards] = -turned.y;
    return func_transform_mat_mul(m, turn);
}

enum class transform_kind { identity, planar, spatial };

// kind says which matrix counts; the other may be all zeros, so kind and its matrix have to be set
// together.
struct func_transform_ctx {
    transform_kind kind = transform_kind::identity;
    st_coord origin{0, 0, 0};
    matrix<3> planar{};
    matrix<4> spatial{};
};

// The pivot is the centroid, with 0 put in for an ordinate that is missing, and for all three when
// there is no geometry.
st_coord origin_from(const spatialobject* geometry) {
    const st_coord centroid = geometry ? geometry->centroid : unset_coord;
    return {is_unset(centroid) ? 0 : centroid.x, centroid.y <= VXGEO_CNULL ? 0 : centroid.y,
            has_z(centroid) ? centroid.z : 0};
}

func_transform_ctx func_transform_setup(const spatialobject* origin, const double* p) {
    // p holds scale, shift and angle in degrees for x, then for y, then for z.
    const struct { double scale, shift, angle; } x{p[0], p[1], p[2]}, y{p[3], p[4], p[5]}, z{p[6], p[7], p[8]};

    func_transform_ctx context{.origin = origin_from(origin)};
    // A z scale of 0 counts as 1 here: the planar case keeps z as it is and flattens nothing.
    if ((z.scale == 0 || z.scale == 1) && z.shift == 0 && z.angle == 0) {
        matrix<3>& m = context.planar;
        m = {{{x.scale, 0, x.shift}, {0, y.scale, y.shift}, {0, 0, 1}}};
        // Both angles turn within the plane and add up. The turn acts first, then the scale, then
        // the shift: with x scale 2, shift 5 and angle 90, y scale 3 and the rest 0, the offset
        // (1, 0) goes to (0, 1), then (0, 3), then (5, 3).
        m = after_turn(m, x_axis, y_axis, y.angle);
        m = after_turn(m, x_axis, y_axis, x.angle);
        if (m != func_transform_mat_identity<3>()) context.kind = transform_kind::planar;
    } else {
        matrix<4>& m = context.spatial;
        m = {{{x.scale, 0, 0, x.shift}, {0, y.scale, 0, y.shift}, {0, 0, z.scale, z.shift}, {0, 0, 0, 1}}};
        // Each turn is put before what m already does, so a coordinate meets them from the bottom
        // up: x.angle, y.angle, z.angle, then scale and shift.
        m = after_turn(m, x_axis, y_axis, z.angle);
        m = after_turn(m, z_axis, x_axis, y.angle);
        m = after_turn(m, y_axis, z_axis, x.angle);
        if (m != func_transform_mat_identity<4>()) context.kind = transform_kind::spatial;
    }
    return context;
}

// A coordinate without z moves as if it were at the given height, and stays without.
void func_transform_coord(st_coord& p, const func_transform_ctx& context, double assumed_z = 0) {
    if (is_unset(p)) return;
    const st_coord& o = context.origin;
    // kind must not be identity here: it would fall through to the zero spatial matrix and put the
    // coordinate on the origin. output_transformed skips the walk in that case.
    if (context.kind == transform_kind::planar) {
        const column<3> moved = func_transform_mat_vec(context.planar, {p.x - o.x, p.y - o.y, 1});
        p = {moved[x_axis] + o.x, moved[y_axis] + o.y, p.z};
        return;
    }
    const double z = has_z(p) ? p.z : assumed_z;
    const column<4> moved = func_transform_mat_vec(context.spatial, {p.x - o.x, p.y - o.y, z - o.z, 1});
    p = {moved[x_axis] + o.x, moved[y_axis] + o.y, has_z(p) ? moved[z_axis] + o.z : p.z};
}

// For a point that only shows a direction from a vertex, and so must move at that vertex's height. The vertex itself
// has not moved yet.
void transform_pointer(st_coord& pointer, const st_coord& vertex, const func_transform_ctx& context) {
    // Turning z towards x by 90 degrees takes the vertex (0, 0, 100) to x = 100. Its pointer (0,
    // 1), stored without z, has to count as at height 100 to land at (100, 1); taken at height 0
    // it would stay at (0, 1) and show another direction.
    func_transform_coord(pointer, context, has_z(vertex) ? vertex.z : 0);
}

// Here and below, caches are dropped and centroids of lines left behind: preparing the output rebuilds both.
void func_transform_curve(st_curve& curve, const func_transform_ctx& context) {
    const std::span<st_coord> coords = coords_of(curve);
    // Tangents go before the loop, while the first and last coordinates are still unmoved; the
    // test for empty coords guards front() and back().
    if (curve.kind == VXGEO_SPLINE && !coords.empty()) {
        st_curve_tangents& tangents = curve.tangents;
        if (tangents.mode & VXGEO_TANGENT_START) transform_pointer(tangents.start, coords.front(), context);
        if (tangents.mode & VXGEO_TANGENT_END) transform_pointer(tangents.end, coords.back(), context);
    }
    for (st_coord& p : coords) func_transform_coord(p, context);
    discard_list(curve.expanded);
}

void func_transform_path(st_path& path, const func_transform_ctx& context) {
    for (st_curve& curve : curves_of(path)) func_transform_curve(curve, context);
    discard_list(path.vertices);
}

void func_transform_polygon(st_polygon& polygon, const func_transform_ctx& context) {
    func_transform_coord(polygon.centroid, context);
    func_transform_path(polygon.exterior, context);
    for (st_path& hole : holes_of(polygon)) func_transform_path(hole, context);
}

void transform_point(st_point& point, const func_transform_ctx& context) {
    if (point.dynamic) transform_pointer(point.dynamic->orientation, point.coord, context);
    func_transform_coord(point.coord, context);
}

void func_transform_primitive(st_geometric_primitive& primitive, const func_transform_ctx& context) {
    switch (primitive.type) {
        case VXGEO_POINT: return transform_point(primitive.body.point, context);
        case VXGEO_CURVE: return func_transform_curve(primitive.body.curve, context);
        case VXGEO_PATH: return func_transform_path(primitive.body.path, context);
        case VXGEO_POLYGON: return func_transform_polygon(primitive.body.polygon, context);
        default: return;
    }
}

constexpr const char* source = "func_transform";

struct numbers_parameter {
    const double* numbers;
    size_t count;
    const char* name;
};

// Unlike other functions, these write VXGEO_FALSE before they refuse anything but the result pointer.
call_checks check_transform(function_name function, const spatialobject* g, numbers_parameter given,
                            const spatialobject* out, int* result) {
    if (result) *result = VXGEO_FALSE;
    return call_checks(function, result).output(out).given(g).finite(given.numbers, given.count, given.name);
}

// A transform of finite coordinates may still carry them beyond the range of a double; the numbers are then to blame.
int output_transformed(function_name function, spatialobject& g, const func_transform_ctx& context,
                       const char* numbers_name, spatialobject& out, int* result) {
    if (!vxgeo_copy_geometry(&g, &out)) return 0;
    if (context.kind != transform_kind::identity) {
        transform_pointer(out.orientation, out.centroid, context);
        func_transform_coord(out.centroid, context);
        for (st_geometric_primitive& primitive : primitives_of(out)) func_transform_primitive(primitive, context);
    }
    // If finishing fails, && keeps VXGEO_TRUE from being written, and result stays at the
    // VXGEO_FALSE set in check_transform.
    return finish_output(function, out, true, numbers_name) && answer_with(result, VXGEO_TRUE);
}

}  // namespace

int func_transform(spatialobject* g, const spatialobject* origin, const double* p, spatialobject* out, int* result) {
    constexpr function_name function{source, "func_transform"};
    const auto call =
        check_transform(function, g, {p, 9, "p"}, out, result).require(!origin || is_finite_input(origin), "origin");
    // func_transform_setup reads p and origin, so it must come after this. A null origin passes
    // the checks and puts the pivot at 0.
    if (call.ended()) return call.status();

    return output_transformed(function, *g, func_transform_setup(origin, p), "p", *out, result);
}

int func_affine_2d(spatialobject* g, const double* m, spatialobject* out, int* result) {
    constexpr function_name function{source, "func_affine_2d"};
    const auto call = check_transform(function, g, {m, 6, "m"}, out, result);
    if (call.ended()) return call.status();

    // Three numbers make a row, the third being the shift: {1, 0, 5, 0, 1, -2} takes (3, 4) to (8,
    // 2), and z is kept.
    const matrix<3> planar{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {0, 0, 1}}};
    return output_transformed(function, *g, {.kind = transform_kind::planar, .planar = planar}, "m", *out, result);
}

int func_affine_3d(spatialobject* g, const double* m, spatialobject* out, int* result) {
    constexpr function_name function{source, "func_affine_3d"};
    const auto call = check_transform(function, g, {m, 12, "m"}, out, result);
    if (call.ended()) return call.status();

    // Twelve numbers make the upper three rows, with the shifts in m[3], m[7] and m[11]. A vertex
    // without z is moved as if at height 0.
    const matrix<4> spatial{
        {{m[0], m[1], m[2], m[3]}, {m[4], m[5], m[6], m[7]}, {m[8], m[9], m[10], m[11]}, {0, 0, 0, 1}}};
    return output_transformed(function, *g, {.kind = transform_kind::spatial, .spatial = spatial}, "m", *out, result);
}
