// The full style: ST_Spatial(ST_Polyline(LIST{ST_Point(0.000000000000,0.000000000000), ...}), centroid).
#include "formats/text/printer.hpp"

namespace {

constexpr int orientation_digits = 6;

const char* truth_text(int32_t flag) { return flag ? "true" : "false"; }

const char* direction_text(int32_t direction) {
    return direction == VXGEO_NO_DIRECTION ? "null" : direction == VXGEO_FORWARD ? "forward" : "reverse";
}

// Writes through a layout it does not own. The call operators let the object pass itself as the
// visitor to print_one_or_list, print_each and print_body; the argument after is the separator
// that must follow the element's last bracket.
class full_printer {
public:
    explicit full_printer(text_layout& out) : out_(out) {}

    void print(spatialobject& geometry) {
        comment_on_contents(out_, geometry);
        comment_on_centroid(out_, geometry.centroid);
        comment_on_envelope(out_, geometry.llb, geometry.urt);
        // This test and the one after the contents must stay the same, or the brackets no longer
        // pair up and the layout's depth drifts.
        if (geometry.assembled == 1) out_.piece("VX_Assembled(");
        out_.piece("ST_Spatial(");
        if (has_primitives(&geometry)) {
            // The centroid is written only behind content and is left out for a point geometry.
            // The comma depends on the same flag, so none is left hanging.
            const bool with_centroid = !is_unset(geometry.centroid) && !vxgeo_have_point(&geometry);
            print_one_or_list(out_, primitives_of(geometry), with_centroid ? "," : "", *this);
            if (with_centroid) (*this)(geometry.centroid, "");
        }
        if (geometry.assembled == 1) {
            out_.piece("),");
            out_.piece("true");
        }
        out_.piece(")");
    }

    void operator()(st_geometric_primitive& primitive, std::string_view after) {
        comment_on_envelope(out_, primitive.llb, primitive.urt);
        print_body(*this, primitive, after);
    }

    void operator()(st_coord& p, std::string_view after) {
        // Changes the coordinate in place, and so the geometry being printed; the printers need
        // non-const references for this.
        snap_coord_to_zero(p);
        const std::string_view comma = out_.is_pretty() ? ", " : ",";
        // CNULL is a keyword with a number value, so this text reads back as a point of two
        // numbers.
        if (is_unset(p)) return out_.piece("ST_Point(CNULL", comma, "CNULL)", after);
        if (!has_z(p)) return out_.piece("ST_Point(", fixed_ordinate(p.x), comma, fixed_ordinate(p.y), ")", after);
        out_.piece("ST_Point(", fixed_ordinate(p.x), comma, fixed_ordinate(p.y), comma, fixed_ordinate(p.z), ")",
                   after);
    }

    void operator()(st_point& point, std::string_view after) {
        if (!point.dynamic) return (*this)(point.coord, after);
        st_point_dynamic& dynamic = *point.dynamic;
        out_.piece("VX_PointDynamic(");
        (*this)(point.coord, ",");
        // Scales and orientation follow the nested point in the order of the dynamic-point form.
        // The orientation is written inline and not through the st_coord overload, since it has
        // its own digit count.
        out_.piece(" ", general_number{snap_to_zero(dynamic.xscale)}, ", ",
                   general_number{snap_to_zero(dynamic.yscale)}, ", ST_Point(",
                   fixed_number{snap_to_zero(dynamic.orientation.x), orientation_digits}, ", ",
                   fixed_number{snap_to_zero(dynamic.orientation.y), orientation_digits}, ")");
        out_.piece(")", after);
    }

    void operator()(st_curve& curve, std::string_view after) {
        const bool is_circle = is_circle_curve(curve);
        const auto [prefix, name] = is_circle ? constructor_name{"VX_", "Circle"} : name_of_curve_kind(curve.kind);
        // Returns before open_directed, so a kind without a name leaves no bracket open.
        if (name.empty()) return;
        open_directed(curve, prefix, name);
        out_.comment(" invalid    = ", truth_text(curve.invalid));
        if (is_circle) {
            print_centre_and_radius(coords_of(curve));
        } else {
            print_coords_and_tangents(curve);
        }
        close_directed(curve, after);
    }

    void operator()(st_path& path, std::string_view after) {
        open_directed(path, "ST_", "Path");
        out_.comment(" contiguous = ", truth_text(path.contiguous));
        print_one_or_list(out_, curves_of(path), "", *this);
        close_directed(path, after);
    }

    void operator()(st_polygon& polygon, std::string_view after) {
        // A polygon with a shortcut name is printed as its corners only; exterior, holes and their
        // comments belong to the other branch. The closing bracket below serves both.
        if (const ring_shortcut shortcut(polygon); !shortcut.name().empty()) {
            out_.piece("VX_", shortcut.name(), "(");
            shortcut.print_corners(*this);
        } else {
            out_.piece("ST_Polygon(");
            comment_on_centroid(out_, polygon.centroid);
            // For a polygon, valid is the field that build_closed sets, hence the label.
            out_.comment(" closed     = ", truth_text(polygon.valid));
            const std::span<st_path> holes = holes_of(polygon);
            (*this)(polygon.exterior, holes.empty() ? "" : ",");
            if (!holes.empty()) print_one_or_list(out_, holes, "", *this);
        }
        out_.piece(")", after);
    }

private:
    // A curve or path that has a direction is wrapped in the function that sets it.
    template <class Line>
    void open_directed(const Line& line, std::string_view prefix, std::string_view name) {
        if (line.direction != VXGEO_NO_DIRECTION) {
            out_.piece(line.direction == VXGEO_FORWARD ? "VX_DirectionForward(" : "VX_DirectionReverse(");
        }
        out_.piece(prefix, name, "(");
        comment_on_centroid(out_, line.centroid);
        out_.comment(" direction  = ", direction_text(line.direction));
        out_.comment(" closed     = ", truth_text(line.closed));
    }

    template <class Line>
    void close_directed(const Line& line, std::string_view after) {
        // Must mirror the test in open_directed. The separator goes behind the outermost bracket:
        // with a direction and a comma to follow, the pieces are ")" and "),".
        if (line.direction != VXGEO_NO_DIRECTION) out_.piece(")");
        out_.piece(")", after);
    }

    void print_centre_and_radius(std::span<st_coord> circle) {
        // circle[1] is the centre and circle[0] lies on the circumference: (5,0) and (0,0) give
        // radius 5. It is computed before the centre is printed, because printing snaps the
        // centre's ordinates.
        const double radius = distance_2d(circle[1], circle[0]);
        (*this)(circle[1], ",");
        out_.piece(general_number{radius});
    }

    void print_coords_and_tangents(st_curve& curve) {
        // A start tangent stands before the list and an end tangent after it, as in the spline
        // forms of the dispatch; with both the text runs like 30, LIST{...},60. Other curve kinds
        // print the list alone.
        const bool has_start = curve.kind == VXGEO_SPLINE && has_tangent(curve, VXGEO_TANGENT_START);
        const bool has_end = curve.kind == VXGEO_SPLINE && has_tangent(curve, VXGEO_TANGENT_END);
        if (has_start) out_.piece(tangent_degrees(curve, VXGEO_TANGENT_START), ", ");
        out_.piece("LIST{");
        print_each(coords_of(curve), *this);
        out_.piece("}", has_end ? "," : "");
        if (has_end) out_.piece(tangent_degrees(curve, VXGEO_TANGENT_END));
    }

    text_layout& out_;
};

}  // namespace

void print_full_style(text_layout& out, spatialobject& geometry) { full_printer(out).print(geometry); }
