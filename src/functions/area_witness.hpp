// Telling that two parts of a relate matrix share an area, without an overlay.
//
// Where the interior of a and the interior or exterior of b overlap in an area, one point of that area proves it,
// provided that it lies well clear of every edge of both: an overlay makes a face round such a point, so the cell is
// an area whatever the rest of the inputs hold. Points are looked for where they are cheap to find: inside the
// corners that stick out furthest, and at the polygons' own inner points.
//
//          b's extent
//        +-----------+
//        |           |         the corner of a that sticks out furthest left lies beyond all of b, so a point just
//     .--|-.         |         inside it lies in a and outside b: a's interior meets b's exterior in an area
//    x   |  )        |
//     '--|-'         |
//        +-----------+
//
// Only polygons with straight edges are looked at. Not finding a witness proves nothing: the cell is then computed.
#pragma once

#include <optional>

#include "cogo/box_index.hpp"
#include "runtime/list.hpp"
#include "vxgeo/primitive.h"

// The parts of a geometry that a relate matrix tells apart.
enum class relate_part : size_t { interior, boundary, exterior };

class area_witness {
public:
    // The geometries are borrowed and must not change while the witness lives. Want of memory only means that no
    // witness is found.
    area_witness(const spatialobject& a, const spatialobject& b);

    // Whether a point was found that lies well inside a's part and b's part at once. Each part is the interior or the
    // exterior, and not both are the exterior.
    bool finds_area(relate_part of_a, relate_part of_b);

private:
    enum class side : uint8_t { unknown, inside, outside, unclear };
    static constexpr size_t operands = 2;
    static constexpr size_t most_rings = 64;
    static constexpr size_t most_candidates = 10;

    struct ring {
        std::span<const st_coord> vertices;
        box2d bounds;
        uint32_t polygon;  // its place among the geometry's polygons
        bool is_hole;
    };

    struct operand {
        scratch_list<ring, most_rings> rings;
        box2d bounds = empty_box;
        double magnitude = 0;  // the largest coordinate, which sets the rounding
        bool usable = true;
    };

    struct candidate {
        st_coord point;
        side sides[operands] = {side::unknown, side::unknown};
    };

    bool take_rings(const spatialobject& geometry, operand& own);
    bool add_candidates(const spatialobject& geometry, const operand& own);
    side side_of(candidate& found, size_t which);
    side classify(const st_coord& point, const operand& own) const;

    operand operands_[operands];
    scratch_list<candidate, most_candidates> candidates_;
    double clearance_ = 0;
};
