// The checks of the planar measures, which answer VXGEO_FALSE for any input that is not of their kind.
#pragma once

#include "functions/convention.hpp"
#include "geometry/records.hpp"

enum class measured_kind { polygons, lines, single_line };

// Adds the polygon's area, exterior less holes, to `sum`. What could be measured is added even when the polygon fails,
// which it does, with a report, for an unusable ring or holes larger than the exterior.
bool add_polygon_area(st_polygon& polygon, double& sum);

// Whether the geometry is exactly one point with finite coordinates, which in space must have a z.
bool is_single_point(const spatialobject* geometry, measured_in space);

// For a measure of one geometry. In space, the geometry's centroid must have a z, and no z may be infinite.
call_checks check_measure(function_name function, const spatialobject* g, measured_kind kind, measured_in space,
                          const double* value, int* result);

// For a measure between two single points. In space, both must have a z.
call_checks check_point_measure(function_name function, const spatialobject* a, const spatialobject* b,
                                measured_in space, const double* value, int* result);
