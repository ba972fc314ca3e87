/*
 * Cuts a geometry with a clip's polygons through a nested engine run that has rules of its own.
 * The input's contents are moved out of the caller's object, which then serves as the target that
 * the output callback fills. Clip modes and envelopes are tried first, so that a cut that can
 * leave nothing costs no run.
 */
#include "engine/encode/clipping.hpp"

#include "engine/core/events.hpp"
#include "engine/core/output.hpp"
#include "engine/core/rules.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"

namespace {

int gx_te_clipping_output_geom_method(spatialobject* geometry, nlst*, void* target) {
    return absorb_output(*static_cast<spatialobject*>(target), *geometry);
}

// Takes the geometry's contents, and leaves it blank in its coordinate system.
owned_geometry take_contents(spatialobject& geometry) {
    owned_geometry contents(std::exchange(geometry, blank_geometry));
    // The exchange has overwritten the old id, so it is read back from the contents.
    geometry.csid = contents->csid;
    return contents;
}

int run_clip(const gx_te_rules& outer, spatialobject& input, const gx_te_clip& clip, spatialobject& output) {
    gx_te_rules rules;
    gx_te_rules_init(&rules);
    rules.primary = clip.mode == GX_TE_CLIP_ERASE_INSIDE ? GX_TE_ERASE_IN : GX_TE_ERASE_OUT;
    rules.secondary = GX_TE_SECONDARY_INCURSION;
    rules.convex_hull = outer.convex_hull;
    rules.postprocess = outer.postprocess;
    rules.linearize = outer.linearize;
    rules.output = make_callback(gx_te_clipping_output_geom_method, &output);
    // The outer extent is not handed to the nested run; the caller tests the result against it.
    rules.error = outer.error;

    gx_te_pack cutter = make_pack(clip.geometry, 1, 2, second_operand);
    gx_te_filter& only_valid_polygons = cutter.keys.filter;
    gx_te_filter_geom_init(&only_valid_polygons, 1);
    only_valid_polygons.drop[GX_TE_DROP_POLYGONS] = only_valid_polygons.drop[GX_TE_DROP_EVERYTHING] = 0;

    owned_list<gx_te_pack> packs;
    return packs.append(make_pack(&input, 1, 1)) && packs.append(cutter) && gx_te_func_abstract(packs.get(), &rules);
}

}  // namespace

int gx_te_encode_clipping(const gx_te_rules& rules, spatialobject& geometry, const gx_te_clip& clip) {
    if (vxgeo_scan_geometry(*clip.geometry).polygons == 0) return 1;
    if (!try_prepare_geometry(*clip.geometry, centroid_choice::derive, {}, stroke_choice::keep)) return 0;
    // The returns above leave the geometry as it was; those between here and the run leave it
    // blank.
    owned_geometry input = take_contents(geometry);
    if (!vxgeo_quick_check_geometry(*clip.geometry)) return host_tolerates(rules, GX_TE_ERROR_OPEN_CUTTER);

    // Erasing the inside spares whatever lies off the cutter. Erasing the outside needs an
    // overlap: an input over x 0 to 10 and a cutter over 20 to 30 end here, blank.
    const bool may_leave_something =
        clip.mode == GX_TE_CLIP_ERASE_INSIDE ||
        (clip.mode == GX_TE_CLIP_ERASE_OUTSIDE && mers_meet(envelope_of(*input), envelope_of(*clip.geometry)));
    if (!may_leave_something) return 1;

    if (!run_clip(rules, *input, clip, geometry)) return 0;
    if (mers_meet(envelope_of(geometry), rules.extent)) return 1;
    vxgeo_free_geometry(&geometry);
    return host_tolerates(rules, GX_TE_ERROR_OUTSIDE_EXTENT);
}
