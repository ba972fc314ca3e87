// The inside of a prepared state: one slot per primitive, which the predicates fill on first use.
#pragma once

#include "vxgeo/geometry.h"

struct vxgeo_so_state {
    uint32_t magic;
    int32_t count;
    vxgeo_so_slot* slots;
    bool finite;  // whether the geometry's x and y were all finite, so that calls need not look at every vertex again
};

// 1 for a null state, and for one that was made for a geometry of as many primitives (null: none); else 0.
int vxgeo_so_state_valid(const vxgeo_so_state* state, const spatialobject* geometry);

// Nothing is computed ahead, since slots are filled on first use. Answers 1.
constexpr int vxgeo_so_state_do_preprocessing() { return 1; }
