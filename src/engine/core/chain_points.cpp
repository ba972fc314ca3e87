// A chain as plain points, with arcs, circles and splines stroked, and the end tangents that shape a spline.
#include "engine/core/chain_shape.hpp"
#include "engine/core/containers.hpp"
#include "geometry/records.hpp"
#include "vxgeo/cogo.h"

namespace {

constexpr bool gives_start(uint32_t type) { return type == VXGEO_TANGENT_START || type == VXGEO_TANGENT_BOTH; }
constexpr bool gives_end(uint32_t type) { return type == VXGEO_TANGENT_END || type == VXGEO_TANGENT_BOTH; }
constexpr int32_t known_mode(uint32_t type) {
    return type <= VXGEO_TANGENT_BOTH ? static_cast<int32_t>(type) : VXGEO_TANGENT_NONE;
}

float opposite(float angle) { return static_cast<float>(angle > 0 ? angle - pi : angle + pi); }

st_coord step_from(const st_coord& point, double angle) {
    return {point.x + std::cos(angle), point.y + std::sin(angle), VXGEO_ZNULL};
}

bool append_vertices(const gx_te_chain& chain, nlst*& list) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (!make_room(list, sizeof(st_coord), vertices.size())) return false;
    std::ranges::copy(vertices, elements<st_coord>(list).data() + count_of(list));  // without their tolerances
    list->tally += static_cast<uint32_t>(vertices.size());
    return true;
}

// Takes over a list that the kit has just made; a null one means that memory ran out.
bool append_stroke(nlst* made, nlst*& list) {
    owned_list<st_coord> stroke(made);
    if (!made) return false;
    if (list) return gx_te_merge_coordinates_lists(list, made);
    list = stroke.release();
    return true;
}

bool append_arc(std::span<const gx_te_coord> arc, nlst*& list) {
    st_coord centre;
    double radius;
    if (arc.size() != 3 || !gx_cogo_arc_center_radius(&arc[0], &arc[1], &arc[2], &centre, &radius)) return true;
    return append_stroke(gx_cogo_arc(&arc[0], &arc[1], &arc[2], vxgeo_arc_densify()), list);
}

bool append_circle(const gx_te_chain& circle, nlst*& list) {
    if (count_of(circle.coords) != 1) return true;
    const st_coord& centre = coords_of(circle).front();
    const st_coord rim{centre.x - circle.radius, centre.y, centre.z};
    return append_stroke(gx_cogo_arc(&rim, &centre, &rim, vxgeo_arc_densify()), list);
}

template <class Point>
void measure(std::span<const Point> points, double& length, double& shortest) {
    if (points.size() < 2) return;
    shortest = length = distance_2d(points[0], points[1]);
    for (size_t i = 2; i < points.size(); ++i) {
        const double segment = distance_2d(points[i - 1], points[i]);
        length += segment;
        shortest = std::min(shortest, segment);
    }
}

}  // namespace

int gx_te_geo_chain_expand_spline(const gx_te_chain& chain, nlst*& list) {
    if (!is_live(chain) || count_of(chain.coords) == 0) return 1;
    if (count_of(chain.coords) == 1) return append_vertices(chain, list);
    owned_list<st_coord> knots;
    if (!append_vertices(chain, knots.slot())) return 0;
    const st_curve_tangents tangents = gx_te_geo_set_curve_orientation(knots.span(), tangents_of(chain));
    return append_stroke(gx_cogo_curve(knots.get(), &tangents, vxgeo_curve_densify()), list);
}

int gx_te_geo_get_coords_list(const gx_te_chain& chain, nlst*& list, bool expand) {
    if (!is_live(chain) || count_of(chain.coords) == 0) return 1;
    if (!expand || !is_curved(chain)) return append_vertices(chain, list);
    if (chain.type == chain_type::arc) return append_arc(coords_of(chain), list);
    if (chain.type == chain_type::circle) return append_circle(chain, list);

    owned_list<st_coord> stroke;
    if (!gx_te_geo_chain_expand_spline(chain, stroke.slot())) return 0;
    return stroke.size() < 2 || append_stroke(stroke.release(), list);
}

int gx_te_geo_get_coords(const gx_te_chain& chain, owned_list<st_coord>& points, bool expand) {
    points.clear();
    return gx_te_geo_get_coords_list(chain, points.slot(), expand);
}

int gx_te_geo_chain_length(const gx_te_chain& chain, double& length, double& shortest) {
    length = shortest = 0;
    if (!is_live(chain)) return 1;
    if (!is_curved(chain)) {
        measure(coords_of(chain), length, shortest);
        return 1;
    }
    owned_list<st_coord> stroke;
    if (!gx_te_geo_get_coords(chain, stroke, true)) return 0;
    measure<st_coord>(stroke.span(), length, shortest);
    return 1;
}

gx_te_tangent reversed_tangents(const gx_te_tangent& tangents) {
    gx_te_tangent reversed;
    if (gives_end(tangents.tan_type)) {
        reversed.tan_start = opposite(tangents.tan_end);
        reversed.tan_type |= VXGEO_TANGENT_START;
    }
    if (gives_start(tangents.tan_type)) {
        reversed.tan_end = opposite(tangents.tan_start);
        reversed.tan_type |= VXGEO_TANGENT_END;
    }
    return reversed;
}

int gx_te_geo_encode_curve_tangent(const st_curve& curve, gx_te_tangent& tangents) {
    tangents = {};
    tangents.tan_type = known_mode(curve.tangents.mode);
    return (!gives_start(tangents.tan_type) || vxgeo_curve_start_tangent(&curve, &tangents.tan_start)) &&
           (!gives_end(tangents.tan_type) || vxgeo_curve_end_tangent(&curve, &tangents.tan_end));
}

int gx_te_geo_decode_curve_tangent(st_curve& curve, const gx_te_tangent& tangents) {
    curve.tangents.mode = known_mode(tangents.tan_type);
    return (!gives_start(tangents.tan_type) || vxgeo_curve_start_tangent_orientation(&curve, tangents.tan_start)) &&
           (!gives_end(tangents.tan_type) || vxgeo_curve_end_tangent_orientation(&curve, tangents.tan_end));
}

st_curve_tangents gx_te_geo_set_curve_orientation(std::span<const st_coord> points, const gx_te_tangent& tangents) {
    st_curve_tangents orientation = blank_curve.tangents;
    if (points.size() < 2) return orientation;
    orientation.mode = known_mode(tangents.tan_type);
    if (gives_start(tangents.tan_type)) orientation.start = step_from(points.front(), tangents.tan_start);
    if (gives_end(tangents.tan_type)) orientation.end = step_from(points.back(), tangents.tan_end);
    return orientation;
}
