// Joining polylines of which one ends where another starts. Unless `keep_direction` is set, one may be turned round to
// fit. Other curves are never joined. All answer 1, or 0 without memory.
#pragma once

#include "geometry/records.hpp"

// Reverses the order of a list of curves, which may be null, then joins each to the one before it where it fits.
int gx_te_linear_curves_join(nlst* curves);

// Moves a list of curves to the end of the geometry, joining each to the first polyline before it that it fits.
int gx_te_linear_path_connect(nlst* curves, spatialobject& geometry, bool keep_direction);

// Joins the geometry's polylines until none fits another, each to the first after it that it fits.
int gx_te_linear_path_reconnect(spatialobject& geometry, bool keep_direction);
