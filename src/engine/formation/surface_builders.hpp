// The builders of surface formation. Each serves some operators and decides which faces are output and which of them
// share a feature. They take the rings with their holes assigned, and answer 0 when a step failed or a callback
// stopped the run; features handed over before that stay delivered.
#pragma once

#include "engine/core/events.hpp"
#include "engine/formation/face_walk.hpp"
#include "engine/formation/node_group.hpp"
#include "engine/formation/output_feature.hpp"

// Every face: each on its own, all together, or grouped by parent (JOIN: by the cutters round it).
int gx_te_surf_build_simple(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// The faces of the first operand, by where they lie relative to the cutters.
int gx_te_build_cutter(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// The faces, grouped by the inputs round them; then the chains of the open ones as lines, for which the rules
// themselves are turned into those of a linear run.
int gx_te_build_break(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// What all inputs have in common, as one feature; or the faces that an odd number of them cover.
int gx_te_surf_build_overlay(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// The faces that hang together: CONTIGUOUS outputs each such set, the other operators melt it into one face.
int gx_te_surf_build_contiguous(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// Deletes the chains that have a kept face on both sides (BUFFER_OVERLAP: those that have not), as marked by
// gx_te_expand_chains, empties the polygon list and forms what is left anew.
int gx_te_build_discard_chains(const uint8_t* sides, nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// The last stage of BUFFER_ALL: gathers the dissolved faces, the lines and the points, and buffers them as one input.
int gx_te_surf_build_buffer(nlst* chains, polygon_list& polygons, gx_te_rules& rules);

// Sorts the records of faces and outputs one feature for each group.
int gx_te_surf_build_preserve(nlst* polygons, nlst* chains, gx_te_rules& rules, group_list& groups);

// Makes a face come out as a polygon whatever dangles in it, and discards those of its holes that enclose nothing.
void close_face(gx_te_poly& face, nlst* polygons);

// For the operators whose lines have been taken out before the walk. What still opens a face then is a slit in a
// polygon, often one that noding made by collapsing a sliver. Unless the rules name a treatment for open faces, that
// must not cost the whole area.
void close_slit_faces(polygon_list& polygons, const gx_te_rules& rules);

// A face, or a top-level line that encloses nothing.
inline bool is_selectable(const gx_te_poly& ring) {
    return !ring.discard &&
           (ring.area > 0 || (ring.area == 0 && ring.island_list == no_poly && ring.inside == outside_poly));
}

// Calls visit(face) for each selectable ring, announcing progress, until it answers false.
template <class Visit>
[[nodiscard]] bool for_each_selectable(polygon_list& polygons, const gx_te_rules& rules, Visit visit) {
    for (gx_te_poly& ring : polygons) {
        if (is_selectable(ring) && !(announce_progress(rules) && visit(ring))) return false;
    }
    return true;
}

// Hands the feature over unless the rules have dropped all its faces.
[[nodiscard]] inline bool hand_over_unless_empty(output_feature& feature) {
    if (!feature.empty()) return feature.hand_over();
    feature.clear();
    return true;
}
