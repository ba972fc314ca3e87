// The entry points of the printer, and the decisions that its two styles share.
#include "formats/text/printer.hpp"

#include "formats/text/builders.hpp"
#include "runtime/report.hpp"
#include "runtime/trace.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/text.h"

namespace {

constexpr reporter report{"vxgeo_disp"};

constexpr int dump_level = 10;

// Two corners without z match whatever their z fields hold; one with z never matches one without.
bool same_corner(const st_coord& a, const st_coord& b) {
    return same_xy(a, b) && (a.z == b.z || (!has_z(a) && !has_z(b)));
}

// The tolerance is absolute and meant for squared lengths and areas, not for plain distances.
bool nearly_equal(double a, double b) { return std::fabs(a - b) <= model_squared_tolerance; }

// Whether the box between the first and third of five coordinates is the same figure.
bool is_box(const st_curve& ring) {
    // The ring must have five coordinates, the last closing it; ring_shortcut checks the count
    // first. For (0, 0), (4, 0), (4, 3), (0, 3), (0, 0) the area 12 equals 4 times 3, and opposite
    // sides have squared lengths 16 and 9.
    const std::span<const st_coord> p = coords_of(ring);
    double area;
    if (!gx_cogo_poly_area(ring.coords, &area) ||
        !nearly_equal(area, std::fabs((p[0].x - p[2].x) * (p[0].y - p[2].y)))) {
        return false;
    }
    if (!nearly_equal(squared_distance(p[0], p[1]), squared_distance(p[3], p[2]))) return false;
    if (!nearly_equal(squared_distance(p[1], p[2]), squared_distance(p[4], p[3]))) return false;
    // A parallelogram can pass the tests above, and they do not look at z.
    st_coord box[5];
    box_ring_between(p[0], p[2], box);
    // The ring may start at another corner or run the other way than the rebuilt box, so the four
    // corners are compared in any order.
    return std::is_permutation(box, box + 4, p.begin(), same_corner);
}

// The default argument is evaluated at the call, so a report names the entry point that was
// called. The caller owns the returned text.
char* print(spatialobject* geometry, layout_mode mode, bool short_style, const char* function = __builtin_FUNCTION()) {
    if (!geometry) {
        report.bad_argument("so", function);
        return nullptr;
    }
    text_layout out(mode);
    (short_style ? print_short_style : print_full_style)(out, *geometry);
    return out.text().release();
}

// The text is needed only for the trace and is freed on return.
bool dump(spatialobject* geometry, layout_mode mode, const char* function = __builtin_FUNCTION()) {
    const owned<char> text(print(geometry, mode, false, function));
    if (text) gx_trace(dump_level, report.source, __LINE__, function, "%s", text.get());
    return text != nullptr;
}

}  // namespace

constructor_name name_of_curve_kind(int32_t kind) {
    switch (kind) {
        case VXGEO_POLYLINE: return {"ST_", "Polyline"};
        case VXGEO_ARC: return {"ST_", "CircularArc"};
        case VXGEO_BEZIER: return {"ST_", "PiecewiseBezier"};
        case VXGEO_SPLINE: return {"VX_", "Curve"};
        default: return {};
    }
}

// An end other than VXGEO_TANGENT_START is taken as the end tangent.
general_number tangent_degrees(const st_curve& spline, int32_t end) {
    constexpr float degrees_per_float_radian = 57.29578f;
    float angle = 0;
    (end == VXGEO_TANGENT_START ? vxgeo_curve_start_tangent : vxgeo_curve_end_tangent)(&spline, &angle);
    angle *= degrees_per_float_radian;
    return {snap_to_zero(angle)};
}

ring_shortcut::ring_shortcut(const st_curve& ring) {
    const std::span<st_coord> coords = coords_of(ring);
    // Returning here leaves the name and the corners empty, so print_corners prints nothing.
    if (ring.kind != VXGEO_POLYLINE || (coords.size() != 4 && coords.size() != 5)) return;
    // The closing coordinate is dropped, because the constructors add it again.
    corners_ = coords.first(coords.size() - 1);
    name_ = corners_.size() == 3 ? "Triangle" : "Quad";
    if (corners_.size() == 4 && is_box(ring)) {
        name_ = "Box";
        // With a stride of 2 over three corners, only those at 0 and 2 are printed, which are
        // opposite each other. The corners refer to the ring's own coordinates, so the shortcut
        // must not outlive it.
        corners_ = coords.first(3);
        stride_ = 2;
    }
}

ring_shortcut::ring_shortcut(const st_polygon& polygon) {
    const st_curve* ring = sole_curve_of(polygon);
    // Without a sole curve or the valid mark, the shortcut stays nameless.
    if (ring && polygon.valid == 1) *this = ring_shortcut(*ring);
}

char* vxgeo_output_geometry(spatialobject* geometry) { return print(geometry, layout_mode::one_line, false); }
char* vxgeo_toutput_geometry(spatialobject* geometry) { return print(geometry, layout_mode::one_line, true); }

char* vxgeo_output_geometry_opt(spatialobject* geometry, int pretty, int short_style) {
    return print(geometry, pretty ? layout_mode::pretty_with_comments : layout_mode::one_line, short_style);
}

int vxgeo_tdump_geometry(spatialobject* geometry) { return dump(geometry, layout_mode::pretty); }
int vxgeo_dump_geometry(spatialobject* geometry) { return dump(geometry, layout_mode::pretty_with_comments); }
