// Reading the general format in its three versions.
//
// "VX02" and "VX01" store the same records and differ only in their header and in how a spline's tangents are given
// (offsets, or angles); they come back exactly as stored. "VX00" has plainer records, and its flags and envelopes are
// computed after reading. A blob that ends early, or whose counts exceed what it holds, is reported as damaged.
#include "geometry/check.hpp"
#include "geometry/storage/native_format.hpp"

namespace {

// Rebuilds geometry records from a stream that stands just behind the magic. Each version's entry
// point reads its header and then descends through primitives, polygons, paths and curves, where a
// mark or letter decides what is read next. Records are appended blank and filled in place, so
// after a false return the geometry may hold a partly read record. The two newer versions share
// their readers and pass down the curve reader in which they differ. The envelope functions stop
// behind the header's envelope and build no primitives.
constexpr reporter report{"vxgeo_unpack01"};

// The default argument takes the name of the calling function, so the report points at the reader
// that met the character. Helpers pass on their own reader parameter for the same reason.
bool bad_character(const char* reader = __builtin_FUNCTION()) { return pack_report.bad_argument("b", reader); }

// ---- Fields

// A letter that decides what follows: an unknown one fails the read.
bool unpack_letter(vxgeo_blob& in, const letter_code& code, int32_t& value, const char* reader = __builtin_FUNCTION()) {
    char letter;
    if (!read_stored(in, letter)) return false;
    const auto found = code.value_of(letter);
    // An unknown letter leaves the old value in place even though the read then fails.
    value = found.value_or(value);
    return found || bad_character(reader);
}

// A letter that the reader can do without: an unknown one leaves the value as it was, and the read goes on. So that a
// read that succeeds prints nothing, that is not reported.
bool unpack_flag(vxgeo_blob& in, const letter_code& code, int32_t& value, const char* reader = __builtin_FUNCTION()) {
    // Tested here so that a blob that has ended is reported under the caller's name and not under
    // this helper's.
    if (unread_bytes(in).empty()) return cut_short(reader);
    char letter;
    if (!read_stored(in, letter)) return false;
    value = code.value_of(letter).value_or(value);
    return true;
}

// One of two marks.
bool unpack_choice(vxgeo_blob& in, char no, char yes, bool& chosen, const char* reader = __builtin_FUNCTION()) {
    char letter;
    if (!read_stored(in, letter)) return false;
    // The two marks may be the same, as expect_mark passes them: chosen is then true for that
    // mark, and any other character is refused.
    chosen = letter == yes;
    return chosen || letter == no || bad_character(reader);
}

bool expect_mark(vxgeo_blob& in, char expected, const char* reader = __builtin_FUNCTION()) {
    bool found;
    return unpack_choice(in, expected, expected, found, reader);
}

bool unpack02_coord(vxgeo_blob& in, st_coord& p) {
    bool in_space;
    return unpack_choice(in, mark::plane, mark::space, in_space) && unpack_position(in, in_space, p);
}

bool unpack02_centroid(vxgeo_blob& in, st_coord& centroid) {
    bool is_set;
    // Without a centroid nothing is assigned, so the value stays as the blank record had it.
    return unpack_choice(in, mark::no_centroid, mark::centroid, is_set) && (!is_set || unpack02_coord(in, centroid));
}

bool unpack02_envelope(vxgeo_blob& in, st_coord& llb, st_coord& urt) {
    // Both corners are reset first. A missing envelope thus leaves them unset, which
    // unpack02_geometry tests for, and an envelope in the plane leaves z as unset_coord has it.
    llb = urt = unset_coord;
    bool is_set, in_space;
    if (!unpack_choice(in, mark::no_envelope, mark::envelope, is_set)) return false;
    if (!is_set) return true;
    if (!unpack_choice(in, mark::plane, mark::space, in_space)) return false;
    return in_space ? read_stored(in, llb.x, llb.y, llb.z, urt.x, urt.y, urt.z)
                    : read_stored(in, llb.x, llb.y, urt.x, urt.y);
}

bool unpack_envelope_alone(vxgeo_blob& in, mer& envelope) {
    // envelope_of works on a spatialobject, so a blank one is used to carry the two corners.
    spatialobject holder = blank_geometry;
    if (!unpack02_envelope(in, holder.llb, holder.urt)) return false;
    envelope = envelope_of(holder);
    return true;
}

bool unpack02_coord_list(vxgeo_blob& in, nlst*& coords) {
    uint32_t count;
    // The count comes from the blob, so size_stored_coords is given the unread bytes to hold it
    // against before any coordinate is read. The sized list is then filled in place.
    return read_stored(in, count) && size_stored_coords(coords, count, unread_bytes(in)) &&
           std::ranges::all_of(elements<st_coord>(coords), [&](st_coord& p) { return unpack02_coord(in, p); });
}

// Undoes pack_offset: with from at x 10 and a stored dx of 2.5, the result is x 12.5. The
// coordinate it starts from must therefore have been read already. No z is stored, so it becomes
// VXGEO_ZNULL.
bool unpack_offset(vxgeo_blob& in, const st_coord& from, st_coord& to) {
    float dx, dy;
    if (!read_stored(in, dx, dy)) return false;
    to = {from.x + dx, from.y + dy, VXGEO_ZNULL};
    return true;
}

// Records that each start with the same mark, up to the end mark. The list exists afterwards even when there are none.
template <class Record, class Unpack>
bool unpack_sequence(vxgeo_blob& in, char record_mark, nlst*& list, Unpack unpack,
                     const char* reader = __builtin_FUNCTION()) {
    if (!make_room(list, sizeof(Record), 1)) return false;
    // Each turn takes one mark. A character that is neither mark, or the end of the blob, ends the
    // loop and fails the read.
    for (bool more; unpack_choice(in, mark::end, record_mark, more, reader);) {
        if (!more) return true;
        // The blank record joins the list before it is filled, so whatever gets allocated for it
        // already hangs on the geometry if the read fails halfway. The record's start mark is
        // consumed by now, and unpack must not expect it.
        if (!append(list, record_traits<Record>::blank) || !unpack(elements<Record>(list).back())) return false;
    }
    return false;
}

// Appends a blank primitive of the type that a mark names; null when it names none, or without memory.
st_geometric_primitive* start_primitive(char letter, spatialobject& geometry) {
    // The order matters: a letter's position is counted from VXGEO_POINT, so the third mark, path,
    // has to be the third type. Reordering the marks would create primitives of the wrong type.
    constexpr char marks[] = {mark::point, mark::curve, mark::path, mark::polygon};
    const auto type = letter_code{{marks, sizeof marks}, VXGEO_POINT}.value_of(letter);
    st_geometric_primitive blank;
    // An unknown mark is reported under this fixed name, whichever version is being read.
    const bool started = type ? vxgeo_util_primitive_init(*type, blank) && append(geometry.primitives, blank)
                              : bad_character("unpack02_geometry");
    // The pointer leads into the list itself, so it should not be kept across another append.
    return started ? &primitives_of(geometry).back() : nullptr;
}

// A point as far as every version stores it alike: its kind, its coordinate and any dynamic record's scales.
bool unpack_point_and_scales(vxgeo_blob& in, st_point& point) {
    bool is_dynamic;
    if (!unpack_choice(in, mark::plain_point, mark::dynamic_point, is_dynamic)) return false;
    if (!unpack02_coord(in, point.coord)) return false;
    if (!is_dynamic) return true;
    // The record is attached to the point before its scales are read, so that a blob that ends
    // here leaves it with the geometry and not lost.
    point.dynamic = allocate_copy(st_point_dynamic{}).release();
    return point.dynamic && read_stored(in, point.dynamic->xscale, point.dynamic->yscale);
}

// ---- Tangents. An unknown letter silently means that none is given.

bool unpack_tangent_offsets(vxgeo_blob& in, st_curve& spline) {
    const std::span<const st_coord> coords = coords_of(spline);
    st_curve_tangents& tangents = spline.tangents;
    char letter;
    if (!read_stored(in, letter)) return false;
    const auto mode = tangent_letters.value_of(letter);
    // With fewer than two vertices the spline is marked invalid, whatever its stored flag said.
    if (coords.size() < 2) spline.invalid = 1;
    // Without vertices there is nothing to measure an offset from, so only the letter for none is
    // accepted. In this case an unknown letter fails the read too.
    if (coords.empty()) return mode == VXGEO_TANGENT_NONE || bad_character();
    if (!mode) return true;

    tangents.mode = *mode;
    // The none mode still gets defined tangent positions, namely the end vertices themselves. In
    // the other modes only the ends that the mode names are set below.
    if (*mode == VXGEO_TANGENT_NONE) tangents = {*mode, coords.front(), coords.back()};
    return (!(*mode & VXGEO_TANGENT_START) || unpack_offset(in, coords.front(), tangents.start)) &&
           (!(*mode & VXGEO_TANGENT_END) || unpack_offset(in, coords.back(), tangents.end));
}

bool unpack_tangent_angles(vxgeo_blob& in, st_curve& spline) {
    const std::span<const st_coord> coords = coords_of(spline);
    // Unlike the offset form, this one stores no letter for a spline with fewer than two vertices,
    // so reading one would swallow the start of the next record.
    if (coords.size() < 2) return true;
    char letter;
    if (!read_stored(in, letter)) return false;
    const auto mode = tangent_letters.value_of(letter);
    if (!mode) return true;

    // Both positions start out at their end vertices before the setters run, so an end without a
    // stored angle keeps its own vertex.
    spline.tangents = {*mode, coords.front(), coords.back()};
    const auto unpack_angle = [&](int32_t end, int (*set_tangent)(st_curve*, float)) {
        float angle;
        // An end that the mode does not name takes up no bytes and counts as read. A setter that
        // fails makes the whole read fail.
        return !(*mode & end) || (read_stored(in, angle) && set_tangent(&spline, angle));
    };
    return unpack_angle(VXGEO_TANGENT_START, vxgeo_curve_start_tangent_orientation) &&
           unpack_angle(VXGEO_TANGENT_END, vxgeo_curve_end_tangent_orientation);
}

// ---- The records of "VX02" and "VX01"

using curve_reader = bool (*)(vxgeo_blob&, st_curve&);

bool unpack02_point(vxgeo_blob& in, st_point& point) {
    // The offset is relative to the coordinate that was read just before, which is why it comes
    // last.
    return unpack_point_and_scales(in, point) &&
           (!point.dynamic || unpack_offset(in, point.coord, point.dynamic->orientation));
}

// Takes the fields in the order in which pack02_curve writes them. An unknown letter is tolerated
// for closed, direction and invalid, but not for the kind, because that decides whether tangents
// follow.
bool unpack_curve_without_tangents(vxgeo_blob& in, st_curve& curve) {
    return unpack02_centroid(in, curve.centroid) && unpack_flag(in, flag_letters, curve.closed) &&
           unpack_flag(in, direction_letters, curve.direction) && unpack_flag(in, flag_letters, curve.invalid) &&
           unpack_letter(in, kind_letters, curve.kind) && unpack02_coord_list(in, curve.coords);
}

bool unpack02_curve(vxgeo_blob& in, st_curve& curve) {
    return unpack_curve_without_tangents(in, curve) &&
           (curve.kind != VXGEO_SPLINE || unpack_tangent_offsets(in, curve));
}

bool unpack01_curve(vxgeo_blob& in, st_curve& curve) {
    return unpack_curve_without_tangents(in, curve) && (curve.kind != VXGEO_SPLINE || unpack_tangent_angles(in, curve));
}

// The path mark has already been taken by whoever calls this. Unlike in a curve, the direction
// must be a known letter here.
bool unpack02_path(vxgeo_blob& in, st_path& path, curve_reader unpack_curve) {
    return unpack02_centroid(in, path.centroid) && unpack_flag(in, flag_letters, path.closed) &&
           unpack_flag(in, flag_letters, path.contiguous) && unpack_letter(in, direction_letters, path.direction) &&
           unpack_sequence<st_curve>(in, mark::curve, path.curves,
                                     [&](st_curve& curve) { return unpack_curve(in, curve); });
}

bool unpack02_polygon(vxgeo_blob& in, st_polygon& polygon, curve_reader unpack_curve) {
    const auto unpack_ring = [&](st_path& ring) { return unpack02_path(in, ring, unpack_curve); };
    bool has_holes;
    // The exterior starts with the same path mark as a hole but stands outside any sequence, so
    // expect_mark has to take its mark.
    return unpack02_centroid(in, polygon.centroid) && unpack_flag(in, flag_letters, polygon.valid) &&
           unpack_choice(in, mark::no_holes, mark::holes, has_holes) && expect_mark(in, mark::path) &&
           unpack_ring(polygon.exterior) &&
           (!has_holes || unpack_sequence<st_path>(in, mark::path, polygon.interiors, unpack_ring));
}

bool unpack_body(vxgeo_blob& in, st_geometric_primitive& primitive, curve_reader unpack_curve) {
    switch (primitive.type) {
        case VXGEO_POINT: return unpack02_point(in, primitive.body.point);
        case VXGEO_CURVE: return unpack_curve(in, primitive.body.curve);
        case VXGEO_PATH: return unpack02_path(in, primitive.body.path, unpack_curve);
        // start_primitive creates only the types that its four marks name, so a polygon is what
        // remains.
        default: return unpack02_polygon(in, primitive.body.polygon, unpack_curve);
    }
}

bool unpack02_geometry(vxgeo_blob& in, spatialobject& geometry, curve_reader unpack_curve) {
    if (!make_room(geometry.primitives, sizeof(st_geometric_primitive), 1)) return false;
    // unpack_sequence does not fit here, because the letter picks one of four record types and an
    // envelope follows each record.
    for (char letter; read_stored(in, letter);) {
        if (letter == mark::end) return true;
        st_geometric_primitive* primitive = start_primitive(letter, geometry);
        if (!primitive || !unpack_body(in, *primitive, unpack_curve)) return false;
        if (!unpack02_envelope(in, primitive->llb, primitive->urt)) return false;
        // pack02_goemetry writes points without an envelope, so the box shrinks to the point
        // itself: for a point at (3, 4) both corners become (3, 4).
        if (primitive->type == VXGEO_POINT && is_unset(primitive->llb)) {
            primitive->llb = primitive->urt = primitive->body.point.coord;
        }
    }
    return false;
}

// What follows the header and the envelope.
bool unpack_contents(vxgeo_blob& in, spatialobject& geometry, curve_reader unpack_curve,
                     const char* reader = __builtin_FUNCTION()) {
    // Both positions use the centroid's form, in the order pack02_spatialobject writes them. Bytes
    // left over behind the end mark are refused, so the records have to fill the blob exactly.
    return unpack02_centroid(in, geometry.centroid) && unpack02_centroid(in, geometry.orientation) &&
           unpack02_geometry(in, geometry, unpack_curve) &&
           (vxgeo_blob_done(&in) || pack_report.bad_argument("so", reader));
}

// "VX01" stores a csid only behind a mark of its own.
bool unpack01_csid(vxgeo_blob& in, int32_t& csid) {
    // Looks at the next byte without taking it, so that without the mark it is still there for the
    // next field. The csid then stays as it was. An empty rest succeeds here and leaves the
    // failure to the next read.
    const byte_span rest = unread_bytes(in);
    char skipped;
    return rest.empty() || rest.front() != mark::csid || read_stored(in, skipped, csid);
}

// ---- The records of "VX00"

bool unpack00_point(vxgeo_blob& in, st_point& point) {
    // Two floats are stored, and the first is read only to get past it.
    float unused, angle;
    return unpack_point_and_scales(in, point) &&
           (!point.dynamic || (read_stored(in, unused, angle) && vxgeo_point_dynamic_orientation(&point, angle)));
}

bool unpack00_curve(vxgeo_blob& in, st_curve& curve) {
    // There is no centroid and no closed or invalid flag here. An unknown kind is tolerated and
    // leaves the blank record's kind, whereas the direction has to be known.
    return unpack_flag(in, kind_letters, curve.kind) && unpack_letter(in, direction_letters, curve.direction) &&
           unpack02_coord_list(in, curve.coords) && (curve.kind != VXGEO_SPLINE || unpack_tangent_angles(in, curve));
}

bool unpack00_path(vxgeo_blob& in, st_path& path) {
    // Nothing but the curves is stored for a path, not even a mark in front of them.
    return unpack_sequence<st_curve>(in, mark::curve, path.curves,
                                     [&](st_curve& curve) { return unpack00_curve(in, curve); });
}

bool unpack00_polygon(vxgeo_blob& in, st_polygon& polygon) {
    // A hole is stored as a polygon without holes.
    const auto unpack_hole = [&](st_path& hole) {
        // The flag that means valid in a polygon goes to the hole's closed field. Requiring the
        // no-holes mark keeps holes from nesting.
        return unpack_flag(in, flag_letters, hole.closed) && expect_mark(in, mark::no_holes) && unpack00_path(in, hole);
    };
    bool has_holes;
    // The exterior follows the marks directly, without a path mark of its own, while each hole
    // starts with a polygon mark.
    return unpack_flag(in, flag_letters, polygon.valid) && unpack_choice(in, mark::no_holes, mark::holes, has_holes) &&
           unpack00_path(in, polygon.exterior) &&
           (!has_holes || unpack_sequence<st_path>(in, mark::polygon, polygon.interiors, unpack_hole));
}

bool unpack00_item(vxgeo_blob& in, char letter, spatialobject& geometry) {
    // The centroid is an item among the primitives in this version, not a header field, and adds
    // no primitive.
    if (letter == mark::centroid) return unpack02_coord(in, geometry.centroid);
    // A path cannot stand alone here. start_primitive would accept the mark, and the switch below
    // would then read the path as a polygon.
    if (letter == mark::path) return bad_character();
    st_geometric_primitive* primitive = start_primitive(letter, geometry);
    if (!primitive) return false;
    switch (primitive->type) {
        case VXGEO_POINT: return unpack00_point(in, primitive->body.point);
        case VXGEO_CURVE: return unpack00_curve(in, primitive->body.curve);
        default: return unpack00_polygon(in, primitive->body.polygon);
    }
}

// The end mark may be left out behind an item.
bool unpack00_geometry(vxgeo_blob& in, spatialobject& geometry) {
    for (char letter; read_stored(in, letter);) {
        if (letter == mark::end) return true;
        if (!unpack00_item(in, letter, geometry)) return false;
        // Returning here keeps the loop from asking for another letter at the end of the blob.
        // This applies only behind an item: contents with neither an item nor an end mark fail.
        if (vxgeo_blob_done(&in)) return true;
    }
    return false;
}

}  // namespace

bool unpack02_spatialobject(vxgeo_blob& in, spatialobject& geometry) {
    // The envelope comes before the assembled letter, so vxgeo_unpack02_envelope can stop without
    // reading that letter.
    return read_stored(in, geometry.csid) && unpack02_envelope(in, geometry.llb, geometry.urt) &&
           unpack_letter(in, flag_letters, geometry.assembled) && unpack_contents(in, geometry, unpack02_curve);
}

bool unpack01_spatialobject(vxgeo_blob& in, spatialobject& geometry) {
    // The assembled letter comes before the envelope here, the reverse of unpack02_spatialobject.
    return unpack01_csid(in, geometry.csid) && unpack_letter(in, flag_letters, geometry.assembled) &&
           unpack02_envelope(in, geometry.llb, geometry.urt) && unpack_contents(in, geometry, unpack01_curve);
}

bool unpack00_spatailobject(vxgeo_blob& in, spatialobject& geometry) {
    if (!unpack_letter(in, flag_letters, geometry.assembled) || !unpack00_geometry(in, geometry)) return false;
    // Surplus bytes are refused before the geometry is prepared, so no work goes into a blob that
    // is turned down.
    if (!vxgeo_blob_done(&in)) return bad_character();
    return try_prepare_geometry(geometry);
}

bool vxgeo_unpack02_envelope(vxgeo_blob& in, mer& envelope) {
    // Read only to reach the envelope behind it. The stream must stand just behind the magic.
    int32_t csid;
    return read_stored(in, csid) && unpack_envelope_alone(in, envelope);
}

int vxgeo_unpack01_envelope(vxgeo_blob* stream, mer* envelope) {
    if (!report.given({{"stream", stream}, {"envelope", envelope}})) return 0;
    int32_t csid;
    // Taken only to get past it, so it is not checked against the flag letters. The csid is
    // likewise ignored, and it stays unset when its mark is missing.
    char assembled;
    return unpack01_csid(*stream, csid) && read_stored(*stream, assembled) && unpack_envelope_alone(*stream, *envelope);
}
