// Moving a whole geometry in the plane: its coordinates, the caches built from them, its envelopes, centroids and
// the pointer points of symbols and spline tangents. z stays where it is, and so does a coordinate that is unset.
#pragma once

#include "cogo/box_index.hpp"
#include "cogo/vector_2d.hpp"
#include "vxgeo/geometry.h"

// The box of the geometry's stored and cached vertices; empty_box when it has none.
box2d vertex_box(const spatialobject& geometry);

// Adds the offset to every coordinate named above. Where the offset is a multiple of each vertex's rounding step and
// takes no vertex across zero, every vertex moves exactly, and moving back restores each bit.
void translate_geometry(spatialobject& geometry, const vector_2d& offset);
