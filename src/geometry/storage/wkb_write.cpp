// Writing well-known binary, and deriving the OGC type that a geometry would be written as.
//
// A first pass builds the vertex lists, counts what can be written and sizes it; the second fills a buffer of exactly
// that size. Both take a primitive's vertices from the same place, so they cannot disagree. When writing, the first
// pass also turns the rings as OGC wants them and splits those that touch themselves, and the second writes what it
// planned.
#include <array>
#include <limits>

#include "geometry/check.hpp"
#include "geometry/storage/byte_order.hpp"
#include "geometry/storage/wkb.hpp"
#include "geometry/storage/wkb_rings.hpp"

namespace {

constexpr uint64_t header_size = sizeof wkb_little_endian + sizeof(wkb_type);
constexpr uint64_t count_size = sizeof(uint32_t);
constexpr uint32_t counter_clockwise = 0, clockwise = 1;

using vertex_span = std::span<const st_coord>;

vertex_span line_vertices(st_geometric_primitive& line) {
    return line.type == VXGEO_CURVE ? vertices_of(line.body.curve) : written_vertices(line.body.path);
}

// ---- Sizing

struct vxgeo_ogc_scan_record {
    ogc_polygon_plan* plan = nullptr;  // only when writing
    uint64_t size = 0;                 // of the items, each with its header
    uint32_t points = 0, lines = 0, polygons = 0;
    // Polygons written beyond one for each polygon primitive; below none where polygons that share an edge merge.
    int64_t polygon_surplus = 0;

    uint32_t items() const { return points + lines + polygons; }
    uint32_t written_items() const { return static_cast<uint32_t>(items() + polygon_surplus); }
};

uint64_t coords_size(vertex_span vertices) { return count_size + uint64_t{wkb_position_size} * vertices.size(); }

bool build_vertex_lists(st_geometric_primitive& primitive) {
    if (primitive.type == VXGEO_CURVE) {
        st_curve& curve = primitive.body.curve;
        return !is_densified_kind(curve) || vxgeo_get_coord_list(&curve);
    }
    return for_each_path(primitive, join_if_contiguous);
}

// Turns the rings as they are written.
void turn_rings(st_polygon& polygon) {
    for_each_written_ring(polygon, [&](st_path& ring) {
        vxgeo_path_rotation(&ring, &ring == &polygon.exterior ? counter_clockwise : clockwise);
    });
}

void vxgeo_ogc_scan_polygon(st_polygon& polygon, uint32_t row, vxgeo_ogc_scan_record& scan) {
    ++scan.polygons;
    const ogc_polygon_plan* const plan = scan.plan;
    if (!plan || !plan->plans(row)) {
        scan.size += header_size + count_size;
        for_each_written_ring(polygon, [&](const st_path& ring) { scan.size += coords_size(written_vertices(ring)); });
        return;
    }
    const std::span<const ogc_polygon> planned = plan->polygons_of(row);
    scan.polygon_surplus += static_cast<int64_t>(planned.size()) - 1;
    for (const ogc_polygon& each : planned) {
        scan.size += header_size + count_size;
        for (const ogc_ring& ring : plan->rings_of(each)) scan.size += coords_size(plan->vertices_of(ring));
    }
}

void scan_line(vertex_span vertices, int32_t ogc_type, vxgeo_ogc_scan_record& scan) {
    // A LineString may be empty, but only one of them.
    scan.lines += !vertices.empty() || ogc_type == VXGEO_OGC_LINESTRING;
    if (!vertices.empty()) scan.size += header_size + coords_size(vertices);
}

void vxgeo_ogc_scan_primitive(st_geometric_primitive& primitive, uint32_t row, int32_t ogc_type,
                              vxgeo_ogc_scan_record& scan) {
    switch (primitive.type) {
        case VXGEO_POINT:
            ++scan.points;
            scan.size += header_size + wkb_position_size;
            break;
        case VXGEO_CURVE:
        case VXGEO_PATH: scan_line(line_vertices(primitive), ogc_type, scan); break;
        case VXGEO_POLYGON: vxgeo_ogc_scan_polygon(primitive.body.polygon, row, scan); break;
        default: break;
    }
}

bool has_usable_flags(spatialobject& geometry) {
    if (vxgeo_quick_check_geometry(geometry)) return true;
    return vxgeo_check_geometry(geometry) &&
           ogc_report(error_code::stale_flags, "function%s", "vxgeo_ogc_scan", "routine%s", "vxgeo_check_geometry");
}

bool content_fits(wkb_type type, const vxgeo_ogc_scan_record& scan) {
    if (!holds_items(type) && scan.items() > 1) return false;
    switch (type) {
        case wkb_type::point:
        case wkb_type::multipoint: return scan.items() == scan.points;
        case wkb_type::linestring:
        case wkb_type::multilinestring: return scan.items() == scan.lines;
        case wkb_type::polygon:
        case wkb_type::multipolygon: return scan.items() == scan.polygons;
        default: return true;
    }
}

// The type that the geometry's OGC type is written as.
wkb_type declared_type(const spatialobject& geometry) {
    const auto ogc_type = static_cast<uint32_t>(geometry.ogc_type);
    return ogc_type < std::size(ogc_types) ? ogc_types[ogc_type].written_as : wkb_type::none;
}

// That type, but a Polygon is written as a MultiPolygon when the plan makes it several.
wkb_type written_type(const spatialobject& geometry, const vxgeo_ogc_scan_record& scan) {
    const wkb_type type = declared_type(geometry);
    return type == wkb_type::polygon && scan.polygon_surplus > 0 ? wkb_type::multipolygon : type;
}

// An empty geometry is written as other readers expect it: a point whose coordinates are not numbers, or any other
// type with a count of 0.
uint64_t empty_size(wkb_type type) { return header_size + (type == wkb_type::point ? wkb_position_size : count_size); }

// The size of the geometry's WKB, or 0 after a report.
uint64_t vxgeo_ogc_scan(spatialobject& geometry, vxgeo_ogc_scan_record& scan) {
    if (!has_usable_flags(geometry)) return 0;
    const std::span<st_geometric_primitive> primitives = primitives_of(geometry);
    for (st_geometric_primitive& primitive : primitives) {
        if (!build_vertex_lists(primitive)) return 0;
        if (scan.plan && primitive.type == VXGEO_POLYGON) turn_rings(primitive.body.polygon);
    }
    if (scan.plan && !scan.plan->add_all(primitives)) return 0;
    for (uint32_t row = 0; row < primitives.size(); ++row) {
        vxgeo_ogc_scan_primitive(primitives[row], row, geometry.ogc_type, scan);
    }
    const wkb_type type = declared_type(geometry);
    if (type == wkb_type::none) return ogc_report.bad_argument("so");
    if (!content_fits(type, scan)) {
        return ogc_report(error_code::ogc_type_mismatch, "what%s", ogc_types[geometry.ogc_type].mismatch_name);
    }
    if (scan.size == 0) return empty_size(type);
    return scan.size + (holds_items(written_type(geometry, scan)) ? header_size + count_size : 0);
}

// ---- Writing

using wkb_cursor = unsigned char*;

void vxgeo_ogc_encode_header(wkb_cursor& out, wkb_type type) { store_numbers(out, wkb_little_endian, type); }

void vxgeo_ogc_encode_point(wkb_cursor& out, const st_coord& p) { store_numbers(out, p.x, p.y); }

void vxgeo_ogc_encode_coords(wkb_cursor& out, vertex_span vertices) {
    store_numbers(out, static_cast<uint32_t>(vertices.size()));
    for (const st_coord& p : vertices) vxgeo_ogc_encode_point(out, p);
}

void encode_line(wkb_cursor& out, vertex_span vertices) {
    if (vertices.empty()) return;
    vxgeo_ogc_encode_header(out, wkb_type::linestring);
    vxgeo_ogc_encode_coords(out, vertices);
}

// Its rings are already turned.
void encode_polygon(wkb_cursor& out, st_polygon& polygon) {
    uint32_t ring_count = 0;
    for_each_written_ring(polygon, [&](const st_path&) { ++ring_count; });
    vxgeo_ogc_encode_header(out, wkb_type::polygon);
    store_numbers(out, ring_count);
    for_each_written_ring(polygon, [&](const st_path& ring) { vxgeo_ogc_encode_coords(out, written_vertices(ring)); });
}

void encode_planned(wkb_cursor& out, std::span<const ogc_polygon> polygons, const ogc_polygon_plan& plan) {
    for (const ogc_polygon& polygon : polygons) {
        vxgeo_ogc_encode_header(out, wkb_type::polygon);
        store_numbers(out, polygon.rings);
        for (const ogc_ring& ring : plan.rings_of(polygon)) vxgeo_ogc_encode_coords(out, plan.vertices_of(ring));
    }
}

void vxgeo_ogc_encode_primitive(wkb_cursor& out, st_geometric_primitive& primitive, uint32_t row,
                                const ogc_polygon_plan& plan) {
    switch (primitive.type) {
        case VXGEO_POINT:
            vxgeo_ogc_encode_header(out, wkb_type::point);
            vxgeo_ogc_encode_point(out, primitive.body.point.coord);
            break;
        case VXGEO_CURVE:
        case VXGEO_PATH: encode_line(out, line_vertices(primitive)); break;
        case VXGEO_POLYGON:
            if (plan.plans(row)) {
                encode_planned(out, plan.polygons_of(row), plan);
            } else {
                encode_polygon(out, primitive.body.polygon);
            }
            break;
        default: break;
    }
}

void encode_empty(wkb_cursor& out, wkb_type type) {
    vxgeo_ogc_encode_header(out, type);
    if (type != wkb_type::point) return store_numbers(out, uint32_t{0});
    constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
    store_numbers(out, not_a_number, not_a_number);
}

void encode_geometry(wkb_cursor& out, spatialobject& geometry, const vxgeo_ogc_scan_record& scan) {
    const wkb_type type = written_type(geometry, scan);
    if (scan.size == 0) return encode_empty(out, type);
    if (holds_items(type)) {
        vxgeo_ogc_encode_header(out, type);
        store_numbers(out, scan.written_items());
    }
    const std::span<st_geometric_primitive> primitives = primitives_of(geometry);
    for (uint32_t row = 0; row < primitives.size(); ++row) {
        vxgeo_ogc_encode_primitive(out, primitives[row], row, *scan.plan);
    }
}

}  // namespace

int vxgeo_ogc_cast_from_geometry(spatialobject* geometry, void** wkb, uint32_t* size, uint32_t* csid) {
    if (!wkb || !size || !csid) return ogc_report.bad_argument("data");
    *wkb = nullptr;
    *size = 0;
    if (!geometry) return ogc_report.bad_argument("so");

    ogc_polygon_plan plan;
    vxgeo_ogc_scan_record scan{.plan = &plan};
    const uint64_t needed = vxgeo_ogc_scan(*geometry, scan);
    if (needed == 0) return 0;
    owned<unsigned char[]> buffer = allocate_array<unsigned char>(needed);
    if (!buffer) return 0;
    wkb_cursor out = buffer.get();
    encode_geometry(out, *geometry, scan);
    assert(out == buffer.get() + needed);

    *wkb = buffer.release();
    *size = static_cast<uint32_t>(needed);
    *csid = static_cast<uint32_t>(geometry->csid);
    return 1;
}

int vxgeo_ogc_derive_type(spatialobject* geometry, int multi_wanted) {
    if (!geometry) return ogc_report.bad_argument("so");
    if (geometry->ogc_type != VXGEO_OGC_NONE) return 1;
    vxgeo_ogc_scan_record scan;
    if (vxgeo_ogc_scan(*geometry, scan) == 0) return 0;

    // From the narrowest type to the widest, which takes anything.
    using enum wkb_type;
    constexpr std::array types{point, linestring, polygon, multipoint, multilinestring, multipolygon, collection};
    const auto suits = [&](wkb_type type) { return (holds_items(type) || !multi_wanted) && content_fits(type, scan); };
    geometry->ogc_type = ogc_type_of(scan.items() == 0 ? collection : *std::ranges::find_if(types, suits));
    return 1;
}
