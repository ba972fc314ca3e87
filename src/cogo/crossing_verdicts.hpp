// The self-crossing search for lines that are searched more than once: a ring searched when its geometry is read is
// searched again each time an overlay encodes it. Each thread keeps the verdicts of the last few long lines that it
// found free of crossings, each under a fingerprint of the line's plane coordinates in their order, so that a line
// searched before, and changed in no vertex since, is not searched again.
#pragma once

#include <span>

#include "cogo/tolerance.hpp"
#include "vxgeo/coord.h"

// find_self_crossing, which it answers exactly as: FOUND, NONE or NO_MEMORY. Allocates nothing of its own.
int find_self_crossing_once(std::span<const st_coord> points, double tol = default_work_tolerance);
