// Handing a finished geometry to the run's output callback, and filtering primitives on the way in or out.
#pragma once

#include "geometry/check.hpp"
#include "runtime/list.hpp"
#include "vxgeo/engine.h"

// Prepares the geometry, sorts the parents (which may be null) most common first, applies the rules' mixture mode and
// calls the output callback; 1 when that answers 1 or there is none. The geometry and the parents stay the
// caller's to free, though the primitives may have been taken away. Counting the output is also left to the caller.
// The maker of the geometry may vouch for polygons whose exteriors cannot cross themselves.
int gx_te_assembly_method(spatialobject& geometry, nlst* parents, const gx_te_rules& rules,
                          const gx_te_callback& output, simple_exteriors simple = {});

// Decides what the GX_TE_MIXTURE_* mode makes of the geometry: it is skipped (and reported), or left whole, or its
// primitives move into prepared geometries appended to `split`, which the caller frees also after a failure.
int gx_te_assembly_check_mixture(bool& skipped, spatialobject& geometry, uint32_t mode,
                                 owned_list<spatialobject>& split);

// Moves all primitives of the source to the end of the target. After a failure both are as they were.
[[nodiscard]] bool move_primitives(spatialobject& target, spatialobject& source);
// The same for a prepared result, leaving the target prepared in time proportional to what moved; `altered` says
// that the result was changed since it was prepared. After a failure the primitives may be in either.
[[nodiscard]] bool absorb_output(spatialobject& target, spatialobject& result, bool altered = false);

// Whether the filter drops anything.
bool gx_te_validate_filter(const gx_te_filter& filter);
// Whether the filter keeps the primitive. Paths may be joined and polygons repaired in the asking.
int gx_te_filter_geom_check(st_geometric_primitive& primitive, const gx_te_filter& filter, bool& keep);
// Frees and removes the primitives that the filter drops.
int gx_te_filter_geom_out(spatialobject& geometry, const gx_te_filter& filter);
// Judges anew a polygon that is not marked valid, first removing its open holes if the filter says so.
int gx_te_encode_repair_open_surface(st_polygon& polygon, const gx_te_filter& filter);
