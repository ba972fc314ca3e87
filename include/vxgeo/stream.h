// The byte stream that blobs are read and written through, and the byte-order layer below it.
//
// A blob is a u32 holding its total length, followed by its content; all numbers are little-endian. Values are passed
// by address and need no alignment. Stream operations answer 1, or 0: a read past the end fails without a report and
// changes nothing, a write fails only for lack of memory. A null stream, blob or value is reported ("UVX_1") and
// answers 0, or null.
#ifndef VXGEO_STREAM_H
#define VXGEO_STREAM_H

#include "vxgeo/coord.h"

VXGEO_BEGIN_C

typedef struct vxgeo_blob {
    unsigned char* base;  // the length prefix
    unsigned char* cursor;
    uint32_t used;  // bytes of content, the prefix included
    uint32_t capacity;
} vxgeo_blob;

// Starts a stream for writing, in a buffer of its own that grows as needed. Write a u32 first: it becomes the prefix.
VXGEO_API int vxgeo_blob_alloc(vxgeo_blob* stream, uint32_t size);
// Stores the length in the prefix, clears the stream and returns the blob, which is the caller's to gx_free.
VXGEO_API void* vxgeo_blob_close(vxgeo_blob* stream);
// Abandons a written stream and releases its buffer.
VXGEO_API void vxgeo_blob_free(vxgeo_blob* stream);

// Starts reading behind the prefix of the caller's blob. Such a stream must not be written to and needs no closing.
VXGEO_API int vxgeo_blob_open(vxgeo_blob* stream, const void* blob);
// The length in a blob's prefix.
VXGEO_API uint32_t vxgeo_blob_get_size(const void* blob);

// Offsets count from the prefix. Seeking beyond the content fails.
VXGEO_API int vxgeo_blob_seek(vxgeo_blob* stream, uint32_t offset);
VXGEO_API uint32_t vxgeo_blob_tell(const vxgeo_blob* stream);
// Whether the cursor stands at the end of the content.
VXGEO_API int vxgeo_blob_done(const vxgeo_blob* stream);

// uc1 is one byte, uc4 four characters as they stand, f4, i4 and ui4 a 4-byte number, f8 a double.
VXGEO_API int vxgeo_blob_read_uc1(vxgeo_blob* stream, void* value);
VXGEO_API int vxgeo_blob_read_uc4(vxgeo_blob* stream, void* value);
VXGEO_API int vxgeo_blob_read_f4(vxgeo_blob* stream, void* value);
VXGEO_API int vxgeo_blob_read_i4(vxgeo_blob* stream, void* value);
VXGEO_API int vxgeo_blob_read_ui4(vxgeo_blob* stream, void* value);
VXGEO_API int vxgeo_blob_read_f8(vxgeo_blob* stream, void* value);
// Copies the rest of the content into a new buffer for the caller to gx_free.
VXGEO_API int vxgeo_blob_read_bulk(vxgeo_blob* stream, void** bytes, uint32_t* size);

VXGEO_API int vxgeo_blob_write_uc1(vxgeo_blob* stream, const void* value);
VXGEO_API int vxgeo_blob_write_uc4(vxgeo_blob* stream, const void* value);
VXGEO_API int vxgeo_blob_write_f4(vxgeo_blob* stream, const void* value);
VXGEO_API int vxgeo_blob_write_i4(vxgeo_blob* stream, const void* value);
VXGEO_API int vxgeo_blob_write_ui4(vxgeo_blob* stream, const void* value);
VXGEO_API int vxgeo_blob_write_f8(vxgeo_blob* stream, const void* value);
// Writes the bytes, ends the content behind them even after a seek backwards, and updates the prefix.
VXGEO_API int vxgeo_blob_write_bulk(vxgeo_blob* stream, const void* bytes, uint32_t size);

// Reads the stored envelope from a stream that stands behind the magic "VX01".
VXGEO_API int vxgeo_unpack01_envelope(vxgeo_blob* stream, mer* envelope);

// Each copies one value out of, or into, a buffer and returns the position behind it. Bounds are the caller's to check.
VXGEO_API const unsigned char* vxgeo_port_decode_uc1(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_uc4(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_i2(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_ui2(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_i4(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_ui4(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_f4(const unsigned char* source, void* value);
VXGEO_API const unsigned char* vxgeo_port_decode_f8(const unsigned char* source, void* value);
VXGEO_API unsigned char* vxgeo_port_encode_uc1(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_uc4(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_i2(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_ui2(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_i4(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_ui4(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_f4(unsigned char* target, const void* value);
VXGEO_API unsigned char* vxgeo_port_encode_f8(unsigned char* target, const void* value);

VXGEO_END_C

#endif
