// Point tests against rings that are asked about again and again.
//
// A stretch of a ring whose box is clear of the point can be replaced by its chord without changing the answer. A
// binary tree of such boxes shortens a long ring to a few dozen vertices, and the plain test runs on those. Most
// points asked about are vertices of the ring itself, which the same tree finds without any test.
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
    // stretches of it that are clear of the point; nothing without memory. A point on the ring may be on_vertex where
    // the whole ring would say on_edge: contact is told, not its kind.
    std::optional<region_relation> locate(const gx_te_chain& ring, const st_coord& point, double tol);

    // How many of the points, from the first, are vertices of the ring in turn, either way along it from where the
    // last contact with it lay. Each of them touches the ring, as `locate` would tell, so they need no test: a face or
    // a chain that runs along a ring is passed over at the cost of a comparison a vertex. 0 until the ring has a tree.
    template <class Point>
    size_t vertices_in_turn(const gx_te_chain& ring, std::span<const Point> points) {
        ring_record* const record = planted_record(ring);
        const std::span<const gx_te_coord> vertices = coords_of(ring);
        // The walk goes round the ring's corners; the last vertex repeats the first.
        if (!record || !same_xy(vertices.front(), vertices.back())) return 0;
        const size_t corners = vertices.size() - 1;
        size_t at = record->last_found, taken = 0;
        for (const st_coord& point : points) {
            const size_t next = at + 1 == corners ? 0 : at + 1, previous = at == 0 ? corners - 1 : at - 1;
            if (same_xy(point, vertices[next])) {
                at = next;
            } else if (same_xy(point, vertices[previous])) {
                at = previous;
            } else if (!same_xy(point, vertices[at])) {
                break;
            }
            ++taken;
        }
        record->last_found = static_cast<uint32_t>(at);
        return taken;
    }

private:
    struct ring_record {
        bool planted = false;
        uint32_t tree = 0;        // its first row in boxes_, once planted
        uint32_t last_found = 0;  // the vertex that a point asked about last lay at
    };

    // The ring's record with its tree, planted at the first query; null for a ring too short for one, nothing without
    // memory.
    std::optional<ring_record*> tree_for(const gx_te_chain& ring);
    // The same without planting; null while the ring has no tree.
    ring_record* planted_record(const gx_te_chain& ring);
    bool plant_tree(std::span<const gx_te_coord> vertices, ring_record& record);

    scratch_list<ring_record, 1> records_;  // by chain id
    scratch_list<box2d, 1> boxes_;
    scratch_list<gx_te_coord, 1> shortened_;
};
