/*
 * Merges the holes of polygons, or cuts their union out of the exterior, by running the overlay
 * engine again on the rings as surfaces. Rings are moved out of the polygon into a geometry, and
 * the run hands its outcome to a callback that moves it on into the polygon or a result geometry.
 * Two answers travel side by side: a return of 0 is a failure, while `status` tells that the host
 * gave up on a ring, after which the nested run skips its remaining steps and still answers 1.
 * Cleaning a whole geometry works on copies, so it can fall back on a polygon as it came.
 */
#include "engine/encode/hole_dissolve.hpp"

#include "cogo/box_index.hpp"
#include "cogo/polyline.hpp"
#include "cogo/polyline_crossing.hpp"
#include "cogo/ring.hpp"
#include "engine/core/events.hpp"
#include "engine/core/output.hpp"
#include "engine/encode/encoding.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "vxgeo/encode.h"

namespace {

// Makes holes of the result's exteriors.
int gx_te_islands_dissolve_method(spatialobject* geometry, nlst*, void* polygon) {
    // A reference to the list's head, because unite_holes() has discarded the old list and adding
    // a ring may set a new one.
    nlst*& holes = static_cast<st_polygon*>(polygon)->interiors;
    for (st_geometric_primitive& primitive : primitives_of(*geometry)) {
        if (primitive.type != VXGEO_PATH && primitive.type != VXGEO_POLYGON) continue;
        st_path& ring = primitive.type == VXGEO_PATH ? primitive.body.path : primitive.body.polygon.exterior;
        // Blanking the result's ring as it is taken leaves the hole with one owner, so freeing the
        // result cannot free it too.
        owned_path hole(std::exchange(ring, blank_path));
        if (!move_into(holes, hole)) return 0;
    }
    return 1;
}

int gx_te_islands_dissolve_geom_method(spatialobject* geometry, nlst*, void* target) {
    return absorb_output(*static_cast<spatialobject*>(target), *geometry);
}

// The ring becomes a polygon of the geometry, and is left blank.
bool move_ring_into(spatialobject& geometry, st_path& ring) {
    owned_polygon polygon;
    polygon->exterior = std::exchange(ring, blank_path);
    return move_into(geometry, polygon);
}

// A nested run over some surfaces: the first, less the cutter if there is one, else dissolved.
int overlay_surfaces(const gx_te_rules& outer, spatialobject& first, spatialobject* cutter, gx_te_callback output,
                     int32_t& status) {
    gx_te_rules rules;
    gx_te_rules_init(&rules);
    rules.topology = GX_TE_TOPOLOGY_SURFACE;
    rules.primary = cutter ? GX_TE_ERASE_IN : GX_TE_DISSOLVE;
    rules.secondary = cutter ? GX_TE_SECONDARY_INCURSION : GX_TE_SECONDARY_EXCURSION;
    rules.nested = 1;
    rules.linearize = outer.linearize;
    rules.csid = outer.csid;
    rules.output = output;
    rules.error = outer.error;

    owned_chain_list chains;
    const auto encode = [&](spatialobject* geometry, gx_te_keys keys) {
        keys.tol = outer.tol;
        // Once the host has given up on a ring, the second operand is not encoded and nothing is
        // assembled, yet the answer is 1; callers must look at `status` as well.
        return status != GX_TE_STATUS_OK ||
               gx_te_chains_from_geometry(geometry, &rules, &keys, chains.get(), nullptr, nullptr, &status);
    };
    return gx_te_geo_chain_list_init(&chains.slot(), static_cast<int32_t>(count_of(first.primitives))) &&
           encode(&first, make_keys(1, 1)) && (!cutter || encode(cutter, make_keys(2, 2, second_operand))) &&
           (status != GX_TE_STATUS_OK || gx_te_assemble_chains(chains.get(), &rules));
}

// Takes the polygon's holes away and hands their union to `output`.
int unite_holes(st_polygon& polygon, const gx_te_rules& rules, gx_te_callback output, int32_t& status) {
    // Without holes there is no run and `output` is not called, so whatever it would fill stays
    // empty.
    if (holes_of(polygon).empty()) return 1;
    owned_geometry holes;
    if (!std::ranges::all_of(holes_of(polygon), [&](st_path& hole) { return move_ring_into(*holes, hole); })) return 0;
    // Only blank rings are left in the list. It has to go before the run, whose callback may
    // append the united holes to this same list.
    discard_list(polygon.interiors);
    return overlay_surfaces(rules, *holes, nullptr, output, status);
}

int subtract_holes(st_polygon& polygon, const gx_te_rules& rules, int32_t& status, spatialobject& result) {
    gx_te_spatialobject_init(result, rules.csid);
    // From here on the polygon is empty on every path, failures included, and `taken` owns what
    // has not been moved on.
    owned_polygon taken(std::exchange(polygon, blank_polygon));
    owned_geometry holes, exterior;
    if (!unite_holes(*taken, rules, make_callback(gx_te_islands_dissolve_geom_method, holes.get()), status)) return 0;

    // With nothing to subtract, the exterior alone is the result. It is moved in by hand here, so
    // it is also prepared here.
    if (!has_primitives(holes.get())) return move_ring_into(result, taken->exterior) && try_prepare_geometry(result);
    return move_ring_into(*exterior, taken->exterior) &&
           overlay_surfaces(rules, *exterior, holes.get(), make_callback(gx_te_islands_dissolve_geom_method, &result),
                            status);
}

// Appends to `cleaned` what is left of a copy of the polygon.
int clean_polygon(const st_geometric_primitive& primitive, const gx_te_rules& rules, int32_t& status,
                  spatialobject& cleaned) {
    owned_primitive copy;
    owned_geometry pieces;
    // Dissolving into a result empties the polygon it is given, hence the copy.
    if (!vxgeo_util_copy_object(primitive, *copy) ||
        !gx_te_islands_dissolve(copy->body.polygon, rules, status, pieces.get())) {
        return 0;
    }
    // This test comes before the one for pieces: a run given up while uniting the holes can still
    // yield a piece, the exterior without any holes.
    if (status != GX_TE_STATUS_OK) return vxgeo_util_append_primitive_to_list(primitive, cleaned.primitives);
    if (has_primitives(pieces.get())) return absorb_output(cleaned, *pieces);
    // Nothing is left, as when a square from 0 to 10 has a hole from 0 to 10. The polygon is
    // dropped either way; an answer other than 1 also sets `status`, which ends the cleaning of
    // later polygons.
    if (gx_te_error_method(GX_TE_ERROR_INVALID_PRIMITIVE, &rules.error) != 1) status = GX_TE_ERROR_INVALID_PRIMITIVE;
    return 1;
}

}  // namespace

bool holes_need_dissolving(const st_polygon& polygon, const gx_te_rules& rules, bool& needed) {
    // The early returns below rely on this: they answer true, for success, with `needed` still
    // set.
    needed = true;
    const double reach = std::max({rules.tol.end_tol, rules.tol.vertex_tol, default_work_tolerance});
    scratch_list<box2d> boxes;
    for (st_path& hole : holes_of(polygon)) {
        if (!hole.closed || !hole.contiguous) return true;
        const std::span<const st_coord> ring = vertices_of(hole);
        if (ring.size() < min_ring_points) return true;
        const int crossing = find_self_crossing(ring, reach);
        if (crossing != GX_TE_COGO_NONE) return crossing != GX_TE_COGO_NO_MEMORY;
        // Both boxes grow, so they meet across a gap of up to twice the reach. With a reach of
        // 0.01, boxes ending at 10 and starting at 10.015 become 10.01 and 10.005, and meet.
        if (!boxes.append(widened(box_of(envelope_of_points(ring)), reach))) return false;
    }
    box_index index;
    if (!index.build(boxes.size(), box_layout::scattered, [&](uint32_t row) { return boxes[row]; })) return false;
    // One meeting pair settles it, so the callback stops the search. Boxes stand in for rings: a
    // hole in the notch of an L-shaped one counts as meeting it, which costs a run that changes
    // nothing.
    needed = !index.for_each_meeting_pair([](uint32_t, uint32_t) { return false; });
    return true;
}

int gx_te_islands_dissolve(st_polygon& polygon, const gx_te_rules& rules, int32_t& status, spatialobject* result) {
    status = GX_TE_STATUS_OK;
    if (result) return subtract_holes(polygon, rules, status, *result);
    bool needed;
    return holes_need_dissolving(polygon, rules, needed) &&
           (!needed || unite_holes(polygon, rules, make_callback(gx_te_islands_dissolve_method, &polygon), status));
}

int gx_te_clean_all_poly_holes(spatialobject* geometry, gx_te_rules* rules, int32_t* status) {
    if (!status) return 0;
    if (!geometry || !rules) return encode_report.engine_fault();
    *status = GX_TE_STATUS_OK;

    // Built beside the geometry, which a failure thus leaves as it was.
    owned_geometry cleaned;
    for (const st_geometric_primitive& primitive : primitives_of(*geometry)) {
        // After the first polygon that the host gave up on, the remaining ones are passed on with
        // their holes as they are.
        const bool cleans = primitive.type == VXGEO_POLYGON && *status == GX_TE_STATUS_OK;
        if (!(cleans ? clean_polygon(primitive, *rules, *status, *cleaned)
                     : vxgeo_util_append_primitive_to_list(primitive, cleaned->primitives))) {
            return 0;
        }
    }
    // The old primitives pass to `cleaned`, which frees them on return.
    std::swap(geometry->primitives, cleaned->primitives);
    return try_prepare_geometry(*geometry);
}
