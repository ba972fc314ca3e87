// What the surface builders do with sets of faces: dropping some, sorting out the parents of cutter edges, finding
// the faces that hang together and the chains between them. An `int` result is 1, or 0 after a report.
#pragma once

#include "engine/core/face.hpp"
#include "engine/core/region_query.hpp"
#include "engine/formation/que.hpp"

// Discards the faces that the walk found uncovered by any input.
void gx_te_surface_drop_holes(nlst* polygons);

// Frees every face's list of cutters. The polygon list may be null.
void gx_te_surface_free_cutter_lists(nlst* polygons);

// ---- Cutters

// Under DIFFERENCE, opens a face outside the cutters whose ring runs along a line of the first operand.
int gx_te_surface_check_cutter_topology(gx_te_poly& face, nlst* chains, const gx_te_rules& rules);

// Gives the face's side of its start chain the parents of the first region of that mode round the chain.
int gx_te_surface_collect_cutter_edge(const gx_te_poly& face, region_mode mode, region_index& regions);

// Frees all parent lists on the face's side of its ring but the first.
int gx_te_surface_clear_cutter_parents(const gx_te_poly& face, nlst* chains);

// ---- Faces that hang together. `visited` has a bit for each ring.

// Pushes the unvisited rings on either side of the face's chains, some perhaps more than once.
int gx_te_expand(const gx_te_poly& face, nlst* chains, const uint8_t* visited, gx_te_que& stack);

// Drops the node of a discarded or negative ring. Any other joins the group, and its neighbours and holes are pushed.
int gx_te_expand_step(gx_te_que_node node, nlst* polygons, nlst* chains, const uint8_t* visited, gx_te_que& stack,
                      gx_te_que& group);

// Marks the chains of one ring, or of a face's ring and its holes: bit id the first time a chain is met, and bit
// id + row_count(chains) the second time. Once a whole group is marked, a chain with both bits lies inside it.
// The dissolving operators record no second meeting for an open ring, so that its loose lines survive.
int gx_te_expand_chains(const gx_te_poly& ring, nlst* chains, const gx_te_rules& rules, uint8_t* bits);
int gx_te_expand_chains_set(const gx_te_poly& face, nlst* polygons, nlst* chains, const gx_te_rules& rules,
                            uint8_t* bits);

// ---- Filled holes

// Under SYMMETRIC_DIFFERENCE, closes each hole of a single input that one face fills exactly.
int gx_te_surface_filter_islands(nlst* polygons, nlst* chains, const gx_te_rules& rules);

// Discards the hole and the face within it when that face is its only neighbour, is closed, has no holes, and has as
// many parents all along as the hole has.
int gx_te_surface_drop_island_hole(gx_te_poly& hole, nlst* polygons, nlst* chains);
