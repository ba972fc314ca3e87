// Polygons from an exterior and holes, and the shortcuts for boxes, quadrilaterals and triangles. Whether a ring is
// closed is for the check of the finished geometry to say.
#include "formats/text/builders.hpp"
#include "formats/text/lexer.hpp"
#include "vxgeo/construct.h"

namespace {

constexpr reporter report{"vxgeo_ppolygon"};

bool move_ring(st_path& ring, nlst*& holes) {
    owned_path moved(std::exchange(ring, blank_path));
    return move_into(holes, moved);
}

// Moves the exteriors of polygons that have no holes of their own to the end of a list of holes.
bool vxgeo_polygon_exteriors(vxgeo_lex_state* lex, std::span<st_polygon> polygons, nlst*& holes) {
    return std::ranges::all_of(polygons, [&](st_polygon& polygon) {
        if (!holes_of(polygon).empty()) return report_syntax(report, syntax_code::hole_with_holes, lex);
        return move_ring(polygon.exterior, holes);
    });
}

// A list of paths or polygons is a hole each; anything else is one hole.
bool take_holes(vxgeo_lex_state* lex, vxgeo_value& argument, nlst*& holes) {
    owned_value value(take_value(argument));
    switch (value->kind) {
        case VXGEO_VALUE_POLYGON: return vxgeo_polygon_exteriors(lex, {&value->as.polygon, 1}, holes);
        case VXGEO_VALUE_POLYGON_LIST: return vxgeo_polygon_exteriors(lex, elements<st_polygon>(value->as.list), holes);
        case VXGEO_VALUE_PATH_LIST:
            return std::ranges::all_of(elements<st_path>(value->as.list),
                                       [&](st_path& ring) { return move_ring(ring, holes); });
        default: owned_path hole; return take_path(*value, *hole) && move_into(holes, hole);
    }
}

bool yield_shape(constructor_call& call, std::span<const st_coord> closed_ring) {
    owned_curve ring;
    ring->closed = 1;
    ring->coords = coord_list_of(closed_ring);
    owned_polygon polygon;
    polygon->valid = polygon->exterior.closed = polygon->exterior.contiguous = 1;
    return ring->coords && move_into(polygon->exterior.curves, ring) && call.yield(polygon);
}

// The given points, which must be `count`; empty after a report.
owned_list<st_coord> take_corners(constructor_call& call, uint32_t count, raised_code wrong_count) {
    owned_list<st_coord> corners(take_coords(call.args));
    if (!corners.get() || corners.size() == count) return corners;
    report_syntax(report, wrong_count, call.lex);
    return {};
}

bool build_from_corners(constructor_call& call, uint32_t count, raised_code wrong_count) {
    owned_list<st_coord> ring = take_corners(call, count, wrong_count);
    return !ring.empty() && ring.append(ring.front()) && yield_shape(call, ring.span());
}

bool yield_box(constructor_call& call, const st_coord& a, const st_coord& b) {
    st_coord ring[5];
    box_ring_between(a, b, ring);
    return yield_shape(call, ring);
}

}  // namespace

void box_ring_between(const st_coord& a, const st_coord& b, st_coord (&ring)[5]) {
    mer box{a.x, a.y, a.z, b.x, b.y, b.z};
    if (!(a.x < b.x)) std::swap(box.xmin, box.xmax);
    if (!(a.y < b.y)) std::swap(box.ymin, box.ymax);
    if (!(a.z < b.z)) std::swap(box.zmin, box.zmax);
    if (!has_z(a) || !has_z(b)) {
        box.zmin = has_z(a) ? a.z : has_z(b) ? b.z : VXGEO_ZNULL;
        box.zmax = VXGEO_ZNULL;
    }
    vxgeo_make_box(&box, ring);
}

// (exterior [, holes] [, centroid]). A polygon in the place of the exterior keeps its holes and gets the new ones too.
bool build_polygon(constructor_call& call) {
    owned_polygon polygon;
    if (call.is(0, VXGEO_VALUE_POLYGON)) {
        *polygon = take_value(call.args[0]).as.polygon;
    } else if (!take_path(call.args[0], polygon->exterior)) {
        return false;
    }
    call.take_centroid(call.args.size() - 1, polygon->centroid);
    const bool has_holes = call.args.size() > 1 && !call.is(1, VXGEO_VALUE_POINT);
    return (!has_holes || take_holes(call.lex, call.args[1], polygon->interiors)) && call.yield(polygon);
}

bool build_box(constructor_call& call) {
    if (call.is(0, VXGEO_VALUE_NUMBER)) {
        return yield_box(call, {call.number(0), call.number(1), VXGEO_ZNULL},
                         {call.number(2), call.number(3), VXGEO_ZNULL});
    }
    const owned_list<st_coord> corners = take_corners(call, 2, syntax_code::box_point_count);
    return !corners.empty() && yield_box(call, corners.front(), corners.back());
}

// (x, y, width, height). The sizes are not normalised, so a negative one reverses the ring.
bool build_box_by_size(constructor_call& call) {
    const double x = call.number(0), y = call.number(1);
    const mer box{x, y, VXGEO_ZNULL, x + call.number(2), y + call.number(3), VXGEO_ZNULL};
    st_coord ring[5];
    vxgeo_make_box(&box, ring);
    return yield_shape(call, ring);
}

bool build_quad(constructor_call& call) { return build_from_corners(call, 4, syntax_code::quad_point_count); }
bool build_triangle(constructor_call& call) { return build_from_corners(call, 3, syntax_code::triangle_point_count); }
