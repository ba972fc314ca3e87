// Finding every ring of the linked chains. Each side of each chain is walked once (see ring_walk.hpp); each walk gives
// one gx_te_poly and leaves its id on the sides it passed. Lone points are settled on the way.
//
// All operations answer 0 without memory, when a callback refuses, or after reporting a broken link.
#pragma once

#include "engine/core/containers.hpp"
#include "engine/core/region_query.hpp"
#include "engine/formation/ring_walk.hpp"

// The rings of a run, with the cutter lists they own.
struct polygon_list : owned_list<gx_te_poly> {
    ~polygon_list() { discard(); }

    // Frees everything, for a builder that needs the memory for another round.
    void discard();
};

// What the stages of one walk share.
struct face_walk {
    region_index& regions;
    gx_te_rules& rules;
    polygon_list& polygons;
    scratch_list<int32_t>& negatives;  // ids of the rings of area 0 or less that are not discarded

    // Working storage for the ring in hand.
    scratch_list<gx_te_walk_item> steps;
    scratch_list<st_coord, 64> points;
    parent_list parents;

    face_walk(region_index& index, gx_te_rules& run_rules, polygon_list& rings, scratch_list<int32_t>& negative_ids)
        : regions(index), rules(run_rules), polygons(rings), negatives(negative_ids) {}

    nlst* chains() const { return regions.chains(); }
};

// Walks all rings. A list without chains is left alone, and no polygons are made.
int gx_te_walk_form(face_walk& walk);

// Appends to the chains a live copy of the universe, the frame that stops every ray of the hole assignment, and to
// the polygons the three records that no walk fills.
int gx_te_init_walk_form(nlst* chains, polygon_list& polygons);

// A blank record for the list's next row.
inline gx_te_poly gx_te_poly_reset(const polygon_list& polygons) {
    return {.id = static_cast<int32_t>(polygons.size())};
}

// One bit for each side of that many chains, and noting that a walk has passed one.
int gx_te_chain_bit_alloc(int32_t chain_count, gx_te_ba& sides);
int gx_te_chain_bit_check(gx_te_ba& sides, const gx_te_walk_item& step, bool& was_walked);

// Replaces `steps` by the walk that begins with `start`. A side that is walked a second time is reported.
int gx_te_walk_all_faces(gx_te_walk_item start, nlst* chains, scratch_list<gx_te_walk_item>& steps, gx_te_ba& sides);

// Makes the walk's steps the next ring: marks their sides and appends the record.
int gx_te_generate_poly(face_walk& walk);

// Its stages, for steps whose sides are marked. The first decides whether the ring is formed in spike mode, in which
// chains passed on both sides leave it closed; the second forms it.
int gx_te_remove_spikes(face_walk& walk);
int gx_te_form_poly(face_walk& walk, bool spike_mode);

// Hands the two ends of a dangling chain to the second output callback, unless the run drops or outputs dangles.
int gx_te_output_eafs(const st_coord& first, const st_coord& second, gx_te_rules& rules);
