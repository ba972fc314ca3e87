// The objects that a transfer record gives by their rectangle alone, as coordinates.
#pragma once

#include "formats/transfer/record.hpp"
#include "runtime/list.hpp"

// Appends the closed outline of a rect, roundrect or ellipse. False without memory.
[[nodiscard]] bool append_outline(record_type type, const record_rect& frame, nlst*& coords);

// Appends the part of the ellipse inscribed in the rectangle between two angles, in tenths of a degree. It runs
// through the mean of the angles, so from 3500 to 100 it goes the long way round.
[[nodiscard]] bool append_elliptic_arc(const record_rect& frame, int16_t begin_angle, int16_t end_angle, nlst*& coords);
