// Reading a transfer record into a geometry, or just for its envelope.
#include <optional>

#include "formats/transfer/shapes.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

namespace {

// Decodes a transfer record in its classic or extended form, either into a geometry or for the
// rectangle round it. walk_record reads the leading fields, picks the form and passes the stream
// to one of two callbacks; casting supplies readers that append to the geometry, the envelope ones
// that mostly skip. For an extended object both must consume the same fields in the same order,
// because a part of a collection starts where the one before it stopped. A false result travels up
// through the && chains, and the cast then frees whatever was built.
bool bad_record(const char* what = "data") { return transfer_report.bad_argument(what, "mxtran_cast_to_geometry"); }

// ---- Fields that the geometry and the envelope both have to get past

template <class Count>
bool read_count(record_input& in, Count& count) {
    // Says bad_record only for a negative count; a count that can't be read just gives false.
    return in.read(count) && (count >= 0 || bad_record());
}

template <class Visit>
bool for_each_point(record_input& in, int32_t count, Visit visit) {
    // A count of zero reads nothing and succeeds.
    for (record_point p{}; count > 0; --count) {
        if (!in.read(p) || !visit(p.coord())) return false;
    }
    return true;
}

// Reads a section count; then visit(point count, within) reads the points of each section.
template <class Visit>
bool for_each_section(record_input& in, record_form form, Visit visit) {
    int16_t count = 0;
    if (!read_count(in, count)) return false;
    for (; count > 0; --count) {
        int32_t point_count = 0;
        int16_t within = 0;
        if (!in.read_section_head(form, point_count, within)) return false;
        // Must be checked before the visit: read_section_points casts the count to size_t, where
        // -1 would become a huge number.
        if (point_count < 0 || within < 0) return bad_record();
        if (!visit(point_count, within)) return false;
    }
    return true;
}

// Only the rectangle of a text is kept. In the extended form it also holds the text's anchor.
bool read_text_rect(record_input& in, record_form form, record_rect& rect) {
    int16_t angle = 0, length = 0;
    double extent = 0;
    record_point anchor{};
    record_pens pens{};
    uint8_t byte = 0;
    // The angles and extents are read over one another because none is kept. What matters is the
    // number and order of fields, which differ: the classic length stands before the pens, the
    // extended one at the very end.
    const bool complete =
        form == record_form::classic
            ? in.read(angle, angle, extent, extent, anchor) && read_count(in, length) && in.read(pens, rect, byte)
            : in.read(angle, extent, anchor, pens, rect, byte) && read_count(in, length);
    if (!complete) return false;
    // The anchor may lie outside the rectangle: (0 0,10 5) with an anchor at (-2 0) grows to (-2
    // 0,10 5).
    if (form == record_form::extended) rect.include(anchor);
    // Reads one byte more than the length, so even an empty string takes up one. Stopping earlier
    // would leave the stream in the middle of the text for whatever is read next.
    for (int i = 0; i <= length; ++i) {
        if (!in.read(byte)) return false;
    }
    return true;
}

// visit(type) reads each part of a collection that is present.
template <class Visit>
bool for_each_part(record_input& in, Visit visit) {
    // The parts have no type code of their own; this order is what tells them apart.
    constexpr record_type parts[] = {record_type::multipoint, record_type::pline, record_type::region};
    return std::ranges::all_of(parts, [&](record_type part) {
        uint8_t flag = 0;
        // For an absent part the flag is all there is, so reading goes straight on to the next
        // flag.
        return in.read(flag) && (flag != present_flag || visit(part));
    });
}

// Calls classic(type, rectangle) for a classic record, or extended(type) for each object of an extended one; they read
// the rest. The null record, and an extended one of an unknown version, hold no object.
template <class Classic, class Extended>
bool walk_record(byte_span record, Classic classic, Extended extended) {
    record_input in(record);
    uint8_t first = 0, version = 0;
    record_rect frame{};
    int32_t size = 0;
    if (!in.read(first)) return false;
    // The frame is read here for every classic type, so classic readers must not read it again.
    if (record_type{first} != record_type::null) return in.read(frame) && classic(in, record_type{first}, frame);
    if (record.size() == 1) return true;
    // This frame is only read past. Extended objects that need a rectangle bring their own.
    if (!in.read(frame, version)) return false;
    if (version != extended_version) return true;
    return in.read(size) && read_each_sub_record(in, size, [&](const sub_record_header& header) {
               // A sub-record with another flag, or of the null type, is passed over and counts as
               // success.
               return header.flag != present_flag || header.type() == record_type::null || extended(in, header.type());
           });
}

// ---- Objects

owned_curve forward_polyline() {
    // Only the direction is set; the other fields keep the values that a new owned_curve starts
    // with.
    owned_curve curve;
    curve->direction = VXGEO_FORWARD;
    return curve;
}

// A point that coincides with the one read just before it is dropped.
bool read_section_points(record_input& in, int32_t count, nlst*& coords) {
    // The count comes from the record and may be far too large, so no more room is made than the
    // remaining bytes can fill. With bytes left for 20 points, a count of a million reserves 20,
    // and reading then fails at the 21st.
    const size_t room = std::min(static_cast<size_t>(count), in.remaining() / sizeof(record_point));
    std::optional<st_coord> previous;
    return make_room(coords, sizeof(st_coord), room) && for_each_point(in, count, [&](const st_coord& p) {
               // Compares with the neighbour only: A, A, B, A keeps A, B, A, so the closing point
               // of a ring survives.
               const bool repeats = previous && same_model_point(*previous, p);
               // Moves on even when the point is dropped, so the next one is compared with the
               // last point read, not the last one kept.
               previous = p;
               return repeats || append(coords, p);
           });
}

bool read_centroid(record_input& in, spatialobject& geometry) {
    record_point centroid{};
    if (!in.read(centroid)) return false;
    geometry.centroid = centroid.coord();
    return true;
}

bool read_points(record_input& in, int32_t count, spatialobject& geometry) {
    return for_each_point(in, count, [&](const st_coord& p) { return vxgeo_util_add_new_point(geometry, p); });
}

bool read_line(record_input& in, spatialobject& geometry) {
    owned_curve line = forward_polyline();
    // A line is always two points and has no count in the record.
    return for_each_point(in, 2, [&](const st_coord& p) { return append(line->coords, p); }) &&
           move_into(geometry, line);
}

bool read_arc(record_input& in, const record_rect& frame, spatialobject& geometry) {
    int16_t begin = 0, end = 0;
    owned_curve arc = forward_polyline();
    return in.read(begin, end) && append_elliptic_arc(frame, begin, end, arc->coords) && move_into(geometry, arc);
}

bool add_outline(record_type type, const record_rect& frame, spatialobject& geometry) {
    owned_curve ring = forward_polyline();
    owned_polygon polygon;
    // Built from the inside out: the ring goes into the polygon before the polygon goes into the
    // geometry. Until its move succeeds, each piece belongs to its local owner.
    return append_outline(type, frame, ring->coords) && move_into(polygon->exterior.curves, ring) &&
           move_into(geometry, polygon);
}

bool read_text(record_input& in, record_form form, spatialobject& geometry) {
    record_rect rect{};
    // The string itself is lost: a text becomes a polygon of its rectangle, which in the extended
    // form is widened to take in the anchor.
    return read_text_rect(in, form, rect) && add_outline(record_type::rect, rect, geometry);
}

bool read_pline(record_input& in, record_form form, spatialobject& geometry) {
    return for_each_section(in, form, [&](int32_t count, int16_t within) {
        // Sections of a pline can't nest, so a count other than 0 is an error here, while for
        // regions it builds the nest.
        if (within != 0) return bad_record("p: pline: within");
        owned_curve section = forward_polyline();
        return read_section_points(in, count, section->coords) && move_into(geometry, section);
    });
}

// Rings come depth first, each saying how many lie directly within it. Those at even depths are exteriors, and a
// polygon is finished with the last ring inside it, so islands come before the polygon around them.
class ring_nest {
public:
    explicit ring_nest(spatialobject& geometry) : geometry_(geometry) {}

    // Also true before the first ring, so a region without sections is accepted.
    bool is_complete() const { return awaited_.empty(); }

    bool add(owned_path& ring, int16_t within) {
        // The depth must be taken before this ring is pushed. An even depth starts a new polygon;
        // an odd one makes the ring a hole of the polygon opened last.
        if (!(at_exterior_depth() ? open_polygon(ring) : move_into(innermost().body.polygon.interiors, ring))) {
            return false;
        }
        // The back entry still belongs to the enclosing ring here; after the append it would be
        // this ring's own.
        if (!awaited_.empty()) --awaited_.back();
        if (!awaited_.append(within)) return false;
        // Finishing one ring may finish those round it. An exterior (1) with a hole (1) and an
        // island (0) leaves 0, 0, 0 after the island: the first pop closes the island, the second
        // ends the hole, and the third closes the outer polygon.
        while (!awaited_.empty() && awaited_.back() == 0) {
            awaited_.pop_back();
            if (at_exterior_depth() && !close_polygon()) return false;
        }
        return true;
    }

private:
    bool at_exterior_depth() const { return awaited_.size() % 2 == 0; }
    // Needs an open polygon, which is there at odd depths because the ring at the depth above
    // opened one. The reference must not be kept while open_ grows.
    st_geometric_primitive& innermost() { return primitives_of(*open_).back(); }

    bool open_polygon(owned_path& exterior) {
        owned_polygon polygon;
        polygon->exterior = exterior.release();
        return move_into(*open_, polygon);
    }

    bool close_polygon() {
        if (!vxgeo_util_add_new_primitive(innermost(), geometry_)) return false;
        // Dropped only after the geometry has accepted the polygon, which makes the enclosing
        // polygon the innermost again.
        keep_first(open_->primitives, count_of(open_->primitives) - 1);
        return true;
    }

    spatialobject& geometry_;
    // Owned here, so polygons left unfinished by a bad record are released together with the nest.
    owned_geometry open_;            // the unfinished polygons, outermost first
    scratch_list<int16_t> awaited_;  // for each enclosing ring, how many rings are still to come directly within it
};

bool read_region(record_input& in, record_form form, spatialobject& geometry) {
    ring_nest nest(geometry);
    const auto read_ring = [&](int32_t count, int16_t within) {
        owned_curve curve = forward_polyline();
        owned_path ring;
        ring->direction = VXGEO_FORWARD;
        return read_section_points(in, count, curve->coords) && move_into(ring->curves, curve) &&
               nest.add(ring, within);
    };
    // A record may end while rings are still due: a single ring that announces one inside it
    // leaves a 1 waiting, and the record is refused.
    return for_each_section(in, form, read_ring) && (nest.is_complete() || bad_record());
}

bool read_classic(record_input& in, record_type type, const record_rect& frame, spatialobject& geometry) {
    constexpr record_form form = record_form::classic;
    int16_t unused_angle = 0;
    record_point unused_point{};
    const auto skip_angles = [&] { return in.read(unused_angle, unused_angle); };
    // Angles, centroid and an unused point stand in this order before the sections; leaving one
    // out would shift everything that follows.
    const auto read_head = [&] { return skip_angles() && read_centroid(in, geometry) && in.read(unused_point); };
    switch (type) {
        case record_type::point:
            // The centroid field is the point itself, so it serves both as the centroid and as the
            // geometry's one point.
            return skip_angles() && read_centroid(in, geometry) &&
                   vxgeo_util_add_new_point(geometry, geometry.centroid);
        case record_type::line: return skip_angles() && read_line(in, geometry);
        case record_type::arc: return read_arc(in, frame, geometry);
        case record_type::pline: return read_head() && read_pline(in, form, geometry);
        case record_type::region: return read_head() && read_region(in, form, geometry);
        case record_type::text: return read_text(in, form, geometry);
        case record_type::rect:
        case record_type::roundrect:
        // Nothing more is read for these three, as walk_record has already read the frame that
        // describes them.
        case record_type::ellipse: return add_outline(type, frame, geometry);
        default: return bad_record();
    }
}

bool read_extended(record_input& in, record_type type, spatialobject& geometry) {
    constexpr record_form form = record_form::extended;
    record_rect frame{};
    int32_t count = 0;
    // The frame is read only to get past it; the centroid behind it is kept.
    const auto read_head = [&] { return in.read(frame) && read_centroid(in, geometry); };
    switch (type) {
        // A point has no frame or centroid before it, so this reads a single bare coordinate.
        case record_type::point: return read_points(in, 1, geometry);
        case record_type::line: return read_line(in, geometry);
        case record_type::arc: return in.read(frame) && read_arc(in, frame, geometry);
        case record_type::pline: return read_head() && read_pline(in, form, geometry);
        case record_type::region: return read_head() && read_region(in, form, geometry);
        case record_type::text: return read_text(in, form, geometry);
        case record_type::rect:
        case record_type::roundrect:
        case record_type::ellipse: return in.read(frame) && add_outline(type, frame, geometry);
        case record_type::multipoint: return read_head() && read_count(in, count) && read_points(in, count, geometry);
        // Its parts can only be a multipoint, a pline or a region, so the recursion goes one level
        // deep. Each part that is present sets the centroid anew, and the last one's stays.
        case record_type::collection:
            return in.read(frame) &&
                   for_each_part(in, [&](record_type part) { return read_extended(in, part, geometry); });
        default: return bad_record();
    }
}

// ---- Envelopes

bool skip_points(record_input& in, int32_t count) {
    return for_each_point(in, count, [](const st_coord&) { return true; });
}

// Reads past an object of an extended record; one of an unknown type has no payload and gets no rectangle.
bool read_extent(record_input& in, record_type type, std::optional<record_rect>& extent) {
    constexpr record_form form = record_form::extended;
    record_point a{}, b{};
    int16_t angle = 0;
    int32_t count = 0;
    // Receives the rectangles of a collection's parts, which are read and ignored because the
    // collection has its own.
    std::optional<record_rect> of_part;
    switch (type) {
        case record_type::point:
        case record_type::line:
            if (!in.read(a) || (type == record_type::line && !in.read(b))) return false;
            // Starts as a rectangle of no size and is then widened, since the ends may come in any
            // order: (5 1) to (2 8) gives (2 1,5 8).
            extent = {a.x, a.y, a.x, a.y};
            if (type == record_type::line) extent->include(b);
            return true;
        // Gives the stored rectangle and ignores the angles, so the extent is not narrowed to the
        // part that the arc covers.
        case record_type::arc: return in.read(extent.emplace(), angle, angle);
        case record_type::pline:
        case record_type::region:
            // Takes the centroid into a, which is not used. The nesting counts are ignored as
            // well, so a region whose rings don't add up still has an extent.
            return in.read(extent.emplace(), a) &&
                   for_each_section(in, form, [&](int32_t n, int16_t) { return skip_points(in, n); });
        case record_type::text: return read_text_rect(in, form, extent.emplace());
        case record_type::rect:
        case record_type::roundrect:
        case record_type::ellipse: return in.read(extent.emplace());
        case record_type::multipoint:
            return in.read(extent.emplace(), a) && read_count(in, count) && skip_points(in, count);
        case record_type::collection:
            return in.read(extent.emplace()) &&
                   for_each_part(in, [&](record_type part) { return read_extent(in, part, of_part); });
        // Succeeds without an extent where read_extended would refuse the type, so a record that
        // can't be cast may still have an envelope.
        default: return true;
    }
}

}  // namespace

int mxtran_cast_to_geometry(spatialobject* geometry, const void* record, uint32_t size, uint32_t csid) {
    if (!geometry) return bad_record("so");
    *geometry = blank_geometry;
    // Set on a blank geometry before the record is checked, so after a missing record the caller
    // holds an empty geometry and not leftovers.
    geometry->csid = static_cast<int32_t>(csid);
    if (!record) return bad_record();

    const auto classic = [&](record_input& in, record_type type, const record_rect& frame) {
        return read_classic(in, type, frame, *geometry);
    };
    const auto extended = [&](record_input& in, record_type type) { return read_extended(in, type, *geometry); };
    // Preparation runs only on a completely read record, and its failure is treated like a bad
    // one: the geometry is freed and the result is 0.
    if (walk_record(bytes_at(record, size), classic, extended) && try_prepare_geometry(*geometry)) return 1;
    vxgeo_free_geometry(geometry);
    return 0;
}

int mxtran_blob_envelope(const void* blob, mer* envelope) {
    // Stays empty while no object has a rectangle; if that is so at the end, a default record_rect
    // is written instead.
    std::optional<record_rect> all;
    const auto classic = [&](record_input&, record_type, const record_rect& frame) {
        // The frame in the head is enough, so the rest of a classic record is neither read nor
        // checked.
        all = frame;
        return true;
    };
    const auto extended = [&](record_input& in, record_type type) {
        std::optional<record_rect> extent;
        if (!read_extent(in, type, extent)) return false;
        // An object without an extent leaves the total as it was, and the first one that has an
        // extent starts it.
        if (extent && all) all->include(*extent);
        if (!all) all = extent;
        return true;
    };
    byte_span record;
    // The envelope is written only after the whole walk has succeeded, so on failure the caller's
    // value is untouched.
    if (!transfer_report.given({{"envelope", envelope}}) || !find_record(blob, record) ||
        !walk_record(record, classic, extended)) {
        return 0;
    }
    *envelope = all.value_or(record_rect{}).as_mer();
    return 1;
}
