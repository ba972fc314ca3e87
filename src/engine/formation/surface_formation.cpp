/*
 * Turns a chain list into surfaces in a fixed series of steps that share one polygon list. Walking
 * the chains fills that list and a second one of negatives, from which holes are put into their
 * faces; dropping holes, the island pass and pruning dangles then change the faces in place. The
 * operator's builder comes last, because it needs the holes assigned. A step that answers 0 ends
 * the run, and the steps after it are not reached.
 */
#include "engine/formation/surface_formation.hpp"

#include "engine/formation/dangles.hpp"
#include "engine/formation/face_sets.hpp"
#include "engine/formation/hole_assignment.hpp"
#include "engine/formation/island_pass.hpp"
#include "engine/formation/surface_builders.hpp"

namespace {

// The region index and the walk last only for this call; later steps work from `polygons` and
// `negatives` alone.
bool walk_faces(nlst* chains, gx_te_rules& rules, polygon_list& polygons, scratch_list<int32_t>& negatives) {
    region_index regions(chains);
    face_walk walk(regions, rules, polygons, negatives);
    return gx_te_walk_form(walk);
}

// The parents of an INTERSECT tell holes from land exactly. Depth would not: it takes a gap between touching polygons
// for land, and so whatever lies in that gap for a hole.
bool needs_island_pass(const gx_te_rules& rules) {
    return rules.intersect_mode == 1 && rules.primary != GX_TE_INTERSECT;
}

bool build(nlst* chains, polygon_list& polygons, gx_te_rules& rules) {
    switch (rules.primary) {
        case GX_TE_SINGLE:
        case GX_TE_ALL:
        case GX_TE_JOIN:
        case GX_TE_PRESERVE:
        case GX_TE_UNCLOSED:
        case GX_TE_OVERLAY_NODES:
        case GX_TE_ALL_PRESERVE: return gx_te_surf_build_simple(chains, polygons, rules);
        case GX_TE_SPLIT:
        case GX_TE_ERASE_IN:
        case GX_TE_ERASE_OUT:
        case GX_TE_DIFFERENCE: return gx_te_build_cutter(chains, polygons, rules);
        case GX_TE_CONTIGUOUS:
        case GX_TE_DISSOLVE:
        case GX_TE_BUFFER:
        case GX_TE_BUFFER_ALL:
        case GX_TE_BUFFER_SPLIT:
        case GX_TE_BUFFER_OVERLAP: return gx_te_surf_build_contiguous(chains, polygons, rules);
        case GX_TE_INTERSECT:
        case GX_TE_SYMMETRIC_DIFFERENCE:
        case GX_TE_RELATE: return gx_te_surf_build_overlay(chains, polygons, rules);
        case GX_TE_BUFFER_UNION:
            return announce(rules, GX_TE_EVENT_BUFFERING) && gx_te_surf_build_buffer(chains, polygons, rules);
        case GX_TE_BREAK: return gx_te_build_break(chains, polygons, rules);
        // An operator without a builder aborts the run here, after the faces have already been
        // walked.
        default: return abort_run(rules, GX_TE_ERROR_BAD_COMBINATION);
    }
}

}  // namespace

// The holes must be closed too, since under LINEAR gx_te_output_form_surf_check opens a face again
// when one of its holes is open.
void close_face(gx_te_poly& face, nlst* polygons) {
    face.status = ring_status::closed;
    for_each_hole(face, polygons, [](gx_te_poly& hole) {
        hole.status = ring_status::closed;
        hole.discard = hole.area == 0;
        return true;
    });
}

void close_slit_faces(polygon_list& polygons, const gx_te_rules& rules) {
    // Under LINEAR an open face would come out as loose curves, which is how a slit could cost the
    // whole area.
    if (rules.secondary != GX_TE_SECONDARY_LINEAR) return;
    for (gx_te_poly& ring : polygons) {
        if (!ring.discard && is_face(ring)) close_face(ring, polygons.get());
    }
}

int gx_te_poly_ff(nlst* chains, gx_te_rules& rules, bool quiet) {
    // A quiet run counts every stage as passed without calling announce, so the host cannot cancel
    // at these points.
    const auto stage = [&](int32_t event) { return quiet || announce(rules, event); };
    polygon_list polygons;
    scratch_list<int32_t> negatives;
    if (!stage(GX_TE_EVENT_WALKING) || !walk_faces(chains, rules, polygons, negatives)) return 0;
    if (!stage(GX_TE_EVENT_ISLANDS) || !gx_te_neg_in_pos(polygons.get(), negatives.span(), chains)) return 0;
    if (!stage(GX_TE_EVENT_SLIVERS)) return 0;
    gx_te_surface_drop_holes(polygons.get());
    if (needs_island_pass(rules) && !gx_te_island_pass(polygons.get(), chains)) return 0;
    if (!stage(GX_TE_EVENT_DANGLES) || !gx_te_prune_dangles(polygons.get(), chains)) return 0;
    return stage(GX_TE_EVENT_SURFACE_FORMATION) && build(chains, polygons, rules);
}
