// Finding the face in which each connected piece of the graph lies. A ray from the piece's rightmost vertex towards +x
// first meets either that face's own ring or another piece in the same face, whose ray then carries the search on.
//
//     +----------------------------+
//     |  +---+       +---+         |
//     |  | a o - - ->| b o - - - ->|      a lies where b lies, and b in the face
//     |  +---+       +---+         |
//     +----------------------------+
#pragma once

#include "engine/core/face.hpp"
#include "engine/formation/ray_grid.hpp"

// Sets `inside` of each negative ring and puts it at the head of that face's `island_list`; top-level rings go to
// outside_poly. 0 without memory, or after reporting a ray that meets nothing.
int gx_te_neg_in_pos(nlst* polygons, std::span<const int32_t> negatives, nlst* chains);

// The same once the grid is built.
int gx_te_neg_in_pos_grid(std::span<const int32_t> negatives, const gx_te_adgvec2_grid& grid, nlst* polygons);

// The id of the ring on the near side of the first segment that the ring's ray meets; no_poly when there is none.
int32_t gx_te_neg_find_poly_of_closest_vector(const gx_te_adgvec2_grid& grid, const gx_te_poly& ring);

// The nearest segment that a ray has met so far.
struct ray_hit {
    double x = infinity;
    const adgvec2* segment = nullptr;
};

// Makes the segment the best hit if the ray meets it earlier.
void gx_te_ray_test_segment(const adgvec2& segment, vector_2d origin, ray_hit& best);

// The x at which a segment that is not level has that height: exactly an end's own x at that end's height.
double gx_te_ray_intercept(const adgvec2& segment, double y);

// Makes the pending rings holes of the face.
void gx_te_neg_link_pending(nlst* polygons, std::span<const int32_t> pending, gx_te_poly& face);
