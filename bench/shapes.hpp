// Map-like inputs of any size. A larger one covers more ground in the same detail, so that the number of crossings
// between two of them grows no faster than they do.
#pragma once

#include <vxgeo/vxgeo.h>

#include <utility>

// A geometry that frees itself.
struct geometry : spatialobject {
    geometry() : spatialobject{} {}
    geometry(geometry&& other) noexcept : spatialobject(other) { other.primitives = nullptr; }
    ~geometry() { vxgeo_free_geometry(this); }
};

// Each takes a size, and a shift that moves the shape a little. Shapes of different shifts cross each other all along.
using shape_maker = geometry (*)(int n, double shift);

// A polygon of n vertices, with bays at three scales.
geometry coast(int n, double shift);
// About n unit squares that share their edges.
geometry parcels(int n, double shift);
// One line of n vertices that wavers northwards: all its segments have the same range of x.
geometry north_south(int n, double shift);
// n long east-west lines above each other: again all have the same range of x.
geometry stacked(int n, double shift);

// For use with a shape of size n and any shift: a coast of n vertices all round it, and one some way off.
geometry coast_around(const geometry& shape, int n);
geometry coast_beside(const geometry& shape, int n);
