// Finding the hits on a spline's piece that its bounds could not rule out, by following it in short chords.
#pragma once

#include "cogo/curve_bounds.hpp"
#include "cogo/intersection.hpp"
#include "cogo/working_curve.hpp"

// One curve of a search, cleaned, solved and bounded.
struct curve_operand {
    working_curve curve;
    gx_te_cogo_curve_work work;

    // The position of a point that lies `walked` along a piece; at either vertex the distance is 0.0.
    line_position position_on(uint32_t piece, const st_coord& point, double walked, double tol) const;
};

// The hits of a search, in the order in which they were found.
class curve_hits {
public:
    explicit curve_hits(double tol) : tolerance(tol) {}

    // A failure is remembered, and answered by write_distinct.
    void add(const st_coord& point, line_position on_a, line_position on_b);

    // Exchanges the operands of all hits so far.
    void swap_operands();

    // Writes the first of each set of same hits to the record: FOUND, NONE or NO_MEMORY.
    int write_distinct(gx_te_cogo_intr& result);

    const double tolerance;

private:
    bool drop_repeats();

    scratch_list<gx_te_cogo_intr_item> items_;
    bool out_of_memory_ = false;
};

// A piece of an operand with the points along it.
struct walked_piece {
    walked_piece(const curve_operand& owner, uint32_t piece)
        : operand(owner), index(piece), points(walk_along({owner.work.spline, piece})) {}

    const curve_operand& operand;
    uint32_t index;
    piece_walk points;
};

// These add the hits of a piece, as operand A, with a segment, a circle or an arc.
void gx_te_cogo_curve_refine_vec(const walked_piece& piece, const gx_te_segment& segment, curve_hits& hits);
void gx_te_cogo_curve_refine_cir(const walked_piece& piece, const gx_te_cogo_circle& circle, curve_hits& hits);
void gx_te_cogo_curve_refine_arc(const walked_piece& piece, const gx_te_cogo_arc& arc, curve_hits& hits);

// Adds the hits of two pieces. When both are of one curve, a comes first and a vertex that they share is no hit.
void gx_te_cogo_curve_refine_pair(const walked_piece& a, const walked_piece& b, curve_hits& hits);
