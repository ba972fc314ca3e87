// Point tests against rings that are asked about again and again.
//
// A stretch of a ring whose box is clear of the point can be replaced by its chord without changing the answer. A
// binary tree of such boxes shortens a long ring to a few dozen vertices, and the plain test runs on those.
#pragma once

#include <optional>

#include "cogo/box_index.hpp"
#include "engine/core/chain_shape.hpp"

class ring_locator {
public:
    // Vertices that answer like the ring's own for everything within `reach` of the point; nothing without memory.
    // They are good until the next call. A ring is known by its id and must not change meanwhile.
    std::optional<std::span<const gx_te_coord>> shortened_for(const gx_te_chain& ring, const st_coord& point,
                                                              double reach);

    // Where the point lies relative to the ring, as `locate_in_ring` answers for the whole ring, but without looking at
    // stretches of it that are clear of the point; nothing without memory.
    std::optional<region_relation> locate(const gx_te_chain& ring, const st_coord& point, double tol);

    // The row of a vertex of the ring at exactly the point's place in the plane, if there is one. A long ring is only
    // searched once it has its tree; before that the answer is nothing, whatever the point.
    std::optional<size_t> vertex_at(const gx_te_chain& ring, const st_coord& point);

private:
    struct ring_record {
        uint32_t queries = 0;
        uint32_t tree = 0;  // its first row in boxes_, once it has been asked about often enough
    };

    // The boxes of the ring's tree; null while it goes without one, nothing without memory. Counts the query.
    std::optional<box2d*> tree_for(const gx_te_chain& ring);
    // The same without counting a query, null while there is none.
    box2d* planted_tree(const gx_te_chain& ring);
    bool plant_tree(std::span<const gx_te_coord> vertices, ring_record& record);

    scratch_list<ring_record, 1> records_;  // by chain id
    scratch_list<box2d, 1> boxes_;
    scratch_list<gx_te_coord, 1> shortened_;
};
