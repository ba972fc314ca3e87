// The GML reader. Only the end tags of the input and the text before each of them count.
#include "support/gml.hpp"

#include "exercise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    owned_geometry geometry;
    element_chain(text_of(data, size)).read_into(geometry);
    vxgeo_prepare_geometry(geometry.get());
    exercise_formats(*geometry);
    return 0;
}
