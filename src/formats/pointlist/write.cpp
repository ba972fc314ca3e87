// Writing point-list strings: "(x,y,x,y,...)", and for a set the ring count and then "(level(x,y,...))" per ring.
// Exteriors are written clockwise and holes the other way; a ring that cannot be joined has no coordinates.
#include "formats/number_text.hpp"
#include "geometry/path.hpp"
#include "geometry/records.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/pointlist.h"

namespace {

// Turns a geometry into one point-list string, built in a text buffer and returned as an allocated
// copy, or null when the geometry does not suit the format or memory runs out. The entry points
// first obtain the vertices, joining curves where needed, and then write x and y alone, without z.
// Ordinates within the model tolerance become 0 in the vertices themselves, not just in the text.
// Rings are joined before they are turned, because the turn works on the joined vertices.
void vxgeo_kt2_coord(text_buffer& out, st_coord& p) {
    out.put_general(snap_to_zero(p.x), vxgeo_output_precision()).put(",");
    out.put_general(snap_to_zero(p.y), vxgeo_output_precision());
}

text_buffer& put_coords(text_buffer& out, std::span<st_coord> coords) {
    out.put("(");
    for (st_coord& p : coords) vxgeo_kt2_coord(out.put(&p == coords.data() ? "" : ","), p);
    return out.put(")");
}

char* text_of(std::span<st_coord> coords) {
    text_buffer out;
    return put_coords(out, coords).copy().release();
}

std::span<st_coord> turned_vertices(st_path& ring, bool clockwise) {
    orient_vertices(ring, clockwise);
    return elements<st_coord>(ring.vertices);
}

bool is_valid_polygon(const st_geometric_primitive& primitive) {
    return primitive.type == VXGEO_POLYGON && primitive.body.polygon.valid == 1;
}

}  // namespace

char* vxgeo_kt2pnt_output(spatialobject* geometry) {
    st_point* point = vxgeo_have_point(geometry);
    return point ? text_of({&point->coord, 1}) : nullptr;
}

char* vxgeo_kt2path_output(spatialobject* geometry) {
    nlst* vertices = nullptr;
    if (st_curve* curve = vxgeo_have_curve(geometry)) vertices = vxgeo_get_coord_list(curve);
    if (st_path* path = vxgeo_have_path(geometry); path && join_if_contiguous(*path)) vertices = path->vertices;
    return vertices ? text_of(elements<st_coord>(vertices)) : nullptr;
}

char* vxgeo_kt2poly_output(spatialobject* geometry) {
    if (!geometry) return nullptr;
    st_path* largest = nullptr;
    // Starts below any area, so that a polygon of area 0 can still be chosen. Of equal areas the
    // first wins.
    double largest_area = -infinity;
    for (st_geometric_primitive& primitive : primitives_of(*geometry)) {
        if (!is_valid_polygon(primitive)) continue;
        st_path& exterior = primitive.body.polygon.exterior;
        if (!join_if_possible(exterior)) return nullptr;
        double area = 0;
        if (exterior.vertices && gx_cogo_poly_area(exterior.vertices, &area) && area > largest_area) {
            largest = &exterior;
            largest_area = area;
        }
    }
    if (!largest) return nullptr;
    // The text reads the turned vertices, so it must be finished before their list is discarded.
    char* text = text_of(turned_vertices(*largest, true));
    discard_list(largest->vertices);
    return text;
}

char* vxgeo_kt2pset_output(spatialobject* geometry) {
    // A geometry without primitives passes this test and gives "0".
    if (!geometry || !std::ranges::all_of(primitives_of(*geometry), is_valid_polygon)) return nullptr;
    int64_t ring_count = 0;
    for (const st_geometric_primitive& each : primitives_of(*geometry)) {
        ring_count += 1 + std::ssize(holes_of(each.body.polygon));
    }

    text_buffer out;
    out.put_integer(ring_count);
    for (st_geometric_primitive& each : primitives_of(*geometry)) {
        if (!for_each_path(each, join_if_possible)) return nullptr;
        // The level counts from -1 for a ring with none around it, so a hole directly inside its
        // exterior has 0. A polygon with one hole reads "2(-1(...))(0(...))".
        put_coords(out.put("(-1"), turned_vertices(each.body.polygon.exterior, true)).put(")");
        for (st_path& hole : holes_of(each.body.polygon)) {
            put_coords(out.put("(0"), turned_vertices(hole, false)).put(")");
        }
    }
    return out.copy().release();
}
