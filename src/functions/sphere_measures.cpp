// Area and length on the sphere. A ring's area is a fan of signed spherical triangles about the mean of its vertices.
//
// The accumulating functions add what they measure even when they fail for a vertex far out of range.
#include "cogo/tolerance.hpp"
#include "cogo/vector_3d.hpp"
#include "functions/convention.hpp"
#include "geometry/latlong.hpp"
#include "geometry/views.hpp"

namespace {

// Walks the primitives of a geometry and adds up the ground measure of those that have it. The
// three entry points differ in the adding function and in the test of the input;
// sum_over_primitives runs the checks, the loop and the answer for them. An adding function takes
// a running total by reference and returns whether measuring succeeded, so a primitive without the
// measure adds nothing and still counts as success. Coordinates are degrees, x for longitude and y
// for latitude.
constexpr const char* source = "func_spherical";

st_coord clamped(st_coord place, int* out_of_range) {
    vxgeo_LL_clamp(&place.x, &place.y, out_of_range);
    return place;
}

vector_3d unit_vector_to(const st_coord& place) {
    const double lon = place.x * latlong_radians_per_degree, lat = place.y * latlong_radians_per_degree;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// The sign of the triple product, taken on differences so that it holds for tiny triangles too.
bool turns_left(const vector_3d& apex, const vector_3d& from, const vector_3d& to) {
    return dot(apex, cross(from - apex, to - apex)) >= 0;
}

// Divided by the radius, a ground distance becomes the angle at the sphere's centre in radians,
// which is the side length spherical_excess expects.
double angle_between(const st_coord& a, const st_coord& b) {
    return vxgeo_greatcircle_dist(a.x, a.y, b.x, b.y, nullptr) / earth_radius;
}

// L'Huilier's formula for the area of a triangle with these sides on the unit sphere.
double spherical_excess(double a, double b, double c) {
    const double s = (a + b + c) / 2;
    const double product = std::tan(s / 2) * std::tan((s - a) / 2) * std::tan((s - b) / 2) * std::tan((s - c) / 2);
    // fabs guards the root: in a flat triangle one factor is about 0 and rounding can make it
    // negative. For an octant of the sphere, with sides pi/2, the product is 0.1716, its root
    // 0.4142 and the result 4 * pi/8 = pi/2, one eighth of 4 pi.
    return 4 * std::atan(std::sqrt(std::fabs(product)));
}

// places must not be empty, since the sum is divided by their number; area_LL_simple_poly checks
// that first.
st_coord mean_place(std::span<const st_coord> places) {
    vector_2d sum{0, 0};
    for (const st_coord& place : places) sum = sum + vector_2d{place.x, place.y};
    const vector_2d mean = sum / static_cast<double>(places.size());
    return clamped({mean.x, mean.y, VXGEO_ZNULL}, nullptr);
}

// A ring that does not close adds nothing.
bool area_LL_simple_poly(st_path& ring, double& area) {
    const std::span<const st_coord> vertices = vertices_of(ring);
    if (vertices.empty()) return false;
    if (!same_fuzzy_point(vertices.front(), vertices.back(), model_tolerance)) return true;

    struct spoke {
        st_coord place;
        vector_3d direction;
        double length;
    };
    const st_coord hub = mean_place(vertices);
    const vector_3d hub_direction = unit_vector_to(hub);
    int out_of_range = 0;
    const auto spoke_to = [&](const st_coord& vertex) {
        const st_coord place = clamped(vertex, &out_of_range);
        return spoke{place, unit_vector_to(place), angle_between(place, hub)};
    };

    // The signs let triangles outside the ring cancel, so the hub need not lie inside a concave
    // ring.
    double sum = 0;
    spoke from = spoke_to(vertices.front());
    for (const st_coord& vertex : vertices.subspan(1)) {
        const spoke to = spoke_to(vertex);
        const double excess = spherical_excess(from.length, angle_between(from.place, to.place), to.length);
        sum += turns_left(hub_direction, from.direction, to.direction) ? -excess : excess;
        // Handing the spoke on spares a second round of clamping, trigonometry and distance to the
        // hub for the same vertex.
        from = to;
    }
    // The sign of the sum depends on which way round the ring runs, and is dropped.
    area += std::fabs(sum) * square(earth_radius);
    return !out_of_range;
}

bool add_great_circle_length(std::span<const st_coord> vertices, double& length) {
    int out_of_range = 0;
    double sum = 0;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const st_coord &from = vertices[i - 1], &to = vertices[i];
        sum += vxgeo_greatcircle_dist(from.x, from.y, to.x, to.y, &out_of_range);
    }
    length += sum;
    return !out_of_range;
}

bool perimeter_LL_simple_poly(st_path& ring, double& perimeter) {
    // An absent vertex list is built before it is read; if that fails, nothing is added.
    return (ring.vertices || vxgeo_path(&ring)) && add_great_circle_length(vertices_of(ring), perimeter);
}

bool length_LL_curve(st_curve& curve, double& length) {
    const nlst* const vertices = vxgeo_get_coord_list(&curve);
    if (!vertices) return reporter{source}.bad_argument("curve");
    return add_great_circle_length(elements<st_coord>(vertices), length);
}

bool add_area(st_geometric_primitive& primitive, double& area) {
    if (primitive.type != VXGEO_POLYGON || !primitive.body.polygon.valid) return true;
    st_polygon& polygon = primitive.body.polygon;
    double exterior = 0, holes = 0;
    const bool measured = for_each_ring(polygon, [&](st_path& ring) {
        // The exterior is told from the holes by its address, so for_each_ring must hand over the
        // polygon's own rings and not copies.
        return area_LL_simple_poly(ring, &ring == &polygon.exterior ? exterior : holes);
    });
    // Clamped for each polygon, so that one whose holes outweigh its exterior, say 12 against 10,
    // adds 0 and takes nothing from the others.
    area += std::max(exterior - holes, 0.0);
    return measured;
}

bool add_perimeter(st_geometric_primitive& primitive, double& perimeter) {
    return primitive.type != VXGEO_POLYGON || for_each_ring(primitive.body.polygon, [&](st_path& ring) {
               return perimeter_LL_simple_poly(ring, perimeter);
           });
}

bool add_length(st_geometric_primitive& primitive, double& length) {
    return primitive.type == VXGEO_POLYGON ||
           for_each_curve(primitive, [&](st_curve& curve) { return length_LL_curve(curve, length); });
}

int sum_over_primitives(const char* name, bool (*add)(st_geometric_primitive&, double&), bool usable,
                        const spatialobject* g, double* value, int* result) {
    const auto call = call_checks({source, name}, result, VXGEO_FALSE).value(value).usable_if(usable);
    if (call.ended()) return call.status();

    double sum = 0;
    const auto add_to_sum = [&](st_geometric_primitive& primitive) { return add(primitive, sum); };
    // all_of stops at the first primitive that fails; sum then holds what was added up to there,
    // and goes to answer_measure with measured false.
    const bool measured = std::ranges::all_of(primitives_of(*g), add_to_sum);
    return answer_measure({source, name}, sum, measured, value, result);
}

}  // namespace

int func_LL_area(spatialobject* g, double* value, int* result) {
    return sum_over_primitives("func_LL_area", add_area, is_finite_input(g), g, value, result);
}

int func_LL_perimeter(spatialobject* g, double* value, int* result) {
    return sum_over_primitives("func_LL_perimeter", add_perimeter, is_finite_input(g), g, value, result);
}

int func_LL_length(spatialobject* g, double* value, int* result) {
    return sum_over_primitives("func_LL_length", add_length, is_usable(g), g, value, result);
}
