// One point that stands for a geometry: its stored centroid, or the centre of gravity of its polygons.
#include <optional>

#include "cogo/polyline.hpp"
#include "cogo/ring.hpp"
#include "cogo/vector_2d.hpp"
#include "functions/convention.hpp"
#include "geometry/check.hpp"
#include "geometry/views.hpp"

namespace {

// The area within the exterior; none unless the primitive is a valid polygon whose exterior does not cross itself.
std::optional<double> simple_exterior_area(st_geometric_primitive& primitive) {
    if (primitive.type != VXGEO_POLYGON || !primitive.body.polygon.valid) return std::nullopt;
    st_path& exterior = primitive.body.polygon.exterior;
    if (!join_if_contiguous(exterior) || !exterior.vertices) return std::nullopt;

    const gx_te_cogo_polyline ring = polyline_over(vertices_of(exterior));
    double area = 0;
    if (gx_te_cogo_poly_cross(&ring, nullptr, 1, nullptr) != GX_TE_COGO_NONE) return std::nullopt;
    if (!gx_cogo_poly_area(exterior.vertices, &area)) return std::nullopt;
    return area;
}

}  // namespace

int func_centroid(spatialobject* g, spatialobject* out) {
    constexpr function_name function = "func_centroid";
    if (!g || !out) return 0;
    if (!has_finite_coordinates(*g) ||
        (is_unset(g->centroid) && (!vxgeo_envelop_geometry(*g) || is_unset(g->centroid)))) {
        return function.bad_argument("so1");
    }
    // A stored centroid may be damaged, and one derived near the range of a double may have overflowed.
    const st_coord centroid = g->centroid;
    return output_points(function, {&centroid, 1}, g->csid, *out);
}

int func_center_of_gravity(spatialobject* g, spatialobject* out) {
    if (!g || !out) return 0;
    if (!has_primitives(g)) {
        reset_output(*out, g->csid);
        return 0;
    }
    if (!has_finite_coordinates(*g)) return 0;

    // Moments are taken about the first ring's centre, which keeps the digits that map coordinates would lose.
    std::optional<st_coord> origin;
    vector_2d moment{0, 0};
    double total_area = 0;
    for (st_geometric_primitive& primitive : primitives_of(*g)) {
        const std::optional<double> area = simple_exterior_area(primitive);
        if (!area) return 0;
        const gx_te_cogo_polyline ring = polyline_over(vertices_of(primitive.body.polygon.exterior));
        st_coord centre;
        if (gx_te_cogo_poly_centroid(&ring, &centre, nullptr) != GX_TE_COGO_OK) return 0;
        if (!origin) origin = centre;
        moment = moment + *area * (centre - *origin);
        total_area += *area;
    }
    if (!(total_area > model_tolerance)) return 0;
    const st_coord centre = *origin + moment / total_area;
    return output_points("func_center_of_gravity", {&centre, 1}, g->csid, *out);
}
