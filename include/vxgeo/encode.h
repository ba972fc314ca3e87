// The first half of an engine run, for a host that feeds its features itself: turning geometries into chains.
//
// The rules must have been verified, and the chain list comes from gx_te_geo_chain_list_init. An operation answers 1,
// or 0 when a step failed or a callback cancelled; a null argument is reported ("UVX1M"). A primitive that cannot be
// encoded is no failure: its GX_TE_ERROR_* number goes to the error callback, whose answer 1 skips the primitive and
// 0 the rest of its feature.
#ifndef VXGEO_ENCODE_H
#define VXGEO_ENCODE_H

#include "vxgeo/engine.h"

VXGEO_BEGIN_C

// Encodes every gx_te_pack of the list, which may be null.
VXGEO_API int gx_te_chains_from_object_list(nlst* packs, gx_te_rules* rules, gx_te_chain_list* chains);

// The same for SPLIT, ERASE_IN, ERASE_OUT and OVERLAY_NODES, leaving out the cutters whose envelope meets nothing of
// the first operand and, for ERASE_OUT, also the reverse. Fails for any other operator.
VXGEO_API int gx_te_chains_from_object_list_prune(nlst* packs, gx_te_rules* rules, gx_te_chain_list* chains);

// Encodes one feature and completes its keys' tolerances. `extra` holds the pairs of an ADJUST run; it and the clip
// may be null. *status becomes GX_TE_STATUS_OK, or the reason why the feature was skipped (missing, empty, outside
// the extent: these are not handed to the callback) or cut short.
VXGEO_API int gx_te_chains_from_geometry(spatialobject* geometry, gx_te_rules* rules, gx_te_keys* keys,
                                         gx_te_chain_list* chains, nlst* extra, const gx_te_clip* clip,
                                         int32_t* status);

// Replaces each polygon of the geometry by its exterior less the union of its holes, which may be several polygons.
// One that vanishes is removed and raises GX_TE_ERROR_INVALID_PRIMITIVE; unless the error callback answers 1, the
// cleaning stops there with that number in *status. A null `status` answers 0 without a report.
VXGEO_API int gx_te_clean_all_poly_holes(spatialobject* geometry, gx_te_rules* rules, int32_t* status);

VXGEO_END_C

#endif
