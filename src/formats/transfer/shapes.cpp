// Each round shape is drawn in the unit square and then stretched into its rectangle.
#include "formats/transfer/shapes.hpp"

#include "cogo/vector_2d.hpp"
#include "geometry/records.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/construct.h"

namespace {

constexpr int32_t tenths_per_turn = 3600;

using unit_arc = std::array<record_point, 3>;

// With coinciding ends the middle point is the centre.
constexpr unit_arc unit_circle{{{1, 0.5}, {0.5, 0.5}, {1, 0.5}}};

// The middle of a quarter circle of radius 0.1 lies 0.1 / sqrt(2), about 0.0707, from its centre
// along both axes. This puts near_corner at about 0.0293 and far_corner at about 0.9707.
constexpr double corner_bulge = 0.1 / std::numbers::sqrt2;
constexpr double near_corner = 0.1 - corner_bulge, far_corner = 0.9 + corner_bulge;
// The order matters: the straight sides are just the gaps between one arc's end and the next one's
// start, as from (1, 0.1) to (1, 0.9).
constexpr unit_arc rounded_corners[] = {
    {{{0.9, 0}, {far_corner, near_corner}, {1, 0.1}}},
    {{{1, 0.9}, {far_corner, far_corner}, {0.9, 1}}},
    {{{0.1, 1}, {near_corner, far_corner}, {0, 0.9}}},
    {{{0, 0.1}, {near_corner, near_corner}, {0.1, 0}}},
};

bool append_stretched(const st_coord& unit, const record_rect& frame, nlst*& coords) {
    const record_point p{frame.llx + (frame.urx - frame.llx) * unit.x, frame.lly + (frame.ury - frame.lly) * unit.y};
    return append(coords, p.coord());
}

bool append_stretched(const unit_arc& arc, const record_rect& frame, nlst*& coords) {
    const st_coord start = arc[0].coord(), middle = arc[1].coord(), end = arc[2].coord();
    // The arc is traced before stretching, because in a frame that is not square its three points
    // would no longer define the right curve.
    const owned_list<st_coord> dense(gx_cogo_arc(&start, &middle, &end, vxgeo_arc_densify()));
    return dense.get() &&
           std::ranges::all_of(dense, [&](const st_coord& p) { return append_stretched(p, frame, coords); });
}

double radians_of_tenths(int16_t tenths_of_a_degree) { return tenths_of_a_degree / 10.0 * radians_per_degree; }

// The angle belongs to the unit circle, not to the stretched ellipse: in a 40 by 20 frame, 45
// degrees ends up in a direction of about 26.6 degrees from the centre.
record_point on_unit_circle(double angle) { return {0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle)}; }

}  // namespace

bool append_outline(record_type type, const record_rect& frame, nlst*& coords) {
    if (type == record_type::ellipse) return append_stretched(unit_circle, frame, coords);
    if (type == record_type::roundrect) {
        // Starting at (0.1, 0), where the last arc ends, closes the outline and supplies the side
        // to (0.9, 0).
        return append_stretched(rounded_corners[3].back().coord(), frame, coords) &&
               std::ranges::all_of(rounded_corners,
                                   [&](const unit_arc& arc) { return append_stretched(arc, frame, coords); });
    }
    const mer box = frame.as_mer();
    st_coord ring[5];
    vxgeo_make_box(&box, ring);
    return append_all<st_coord>(coords, ring);
}

bool append_elliptic_arc(const record_rect& frame, int16_t begin_angle, int16_t end_angle, nlst*& coords) {
    // After a whole turn, as from 0 to 3600, the ends coincide and the middle point would be taken
    // for the centre. Equal angles also leave no remainder, but are no turn and are kept out.
    if (begin_angle != end_angle && (end_angle - begin_angle) % tenths_per_turn == 0) {
        return append_stretched(unit_circle, frame, coords);
    }
    const double begin = radians_of_tenths(begin_angle), end = radians_of_tenths(end_angle);
    // Halving the signed difference lets the arc run backwards as well: from 900 to 0 it passes
    // through 450.
    const unit_arc arc{on_unit_circle(begin), on_unit_circle(begin + (end - begin) / 2), on_unit_circle(end)};
    return append_stretched(arc, frame, coords);
}
