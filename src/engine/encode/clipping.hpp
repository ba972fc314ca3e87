// Cutting an input with the polygons of its pack's clip, by an engine run of its own, before the main run sees it.
#pragma once

#include "vxgeo/engine.h"

constexpr bool is_active_clip(const gx_te_clip* clip) {
    return clip && clip->geometry && clip->mode != GX_TE_CLIP_NONE;
}

// Replaces the geometry by what an active clip leaves of it; a clip without polygons changes nothing. An invalid clip,
// and a result that is empty or outside the extent, empty the geometry and are put to the error callback.
// Answers 0 when that answers 0 or the run fails.
int gx_te_encode_clipping(const gx_te_rules& rules, spatialobject& geometry, const gx_te_clip& clip);
