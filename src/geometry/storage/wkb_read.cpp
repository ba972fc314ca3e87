// Reading well-known binary. Collections are flattened, so their nesting needs no recursion: the reader only counts
// how many items it is still owed.
#include <cmath>

#include "geometry/check.hpp"
#include "geometry/storage/byte_order.hpp"
#include "geometry/storage/wkb.hpp"

namespace {

struct wkb_input {
    byte_span rest;
    std::endian order = std::endian::little;  // of the item being read
};

bool too_short() { return ogc_report.bad_argument("TOO BIG", "vxgeo_ogc_port_decode"); }

template <class... Numbers>
bool vxgeo_ogc_port_decode(wkb_input& in, Numbers&... numbers) {
    constexpr size_t size = (sizeof numbers + ...);
    if (in.rest.size() < size) return too_short();
    const unsigned char* cursor = in.rest.data();
    load_numbers(cursor, in.order, numbers...);
    in.rest = in.rest.subspan(size);
    return true;
}

bool decode_header(wkb_input& in, wkb_type& type) {
    uint8_t order = 0;
    if (!vxgeo_ogc_port_decode(in, order)) return false;
    in.order = order == wkb_little_endian ? std::endian::little : std::endian::big;
    if (!vxgeo_ogc_port_decode(in, type)) return false;
    return (type != wkb_type::none && type <= wkb_type::collection) ||
           ogc_report.bad_argument("data", "vxgeo_ogc_decode_wkb_v1_geometry");
}

bool decode_position(wkb_input& in, st_coord& p) {
    p.z = VXGEO_ZNULL;
    return vxgeo_ogc_port_decode(in, p.x, p.y);
}

// Positions whose bounds the caller has checked, into `out` and into `copied` unless that is empty. The byte order is
// fixed for the whole run, so that the loop does not ask it again for each number.
template <std::endian order>
void decode_positions(const unsigned char* cursor, std::span<st_coord> out, std::span<st_coord> copied) {
    for (size_t row = 0; row < out.size(); ++row) {
        st_coord p{0, 0, VXGEO_ZNULL};
        load_numbers(cursor, order, p.x, p.y);
        out[row] = p;
        if (!copied.empty()) copied[row] = p;
    }
}

// Decodes a count and as many positions into `coords` and, when asked, into `copy` as well in the same pass.
bool vxgeo_ogc_decode_coords(wkb_input& in, nlst*& coords, nlst** copy = nullptr) {
    uint32_t count = 0;
    if (!vxgeo_ogc_port_decode(in, count)) return false;
    if (count > in.rest.size() / wkb_position_size) return too_short();
    const bool copying = copy && count > 0;
    owned_list<st_coord> list, second;
    if (!list.resize_uninitialised(count) || (copying && !second.resize_uninitialised(count))) return false;
    const auto decode =
        in.order == std::endian::little ? decode_positions<std::endian::little> : decode_positions<std::endian::big>;
    decode(in.rest.data(), list.span(), second.span());
    in.rest = in.rest.subspan(size_t{count} * wkb_position_size);
    coords = list.release();
    if (copying) *copy = second.release();
    return true;
}

bool vxgeo_ogc_decode_linestring(wkb_input& in, st_curve& curve) { return vxgeo_ogc_decode_coords(in, curve.coords); }

// A ring of one curve joins to a copy of that curve's coordinates, which is written while they are decoded rather
// than copied from them later. A ring without coordinates is left without vertices, as joining would leave it.
bool decode_ring(wkb_input& in, st_path& ring) {
    owned_curve curve;
    return vxgeo_ogc_decode_coords(in, curve->coords, &ring.vertices) && move_into(ring.curves, curve);
}

bool vxgeo_ogc_decode_rings(wkb_input& in, st_polygon& polygon) {
    uint32_t count = 0;
    if (!vxgeo_ogc_port_decode(in, count)) return false;
    if (count > 0 && !decode_ring(in, polygon.exterior)) return false;
    for (uint32_t ring = 1; ring < count; ++ring) {
        owned_path hole;
        if (!decode_ring(in, *hole) || !move_into(polygon.interiors, hole)) return false;
    }
    return true;
}

// An empty item adds no primitive: a point whose coordinates are both not numbers, a LineString without points, or a
// Polygon without rings, as other writers give them.
bool decode_primitive(wkb_input& in, wkb_type type, spatialobject& geometry) {
    if (type == wkb_type::point) {
        owned_point point;
        if (!decode_position(in, point->coord)) return false;
        return (std::isnan(point->coord.x) && std::isnan(point->coord.y)) || move_into(geometry, point);
    }
    if (type == wkb_type::linestring) {
        owned_curve curve;
        if (!vxgeo_ogc_decode_linestring(in, *curve)) return false;
        return coords_of(*curve).empty() || move_into(geometry, curve);
    }
    owned_polygon polygon;
    if (!vxgeo_ogc_decode_rings(in, *polygon)) return false;
    return count_of(polygon->exterior.curves) == 0 || move_into(geometry, polygon);
}

bool vxgeo_ogc_decode_wkb_v1_geometry(wkb_input& in, spatialobject& geometry) {
    for (uint64_t owed = 1; owed > 0; --owed) {
        wkb_type type = wkb_type::none;
        if (!decode_header(in, type)) return false;
        if (geometry.ogc_type == VXGEO_OGC_NONE) geometry.ogc_type = ogc_type_of(type);
        if (in.rest.empty()) continue;  // a header alone at the very end is an empty geometry

        uint32_t items = 0;
        const bool read = holds_items(type) ? vxgeo_ogc_port_decode(in, items) : decode_primitive(in, type, geometry);
        if (!read) return false;
        owed += items;
    }
    return true;
}

}  // namespace

int vxgeo_ogc_cast_to_geometry(spatialobject* geometry, const void* wkb, uint32_t size, uint32_t csid) {
    if (!geometry) return ogc_report.bad_argument("so");
    *geometry = blank_geometry;
    owned_geometry read;
    read->csid = static_cast<int32_t>(csid);
    wkb_input in{bytes_at(wkb, wkb ? size : 0)};
    if (!vxgeo_ogc_decode_wkb_v1_geometry(in, *read)) return 0;
    if (!in.rest.empty()) return ogc_report.bad_argument("data");
    if (!try_prepare_geometry(*read)) return 0;
    *geometry = read.release();
    return 1;
}
