// GML 2. The library handles no XML syntax: it writes lines for the host to place in its document, and reads elements
// that the host has parsed. Element names carry no namespace prefix.
#ifndef VXGEO_GML_H
#define VXGEO_GML_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// One closed element. A chain lists them in the order of their end tags, so each follows all that it contains.
typedef struct gx_xml_element {
    const char* name;  // may be null
    const char* text;  // decoded character content, or null
    void* host_data;   // never read
    const struct gx_xml_element* next;
} gx_xml_element;

// Why reading stopped.
enum {
    GX_XML_READ = 1,
    GX_XML_UNKNOWN_SEQUENCE = 0,  // also an ST_Spatial text that does not parse
    GX_XML_BAD_COORDINATES = -2,
    GX_XML_NO_INPUT = -6  // no chain, or an ST_Spatial element without text
};

// With this mode an element ST_Spatial holds a geometry in the text language, and ends the reading.
enum { GX_XML_ALLOW_TEXT_GEOMETRY = 1 };

// Appends the geometry as a GeometryCollection to a list of `char*`, creating a null list first; each level indents by
// two blanks. The lines are the caller's to gx_free, also those added before a failure. Sorts the geometry's
// primitives by type. 1, or 0 after a report.
VXGEO_API int gx_xml_publish_geom(spatialobject* geometry, int level, nlst** lines);

// Appends the chain's points, lines and polygons to an initialised geometry, which the caller then prepares; what was
// read before a stop stays. *result is one of the values above. Answers 0 only for a null argument or without memory.
VXGEO_API int gx_xml_cast_to_geometry(const gx_xml_element* chain, spatialobject* geometry, int mode, int* result);

VXGEO_END_C

#endif
