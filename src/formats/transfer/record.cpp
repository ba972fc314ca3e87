// The lowest layers of transfer records: bounded reads and writes of one field, and the blob around a record.
#include "formats/transfer/record.hpp"
#include "geometry/check.hpp"
#include "geometry/storage/wrapped_format.hpp"

namespace {

// A null end means the caller sets no limit, so the width goes unchecked. Otherwise a field may
// end exactly at end: with 8 bytes left a double passes, with 7 it is reported.
bool has_room(const unsigned char* cursor, const unsigned char* end, ptrdiff_t width, const char* function) {
    if (!end || end - cursor >= width) return true;
    return transfer_report.bad_argument("TOO BIG", function);
}

// The default argument is evaluated where decode is called, so a report names the exported
// function, such as mxtran_decode_i2, and not this template.
template <class Number>
const unsigned char* decode(Number* value, const unsigned char* cursor, const unsigned char* end,
                            const char* function = __builtin_FUNCTION()) {
    // A null cursor marks an earlier failure and is tested first, so that it passes on without a
    // second report. The value then stays as the caller left it.
    if (!cursor || !transfer_report.given({{"value", value}}, function)) return nullptr;
    *value = 0;
    if (!has_room(cursor, end, sizeof(Number), function)) return nullptr;
    load_numbers(cursor, std::endian::little, *value);
    return cursor;
}

template <class Number>
unsigned char* encode(const Number* value, unsigned char* cursor, unsigned char* end,
                      const char* function = __builtin_FUNCTION()) {
    if (!transfer_report.given({{"value", value}, {"cursor", cursor}}, function)) return nullptr;
    // Returning end keeps a smaller field from slipping into the gap: with 3 bytes left, a refused
    // double is followed by a refused uint8_t. A field that fits exactly returns end as well.
    if (!has_room(cursor, end, sizeof(Number), function)) return end;
    store_numbers(cursor, *value);
    return cursor;
}

bool holds_text(byte_span record) {
    if (record.empty()) return false;
    // A lone zero is the null record and is settled here, because reading on for a header would
    // report it as too short.
    if (record_type{record.front()} != record_type::null || record.size() == 1) {
        return record_type{record.front()} == record_type::text;
    }
    record_input in(record.subspan(1));
    record_rect unused{};
    uint8_t version = 0;
    int32_t size = 0;
    sub_record_header first{};
    // The first sub-record alone decides. Getting this far takes 45 bytes: 1 for the zero, 32 for
    // the rectangle, 1 for the version, 4 for the size and 7 for the header.
    return in.read(unused, version, size, first) && first.type() == record_type::text;
}

}  // namespace

const unsigned char* mxtran_decode_uc1(uint8_t* value, const unsigned char* cursor, const unsigned char* end) {
    return decode(value, cursor, end);
}
const unsigned char* mxtran_decode_i2(int16_t* value, const unsigned char* cursor, const unsigned char* end) {
    return decode(value, cursor, end);
}
const unsigned char* mxtran_decode_ui2(uint16_t* value, const unsigned char* cursor, const unsigned char* end) {
    return decode(value, cursor, end);
}
const unsigned char* mxtran_decode_i4(int32_t* value, const unsigned char* cursor, const unsigned char* end) {
    return decode(value, cursor, end);
}
const unsigned char* mxtran_decode_f8(double* value, const unsigned char* cursor, const unsigned char* end) {
    return decode(value, cursor, end);
}

unsigned char* mxtran_encode_uc1(const uint8_t* value, unsigned char* cursor, unsigned char* end) {
    return encode(value, cursor, end);
}
unsigned char* mxtran_encode_i2(const int16_t* value, unsigned char* cursor, unsigned char* end) {
    return encode(value, cursor, end);
}
unsigned char* mxtran_encode_ui2(const uint16_t* value, unsigned char* cursor, unsigned char* end) {
    return encode(value, cursor, end);
}
unsigned char* mxtran_encode_i4(const int32_t* value, unsigned char* cursor, unsigned char* end) {
    return encode(value, cursor, end);
}
unsigned char* mxtran_encode_f8(const double* value, unsigned char* cursor, unsigned char* end) {
    return encode(value, cursor, end);
}

bool find_record(const void* blob, byte_span& record) {
    vxgeo_blob in;
    blob_magic magic;
    uint32_t csid;
    if (!open_stored(in, blob, magic, transfer_report)) return false;
    if (!wrapped_transfer_record.has(magic)) return transfer_report.bad_argument("vxb");
    // The csid is dropped here but still has to be read, since the record is whatever remains
    // unread after it.
    if (!wrapped_transfer_record.read_csid(in, magic, csid, transfer_report)) return false;
    record = unread_bytes(in);
    return true;
}

void* mxtran_cast_to_blob(const void* record, uint32_t size, uint32_t csid) {
    return wrapped_transfer_record.wrap(record, size, csid, transfer_report);
}

int mxtran_cast_from_blob(const void* blob, void** record, uint32_t* size, uint32_t* csid) {
    return wrapped_transfer_record.extract(blob, mxtran_cast_from_geometry, record, size, csid, transfer_report);
}

int mxtran_cast_text_from_blob(const void* blob, void** record, uint32_t* size, uint32_t* csid, int* found) {
    if (!record || !size || !csid || !found) return transfer_report.bad_argument("data");
    *found = 0;
    vxgeo_blob in;
    blob_magic magic;
    if (!open_stored(in, blob, magic, transfer_report)) return 0;
    // Another format is a successful no: the result is 1 with found at zero, where find_record
    // would report it.
    if (!magic.text().starts_with("MX0")) return 1;
    if (!wrapped_transfer_record.read_csid(in, magic, *csid, transfer_report)) return 0;
    if (!holds_text(unread_bytes(in))) return 1;
    // holds_text worked on a cursor of its own, so the record is still unread here. A failed read
    // gives zero both as found and as the result.
    return *found = vxgeo_blob_read_bulk(&in, record, size);
}

int mxtran_is_null(const void* record, uint32_t size) {
    uint8_t first = 0;
    // A missing or empty record counts as null too. The size matters because a zero with more
    // bytes after it opens an extended record.
    return !record || !record_input(bytes_at(record, size)).read(first) || (first == 0 && size == 1);
}

int mxtran_okay(const spatialobject* geometry) { return geometry && vxgeo_quick_check_geometry(*geometry); }

int vxgeo_ogc_okay(const spatialobject* geometry) { return mxtran_okay(geometry); }
