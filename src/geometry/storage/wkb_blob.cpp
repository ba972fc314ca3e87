// Well-known binary into and out of blobs, and the names of the OGC types.
#include "geometry/storage/wkb.hpp"
#include "geometry/storage/wrapped_format.hpp"
#include "runtime/bounded_text.hpp"

namespace {

// The member pointer picks which name of the type is written, so both exported functions share one
// check of their arguments.
int write_type_name(uint32_t ogc_type, const char* ogc_type_facts::*name, char* buffer, uint32_t size) {
    // A negative type arrives here as a huge unsigned number and is refused too; a refusal returns
    // 0 without a report and leaves the buffer untouched.
    if (ogc_type >= std::size(ogc_types) || !buffer || size == 0) return 0;
    bounded_text({buffer, size}).put(ogc_types[ogc_type].*name);
    return 1;
}

}  // namespace

int vxgeo_ogc_type_string(uint32_t ogc_type, char* buffer, uint32_t size) {
    return write_type_name(ogc_type, &ogc_type_facts::name, buffer, size);
}

int vxgeo_ogc_type_st_string(uint32_t ogc_type, char* buffer, uint32_t size) {
    return write_type_name(ogc_type, &ogc_type_facts::st_name, buffer, size);
}

void* vxgeo_ogc_cast_to_blob(const void* wkb, uint32_t size, uint32_t csid) {
    return wrapped_wkb.wrap(wkb, size, csid, ogc_report);
}

int vxgeo_ogc_cast_from_blob(const void* blob, void** wkb, uint32_t* size, uint32_t* csid) {
    // The writer passed along makes WKB from a geometry, in a buffer it allocates and releases
    // through `wkb`.
    return wrapped_wkb.extract(blob, vxgeo_ogc_cast_from_geometry, wkb, size, csid, ogc_report);
}
