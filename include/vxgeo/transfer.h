// Transfer records: one map object as bytes, stored in blobs with the magic "MX00" or "MX01" (with a csid). The layout
// is described in docs/blob-formats.md. Buffers and blobs returned are the caller's to gx_free; a result of type int
// is 1, or 0 for a failure.
#ifndef VXGEO_TRANSFER_H
#define VXGEO_TRANSFER_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Reads a record into a prepared geometry, overwriting that without freeing what it held. Arcs and ellipses come as
// polylines, a text as its rectangle. A damaged record is reported ("UVX_1") and leaves the geometry empty.
VXGEO_API int mxtran_cast_to_geometry(spatialobject* geometry, const void* record, uint32_t size, uint32_t csid);
// Writes a geometry as a record, without z and with curves densified; *record is null after a failure. An empty
// geometry, and one of polygons that are not all valid, give the null record.
VXGEO_API int mxtran_cast_from_geometry(spatialobject* geometry, void** record, uint32_t* size, uint32_t* csid);

// Wraps a record, unexamined, in a new blob; null without memory, or for a null record of a nonzero size ("UVX_1").
VXGEO_API void* mxtran_cast_to_blob(const void* record, uint32_t size, uint32_t csid);
// The record of a blob of any format. "MX00" leaves *csid as it was.
VXGEO_API int mxtran_cast_from_blob(const void* blob, void** record, uint32_t* size, uint32_t* csid);
// Gives the record, and sets *found to 1, only when the blob holds a text object; else *found is 0.
VXGEO_API int mxtran_cast_text_from_blob(const void* blob, void** record, uint32_t* size, uint32_t* csid, int* found);
// The envelope of a transfer-record blob, without building its geometry; (0, 0) to (0, 0) when it holds no object.
// A blob of another format is refused ("UVX_1").
VXGEO_API int mxtran_blob_envelope(const void* blob, mer* envelope);

// Whether the record is absent, empty or the null record.
VXGEO_API int mxtran_is_null(const void* record, uint32_t size);
// Whether a geometry's flags allow it to be written. One test under two names.
VXGEO_API int mxtran_okay(const spatialobject* geometry);
VXGEO_API int vxgeo_ogc_okay(const spatialobject* geometry);

// List the fields of a blob's record, or of a record, on the trace stream, as far as they can be decoded.
VXGEO_API void mxtran_dump(const void* blob);
VXGEO_API void mxtran_dump_bulk(const void* record, uint32_t size);

// Each reads one little-endian field and returns the cursor behind it; `end` is the end of the buffer, or null for no
// bound. A field that passes the end is reported and gives the value 0 and a null cursor, which later reads pass on.
// A null value is reported ("UVX_1") and gives a null cursor.
VXGEO_API const unsigned char* mxtran_decode_uc1(uint8_t* value, const unsigned char* cursor, const unsigned char* end);
VXGEO_API const unsigned char* mxtran_decode_i2(int16_t* value, const unsigned char* cursor, const unsigned char* end);
VXGEO_API const unsigned char* mxtran_decode_ui2(uint16_t* value, const unsigned char* cursor,
                                                 const unsigned char* end);
VXGEO_API const unsigned char* mxtran_decode_i4(int32_t* value, const unsigned char* cursor, const unsigned char* end);
VXGEO_API const unsigned char* mxtran_decode_f8(double* value, const unsigned char* cursor, const unsigned char* end);

// Each writes one field and returns the cursor behind it. A field that would pass the end is reported and not written,
// and the end is returned; a null end sets no limit. A null value or cursor is reported ("UVX_1") and gives a null
// cursor.
VXGEO_API unsigned char* mxtran_encode_uc1(const uint8_t* value, unsigned char* cursor, unsigned char* end);
VXGEO_API unsigned char* mxtran_encode_i2(const int16_t* value, unsigned char* cursor, unsigned char* end);
VXGEO_API unsigned char* mxtran_encode_ui2(const uint16_t* value, unsigned char* cursor, unsigned char* end);
VXGEO_API unsigned char* mxtran_encode_i4(const int32_t* value, unsigned char* cursor, unsigned char* end);
VXGEO_API unsigned char* mxtran_encode_f8(const double* value, unsigned char* cursor, unsigned char* end);

VXGEO_END_C

#endif
