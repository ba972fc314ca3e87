// A band around each piece of a spline, and quick tests of whether a figure can reach into it.
//
//            left   +-----------------------------+
//                   |    .  -  ~  ~  -  .         |
//                   |  start ------------ end     |       the band runs along the chord
//            right  +-----------------------------+
//                 nearest                      farthest
//
// Sideways levels are cross products with the chord, that is offsets times the chord's length.
#pragma once

#include <array>

#include "cogo/box_index.hpp"
#include "cogo/spline.hpp"

// A piece is followed in this many equal steps of chord distance.
inline constexpr size_t steps_per_walk = 30;

// The points of those steps, both vertices included.
using piece_walk = std::array<st_coord, steps_per_walk + 1>;
piece_walk walk_along(const spline_piece& piece);

struct sideways_band {
    double left, right;  // left >= 0 >= right
};

struct piece_bounds {
    sideways_band band;
    double farthest, nearest;  // along the chord from its start
    double reach;              // how far beside the chord the piece may lie
};

// A piece's chord and bounds.
struct bounded_piece {
    const st_coord &start, &end;
    double chord;
    const piece_bounds& bounds;

    double level_of(const st_coord& p) const { return cross(end - start, p - start); }
    double along_of(const st_coord& p) const { return dot(p - start, end - start) / chord; }

    // Whether the stretch between two distances along the chord reaches into the bounds.
    bool spans(double one, double other) const;

    // Encloses the piece.
    box2d box() const;
};

// A solved spline with its bounds. It borrows the curve's vertices.
struct gx_te_cogo_curve_work {
    tension_spline spline;
    scratch_list<piece_bounds> bounds;

    bounded_piece piece(size_t i) const {
        return {spline.vertices[i], spline.vertices[i + 1], spline.chords[i], bounds[i]};
    }
};

// Solves and bounds a curve without repeated vertices. A curve without given tangents whose ends are the same fuzzy
// point becomes closed. OK, BAD_ARG for fewer than three vertices, or NO_MEMORY.
int gx_te_cogo_curve_prepare(gx_te_cogo_curve& curve, gx_te_cogo_curve_work& work, const double* tol);

// Gives the memory back before the record's end.
inline void gx_te_cogo_curve_work_free(gx_te_cogo_curve_work& work) { work = {}; }

// False when the piece cannot meet the segment a-b, the circle, or the other piece.
bool gx_te_cogo_curve_piece_vec_test(const bounded_piece& piece, const st_coord& a, const st_coord& b);
bool gx_te_cogo_curve_piece_cir_test(const bounded_piece& piece, const gx_te_cogo_circle& circle);
bool gx_te_cogo_curve_piece_pair_test(const bounded_piece& a, const bounded_piece& b);
