// Writing GML 2: one GeometryCollection whose single member holds the points, curves, paths and polygons in turn,
// several of a kind in a multi element.
#include "formats/number_text.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"
#include "vxgeo/gml.h"

namespace {

// Turns a geometry's primitives into indented GML lines, each allocated on its own and appended to
// the caller's list. Control descends from the collection through groups of one type to single
// elements and their coordinates; each level passes on a place with a deeper indent, while all
// places refer to the same list pointer. A step that fails answers false, which ends the && chains
// above it, and lines already appended stay in the list. Grouping relies on the primitives having
// been filtered and sorted by type first.
constexpr reporter report{"gx_xml"};

// From this magnitude on x and y use general notation, as fixed notation would need at least 21
// digits before the point.
constexpr double least_with_exponent = 1e20;

// The element names for each type of primitive, in the order of the types.
constexpr struct {
    // Curves and paths share their names but remain separate types, so two curves and two paths
    // give two MultiLineString elements, not one with four members.
    std::string_view single, multi, member;
} element_names[] = {
    {"Point", "MultiPoint", "pointMember"},
    {"LineString", "MultiLineString", "lineStringMember"},
    {"LineString", "MultiLineString", "lineStringMember"},
    {"Polygon", "MultiPolygon", "polygonMember"},
};

// Where the next line goes.
struct gml_place {
    // The caller's own list pointer, not a copy, so whatever the append stores through its address
    // reaches the caller.
    nlst*& lines;
    int64_t level;

    gml_place deeper() const { return {lines, level + 1}; }
};

enum class tag_kind { open, close, empty };

// Level 3 gives six spaces. A failure here travels with the returned buffer until gx_xml_add_line
// meets it as a null copy.
text_buffer gx_xml_indent(const gml_place& place) {
    text_buffer line;
    for (int64_t i = 0; i < place.level && !line.failed(); ++i) line.put("  ");
    return line;
}

bool gx_xml_add_line(const text_buffer& line, const gml_place& place) {
    owned<char[]> copy = line.copy();
    const char* text = copy.get();
    if (!text || !gx_te_append_item_to_list(&place.lines, &text, sizeof text)) return false;
    // The list now holds the pointer, so the owner must let go of the string or it would be freed
    // on return. When the append fails, the owner still frees it.
    static_cast<void>(copy.release());
    return true;
}

bool gx_xml_publish_tag(std::string_view name, tag_kind kind, const gml_place& place) {
    text_buffer line = gx_xml_indent(place);
    line.put(kind == tag_kind::close ? "</" : "<").put(name).put(kind == tag_kind::empty ? "/>" : ">");
    return gx_xml_add_line(line, place);
}

// content(place) writes what stands between the two tags.
template <class Content>
bool publish_element(std::string_view name, const gml_place& place, Content content) {
    return gx_xml_publish_tag(name, tag_kind::open, place) && content(place.deeper()) &&
           gx_xml_publish_tag(name, tag_kind::close, place);
}

text_buffer& put_ordinate(text_buffer& line, double value) {
    if (std::abs(value) >= least_with_exponent) return line.put_general(value, vxgeo_output_precision());
    // The value is this function's own copy, so snapping changes the text and not the geometry.
    return line.put_fixed(snap_to_zero(value), vxgeo_output_precision());
}

void gx_xml_publish_crd(text_buffer& line, const st_coord& p) {
    put_ordinate(line, p.x).put(",");
    put_ordinate(line, p.y);
    if (has_z(p)) line.put(",").put_fixed(p.z, vxgeo_output_precision());
}

// A filled element stands one level deeper than an empty one; hosts' documents have always looked so.
bool gx_xml_publish_coords(std::span<const st_coord> coords, const gml_place& place) {
    if (coords.empty()) return gx_xml_publish_tag("coordinates", tag_kind::empty, place);
    text_buffer line = gx_xml_indent(place.deeper());
    // The address tells the first point, which brings the opening tag; later ones bring a space.
    // With precision 1, (1,2) and (3,4) become <coordinates>1.0,2.0 3.0,4.0</coordinates> on one
    // line.
    for (const st_coord& p : coords) gx_xml_publish_crd(line.put(&p == coords.data() ? "<coordinates>" : " "), p);
    return gx_xml_add_line(line.put("</coordinates>"), place);
}

bool gx_xml_publish_point(const st_point& point, const gml_place& place) {
    return gx_xml_publish_coords({&point.coord, 1}, place);
}

// An invalid curve, and a path that cannot be joined, are written without coordinates. Sound ones can fail to give
// their vertices only for lack of memory, and that must not pass for an empty line.
bool gx_xml_publish_curve(st_curve& curve, const gml_place& place) {
    if (curve.invalid || lacks_vertices(curve)) return gx_xml_publish_coords({}, place);
    return (!is_densified_kind(curve) || vxgeo_curve(&curve)) && gx_xml_publish_coords(vertices_of(curve), place);
}

bool gx_xml_publish_path(st_path& path, const gml_place& place) {
    if (curves_of(path).empty() || cannot_be_joined(path)) return gx_xml_publish_coords({}, place);
    if (vxgeo_path(&path)) return gx_xml_publish_coords(vertices_of(path), place);
    // Joining may only now have shown that the path cannot be joined, so the question is asked
    // again: yes gives an empty element, no passes the failure up.
    return cannot_be_joined(path) && gx_xml_publish_coords({}, place);
}

bool gx_xml_publish_rings(st_polygon& polygon, const gml_place& place) {
    return for_each_ring(polygon, [&](st_path& ring) {
        const std::string_view boundary = &ring == &polygon.exterior ? "outerBoundaryIs" : "innerBoundaryIs";
        return publish_element(boundary, place, [&](const gml_place& in_boundary) {
            return publish_element("LinearRing", in_boundary,
                                   [&](const gml_place& in_ring) { return gx_xml_publish_path(ring, in_ring); });
        });
    });
}

// The type must lie between VXGEO_POINT and VXGEO_POLYGON: it indexes the name table, and the
// default branch reads the body as a polygon.
bool publish_single(st_geometric_primitive& primitive, const gml_place& place) {
    return publish_element(element_names[primitive.type - VXGEO_POINT].single, place, [&](const gml_place& inside) {
        switch (primitive.type) {
            case VXGEO_POINT: return gx_xml_publish_point(primitive.body.point, inside);
            case VXGEO_CURVE: return gx_xml_publish_curve(primitive.body.curve, inside);
            case VXGEO_PATH: return gx_xml_publish_path(primitive.body.path, inside);
            default: return gx_xml_publish_rings(primitive.body.polygon, inside);
        }
    });
}

// The group is not empty and of one type.
bool gx_xml_publish_primitive(std::span<st_geometric_primitive> group, const gml_place& place) {
    // A lone point is written as a bare Point; two become a MultiPoint with a pointMember around
    // each Point.
    if (group.size() == 1) return publish_single(group.front(), place);
    const auto& names = element_names[group.front().type - VXGEO_POINT];
    return publish_element(names.multi, place, [&](const gml_place& in_multi) {
        return std::ranges::all_of(group, [&](st_geometric_primitive& each) {
            return publish_element(names.member, in_multi,
                                   [&](const gml_place& inside) { return publish_single(each, inside); });
        });
    });
}

bool publish_groups(std::span<st_geometric_primitive> sorted, const gml_place& place) {
    while (!sorted.empty()) {
        // The binary search needs the order by type. Point, point, polygon gives a group of two
        // and then one of one; a group holds at least its front, so the loop advances.
        const auto end = std::ranges::upper_bound(sorted, sorted.front().type, {}, &st_geometric_primitive::type);
        if (!gx_xml_publish_primitive({sorted.begin(), end}, place)) return false;
        sorted = {end, sorted.end()};
    }
    return true;
}

}  // namespace

// Changes the geometry it writes: primitives of other types are removed and the rest reordered.
// Without primitives it adds no line and still answers 1.
int gx_xml_publish_geom(spatialobject* geometry, int level, nlst** lines) {
    if (!geometry || !lines) return report.engine_fault();
    if (!has_primitives(geometry)) return 1;
    remove_where<st_geometric_primitive>(geometry->primitives, [](const st_geometric_primitive& each) {
        return each.type < VXGEO_POINT || each.type > VXGEO_POLYGON;
    });
    // Stable, so primitives of one type keep their order in the output.
    sort_stably(primitives_of(*geometry), [](const auto& a, const auto& b) { return a.type < b.type; });

    // A negative level counts as 0.
    return publish_element("GeometryCollection", {*lines, std::max(level, 0)}, [&](const gml_place& in_collection) {
        return publish_element("geometryMember", in_collection, [&](const gml_place& inside) {
            return publish_groups(primitives_of(*geometry), inside);
        });
    });
}
