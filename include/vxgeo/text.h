// The text geometry language; docs/text-language.md describes it.
#ifndef VXGEO_TEXT_H
#define VXGEO_TEXT_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Reads a whole text into `out`, which is overwritten without being released. 1, or 0 after a report.
VXGEO_API int vxgeo_parse_geometry(const char* text, spatialobject* out);

VXGEO_END_C

#endif
