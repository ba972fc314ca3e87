// Directions and displacements in space.
#pragma once

#include <cmath>

struct vector_3d {
    double x, y, z;
};

constexpr vector_3d operator+(vector_3d a, vector_3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr vector_3d operator-(vector_3d a, vector_3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr vector_3d operator*(double factor, vector_3d v) { return {factor * v.x, factor * v.y, factor * v.z}; }
constexpr double dot(vector_3d a, vector_3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed, so the order of the operands sets the sign: +x with +y gives +z, and +y with +x
// gives -z.
constexpr vector_3d cross(vector_3d a, vector_3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(vector_3d v) { return std::sqrt(dot(v, v)); }
// The vector must have some length: for a zero vector 1 / 0 is infinite, and infinity times 0
// makes each part NaN.
inline vector_3d normalised(vector_3d v) { return 1 / norm(v) * v; }
