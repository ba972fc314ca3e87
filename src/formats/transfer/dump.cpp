// Listing a transfer record's fields on the trace stream, one line each, as far as they can be decoded.
#include <tuple>

#include "formats/transfer/record.hpp"
#include "runtime/trace.hpp"

namespace {

// Walks through a transfer record in step with its layout and traces each field as soon as it is
// read. The list template joins the two halves: it reads a group of fields, prints them only if
// all were there, and returns false otherwise, so the && chains stop at the first field that is
// missing. Reading moves one record_input forward, so the calls must stand in the order of the
// fields. Because lines go out at once, a damaged record is still listed up to the point where
// decoding stops.
constexpr const char* type_names[] = {"null",   "point", "line", "arc",       "pline",
                                      "region", "text",  "rect", "roundrect", "ellipse"};
constexpr int named_type_count = std::size(type_names);

// One format for each byte of record_pens, in reading order: eight for the font pen, then six for
// the pen. A surplus format fails to compile, but a missing one would leave a null pointer at the
// end.
constexpr const char* pen_formats[std::tuple_size_v<record_pens>] = {
    "\tFont Pen: style=%d",    "\tFont Pen: extra=%d",   "\tFont Pen: forered=%d",   "\tFont Pen: foregreen=%d",
    "\tFont Pen: foreblue=%d", "\tFont Pen: backred=%d", "\tFont Pen: backgreen=%d", "\tFont Pen: backblue=%d",
    "\tPen: width=%d",         "\tPen: pat=%d",          "\tPen: style=%d",          "\tPen: red=%d",
    "\tPen: green=%d",         "\tPen: blue=%d"};

// The position in the table is the type code, so a new name must go in at its own code.
const char* name_of(unsigned type) { return type < std::size(type_names) ? type_names[type] : "*UNKNOWN*"; }

// The trace arguments for a value; a "%*.*f" takes a width and a precision before its number.
template <class Value>
auto arguments_for(Value value) {
    return std::tuple(value);
}
// Width 0 and precision 10 make 1.5 come out as 1.5000000000.
auto arguments_for(double number) { return std::tuple(0, 10, number); }
// A point becomes six arguments, enough for two "%*.*f", and a rectangle becomes twelve.
auto arguments_for(record_point p) { return std::tuple_cat(arguments_for(p.x), arguments_for(p.y)); }
auto arguments_for(record_rect r) {
    return std::tuple_cat(arguments_for(record_point{r.llx, r.lly}), arguments_for(record_point{r.urx, r.ury}));
}

template <class... Values>
bool print(const char* format, Values... values) {
    // Receives the values after tuple_cat has flattened them into one argument list. Formats are
    // passed as plain pointers, so their conversions have to be matched to the field types by
    // hand.
    const auto trace = [&](auto... arguments) {
        gx_trace(transfer_trace_level, transfer_report.source, __LINE__, "mxtran_dump_bulk", format, arguments...);
    };
    std::apply(trace, std::tuple_cat(arguments_for(values)...));
    // The constant true lets a print stand in the middle of a && chain.
    return true;
}

// Reads fields of those types and prints them on one line.
template <class... Fields>
bool list(record_input& in, const char* format) {
    // The lambda takes the fields by value, and in.read fills those copies before they are
    // printed.
    return std::apply([&](auto... fields) { return in.read(fields...) && print(format, fields...); },
                      std::tuple<Fields...>{});
}

bool list_rect(record_input& in) {
    return list<record_rect>(in, "\tRect: (llx=%*.*f, lly=%*.*f, urx=%*.*f, ury=%*.*f)");
}
bool list_angles(record_input& in) { return list<int16_t, int16_t>(in, "\tAngles: begangle=%d, endangle=%d"); }
// Has the same two fields as list_angles; only the label differs, for types whose angles mean
// nothing but still take up room.
bool list_unused_angles(record_input& in) { return list<int16_t, int16_t>(in, "\tUnused: begangle=%d, endangle=%d"); }
bool list_centroid(record_input& in) { return list<record_point>(in, "\tCentroid: (%*.*f, %*.*f)"); }
bool list_point(record_input& in) { return list<record_point>(in, "\tPoint:  point=(%*.*f, %*.*f)"); }
bool list_line(record_input& in) {
    return list<record_point, record_point>(in, "\tPoint:  begpoint=(%*.*f, %*.*f), endpoint=(%*.*f, %*.*f)");
}
bool list_unknown(unsigned type) {
    // Returns true, so an unknown type is listed as such and does not count as a failed decode.
    return print("type code %u is not in the range (type < %d)", type, named_type_count);
}

bool list_section(record_input& in, record_form form, int section) {
    const bool classic = form == record_form::classic;
    int32_t count = 0;
    int16_t within = 0;
    if (!in.read_section_head(form, count, within)) return false;
    print(classic ? "\t%5d] numpoint: %d, within: %d" : "\t%10d] numpoint: %d, within: %d", section, count, within);
    record_point p{};
    // Ends at the count or at the first point that can't be read; the return value below tells the
    // two apart. A count of zero or less lists no points.
    for (int32_t i = 0; i < count && in.read(p); ++i) {
        print(classic ? "\t\t[%5d]:  point=(%*.*f, %*.*f)" : "\t\t[%10d]:  point=(%*.*f, %*.*f)", i, p);
    }
    return !in.failed();
}

bool list_sections(record_input& in, record_form form) {
    int16_t count = 0;
    if (!in.read(count)) return false;
    print("\tDisjoint: %d", count);
    for (int section = 0; section < count; ++section) {
        if (!list_section(in, form, section)) return false;
    }
    return true;
}

bool list_text(record_input& in, record_form form) {
    const bool classic = form == record_form::classic;
    int16_t length = 0;
    // Sets the length that the loop over the string uses, whichever place in the record it is read
    // from.
    const auto list_length = [&] { return in.read(length) && print("\tN Characters: %d", length); };
    // The two forms differ in order as well as in fields: the classic one has two unused fields
    // and puts the length before the pens, while the extended one puts it last, behind the flags.
    const bool complete =
        list<int16_t>(in, "\tAngle=%d") &&
        (!classic || (list<int16_t>(in, "\tUnused: endangle=%d") && list<double>(in, "\tUnused: width=%*.*f"))) &&
        list<double>(in, "\tHeight=%*.*f") && list<record_point>(in, "\tPoint=(%*.*f, %*.*f)") &&
        (!classic || list_length()) &&
        std::ranges::all_of(pen_formats, [&](const char* format) { return list<uint8_t>(in, format); }) &&
        list<record_rect>(in, "\tText Rect: (llx=%*.*f, lly=%*.*f, urx=%*.*f, ury=%*.*f)") &&
        list<uint8_t>(in, "\tFlags: %02x") && print("\tString:") && (classic || list_length());
    uint8_t byte = 0;
    // Reads one byte more than the length, as read_text_rect does: a length of 3 lists bytes 0 to
    // 3.
    for (int i = 0; complete && i <= length && in.read(byte); ++i) print("\t\t[%5d]: %c (%02x)", i, byte, byte);
    return !in.failed();
}

bool list_classic(record_input& in, uint8_t type) {
    print("Type: %s (%u)", name_of(type), type);
    // In the classic form the rectangle follows the type byte for every type, so the cases below
    // start behind it.
    if (!list_rect(in)) return false;
    switch (record_type{type}) {
        case record_type::point: return list_unused_angles(in) && list_point(in);
        case record_type::line: return list_unused_angles(in) && list_line(in);
        case record_type::arc: return list_angles(in);
        case record_type::pline:
        case record_type::region:
            return list_unused_angles(in) && list_centroid(in) &&
                   list<record_point>(in, "\tUnused: endpoint=(%*.*f, %*.*f)") &&
                   list_sections(in, record_form::classic);
        case record_type::text: return list_text(in, record_form::classic);
        // Rectangles, rounded rectangles and ellipses end here, as the rectangle already listed is
        // all they have.
        default: return type < named_type_count || list_unknown(type);
    }
}

bool list_sub_record(record_input& in, const sub_record_header& header) {
    print("Extended Record: type=%s (%u), size=%d, version=%u", name_of(header.type_code), header.type_code,
          header.size, header.flag);
    // Just a remark: the fields are still listed as if the version were known.
    if (header.flag != present_flag) print("Extended Type: Unknown Record version");
    switch (header.type()) {
        case record_type::null: return true;
        case record_type::point: return list_point(in);
        case record_type::line: return list_line(in);
        case record_type::arc: return list_rect(in) && list_angles(in);
        case record_type::pline:
        case record_type::region: return list_rect(in) && list_centroid(in) && list_sections(in, record_form::extended);
        case record_type::text: return list_text(in, record_form::extended);
        // There is no shared rectangle in front of these objects, so the remaining named types
        // read their own here.
        default: return header.type_code < named_type_count ? list_rect(in) : list_unknown(header.type_code);
    }
}

bool list_extended(record_input& in) {
    // Spelt out because the type byte is 0, for which name_of would say null.
    print("Type: %s (%u)", "Extended Type", 0);
    uint8_t version = 0;
    int32_t size = 0;
    if (!list<record_rect>(in, "\tUnused rect: (llx=%*.*f, lly=%*.*f, urx=%*.*f, ury=%*.*f)") || !in.read(version)) {
        return false;
    }
    // The layout behind an unknown version can't be told, so the listing ends here, but as a
    // success.
    if (version != extended_version) return print("Extended Version: %d (*Unknown*)", version);
    return in.read(size) && print("Extended Version: %d; BlobSize=%d", version, size) &&
           for_each_sub_record(in, size, [&](const sub_record_header& header) { return list_sub_record(in, header); });
}

bool list_record(byte_span record) {
    record_input in(record);
    uint8_t type = 0;
    if (!in.read(type)) return false;
    if (record_type{type} != record_type::null) return list_classic(in, type);
    // A zero type byte alone is the null record; with more bytes behind it, it starts an extended
    // one.
    return record.size() == 1 ? print("Type: null (%u)", type) : list_extended(in);
}

}  // namespace

void mxtran_dump_bulk(const void* record, uint32_t size) {
    // A null record is reported by given and skips the listing, so "decode failed" appears only
    // for a record that was there but could not be read to its end.
    if (transfer_report.given({{"record", record}}) && !list_record(bytes_at(record, size))) print("decode failed");
}

void mxtran_dump(const void* blob) {
    byte_span record;
    if (!transfer_report.given({{"blob", blob}})) return;
    if (!find_record(blob, record)) {
        print("get bulk failed");
        return;
    }
    const auto size = static_cast<uint32_t>(record.size());
    print("size: %d", size);
    // Listing goes through the public entry point, so a blob and a bare record give the same lines
    // after the size.
    mxtran_dump_bulk(record.data(), size);
}
