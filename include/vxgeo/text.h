// The text geometry language; docs/text-language.md describes it.
#ifndef VXGEO_TEXT_H
#define VXGEO_TEXT_H

#include "vxgeo/geometry.h"

VXGEO_BEGIN_C

// Reads a whole text into `out`, which is overwritten without being released: 1 with a prepared geometry, or 0 with
// an empty one after a report. A curve or ring that breaks the rules is no failure; it shows in the flags.
VXGEO_API int vxgeo_parse_geometry(const char* text, spatialobject* out);

// The printers set coordinates within 1e-10 of zero to zero, in the geometry itself. They return a new text for the
// caller to gx_free, or null without memory.

// One line in the full style, which keeps directions, point dynamics, the centroid and the assembled flag.
VXGEO_API char* vxgeo_output_geometry(spatialobject* geometry);
// One line in the short style, which keeps the shape and the csid.
VXGEO_API char* vxgeo_toutput_geometry(spatialobject* geometry);
// Either style; `pretty` spreads it over indented lines, which in the full style include comments.
VXGEO_API char* vxgeo_output_geometry_opt(spatialobject* geometry, int pretty, int short_style);

// Sends the pretty full style to the stream of vxgeo_dump_file, without or with comments. 1, or 0 without memory.
VXGEO_API int vxgeo_tdump_geometry(spatialobject* geometry);
VXGEO_API int vxgeo_dump_geometry(spatialobject* geometry);

VXGEO_END_C

#endif
