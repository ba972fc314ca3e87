// Point-list strings: each of the four readers tries the input.
#include "vxgeo/pointlist.h"

#include "exercise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto read : {vxgeo_kt2pnt_parse, vxgeo_kt2path_parse, vxgeo_kt2poly_parse, vxgeo_kt2pset_parse}) {
        owned_geometry geometry;
        if (read(text_of(data, size).c_str(), geometry.get())) exercise_formats(*geometry);
    }
    return 0;
}
