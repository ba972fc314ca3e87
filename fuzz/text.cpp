// The text language, and the printers on whatever parses.
#include "vxgeo/text.h"

#include "exercise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    owned_geometry geometry;
    if (!vxgeo_parse_geometry(text_of(data, size).c_str(), geometry.get())) return 0;
    vxgeo_dump_geometry(geometry.get());
    exercise_formats(*geometry);
    return 0;
}
