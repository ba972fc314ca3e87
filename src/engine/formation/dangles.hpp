// Lines that stick out of the faces. They lie on a top-level ring, which is never output, so that ring is cut down to
// just those chains and made to look like an open face:
//
//     +-----+                      .......
//     |     +---a---b      =>      .     .---a---b
//     +-----+                      .......
#pragma once

#include "engine/core/face.hpp"

// Prunes every top-level ring that is open or spiky; one that has no dangles after all is discarded. Each such ring
// stops naming its next sibling, which ends the top-level list. 0 without memory or after reporting a broken ring.
int gx_te_prune_dangles(nlst* polygons, nlst* chains);

// Takes the ring off the chains that have it on one side only, and links the others into a cycle that passes each
// once, along its direction. `first` is the chain with which that cycle begins, or no_row when there is none.
int gx_te_prune_poly(const gx_te_poly& ring, nlst* chains, int32_t& first);
