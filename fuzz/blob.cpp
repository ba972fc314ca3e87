// Stored blobs of every magic. The input is a blob without its length prefix.
#include "exercise.hpp"
#include "support/bytes.hpp"
#include "vxgeo/vxgeo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> bytes = exact_copy(blob_of(text_of(data, size)));
    const char* blob = bytes.data();

    mer envelope;
    vxgeo_blob_envelope(blob, &envelope);
    mxtran_blob_envelope(blob, &envelope);
    mxtran_dump(blob);

    void* extracted = nullptr;
    uint32_t length = 0, csid = 0;
    int found = 0;
    // The three extractions share one pointer and one length, so each result is handed on before
    // the next call overwrites them. The last must also report that it found a text, since success
    // alone does not say so.
    if (vxgeo_ogc_cast_from_blob(blob, &extracted, &length, &csid)) take_bytes(extracted, length);
    if (mxtran_cast_from_blob(blob, &extracted, &length, &csid)) take_bytes(extracted, length);
    if (mxtran_cast_text_from_blob(blob, &extracted, &length, &csid, &found) && found) take_bytes(extracted, length);

    owned_geometry geometry;
    if (vxgeo_cast_from_blob(blob, geometry.get())) exercise_formats(*geometry);
    return 0;
}
