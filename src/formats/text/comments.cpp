// The comment lines of a dump: an outline of what a geometry holds, envelopes and centroids.
#include "formats/text/printer.hpp"

namespace {

// Adds comment lines to a dump: a count of the primitives and a nested outline of them, or a
// single line for an envelope or a centroid. The outline overloads descend from polygon to path to
// curve and stop at the number of points, so ordinates appear only in the envelope and centroid
// lines. All output goes through the caller's layout, and nothing is kept between calls.
const char* plural(uint32_t count) { return count == 1 ? "" : "s"; }
// Only 1 counts as closed. Polygons pass their valid flag here, curves and paths their closed
// flag.
const char* closed_word(int32_t flag) { return flag == 1 ? "Closed " : ""; }

void outline(text_layout& out, const st_curve& curve) {
    const auto [prefix, name] = name_of_curve_kind(curve.kind);
    const uint32_t points = count_of(curve.coords);
    out.comment(" ", closed_word(curve.closed), prefix, name, " with ", points, " point", plural(points));
}

void outline(text_layout& out, const st_path& path) {
    const uint32_t curves = count_of(path.curves);
    out.comment(" ", closed_word(path.closed), "ST_Path with ", curves, " curve", plural(curves), " (");
    for (const st_curve& curve : curves_of(path)) outline(out, curve);
    out.comment(" )");
}

void outline(text_layout& out, const st_polygon& polygon) {
    const uint32_t curves = count_of(polygon.exterior.curves), holes = count_of(polygon.interiors);
    const char* const boundaries = holes == 1 ? " boundary" : " boundaries";
    // The words about holes go between the curve count and the parenthesis. One exterior curve and
    // two holes give "1 exterior boundary curve and 2 interior boundaries (".
    const auto heading = [&](const auto&... about_holes) {
        out.comment(" ", closed_word(polygon.valid), "ST_Polygon with ", curves, " exterior boundary curve",
                    plural(curves), about_holes..., " (");
    };
    holes > 0 ? heading(" and ", holes, " interior", boundaries) : heading();

    out.comment(" exterior boundary is an ST_Path with ", curves, " curve", plural(curves), " (");
    outline(out, polygon.exterior);
    out.comment(" )");
    if (holes > 0) {
        out.comment(" interior", boundaries, " is a list of ", holes, " path", plural(holes), " (");
        for (const st_path& hole : holes_of(polygon)) outline(out, hole);
        out.comment(" )");
    }
    // Closes the parenthesis that the heading opened.
    out.comment(" )");
}

void outline(text_layout& out, const st_point&) { out.comment(" ST_Point"); }

}  // namespace

void comment_on_contents(text_layout& out, const spatialobject& geometry) {
    // Leaving here spares the scan when comments are not kept.
    if (!out.keeps_comments()) return;
    // Bound by position, so these names must follow the member order of the scan's result.
    const auto [polygons, paths, curves, points, total] = vxgeo_scan_geometry(geometry);
    out.comment();
    out.comment(" ", total, " geometric primitive", plural(total), " (", polygons, " polygon", plural(polygons), ", ",
                paths, " path", plural(paths), ", ", curves, " curve", plural(curves), ", ", points, " point",
                plural(points), ")");
    out.comment();
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        // The static type of the body picks the outline overload; the name passed along with it is
        // not used.
        print_body([&](const auto& body, std::string_view) { outline(out, body); }, primitive, "");
    }
    out.comment();
}

void comment_on_envelope(text_layout& out, const st_coord& llb, const st_coord& urt) {
    // The lower corner decides for both, here whether the envelope is unset and below whether z is
    // written.
    if (is_unset(llb)) return out.comment(" Envelope(NULL)");
    const auto f = fixed_ordinate;
    if (!has_z(llb)) {
        return out.comment(" Envelope(ll(", f(llb.x), ", ", f(llb.y), "), ur(", f(urt.x), ", ", f(urt.y), "))");
    }
    out.comment(" Envelope(llb(", f(llb.x), ", ", f(llb.y), ", ", f(llb.z), "), urt(", f(urt.x), ", ", f(urt.y), ", ",
                f(urt.z), "))");
}

void comment_on_centroid(text_layout& out, const st_coord& centroid) {
    if (is_unset(centroid)) return out.comment(" Centroid(NULL)");
    const auto f = fixed_ordinate;
    if (!has_z(centroid)) return out.comment(" Centroid(", f(centroid.x), ", ", f(centroid.y), ")");
    out.comment(" Centroid(", f(centroid.x), ", ", f(centroid.y), ", ", f(centroid.z), ")");
}
