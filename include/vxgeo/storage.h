// Geometries as stored blobs, and as OGC well-known binary (WKB). The formats are described in docs/blob-formats.md.
//
// A blob starts with its own total length and must hold that many bytes; within them it may be damaged in any way.
// A blob that cannot be read is refused with one report: "UVX_1" for one cut short or whose counts exceed it.
// Blobs passed in are never written to. Blobs and buffers returned are the caller's to gx_free. A reader overwrites
// its geometry record without freeing what it held, and leaves it without primitives when it fails.
#ifndef VXGEO_STORAGE_H
#define VXGEO_STORAGE_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Reads a blob of any format the library knows: 1, or 0. An unknown magic is reported as "UVX_I".
VXGEO_API int vxgeo_cast_from_blob(const void* blob, spatialobject* geometry);
// The same, given the size of the buffer (negative: unknown); a buffer shorter than its blob is refused. With test 1
// it only says whether the magic is known, reports nothing and leaves the geometry alone.
VXGEO_API int vxgeo_cast_or_test_from_blob(const void* blob, spatialobject* geometry, int test, int32_t length);

// A new blob, or null. A geometry with an OGC type is stored as WKB (see vxgeo_ogc_cast_from_geometry for what that
// does to it), any other in the library's own format.
VXGEO_API void* vxgeo_cast_to_blob(spatialobject* geometry);
// Prepares the geometry first, for a caller that has changed it.
VXGEO_API void* vxgeo_cast_to_blob_for_update(spatialobject* geometry);

// Copies by writing a blob and reading it back, so the copy keeps what storing keeps: 1, or 0 and an empty copy.
VXGEO_API int vxgeo_copy_geometry(spatialobject* geometry, spatialobject* copy);

// A blob's envelope, without building the geometry where the blob stores one: 1, or 0.
VXGEO_API int vxgeo_blob_envelope(const void* blob, mer* envelope);

// A geometry as little-endian 2D WKB in a new buffer, with its size and csid: 1, or 0 with a null buffer and size 0.
// Curves are densified. The geometry's ring vertex lists are turned in place: exteriors counter-clockwise, holes
// clockwise. A ring that comes back to one of its vertices is written as the rings it bounds, none of which touches
// itself, and polygons that share an edge are written as the one polygon they make, so that the polygons written meet
// at points only; a Polygon that this makes several is written as a MultiPolygon. Fails when the geometry is invalid or
// its content does not match its OGC type ("UVX_5"). A geometry without an OGC type is written as a GEOMETRYCOLLECTION,
// unless vxgeo_ogc_derive_type has given it one. An empty geometry is written in the standard form: a POINT whose x and
// y are NaN, or any other type with a count of 0.
VXGEO_API int vxgeo_ogc_cast_from_geometry(spatialobject* geometry, void** wkb, uint32_t* size, uint32_t* csid);
// Reads 2D WKB of either byte order into a prepared geometry: 1, or 0. Collections are flattened. An empty item (a
// POINT whose x and y are NaN, any other type with a count of 0, or a type alone at the end of the data) adds no
// primitive: alone it gives an empty geometry of its type, within a collection it is left out.
VXGEO_API int vxgeo_ogc_cast_to_geometry(spatialobject* geometry, const void* wkb, uint32_t size, uint32_t csid);
// Wraps WKB, unexamined, in a new blob; null without memory, or for null WKB of a nonzero size ("UVX_1").
VXGEO_API void* vxgeo_ogc_cast_to_blob(const void* wkb, uint32_t size, uint32_t csid);
// The WKB of a blob of any format, in a new buffer: 1, or 0. A WKB blob without a csid leaves *csid as it was.
VXGEO_API int vxgeo_ogc_cast_from_blob(const void* blob, void** wkb, uint32_t* size, uint32_t* csid);

// Gives a geometry that has no OGC type the one that fits its content; with multi_wanted a lone primitive gets the
// multi type. 1, or 0 when the geometry is invalid.
VXGEO_API int vxgeo_ogc_derive_type(spatialobject* geometry, int multi_wanted);
// The name of an OGC type ("Point", or "ST_Point"), cut to fit the buffer: 1, or 0 for an unknown type or size 0.
VXGEO_API int vxgeo_ogc_type_string(uint32_t ogc_type, char* buffer, uint32_t size);
VXGEO_API int vxgeo_ogc_type_st_string(uint32_t ogc_type, char* buffer, uint32_t size);

VXGEO_END_C

#endif
