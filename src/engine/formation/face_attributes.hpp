// What formation needs to know about a ring: its extent and area, how many inputs cover its face, and on which side
// of the cutters that face lies.
//
// The parents on the face's side of its chains usually tell who covers it, and the parents beyond them, for an operand
// that is one polygon, who does not. Only where they cannot (a face that lies deep inside a polygon, or the question
// is about cutters that do not surround the face alone) are the input rings asked.
#pragma once

#include "engine/formation/face_walk.hpp"

// Fills in the record of the ring whose steps the walk holds; its id, status and Spike must be set. A face that the
// operator wants covered but is not joins the list of slivers. 0 without memory.
int gx_te_get_poly(gx_te_poly& ring, face_walk& walk);

// Whether the chain is a speck beside the measured ring. Its parents then say nothing about the face: which polygons
// it lies in, and which way it runs, are both a matter of the tolerance.
bool is_speck_on(const gx_te_chain& chain, const gx_te_poly& ring);

// Grows the record's mer round the points and keeps `yxmax` up to date.
void gx_te_adjust_coord_info(gx_te_poly& ring, std::span<const st_coord> points);

// Sorts a list of int32_t, which may be null, and counts its distinct values; on request only those stay.
uint32_t gx_te_poly_count_cutter(nlst* pids, bool remove_repeats);

// Frees the parents on the ring's side of each of its chains, unless it is discarded.
int gx_te_walk_overlay_cutter_buffer(const gx_te_poly& ring, nlst* chains);
