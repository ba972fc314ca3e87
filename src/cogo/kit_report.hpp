// The names under which the two coordinate-geometry kits report, for instance a null pointer.
#pragma once

#include "runtime/report.hpp"

inline constexpr reporter model_kit_report{"gx_cogo"};
inline constexpr reporter engine_kit_report{"gx_te_cogo"};
