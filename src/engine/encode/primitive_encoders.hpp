// The ways in which a primitive becomes chains; the run's operator picks one. The primitive's type must be known.
#pragma once

#include "engine/encode/encoding.hpp"

// For overlays: lines keep their kind, and a polygon's ring gives its edges, running clockwise with the key on the
// polygon's side, and one REGION or ISLAND.
int gx_te_encode_feature_primitive(gx_te_encode& encode, st_geometric_primitive& primitive);

// For operators that only look at vertices and segments: every line and ring is one uncut PATH.
int gx_te_encode_feature_expended(gx_te_encode& encode, st_geometric_primitive& primitive);

// Only the boundary: the ends of open lines as nodes, and the rings of polygons as PATHs.
int gx_te_encode_feature_boundary(gx_te_encode& encode, st_geometric_primitive& primitive);

// No chains: the primitive is only counted.
void gx_te_encode_feature_loader(gx_te_encode& encode, const st_geometric_primitive& primitive);
