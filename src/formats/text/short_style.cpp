// The short style: Polygon(Box(0 0,10 10),Triangle(2 2,4 2,2 4)).
#include "formats/text/printer.hpp"

namespace {

// Writes a geometry as nested calls such as Polygon(...), with shorter forms for circles and for
// rings that have a shortcut. The printer hands itself to the list and body helpers as their
// visitor, so that lists, primitives, curves and coordinates come back through its overloaded call
// operator. The after argument is the text due right behind an item, such as a comma, and goes out
// in the same call as the item's last piece. Ordinates use the library's output precision, looked
// up for each number.
general_number short_ordinate(double value) { return {value, vxgeo_output_precision()}; }

// The curve of a ring that is written as a polygon: one closed curve of three or four corners. Else null.
st_curve* compact_curve_of(const st_path& ring) {
    const std::span<st_curve> curves = curves_of(ring);
    // The size test comes first, so front() is not reached for a ring without curves.
    if (curves.size() != 1 || curves.front().closed != 1) return nullptr;
    // The last coordinate repeats the first, so three corners make a count of 4 and four corners a
    // count of 5.
    const size_t count = coords_of(curves.front()).size();
    return count == 4 || count == 5 ? curves.data() : nullptr;
}

class short_printer {
public:
    explicit short_printer(text_layout& out) : out_(out) {}

    void print(spatialobject& geometry) {
        // This comes before the csid test, so an empty geometry is written without the Spatial
        // wrapper, whatever its csid.
        if (!has_primitives(&geometry)) return out_.piece("Empty");
        if (geometry.csid != 0) out_.piece("Spatial(");
        print_one_or_list(out_, primitives_of(geometry), "", *this);
        if (geometry.csid != 0) out_.piece(", ", geometry.csid, ")");
    }

    void operator()(st_geometric_primitive& primitive, std::string_view after) { print_body(*this, primitive, after); }

    void operator()(st_coord& p, std::string_view after) {
        // Works on the caller's coordinate in place, which is why the whole printer takes its
        // geometry by non-const reference.
        snap_coord_to_zero(p);
        if (is_unset(p)) return out_.piece("CNULL CNULL", after);
        out_.piece(short_ordinate(p.x), " ", short_ordinate(p.y));
        if (has_z(p)) out_.piece(" ", short_ordinate(p.z));
        out_.piece(after);
    }

    void operator()(st_point& point, std::string_view after) {
        out_.piece("Point(");
        (*this)(point.coord, "");
        out_.piece(")", after);
    }

    void operator()(st_curve& curve, std::string_view after) {
        if (is_circle_curve(curve)) return print_circle(coords_of(curve), after);
        const std::string_view name = name_of_curve_kind(curve.kind).name;
        if (name.empty()) return;
        // Beside an angle, bare coordinates need a function round them.
        const bool has_start = curve.kind == VXGEO_SPLINE && has_tangent(curve, VXGEO_TANGENT_START);
        // Both flags stay false for other kinds, whose coordinates then follow the name directly.
        const bool has_end = curve.kind == VXGEO_SPLINE && has_tangent(curve, VXGEO_TANGENT_END);
        // A spline with both angles comes out as name(30, points(0 0,5 5),60), and one without
        // angles as name(0 0,5 5).
        out_.piece(name, "(");
        if (has_start) out_.piece(tangent_degrees(curve, VXGEO_TANGENT_START), ", ");
        if (has_start || has_end) out_.piece("points(");
        print_each(coords_of(curve), *this);
        if (has_start || has_end) out_.piece(")");
        if (has_end) out_.piece(",", tangent_degrees(curve, VXGEO_TANGENT_END));
        out_.piece(")", after);
    }

    void operator()(st_path& path, std::string_view after) {
        out_.piece("Path(");
        print_one_or_list(out_, curves_of(path), "", *this);
        out_.piece(")", after);
    }

    void operator()(st_polygon& polygon, std::string_view after) {
        if (print_shortcut(ring_shortcut(polygon), after)) return;
        out_.piece("Polygon(");
        const st_curve* sole_curve = sole_curve_of(polygon);
        if (sole_curve && sole_curve->kind == VXGEO_POLYLINE) {
            print_each(coords_of(*sole_curve), *this);
        } else if (holes_of(polygon).empty()) {
            (*this)(polygon.exterior, "");  // as a path: the language has no polygon of a lone polygon
        } else {
            print_rings(polygon);
        }
        out_.piece(")", after);
    }

private:
    void print_circle(std::span<st_coord> circle, std::string_view after) {
        // Coordinate 1 is the centre and coordinate 0 lies on the circle: (5 0),(0 0) gives
        // Circle(Point(0 0),5).
        const double radius = distance_2d(circle[1], circle[0]);
        out_.piece("Circle(Point(");
        (*this)(circle[1], "");
        // The radius takes the default 6 digits instead of the output precision, so 12.3456789 is
        // written as 12.3457.
        out_.piece("),", general_number{radius}, ")", after);
    }

    // False, printing nothing, when there is no shortcut.
    bool print_shortcut(const ring_shortcut& shortcut, std::string_view after) {
        if (shortcut.name().empty()) return false;
        out_.piece(shortcut.name(), "(");
        shortcut.print_corners(*this);
        out_.piece(")", after);
        return true;
    }

    // A list of holes must be all polygons or all paths.
    void print_rings(st_polygon& polygon) {
        // The comma can be written at once because this is reached only for a polygon that has
        // holes.
        print_ring(polygon.exterior, ",");
        const std::span<st_path> holes = holes_of(polygon);
        // One hole that is not compact sends them all out as paths. A triangle beside a hexagon is
        // thus written as a path too, while a triangle beside a quadrilateral goes through
        // print_ring.
        if (!std::ranges::all_of(holes, compact_curve_of)) return print_one_or_list(out_, holes, "", *this);
        print_one_or_list(out_, holes, "", [&](st_path& hole, std::string_view after) { print_ring(hole, after); });
    }

    void print_ring(st_path& ring, std::string_view after) {
        st_curve* curve = compact_curve_of(ring);
        // The exterior may end here as a path. Holes don't, since print_rings has tested them
        // already.
        if (!curve) return (*this)(ring, after);
        if (print_shortcut(ring_shortcut(*curve), after)) return;
        out_.piece("Polygon(");
        (*this)(*curve, "");
        out_.piece(")", after);
    }

    text_layout& out_;
};

}  // namespace

void print_short_style(text_layout& out, spatialobject& geometry) { short_printer(out).print(geometry); }
