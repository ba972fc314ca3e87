// Writing the general format "VX02": the whole geometry record, with every flag, centroid and envelope.
#include "geometry/storage/native_format.hpp"

namespace {

// Serialises a whole geometry into a vxgeo_blob as a nested run of marks, letters and numbers.
// pack_spatialobject leaves room for the length prefix, hands over to pack_compact when a compact
// form fits, and otherwise writes the magic followed by the records. The writers append at the
// cursor of the shared stream and return false on failure, which the && chains pass upwards
// without undoing what was already written. The order of the fields has to match the unpack02
// readers, since nothing in the blob names a field.
char flag_letter(int32_t flag) { return flag_letters.letter_of(flag == 1); }

// A value without a letter could not be read back, so it is refused.
bool pack_letter(const letter_code& code, int32_t value, vxgeo_blob& out) {
    // The refusal is reported under one fixed function name, whichever record held the value.
    if (!code.covers(value)) return pack_report.bad_argument("geometry", "pack02_goemetry");
    return write_fields(out, code.letter_of(value));
}

bool pack02_coord(const st_coord& p, vxgeo_blob& out) {
    return write_fields(out, has_z(p) ? mark::space : mark::plane) && pack_position(p, has_z(p), out);
}

bool pack02_centroid(const st_coord& centroid, vxgeo_blob& out) {
    // An unset centroid costs a single mark, and the reader then keeps its blank value.
    if (is_unset(centroid)) return write_fields(out, mark::no_centroid);
    return write_fields(out, mark::centroid) && pack02_coord(centroid, out);
}

bool pack02_envelope(const st_coord& llb, const st_coord& urt, vxgeo_blob& out) {
    // Only the lower corner is tested, both for being unset and for having z, so urt has to agree
    // with llb on both.
    if (is_unset(llb)) return write_fields(out, mark::no_envelope);
    if (!has_z(llb)) return write_fields(out, mark::envelope, mark::plane, llb.x, llb.y, urt.x, urt.y);
    return write_fields(out, mark::envelope, mark::space, llb.x, llb.y, llb.z, urt.x, urt.y, urt.z);
}

bool pack_offset(const st_coord& from, const st_coord& to, vxgeo_blob& out) {
    // The subtraction comes before the narrowing to float, so rounding hits the difference and not
    // the full coordinate: from x 1000000.25 to x 1000002.75 stores 2.5. No z is stored.
    return write_fields(out, static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
}

bool pack02_point(const st_point& point, vxgeo_blob& out) {
    const st_point_dynamic* dynamic = point.dynamic;
    if (!write_fields(out, mark::point, dynamic ? mark::dynamic_point : mark::plain_point)) return false;
    if (!pack02_coord(point.coord, out)) return false;
    // The orientation is stored relative to the point's own coordinate, which the reader therefore
    // needs first.
    return !dynamic ||
           (write_fields(out, dynamic->xscale, dynamic->yscale) && pack_offset(point.coord, dynamic->orientation, out));
}

bool pack_tangents(const st_curve& spline, vxgeo_blob& out) {
    const std::span<const st_coord> coords = coords_of(spline);
    // With fewer than two vertices the none mode is written, whatever mode the curve holds. The
    // letter itself is still written, because unpack_tangent_offsets expects one for every spline.
    const int32_t mode = coords.size() < 2 ? VXGEO_TANGENT_NONE : spline.tangents.mode;
    return pack_letter(tangent_letters, mode, out) &&
           (!(mode & VXGEO_TANGENT_START) || pack_offset(coords.front(), spline.tangents.start, out)) &&
           (!(mode & VXGEO_TANGENT_END) || pack_offset(coords.back(), spline.tangents.end, out));
}

bool pack02_curve(const st_curve& curve, vxgeo_blob& out) {
    // The count precedes the coordinates so that the reader can hold it against the bytes left.
    // Tangents come last, and for splines only, because their offsets start from the first and
    // last vertex.
    return write_fields(out, mark::curve) && pack02_centroid(curve.centroid, out) &&
           write_fields(out, flag_letter(curve.closed)) && pack_letter(direction_letters, curve.direction, out) &&
           write_fields(out, flag_letter(curve.invalid)) && pack_letter(kind_letters, curve.kind, out) &&
           write_fields(out, nlst_tally(curve.coords)) &&
           std::ranges::all_of(coords_of(curve), [&](const st_coord& p) { return pack02_coord(p, out); }) &&
           (curve.kind != VXGEO_SPLINE || pack_tangents(curve, out));
}

template <class Record>
bool pack_sequence(std::span<Record> records, bool (*pack)(const Record&, vxgeo_blob&), vxgeo_blob& out) {
    // An empty span passes all_of, so a list without records is just the end mark. No count is
    // stored: the mark that starts each record tells the reader that another one follows.
    return std::ranges::all_of(records, [&](const Record& record) { return pack(record, out); }) &&
           write_fields(out, mark::end);
}

bool pack02_path(const st_path& path, vxgeo_blob& out) {
    return write_fields(out, mark::path) && pack02_centroid(path.centroid, out) &&
           write_fields(out, flag_letter(path.closed), flag_letter(path.contiguous)) &&
           pack_letter(direction_letters, path.direction, out) && pack_sequence(curves_of(path), pack02_curve, out);
}

bool pack02_polygon(const st_polygon& polygon, vxgeo_blob& out) {
    // The holes mark depends on the interiors list existing, not on its length. An empty list is
    // written as the holes mark, the exterior and an immediate end mark.
    return write_fields(out, mark::polygon) && pack02_centroid(polygon.centroid, out) &&
           write_fields(out, flag_letter(polygon.valid), polygon.interiors ? mark::holes : mark::no_holes) &&
           pack02_path(polygon.exterior, out) &&
           (!polygon.interiors || pack_sequence(holes_of(polygon), pack02_path, out));
}

bool pack02_goemetry(const st_geometric_primitive& primitive, vxgeo_blob& out) {
    const auto envelope = [&] { return pack02_envelope(primitive.llb, primitive.urt, out); };
    switch (primitive.type) {
        // A point's own box is not stored; unpack02_geometry restores both corners from the
        // coordinate when it finds the no-envelope mark.
        case VXGEO_POINT: return pack02_point(primitive.body.point, out) && write_fields(out, mark::no_envelope);
        case VXGEO_CURVE: return pack02_curve(primitive.body.curve, out) && envelope();
        case VXGEO_PATH: return pack02_path(primitive.body.path, out) && envelope();
        case VXGEO_POLYGON: return pack02_polygon(primitive.body.polygon, out) && envelope();
        default: return pack_report.bad_argument("geometry");
    }
}

bool pack02_spatialobject(const spatialobject& geometry, vxgeo_blob& out) {
    return write_fields(out, geometry.csid) && pack02_envelope(geometry.llb, geometry.urt, out) &&
           write_fields(out, flag_letter(geometry.assembled)) && pack02_centroid(geometry.centroid, out) &&
           pack02_centroid(geometry.orientation, out) && pack_sequence(primitives_of(geometry), pack02_goemetry, out);
}

}  // namespace

bool pack_spatialobject(const spatialobject& geometry, vxgeo_blob& out) {
    // Four zero bytes hold the place of the length prefix, which vxgeo_blob_close later fills in
    // from the used size. They go first because both the compact and the general form lie behind
    // them.
    if (!write_fields(out, uint32_t{0})) return false;
    if (const auto form = compact_form_for(geometry)) return pack_compact(geometry, *form, out);
    return vxgeo_blob_write_uc4(&out, magic_vx02.data()) && pack02_spatialobject(geometry, out);
}
