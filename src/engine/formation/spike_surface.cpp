// A spike that ends in the open can simply be left out of its ring. One that is a bridge to an inner loop cannot:
// without it the ring is two rings, and the nested run finds out which is the hole.
//
//     +-------------+
//     |     +---+   |
//     o=====o   |   |
//     |     +---+   |
//     +-------------+
#include "engine/formation/spike_surface.hpp"

#include "engine/core/chain.hpp"
#include "engine/core/nested_run.hpp"
#include "engine/formation/chain_curves.hpp"
#include "geometry/check.hpp"
#include "runtime/fail.hpp"
#include "vxgeo/encode.h"

namespace {

// Runs a nested ALL over the loose curves. Its surfaces reach `output` through the callback, which
// holds that object's address, so `output` has to outlive the run.
bool form_surfaces_from(spatialobject& curves, spatialobject& output, const gx_te_rules& outer) {
    gx_te_rules rules = nested_rules(outer, GX_TE_ALL, GX_TE_SECONDARY_EXCURSION);
    rules.mixture = GX_TE_MIXTURE_KEEP;
    // gx_te_poly_ff makes its island pass only in this mode, and depth is what tells a hole from
    // land once the rings have come apart.
    rules.intersect_mode = 1;
    // With 0, choose_steps leaves the two-sided chains of a closed spiked ring in its walk.
    rules.dissolve = 0;
    rules.eafs = {};
    rules.output = make_callback(gx_te_output_spike_surface, &output);
    gx_te_keys keys = make_keys();
    keys.tol = outer.tol;

    constexpr int32_t first_room = 10;
    owned_chain_list chains;
    int32_t status = GX_TE_STATUS_OK;
    return gx_te_geo_chain_list_init(&chains.slot(), first_room) &&
           gx_te_chains_from_geometry(&curves, &rules, &keys, chains.get(), nullptr, nullptr, &status) &&
           gx_te_assemble_chains(chains.get(), &rules);
}

}  // namespace

int gx_te_output_validate_spike_surface(owned_polygon& polygon, spatialobject& output, const gx_te_rules& rules) {
    int valid = 0;
    // A check that fails ends the work with 0, while rings that are merely not closed come back as
    // `valid` 0 and go on to the repair.
    if (!vxgeo_check_polygon(*polygon, &valid)) return 0;
    if (valid) return move_into(output, polygon);

    owned_geometry curves;
    gx_te_spatialobject_init(*curves, rules.csid);
    // This empties the polygon's rings into `curves`, so there is no falling back on the polygon
    // from here on.
    if (!gx_te_output_polygon_as_linear(*polygon, *curves)) return 0;
    return try_prepare_geometry(*curves) && form_surfaces_from(*curves, output, rules);
}

int gx_te_output_polygon_as_linear(st_polygon& polygon, spatialobject& geometry) {
    return for_each_ring(polygon, [&](st_path& ring) { return move_curves_into(geometry, ring.curves); });
}

int gx_te_output_spike_surface(spatialobject* geometry, nlst*, void* target) {
    spatialobject& output = *static_cast<spatialobject*>(target);
    for (st_geometric_primitive& primitive : primitives_of(*geometry)) {
        // Only the curves are taken from such a polygon; its emptied shell stays behind and goes
        // with the rest of the geometry below.
        if (primitive.type == VXGEO_POLYGON && !primitive.body.polygon.valid) {
            if (!gx_te_output_polygon_as_linear(primitive.body.polygon, output)) return 0;
            continue;
        }
        if (!vxgeo_util_add_new_primitive(primitive, output)) return 0;
        // The output owns the contents now, and a blank point in their place keeps
        // vxgeo_free_geometry from releasing them.
        primitive = primitive_of(blank_point);
    }
    return vxgeo_free_geometry(geometry);
}
