// Noding: what makes the chains of a run meet only at their ends, with no two of them coinciding.
//
// The passes are called once for each chain in link order, all with one chain_sweep for the whole walk:
//
//     chain_sweep sweep(chains);
//     for each row in link order: gx_te_intersect_chains(sweep, row, ...), then unlink the chain unless it is OK
//
// Each answers 1, or 0 after a report. A chain that is cut or merged away stays linked with status DELETED.
#pragma once

#include "engine/core/chain.hpp"
#include "engine/core/parents.hpp"
#include "engine/core/rules.hpp"
#include "engine/noding/chain_sweep.hpp"

// Draws together the vertices of the chain and of later chains that lie within their tolerances of each other.
// With `weak_interiors` the inner vertices of a PATH give way to every other vertex.
int gx_te_cluster_chains(chain_sweep& sweep, int32_t row, bool weak_interiors, double tol);

// Merges the chain with the later chains that are identical to it within `tol`, or within the vertices' own
// tolerances. The survivor inherits the other's parents.
int gx_te_duplicates_removal(chain_sweep& sweep, int32_t row, double tol, bool per_vertex, const gx_te_rules& rules);

// The same for pairs with a NODE, which is merged into any chain that has a vertex at its place.
int gx_te_duplicates_node_removal(chain_sweep& sweep, int32_t row, double tol, bool per_vertex);

// Cuts the chain and the later chains where they cross (`cross`) or come within tolerance (`project`). The pieces
// are linked in further on, so the walk meets them in their turn; the list may move.
int gx_te_intersect_chains(chain_sweep& sweep, int32_t row, bool project, bool cross, double tol,
                           const gx_te_rules& rules);

// For the whole list, after that pass: draws each knot of segments shorter than the working tolerance into one point.
// When anything has `moved`, the list is to be sorted and the pass run again.
int tighten_knots(nlst* chains, double tol, bool& moved);

// Inserts the crossings of a polyline chain with the later ones (with `self` also its own) into both as vertices.
int gx_te_intersect_pathline(chain_sweep& sweep, int32_t row, bool self, double tol);

// Appends those crossings to a list of gx_te_split_record instead; with `at_vertices` also those on inner vertices.
int gx_te_intersect_pathline_record(chain_sweep& sweep, int32_t row, nlst*& records, bool self, bool at_vertices,
                                    double tol);

// One pair of those two passes, or one chain against itself. Null `records` asks for insertion as vertices.
int gx_te_intersect_polylines(gx_te_chain& a, gx_te_chain& b, nlst** records, double tol, bool at_vertices);

// Cuts the chains at the `listed` rows where a run of vertices shared with another listed chain begins or ends. The
// cut chains are unlinked and their pieces linked at the tail; `replaced` then asks the caller to sort the list.
int gx_te_fuzzy_int_path_touch(nlst* chains, std::span<const int32_t> listed, bool& replaced, const gx_te_rules& rules);

enum loop_role : int32_t {
    loop_role_drop_reversed = 0,  // counter-clockwise, flat and nested loops are dropped
    loop_role_keep_sides = 1,     // a reversed loop has its sides exchanged; flat ones are dropped, nesting is ignored
    loop_role_keep_spikes = 3,    // flat loops become segments with the parents on both sides
    loop_role_keep_all = 4,       // flat loops become segments, without parents unless they lay on both sides
};

// What becomes of the closed pieces of a chain that crosses itself.
struct loop_treatment {
    chain_side side;  // where the chain's parents lie
    loop_role role;
};

// Appends to a list of chains either the pieces of a PATH or CURVE that crosses itself (`replaced`), closed ones
// running clockwise, or a copy of the chain that takes over its vertices. The caller still frees the chain.
int gx_te_intersect_chain_self_cross(gx_te_chain& chain, nlst*& out, double tol, loop_treatment loops,
                                     const gx_te_rules& rules, bool& replaced);

// Cuts a ring at its repeated vertices and appends the pieces to a list of chains; the ring loses its vertices.
// Without a treatment the pieces stay as they come; with one they are cleaned, oriented and sorted out.
int gx_te_split_form_poly_cross(gx_te_chain& ring, nlst*& pieces, const loop_treatment* loops, double tol);
