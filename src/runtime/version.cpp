// The engine's version: "MMM.mmm" and a date.
#include <cstring>

#include "vxgeo/runtime.h"

namespace {

constexpr const char* engine_version = "061.029 $Date: 2008/10/16 01:01:01 $";
constexpr size_t major_length = 3;
constexpr size_t minor_length = 4;  // with its dot

}  // namespace

const char* gx_te_get_version(void) { return engine_version; }

int gx_te_check_version(const char* version) {
    // The same major is required and a minor no newer than the engine's: "061.015" passes,
    // "061.030" and "062.001" do not. Digits of fixed width make text order numeric, and the first
    // match proves that `version + major_length` lies within the string.
    const bool compatible = version && std::strncmp(version, engine_version, major_length) == 0 &&
                            std::strncmp(version + major_length, engine_version + major_length, minor_length) <= 0;
    return compatible ? 1 : -1;
}
