// Encoding a primitive as the outlines of its buffer zone.
//
// Each outline is a closed clockwise PATH with the key on the side of the zone. Some also get a REGION or ISLAND copy,
// by which the nested run that forms them into surfaces (buffer_runs.hpp) knows the faces to leave out.
#pragma once

#include "engine/encode/encoding.hpp"

// Uses the widths in the rules, which must be verified. A negative width shrinks polygons and closed paths; points
// and curves take its magnitude, or are refused where the rules allow no negative widths.
int gx_te_encode_feature_buffer(gx_te_encode& encode, st_geometric_primitive& primitive);
