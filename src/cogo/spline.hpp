// The spline under tension that both kits draw through a curve's vertices.
//
// It is parameterised by chord length and has a continuous direction. On the piece from P0 to P1, of chord h, the
// point at chord distance d is the chord's own point plus a bulge:
//
//     Q(d) = P0 + (d/h)(P1 - P0) + w(h - d) M0 + w(d) M1,      w(d) = sinh(sigma d) / sinh(sigma h) - d/h
//
// The terms M, one per vertex, solve a tridiagonal system (a cyclic one for a closed curve). The tension sigma is
// the inverse of the mean chord, which keeps long pieces from overshooting as a cubic's would.
#pragma once

#include <span>

#include "cogo/vector_2d.hpp"
#include "runtime/list.hpp"
#include "vxgeo/te_cogo.h"

// Fewer vertices make no spline.
inline constexpr int32_t min_spline_vertices = 3;

constexpr bool gives_start_tangent(int32_t mode) { return mode == GX_TE_COGO_TAN_START || mode == GX_TE_COGO_TAN_BOTH; }
constexpr bool gives_end_tangent(int32_t mode) { return mode == GX_TE_COGO_TAN_END || mode == GX_TE_COGO_TAN_BOTH; }

// A solved spline. It borrows its vertices.
struct tension_spline {
    std::span<const st_coord> vertices;
    scratch_list<st_coord> terms;
    scratch_list<double> chords;
    double length = 0;  // of all chords
    double tension = 0;

    uint32_t piece_count() const { return chords.size(); }
};

// The part of a spline between two neighbouring vertices.
class spline_piece {
public:
    spline_piece(const tension_spline& spline, size_t index);

    // The point at a chord distance from the start, without z.
    st_coord at(double distance) const;

    const st_coord &start, &end;
    const double chord;

private:
    double bulge_weight(double distance) const;

    const vector_2d start_term_, end_term_;
    const double tension_, sinh_of_chord_;
};

// Stores in an open curve of three or more vertices the end tangents that its mode does not give.
void estimate_end_tangents(gx_te_cogo_curve& curve);

// Solves a curve of three or more vertices, none repeating the one before, and stores its estimated end tangents.
// False without memory.
[[nodiscard]] bool solve_spline(gx_te_cogo_curve& curve, tension_spline& spline);

// Appends the points of a piece at the multiples of `step` strictly inside it, and then its end vertex. They have
// a z, interpolated along the chord, when both vertices do. False without memory.
[[nodiscard]] bool gx_te_cogo_curve_emit(const tension_spline& spline, size_t piece, double step,
                                         owned_list<st_coord>& out);

// Appends the first vertex and then every piece in that way.
[[nodiscard]] bool gx_cogo_curve_emit(const tension_spline& spline, double step, owned_list<st_coord>& out);
