// Functions, predicates and engine runs on any geometry that can be parsed or stored, which includes coordinates that
// are no numbers and flags, centroids and envelopes that lie.
//
//     choices   first operand   ";;"   second operand        each a text, or a blob without its length prefix
#include "exercise.hpp"
#include "support/bytes.hpp"
#include "vxgeo/vxgeo.h"

namespace {

constexpr std::string_view separator = ";;";

owned_geometry read_operand(const std::string& bytes) {
    owned_geometry geometry;
    if (!vxgeo_cast_from_blob(blob_of(bytes).data(), geometry.get())) {
        vxgeo_parse_geometry(bytes.c_str(), geometry.get());
    }
    return geometry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = text_of(data, size);
    const size_t middle = input.find(separator, operator_choices);
    if (middle == std::string::npos) return 0;
    exercise_operator(choices(input), [&] {
        return operands{read_operand(input.substr(operator_choices, middle - operator_choices)),
                        read_operand(input.substr(middle + separator.size()))};
    });
    return 0;
}
