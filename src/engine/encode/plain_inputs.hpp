// Chains made straight from the vertices of plain inputs, for a run that only measures them.
//
// A distance needs of its inputs only their points, lines and rings, each a chain with its vertices and its box. When
// no rule of the run would change an input and encoding would move none of its vertices, those chains can be made in
// one pass: every vertex goes into one store, each chain borrows its own stretch of it, and no chain has parents. They
// are the chains that encoding would make, in the same order, so a measure over them answers as over encoded ones.
#pragma once

#include "engine/core/chain.hpp"

// Whether a run of the primary DISTANCE may take its inputs as they are: each is a prepared geometry of points, lines
// and rings that are single polylines, none is clipped, filtered, thinned, given a z or left out by the extent, and no
// line closes so nearly that encoding would close it exactly. The rules must have been verified.
bool are_plain_distance_inputs(nlst* packs, const gx_te_rules& rules);

// The chains of plain inputs after a sentinel, in encoding order and cleaned as encoding cleans them. The vertex lists
// of the chains are views of the store: cleaning only shortens them, and nothing else may touch them.
class plain_chains {
public:
    plain_chains() = default;
    plain_chains(const plain_chains&) = delete;
    plain_chains& operator=(const plain_chains&) = delete;
    ~plain_chains();

    // Makes the chains of the packs, which are plain, and counts the inputs as parent ids of the run. False after a
    // report when memory ran out.
    [[nodiscard]] bool make(nlst* packs, gx_te_rules& rules);

    nlst* list() const { return chains_.get(); }

private:
    owned_list<gx_te_coord> store_;
    owned_list<nlst> views_;
    owned_list<gx_te_chain> chains_;
};
