// What the model's own sources share about paths; the rest is in vxgeo/primitive.h.
#pragma once

#include "vxgeo/geometry.h"

// Reverses the path's vertex list, if it has one, unless that already runs the way asked for.
void orient_vertices(st_path& path, bool clockwise);
