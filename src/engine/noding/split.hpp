// What can be done with the split points of a chain: cut it there, give it vertices there, or note them down.
//
// Each operation consumes the points, leaves alone a chain that is not live, and answers 0 after a report.
// `pieces` is a list of chains, created on demand. A piece keeps its chain's id, pid and parents.
#pragma once

#include "engine/noding/chain_sweep.hpp"
#include "engine/noding/split_point.hpp"

// A piece at row `place` of a list of pieces, and the vertices that it copied from the chain it was cut from.
struct piece_copy {
    int32_t place;
    copied_vertices copied;
};
using piece_copies = scratch_list<piece_copy>;

// Appends the cleaned pieces of a linear chain, or nothing when the points do not really cut it. The chain stays.
// With `copies`, notes there the long pieces of a polyline that kept every vertex they were given.
int gx_te_split_chains(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol,
                       piece_copies* copies = nullptr);

// The same for an ARC, and for a CIRCLE, whose pieces are clockwise arcs. One point opens a circle at its diameter.
int gx_te_split_chain_arc(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol);
int gx_te_split_chain_circle(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol);

// Inserts the points into a polyline or a CURVE as vertices; a LINE becomes a PATH.
int gx_te_split_chain_cross(gx_te_chain& chain, split_points& points, double tol);

// Appends a gx_te_split_record for each point between two vertices, and with `at_vertices` for those on inner ones.
int gx_te_split_linear_record_intr(gx_te_chain& chain, split_points& points, nlst*& records, bool at_vertices,
                                   double tol);

// Appends a cleaned piece of the chain that has these vertices, unless it collapses.
int append_piece(const gx_te_chain& chain, std::span<const gx_te_coord> vertices, nlst*& pieces, double tol);

// Merges identical pieces of different chains. The pieces must be clean and sorted.
int gx_te_split_remove_duplicate_chains(nlst* pieces, const gx_te_rules& rules);

// Sorts and merges clean pieces, moves them into the sweep's list, and appends the rows they got to `inserted`.
int gx_te_split_chain_by_list(nlst* pieces, chain_sweep& sweep, const gx_te_rules& rules, chain_rows& inserted);
