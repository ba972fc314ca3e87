// The compact forms: a geometry of one simple primitive, stored as little more than its coordinates.
//
//     F 3 d l    the tag
//     | | | +--  shape; lower case when the geometry is assembled
//     | | +----  'd' a csid follows, 'D' none
//     | +------  dimension
//     +--------  'P' point, 'A' area, or the direction of a line
#include "geometry/check.hpp"
#include "geometry/storage/native_format.hpp"
#include "runtime/ascii.hpp"

namespace {

// Stores a geometry of one simple primitive under a four-letter tag and reads it back. The table
// of families ties the first and last letters to a shape and a direction, and is searched both
// ways: by form to write a tag, by letters to read one. Before writing, compact_form_for decides
// whether the geometry fits, and pack_compact relies on that answer for the same, unchanged
// geometry. The body holds the csid if there is one, then the centroid unless the shape is a
// point, then the coordinates.
struct compact_family {
    char first, last;
    compact_shape shape;
    int32_t direction = VXGEO_NO_DIRECTION;
};

// No pair of letters and no pair of shape and direction may occur twice, or one of the two
// searches would stop at the wrong row.
constexpr compact_family families[] = {
    {'P', 'P', compact_shape::point},
    {'F', 'L', compact_shape::curve, VXGEO_FORWARD},
    {'L', 'L', compact_shape::curve},
    {'R', 'L', compact_shape::curve, VXGEO_REVERSE},
    {'F', 'P', compact_shape::path, VXGEO_FORWARD},
    {'L', 'P', compact_shape::path},
    {'R', 'P', compact_shape::path, VXGEO_REVERSE},
    {'A', 'A', compact_shape::polygon},
    {'A', 'C', compact_shape::circle},  // in the plane only
};

blob_magic tag_of(const compact_form& form) {
    // The result is used without a check, so the form must have a row: a point with a direction,
    // for one, has none.
    const compact_family& family = *std::ranges::find_if(families, [&](const compact_family& each) {
        return each.shape == form.shape && each.direction == form.direction;
    });
    return {{family.first, form.has_z ? mark::space : mark::plane, form.has_csid ? 'd' : 'D',
             form.assembled ? to_ascii_lower(family.last) : family.last}};
}

// The curve of a primitive that has just one; else null.
const st_curve* only_curve(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_CURVE: return &primitive.body.curve;
        case VXGEO_PATH:
            // The body has room for one list of vertices, so a path of several curves can't be
            // held.
            return count_of(primitive.body.path.curves) == 1 ? curves_of(primitive.body.path).data() : nullptr;
        case VXGEO_POLYGON: return sole_curve_of(primitive.body.polygon);
        default: return nullptr;
    }
}

std::optional<compact_shape> shape_for(const st_geometric_primitive& primitive, const st_curve& curve, bool in_space) {
    if (primitive.type == VXGEO_POLYGON) {
        // The polygon rows carry no direction, so a ring that has one would lose it.
        if (curve.direction != VXGEO_NO_DIRECTION) return std::nullopt;
        if (curve.kind == VXGEO_POLYLINE) return compact_shape::polygon;
        // A circle is stored as centre and radius alone, which is enough only in the plane.
        if (is_circle_curve(curve) && !in_space) return compact_shape::circle;
    } else if (curve.kind == VXGEO_POLYLINE && direction_letters.covers(curve.direction)) {
        if (primitive.type == VXGEO_CURVE) return compact_shape::curve;
        // One letter stands for both directions, so path and curve must agree.
        if (primitive.body.path.direction == curve.direction) return compact_shape::path;
    }
    return std::nullopt;
}

bool pack_vertices(std::span<const st_coord> coords, const compact_form& form, vxgeo_blob& out) {
    if (form.shape == compact_shape::circle) {
        // A circle about (10, 4) that starts at (10, 7) is stored as 10, 4, 3. It comes back
        // starting at (13, 4): the same circle, but another start.
        return pack_position(coords[1], form.has_z, out) && write_fields(out, distance_2d(coords[0], coords[1]));
    }
    return write_fields(out, static_cast<uint32_t>(coords.size())) &&
           std::ranges::all_of(coords, [&](const st_coord& p) { return pack_position(p, form.has_z, out); });
}

bool unpack_polyline(vxgeo_blob& in, const compact_form& form, st_curve& curve) {
    uint32_t count;
    curve.direction = form.direction;
    // The count is checked against the bytes left before memory is taken, at 16 bytes a
    // coordinate. With 40 bytes left a count of 2 passes; in space those two need 48, and the read
    // of the second fails.
    return read_stored(in, count) && size_stored_coords(curve.coords, count, unread_bytes(in)) &&
           std::ranges::all_of(coords_of(curve), [&](st_coord& p) { return unpack_position(in, form.has_z, p); });
}

// The start of a circle is not stored: it comes back due east of the centre.
bool unpack_circle(vxgeo_blob& in, const compact_form& form, st_curve& curve) {
    st_coord centre;
    double radius;
    if (!unpack_position(in, form.has_z, centre) || !read_stored(in, radius)) return false;
    const st_coord east{centre.x + radius, centre.y, VXGEO_ZNULL};
    curve.kind = VXGEO_ARC;
    // Start and end are the same point, which closes the circle, with the centre between them.
    return append_all<st_coord>(curve.coords, std::array{east, centre, east});
}

bool unpack_primitive(vxgeo_blob& in, const compact_form& form, spatialobject& geometry) {
    if (form.shape == compact_shape::point) {
        st_coord position;
        return unpack_position(in, form.has_z, position) && vxgeo_util_add_new_point(geometry, position);
    }
    owned_curve curve;
    const auto unpack_curve = form.shape == compact_shape::circle ? unpack_circle : unpack_polyline;
    // The centroid goes straight into the geometry, while the curve stays with its owner, which
    // frees it if a later step fails.
    if (!unpack_position(in, form.has_z, geometry.centroid) || !unpack_curve(in, form, *curve)) return false;

    if (form.shape == compact_shape::curve) return move_into(geometry, curve);
    if (form.shape == compact_shape::path) {
        owned_path path;
        path->direction = form.direction;
        // Filled from the inside out: the path takes the curve before the geometry takes the path.
        return move_into(path->curves, curve) && move_into(geometry, path);
    }
    owned_polygon polygon;
    // Just one centroid is stored, and it serves both the geometry and its only polygon.
    polygon->centroid = geometry.centroid;
    return move_into(polygon->exterior.curves, curve) && move_into(geometry, polygon);
}

}  // namespace

std::optional<compact_form> compact_form_named(const blob_magic& tag) {
    const auto [first, dimension, csid, last] = tag.characters;
    for (const compact_family& family : families) {
        if (first != family.first || to_ascii_upper(last) != family.last) continue;
        // A circle is forced into the plane, so "A3Dc" becomes the form of "A2Dc" and fails the
        // comparison below.
        const bool in_space = dimension == mark::space && family.shape != compact_shape::circle;
        const compact_form form{family.shape, family.direction, in_space, is_ascii_lower(csid), is_ascii_lower(last)};
        // The letters were read loosely, so the tag is rebuilt and compared: "F9dl" gives a plane
        // form, whose tag "F2dl" differs, and is refused.
        if (tag == tag_of(form).text()) return form;
    }
    return std::nullopt;
}

std::optional<compact_form> compact_form_for(const spatialobject& geometry) {
    // The body has no place for an orientation or a second primitive, and the centroid must be set
    // because it is written, or for a point stands in the point itself.
    if (is_unset(geometry.centroid) || !is_unset(geometry.orientation) || count_of(geometry.primitives) != 1) {
        return std::nullopt;
    }
    const auto form = [&](compact_shape shape, int32_t direction, bool in_space) {
        // A csid of 0 is left out of the body, and the tag then has 'D'.
        return compact_form{shape, direction, in_space, geometry.csid != 0, geometry.assembled == 1};
    };
    const st_geometric_primitive& primitive = primitives_of(geometry).front();
    if (primitive.type == VXGEO_POINT) {
        const st_point& point = primitive.body.point;
        // Only the point is written, so it must match the centroid; no letter could say that it is
        // dynamic.
        if (point.dynamic || !same_model_point(point.coord, geometry.centroid)) return std::nullopt;
        return form(compact_shape::point, VXGEO_NO_DIRECTION, has_z(point.coord));
    }

    const st_curve* curve = only_curve(primitive);
    const bool in_space = has_z(geometry.centroid);
    // The centroid decides the dimension. In the plane a vertex with a z would lose it, so the
    // form is refused; in space each z is written whatever it holds.
    if (!curve || (!in_space && std::ranges::any_of(coords_of(*curve), has_z))) return std::nullopt;
    const auto shape = shape_for(primitive, *curve, in_space);
    if (!shape) return std::nullopt;
    return form(*shape, curve->direction, in_space);
}

bool pack_compact(const spatialobject& geometry, const compact_form& form, vxgeo_blob& out) {
    if (!vxgeo_blob_write_uc4(&out, tag_of(form).characters.data())) return false;
    if (form.has_csid && !write_fields(out, geometry.csid)) return false;
    const st_geometric_primitive& primitive = primitives_of(geometry).front();
    if (form.shape == compact_shape::point) return pack_position(primitive.body.point.coord, form.has_z, out);
    // only_curve can't be null here, since compact_form_for gives these shapes only after finding
    // a curve.
    return pack_position(geometry.centroid, form.has_z, out) &&
           pack_vertices(coords_of(*only_curve(primitive)), form, out);
}

bool unpack_compact(vxgeo_blob& in, const compact_form& form, spatialobject& geometry) {
    geometry.assembled = form.assembled;
    if (form.has_csid && !read_stored(in, geometry.csid)) return false;
    if (!unpack_primitive(in, form, geometry)) return false;
    // Bytes left over mean that the body disagrees with its tag or count, as when a count of 2 is
    // followed by three coordinates.
    if (!vxgeo_blob_done(&in)) return pack_report.bad_argument("b");
    return try_prepare_geometry(geometry);
}
