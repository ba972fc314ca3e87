// Polygons as the OGC polygons that well-known binary can hold.
//
// The model lets a ring come back to a vertex it has passed: a shell may run round a hole that touches it, one hole
// ring may bound two holes that meet at a point, and a shell may be pinched into two lobes. An OGC ring may not touch
// itself, so such a ring is written as the loops between its returns:
//
//      +------P------+          the shell runs from P round the hole and back to P, then round the square:
//      |     / \     |          written, it is the square with the hole P..P
//      |    +---+    |
//      +-------------+
//
// The model also lets two polygons of one geometry share an edge, as the faces of a symmetric difference that came
// from either input do; the polygons of an OGC MultiPolygon may meet only at points. So polygons that share an edge
// are written as one: the edges they share both ways cancel, and what is left is linked into rings, turning at each
// vertex as far left as it can.
//
// Rings turned as the writer turns them, a loop that runs counter-clockwise is a shell and one that runs clockwise a
// hole, whichever ring it came from. Where a polygon then has more than one shell, it is written as that many
// polygons, and each hole goes to the smallest shell that covers it.
#pragma once

#include "geometry/storage/wkb.hpp"

// A ring to be written: a stretch of the plan's vertices, closed.
struct ogc_ring {
    uint32_t first, count;
};

// A polygon to be written: a stretch of the plan's rings, the shell first.
struct ogc_polygon {
    uint32_t first_ring, rings;
};

// The polygons that are written otherwise than ring for ring, by the row of their primitive.
class ogc_polygon_plan {
public:
    // Plans the polygon primitives: those that share an edge with another, and those with a written ring that touches
    // itself. Their exteriors must be turned counter-clockwise and their holes clockwise. False after a report when
    // memory runs out; then the plan is incomplete and must not be written.
    [[nodiscard]] bool add_all(std::span<st_geometric_primitive> primitives);

    // Whether the primitive at that row is written as planned, rather than as it stands.
    bool plans(uint32_t row) const { return find(row) != primitives_.end(); }
    // The polygons planned for the primitive at that row: none when it is written as it stands, or as part of a
    // polygon planned for an earlier row.
    std::span<const ogc_polygon> polygons_of(uint32_t row) const;
    std::span<const ogc_ring> rings_of(const ogc_polygon& polygon) const {
        return rings_.span().subspan(polygon.first_ring, polygon.rings);
    }
    std::span<const st_coord> vertices_of(const ogc_ring& ring) const {
        return vertices_.span().subspan(ring.first, ring.count);
    }

private:
    struct planned_primitive {
        uint32_t row, first_polygon, polygons;
    };
    struct loop {
        ogc_ring ring;
        double clockwise_doubled_area;
    };

    const planned_primitive* find(uint32_t row) const;
    bool add(uint32_t row, st_polygon& polygon);
    bool add_merged(uint32_t row, std::span<const st_coord> ring_vertices, std::span<const uint32_t> ring_ends);
    bool add_loops(std::span<const st_coord> ring, scratch_list<loop>& loops);
    bool add_polygons(uint32_t row, std::span<const loop> loops);

    owned_list<st_coord> vertices_;
    owned_list<ogc_ring> rings_;
    owned_list<ogc_polygon> polygons_;
    owned_list<planned_primitive> primitives_;
};
