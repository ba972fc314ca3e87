// Making the holes of a polygon disjoint, by a nested DISSOLVE run over them.
#pragma once

#include "vxgeo/engine.h"

// Sets `needed` unless the holes are simple rings that lie clear of each other, which dissolving would not change.
// False without memory.
[[nodiscard]] bool holes_need_dissolving(const st_polygon& polygon, const gx_te_rules& rules, bool& needed);

// Without `result`, replaces the polygon's holes by the outlines of their union; land that they enclose becomes part
// of the hole. With it, overwrites *result with the exterior less that union (any number of polygons, for the caller
// to free) and leaves the polygon empty. `status` becomes GX_TE_STATUS_OK, or the number at which the host gave up on
// a ring. Answers 0 when a nested run fails.
int gx_te_islands_dissolve(st_polygon& polygon, const gx_te_rules& rules, int32_t& status,
                           spatialobject* result = nullptr);
