// The inside of a prepared state: one slot per primitive, which the predicates fill on first use.
#pragma once

#include "vxgeo/geometry.h"

struct so_state_slot {
    int32_t kind;  // 0 while empty; VXGEO_POLYGON when `data` is a polygon's edge index
    void* data;
    void (*release)(void* data);  // set by whoever fills the slot, since only that layer knows the record
};

struct vxgeo_so_state {
    uint32_t magic;
    int32_t count;
    so_state_slot* slots;
};

// 1 for a null state, and for one that was made for a geometry of as many primitives (null: none); else 0.
int vxgeo_so_state_valid(const vxgeo_so_state* state, const spatialobject* geometry);

// Nothing is computed ahead, since slots are filled on first use. Answers 1.
constexpr int vxgeo_so_state_do_preprocessing() { return 1; }
