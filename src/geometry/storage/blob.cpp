// The front doors of storage: choosing a format to write, and recognising one to read.
#include "geometry/check.hpp"
#include "geometry/storage/native_format.hpp"
#include "geometry/storage/transfer_records.hpp"
#include "geometry/storage/wrapped_format.hpp"
#include "runtime/ascii.hpp"
#include "runtime/bounded_text.hpp"
#include "vxgeo/storage.h"

namespace {

// Turns geometries into blobs and back, choosing the route by the magic at the front of the blob.
// Reading blanks the target, opens the blob, hands the body to the reader for its magic, and
// releases the geometry if that reader fails. Writing wraps WKB for a geometry with an OGC type
// and uses the native format otherwise. The envelope query takes a stored envelope where it can
// and reads the whole geometry where it can't.
constexpr int32_t header_size = 8;
constexpr uint32_t first_buffer_size = 512;

bool is_known(const blob_magic& magic) {
    return magic == magic_vx02 || magic == magic_vx01 || magic == magic_vx00 || wrapped_wkb.has(magic) ||
           wrapped_transfer_record.has(magic) || compact_form_named(magic);
}

bool report_unknown(const blob_magic& magic) {
    constexpr size_t escaped_length = 3;
    // Four characters of up to three each, plus the terminator, make 13 bytes: a letter stays as
    // it is, while '#' is spelt x23.
    char buffer[sizeof magic.characters * escaped_length + 1];
    bounded_text name(buffer);
    for (const char c : magic.characters) {
        name.put_formatted(escaped_length, is_ascii_alphanumeric(c) ? "%c" : "x%02x", static_cast<unsigned char>(c));
    }
    return pack_report(error_code::unknown_magic, "type%s", buffer);
}

bool read_wrapped(vxgeo_blob& in, const blob_magic& magic, const wrapped_format& format,
                  int (*read)(spatialobject*, const void*, uint32_t, uint32_t), spatialobject& geometry) {
    uint32_t csid = 0;
    if (!format.read_csid(in, magic, csid, pack_report)) return false;
    // Taken after the csid has been read, so that the span starts at the payload.
    const byte_span payload = unread_bytes(in);
    return read(&geometry, payload.data(), static_cast<uint32_t>(payload.size()), csid);
}

bool read_body(vxgeo_blob& in, const blob_magic& magic, spatialobject& geometry) {
    if (wrapped_wkb.has(magic)) return read_wrapped(in, magic, wrapped_wkb, vxgeo_ogc_cast_to_geometry, geometry);
    if (wrapped_transfer_record.has(magic)) {
        return read_wrapped(in, magic, wrapped_transfer_record, mxtran_cast_to_geometry, geometry);
    }
    if (magic == magic_vx02) return unpack02_spatialobject(in, geometry);
    if (magic == magic_vx01) return unpack01_spatialobject(in, geometry);
    if (magic == magic_vx00) return unpack00_spatailobject(in, geometry);
    if (const auto form = compact_form_named(magic)) return unpack_compact(in, *form, geometry);
    return report_unknown(magic);
}

void* write_wkb_blob(spatialobject& geometry) {
    void* wkb;
    uint32_t size, csid;
    if (!vxgeo_ogc_cast_from_geometry(&geometry, &wkb, &size, &csid)) return nullptr;
    // Frees the WKB on return, whether or not a blob could be built from it.
    const owned<void> owner(wkb);
    return vxgeo_ogc_cast_to_blob(wkb, size, csid);
}

void* write_native_blob(const spatialobject& geometry) {
    vxgeo_blob out;
    if (!vxgeo_blob_alloc(&out, first_buffer_size)) return nullptr;
    if (pack_spatialobject(geometry, out)) return vxgeo_blob_close(&out);
    vxgeo_blob_free(&out);
    return nullptr;
}

enum class envelope_source { reader, computation };

// Reads the geometry into a temporary that is released on return. With `reader` the envelope is
// taken as the reader left it; with `computation` it is worked out anew first.
bool envelope_by_reading(const void* blob, envelope_source source, mer& envelope) {
    owned_geometry geometry;
    if (!vxgeo_cast_from_blob(blob, geometry.get())) return false;
    if (source == envelope_source::computation && !vxgeo_envelop_geometry(*geometry)) return false;
    envelope = envelope_of(*geometry);
    return true;
}

}  // namespace

int vxgeo_cast_from_blob(const void* blob, spatialobject* geometry) {
    return vxgeo_cast_or_test_from_blob(blob, geometry, 0, -1);
}

int vxgeo_cast_or_test_from_blob(const void* blob, spatialobject* geometry, int test, int32_t length) {
    // A test never touches the geometry, which may then be null. Otherwise the target is blanked
    // before the blob is opened, so a failed open leaves it blank; what it held before is
    // overwritten, not released.
    if (test != 1) {
        if (!geometry) return pack_report.bad_argument("so");
        *geometry = blank_geometry;
    }
    const bool length_known = length >= 0;
    vxgeo_blob in;
    blob_magic magic;
    // A known length below 8 is refused before the header is read; a negative one means that the
    // length is unknown.
    const bool opened = !(length_known && length < header_size) && open_with_magic(in, blob, magic);
    if (test == 1) return opened && is_known(magic);
    if (!opened || (length_known && static_cast<uint32_t>(length) < in.used)) return cut_short();

    if (read_body(in, magic, *geometry)) return 1;
    // A failed reader leaves the records it has read so far in the geometry.
    vxgeo_free_geometry(geometry);
    return 0;
}

void* vxgeo_cast_to_blob(spatialobject* geometry) {
    if (!geometry) {
        pack_report.bad_argument("so");
        return nullptr;
    }
    return geometry->ogc_type == VXGEO_OGC_NONE ? write_native_blob(*geometry) : write_wkb_blob(*geometry);
}

void* vxgeo_cast_to_blob_for_update(spatialobject* geometry) {
    // A null geometry skips the preparation and goes on to vxgeo_cast_to_blob, which reports it.
    return !geometry || try_prepare_geometry(*geometry) ? vxgeo_cast_to_blob(geometry) : nullptr;
}

int vxgeo_copy_geometry(spatialobject* geometry, spatialobject* copy) {
    if (!pack_report.given({{"so", geometry}, {"so_copy", copy}})) return 0;
    // The copy is rebuilt from bytes by the usual choice of format, so a geometry with an OGC type
    // travels as WKB.
    const owned<void> blob(vxgeo_cast_to_blob(geometry));
    return vxgeo_cast_from_blob(blob.get(), copy);
}

int vxgeo_blob_envelope(const void* blob, mer* envelope) {
    constexpr reporter report{"vxgeo_blob_envelope"};
    if (!envelope) return report.bad_argument("mer");
    vxgeo_blob in;
    blob_magic magic;
    if (!open_stored(in, blob, magic, report)) return 0;

    if (magic == magic_vx02 || magic == magic_vx01) {
        const bool read =
            magic == magic_vx02 ? vxgeo_unpack02_envelope(in, *envelope) : vxgeo_unpack01_envelope(&in, envelope);
        // An xmin no greater than VXGEO_CNULL means that no envelope was stored, so the blob is
        // read again from its start and the envelope computed.
        return read &&
               (envelope->xmin > VXGEO_CNULL || envelope_by_reading(blob, envelope_source::computation, *envelope));
    }
    if (wrapped_transfer_record.has(magic)) return mxtran_blob_envelope(blob, envelope);
    // "VX03" is refused here, while "VX00" and a compact tag such as "F3dl" go on to a full read.
    const bool unknown_version =
        magic != magic_vx00 && (magic.text().starts_with('V') || magic.text().starts_with('M'));
    if (unknown_version) return report.bad_argument("vxb");
    return envelope_by_reading(blob, envelope_source::reader, *envelope);
}
