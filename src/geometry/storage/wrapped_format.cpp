// Putting a foreign format's bytes into a blob and taking them out again.
#include "geometry/storage/wrapped_format.hpp"

#include "geometry/records.hpp"
#include "vxgeo/storage.h"

void* wrapped_format::wrap(const void* payload, uint32_t size, uint32_t csid, const reporter& report,
                           const char* function) const {
    if (size > 0 && !report.given({{"data", payload}}, function)) return nullptr;
    const std::string_view magic = csid ? with_csid : without_csid;
    const uint64_t total = uint64_t{sizeof size} + magic.size() + (csid ? sizeof csid : 0) + size;
    // The blob's first field holds its whole size.
    if (total > UINT32_MAX) {
        report.bad_argument("TOO BIG", function);
        return nullptr;
    }
    unsigned char* const blob = allocate_array<unsigned char>(total).release();
    if (!blob) return nullptr;
    unsigned char* cursor = blob;
    store_numbers(cursor, static_cast<uint32_t>(total));
    cursor = std::copy(magic.begin(), magic.end(), cursor);
    if (csid) store_numbers(cursor, csid);
    std::ranges::copy(bytes_at(payload, size), cursor);
    return blob;
}

bool wrapped_format::extract(const void* blob, encoder encode, void** bytes, uint32_t* size, uint32_t* csid,
                             const reporter& report, const char* function) const {
    if (!blob) return report.bad_argument("b", function);
    if (!bytes || !size || !csid) return report.bad_argument("data", function);
    *bytes = nullptr;
    vxgeo_blob in;
    blob_magic magic;
    if (!open_stored(in, blob, magic, report, function)) return false;
    if (has(magic)) return read_csid(in, magic, *csid, report, function) && vxgeo_blob_read_bulk(&in, bytes, size);
    if (magic.text().front() == without_csid.front()) return report.bad_argument("vxb", function);

    owned_geometry geometry;
    if (!vxgeo_cast_from_blob(blob, geometry.get())) return false;
    // A stored empty geometry comes back with an empty list, which the encoders' quick check would refuse.
    if (count_of(geometry->primitives) == 0) discard_list(geometry->primitives);
    return encode(geometry.get(), bytes, size, csid);
}
