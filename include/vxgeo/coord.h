// The plain records that every layer shares: a coordinate, a rectangle and the end tangents of a spline.
#ifndef VXGEO_COORD_H
#define VXGEO_COORD_H

#include "vxgeo/api.h"

// An x or y at or below this is unset.
#define VXGEO_CNULL (-1e308)
// A z at or below this means that the point has no z.
#define VXGEO_ZNULL (-1e6)

typedef struct st_coord {
    double x, y, z;
} st_coord;

// Minimum enclosing rectangle. One made from 2D data has VXGEO_ZNULL in zmin and zmax.
typedef struct mer {
    double xmin, ymin, zmin, xmax, ymax, zmax;
} mer;

// Which end tangents of a spline are given; START and END are bits.
enum { VXGEO_TANGENT_NONE = 0, VXGEO_TANGENT_START = 1, VXGEO_TANGENT_END = 2, VXGEO_TANGENT_BOTH = 3 };

// A given tangent is a point at distance 1 from that end of the spline, in the tangent's direction.
typedef struct st_curve_tangents {
    int32_t mode;  // VXGEO_TANGENT_*
    st_coord start;
    st_coord end;
} st_curve_tangents;

#endif
