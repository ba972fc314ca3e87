// Writing a geometry as a transfer record. Its content decides the record's type and form. The same code then runs
// twice, first only to measure the record and then to fill a buffer of that size.
#include "formats/transfer/record.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

namespace {

// Counts of curves and rings are 16 bits wide in both forms, and so is the number of vertices in a
// classic section. This limit therefore serves the choice of form as well as the final refusal.
constexpr uint64_t largest_narrow_count = INT16_MAX;
// Towards the limit of the classic form a section weighs as much as this many coordinates.
constexpr uint64_t section_weight = 3;
// By this much the declared size exceeds the record's; readers of stored data count on it.
constexpr int32_t declared_size_excess = 31;

// ---- Choosing the type

struct mxtran_class {
    uint64_t points = 0, plines = 0, lines = 0, rings = 0;  // lines are polylines of just two coordinates
    uint64_t coordinates = 0;
    // Cleared by a polygon not marked valid or by a ring that is not closed, and never set again.
    bool rings_ok = true;
    bool has_open_ring = false;

    uint64_t curves() const { return plines + lines; }

    // Rings that are not in order make a null record only when they stand alone; beside points or
    // curves the result is a collection whatever rings_ok says. Two separate lines become a pline,
    // since a line record has room for one.
    record_type type() const {
        if ((points > 0) + (curves() > 0) + (rings > 0) > 1) return record_type::collection;
        if (rings > 0) return rings_ok ? record_type::region : record_type::null;
        if (curves() > 0) return lines == 1 && plines == 0 ? record_type::line : record_type::pline;
        return points > 1 ? record_type::multipoint : points == 1 ? record_type::point : record_type::null;
    }

    // A single pline of 32763 coordinates weighs 32766 and stays classic; one more coordinate
    // makes it extended. This keeps the vertex count of a classic section within its 16 bits.
    record_form form() const {
        const bool extended = type() >= record_type::multipoint ||
                              coordinates + section_weight * (rings + curves()) >= largest_narrow_count;
        return extended ? record_form::extended : record_form::classic;
    }
};

// visit(curve) for the curves that are no part of a polygon.
template <class Visit>
bool for_each_line_curve(const spatialobject& geometry, Visit visit) {
    // Polygons answer true so that the walk goes on past them. A false from visit stops it and
    // becomes the result.
    return std::ranges::all_of(primitives_of(geometry), [&](st_geometric_primitive& each) {
        return each.type == VXGEO_POLYGON || for_each_curve(each, std::ref(visit));
    });
}

bool classify_polygon(st_polygon& polygon, mxtran_class& content) {
    content.rings_ok &= polygon.valid != 0;
    return for_each_ring(polygon, [&](st_path& ring) {
        ++content.rings;
        content.rings_ok &= ring.closed != 0;
        // An open ring without curves does not count here, though it has already cleared rings_ok.
        content.has_open_ring |= !ring.closed && !curves_of(ring).empty();
        // The vertices have to exist before they are counted below, and the writer later takes
        // them from the same list.
        if (ring.closed && !ring.vertices && !vxgeo_path(&ring)) return false;
        content.coordinates += count_of(ring.vertices);
        return true;
    });
}

// Also builds the vertex lists that will be written.
bool classify(const spatialobject& geometry, mxtran_class& content) {
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        content.points += primitive.type == VXGEO_POINT;
        if (primitive.type == VXGEO_POLYGON && !classify_polygon(primitive.body.polygon, content)) return false;
    }
    content.coordinates += content.points;
    return for_each_line_curve(geometry, [&](st_curve& curve) {
        // This comes before vertices_of, so that the count covers the densified curve. Both passes
        // of the writer then find the same vertices, on which the measured size depends.
        if (is_densified_kind(curve) && !vxgeo_get_coord_list(&curve)) return false;
        const size_t count = vertices_of(curve).size();
        // A curve of another kind counts among the plines even if it has just two vertices.
        ++(curve.kind == VXGEO_POLYLINE && count == 2 ? content.lines : content.plines);
        content.coordinates += count;
        return true;
    });
}

// ---- Writing

class record_writer {
public:
    // The geometry and the content are held by reference and must outlive the writer.
    record_writer(const spatialobject& geometry, const mxtran_class& content)
        : geometry_(geometry), content_(content), form_(content.form()) {}

    // Call this once, before write: size_ adds up from zero and is what write declares. The zero
    // passed here does no harm, as the declared size takes four bytes whatever its value.
    uint64_t measure() {
        put_record(0);
        return size_;
    }

    // The buffer has the size that was measured.
    void write(unsigned char* buffer) {
        // Setting the cursor is what turns put from counting into storing.
        cursor_ = buffer;
        put_record(static_cast<int32_t>(size_) + declared_size_excess);
    }

private:
    // The argument types are the layout: uint8_t{0} takes one byte, where a plain 0 would take
    // four. Changing the type of an argument changes the record.
    template <class... Numbers>
    void put(Numbers... numbers) {
        if (cursor_) return store_numbers(cursor_, numbers...);
        size_ += (sizeof numbers + ...);
    }

    void put_point(const st_coord& p) { put(p.x, p.y); }
    void put_envelope() { put(geometry_.llb.x, geometry_.llb.y, geometry_.urt.x, geometry_.urt.y); }

    void put_record(int32_t declared_size) {
        const record_type type = content_.type();
        if (type == record_type::null) return put(uint8_t{0});
        if (form_ == record_form::classic) {
            put(static_cast<uint8_t>(type));
            put_envelope();
            put(int16_t{0}, int16_t{0});  // unused angles
        } else {
            // The rectangle of the extended frame stays zero; the real envelope follows in the
            // body. For a record of 100 bytes the declared size is 131.
            put(uint8_t{0}, 0.0, 0.0, 0.0, 0.0, extended_version, declared_size);
            // The single sub-record takes all that the total leaves. With 131 declared,
            // for_each_sub_record starts at 126, subtracts this 126 and stops at zero. The type
            // takes two bytes here, against one in the classic form.
            put(declared_size - extended_size_overhead, type, present_flag);
        }
        put_body(type);
    }

    void put_body(record_type type) {
        switch (type) {
            case record_type::point: return put_points();
            case record_type::line: return put_line();
            case record_type::pline: return put_pline();
            case record_type::region: return put_region();
            // The point count is 32 bits wide, unlike that of curves or rings, so points are not
            // bound by the limit on sections.
            case record_type::multipoint: put_part_head(static_cast<int32_t>(content_.points)); return put_points();
            default:
                // Inside a collection a single point is written as a multipoint and a single line
                // as a pline. No part is itself a collection, so put_body nests just one level
                // deep.
                put_envelope();
                put_part(record_type::multipoint, content_.points);
                put_part(record_type::pline, content_.curves());
                put_part(record_type::region, content_.rings);
        }
    }

    void put_part(record_type type, uint64_t count) {
        // The flag is written for an empty part too, since parts are told apart by their order
        // alone.
        put(count > 0 ? present_flag : uint8_t{0});
        if (count > 0) put_body(type);
    }

    // Every part carries the envelope and the centroid of the whole geometry.
    template <class Count>
    void put_part_head(Count count) {
        // In the classic form put_record has already written the envelope. The type of count sets
        // its width in the record.
        if (form_ == record_form::extended) put_envelope();
        put_point(geometry_.centroid);
        if (form_ == record_form::classic) put(0.0, 0.0);  // an unused point
        put(count);
    }

    void put_points() {
        for (const st_geometric_primitive& primitive : primitives_of(geometry_)) {
            if (primitive.type == VXGEO_POINT) put_point(primitive.body.point.coord);
        }
    }

    // No count is written, because this type is chosen for exactly one polyline of two vertices.
    void put_line() {
        for_each_line_curve(geometry_, [&](const st_curve& line) {
            for (const st_coord& p : coords_of(line)) put_point(p);
            return true;
        });
    }

    void put_section(std::span<const st_coord> vertices, size_t within) {
        // The widths must match those in record_input::read_section_head.
        if (form_ == record_form::extended) {
            put(static_cast<int32_t>(vertices.size()));
        } else {
            put(static_cast<int16_t>(vertices.size()));
        }
        put(static_cast<int16_t>(within));
        for (const st_coord& p : vertices) put_point(p);
    }

    void put_pline() {
        // The cast may cut the count while measuring, when nothing but its width matters; too many
        // curves are refused before write runs.
        put_part_head(static_cast<int16_t>(content_.curves()));
        for_each_line_curve(geometry_, [&](st_curve& curve) {
            put_section(vertices_of(curve), 0);
            return true;
        });
    }

    void put_region() {
        put_part_head(static_cast<int16_t>(content_.rings));
        for (const st_geometric_primitive& primitive : primitives_of(geometry_)) {
            if (primitive.type != VXGEO_POLYGON) continue;
            const st_polygon& polygon = primitive.body.polygon;
            // Holes follow their exterior ring directly, and its second number says how many there
            // are. A polygon with two holes gives 2, 0, 0 and adds three to the ring count.
            put_section(elements<st_coord>(polygon.exterior.vertices), holes_of(polygon).size());
            for (const st_path& hole : holes_of(polygon)) put_section(elements<st_coord>(hole.vertices), 0);
        }
    }

    const spatialobject& geometry_;
    const mxtran_class& content_;
    record_form form_;
    unsigned char* cursor_ = nullptr;  // null while measuring
    uint64_t size_ = 0;
};

}  // namespace

// The geometry is not const because its envelope and vertex lists may be filled in on the way. On
// a failure past the argument check record is null, while csid may already be set.
int mxtran_cast_from_geometry(spatialobject* geometry, void** record, uint32_t* size, uint32_t* csid) {
    if (!record || !size || !csid) return transfer_report.bad_argument("data");
    *record = nullptr;
    if (!geometry) return transfer_report.bad_argument("so");
    *csid = static_cast<uint32_t>(geometry->csid);
    // The writer copies both values as they stand, so they have to be set before it runs.
    if ((is_unset(geometry->llb) || is_unset(geometry->centroid)) && !vxgeo_envelop_geometry(*geometry)) return 0;

    mxtran_class content;
    if (!classify(*geometry, content)) return 0;
    // Alone, a polygon with an open ring becomes the one-byte null record. A collection would
    // write its rings regardless, so it is refused.
    if (content.type() == record_type::collection && content.has_open_ring) return transfer_report.bad_argument("size");

    record_writer writer(*geometry, content);
    const uint64_t needed = writer.measure();
    // A null record writes no sections, so their number does not matter there.
    const bool too_many_sections =
        content.type() != record_type::null && std::max(content.curves(), content.rings) > largest_narrow_count;
    // Stopping 31 short of INT32_MAX, at 2147483616 bytes, keeps the declared size within its
    // signed 32 bits.
    if (too_many_sections || needed > INT32_MAX - declared_size_excess) {
        return transfer_report(error_code::unwritable_region, "what%s", "MX_region");
    }
    // The buffer is freed on an early return until release passes it to the caller.
    owned<unsigned char[]> buffer = allocate_array<unsigned char>(needed);
    if (!buffer) return 0;
    writer.write(buffer.get());
    *record = buffer.release();
    *size = static_cast<uint32_t>(needed);
    return 1;
}
