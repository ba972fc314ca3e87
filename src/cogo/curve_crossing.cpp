// The spline intersection drivers.
//
// Each cleans its curves, lets the pieces' bounds rule out what they can, refines the rest, and maps the hits back to
// the caller's vertices. A curve of two vertices without a tangent is just its chord. The searches below answer OK or
// a failure.
#include "cogo/curve_crossing.hpp"

#include <cassert>
#include <optional>

#include "cogo/arc.hpp"
#include "cogo/curve_refine.hpp"
#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"

namespace {

// Judged on the cleaned record, so a longer curve that cleaning leaves with two vertices counts as
// well. A chord is never prepared: its work stays empty, and the loops over pieces rely on that to
// do nothing for it.
bool is_chord(const curve_operand& operand) { return operand.curve.record.count == 2; }

gx_te_segment chord_of(const curve_operand& operand) {
    return make_segment(operand.curve.record.points[0], operand.curve.record.points[1], 0, segment_side_a);
}

// After OK the operand is a chord or a prepared spline.
int load_operand(curve_operand& operand, const gx_te_cogo_curve& given, const double* tol) {
    // The order matters: cleaning settles the vertex count that the chord test reads, and a
    // two-vertex curve with a tangent must be expanded before it is prepared, since preparing
    // answers BAD_ARG below three vertices. A curve cleaned down to one vertex fails there too.
    working_curve& curve = operand.curve;
    if (!curve.load(given, tol)) return GX_TE_COGO_NO_MEMORY;
    if (is_chord(operand)) {
        if (curve.record.tangent_mode == GX_TE_COGO_TAN_NONE) return GX_TE_COGO_OK;
        if (const int status = curve.gx_te_cogo_curve_expand(tol); status != GX_TE_COGO_OK) return status;
    }
    return gx_te_cogo_curve_prepare(curve.record, operand.work, tol);
}

// A driver's answer after its search.
int deliver(int search_status, curve_hits& hits, const int32_t* map_a, const int32_t* map_b, gx_te_cogo_intr& result) {
    // Cleared before the status is looked at, so a failed search leaves an empty result. Items
    // that the result held before are overwritten, not freed.
    result = {};
    if (search_status != GX_TE_COGO_OK) return search_status;
    const int status = hits.write_distinct(result);
    gx_te_cogo_intr_remap(result, map_a, map_b);
    return status;
}

// The driver for one curve and a figure without vertices to map.
template <class Search>
int drive(const gx_te_cogo_curve& curve, gx_te_cogo_intr& result, const double* tol, Search search) {
    // The operand has to live until deliver has run, because the vertex map is read from it. If
    // loading fails the search is skipped, but deliver still clears the result.
    curve_operand operand;
    curve_hits hits(work_tolerance_of(tol));
    int status = load_operand(operand, curve, tol);
    if (status == GX_TE_COGO_OK) status = search(operand, hits);
    return deliver(status, hits, operand.curve.vertex_map(), nullptr, result);
}

int search_segment(const curve_operand& operand, const gx_te_segment& segment, curve_hits& hits) {
    const double tol = hits.tolerance;
    // A segment whose ends are one fuzzy point has no direction to measure against, so it is
    // refused before any piece is tried.
    if (same_fuzzy_point(*segment.start, *segment.end, tol)) return GX_TE_COGO_BAD_ARG;
    if (is_chord(operand)) {
        const gx_te_segment chord = chord_of(operand);
        if (st_coord point; segments_meet(*segment.start, *segment.end, *chord.start, *chord.end, point, tol)) {
            // The curve's position goes first and the other figure's second; search_curves depends
            // on this order when it swaps.
            hits.add(point, position_on_segment(chord, point, tol), position_on_segment(segment, point, tol));
        }
    }
    // The cheap bounds test comes first, so that only pieces the segment may reach are walked and
    // refined.
    for (uint32_t i = 0; i < operand.work.spline.piece_count(); ++i) {
        if (gx_te_cogo_curve_piece_vec_test(operand.work.piece(i), *segment.start, *segment.end)) {
            gx_te_cogo_curve_refine_vec({operand, i}, segment, hits);
        }
    }
    return GX_TE_COGO_OK;
}

// Against a circle, an arc or a path, a chord's end counts as the full length of piece 0.
line_position position_along_chord(const curve_operand& operand, const st_coord& point) {
    // For a chord from (1, 1) to (4, 5), a hit on its end is given as piece 0 at distance 5, not
    // as the start of a further piece.
    return {0, distance_2d(operand.curve.record.points[0], point)};
}

// The circle serves the degeneracy check and the bounds test, the figure the exact steps. For an
// arc the circle is the whole one it lies on, so a piece may pass the bounds test near the part
// the arc leaves out, and refine must settle it.
template <class Figure>
int drive_round_figure(const gx_te_cogo_curve& curve, const Figure& figure, const gx_te_cogo_circle& circle,
                       int (*meet_chord)(const st_coord*, const st_coord*, const Figure*, st_coord*, const double*),
                       void (*refine)(const walked_piece&, const Figure&, curve_hits&), gx_te_cogo_intr& result,
                       const double* tol) {
    return drive(curve, result, tol, [&](const curve_operand& operand, curve_hits& hits) -> int {
        // Checked inside the search, hence after loading: a curve that cannot be loaded is
        // reported ahead of a degenerate circle.
        if (is_degenerate_circle(circle, tol)) return GX_TE_COGO_BAD_ARG;
        if (is_chord(operand)) {
            const gx_te_segment chord = chord_of(operand);
            st_coord found[2];
            // Two places are enough, as a straight line meets a circle at most twice.
            for (const st_coord& point : counted_span(found, meet_chord(chord.start, chord.end, &figure, found, tol))) {
                hits.add(point, position_along_chord(operand, point), {});
            }
        }
        for (uint32_t i = 0; i < operand.work.spline.piece_count(); ++i) {
            if (gx_te_cogo_curve_piece_cir_test(operand.work.piece(i), circle)) refine({operand, i}, figure, hits);
        }
        return GX_TE_COGO_OK;
    });
}

// For each piece in order, and each row of the index that meets its box in order: refine(walked piece, row) when
// may_meet(piece, row). A piece is walked at most once.
template <class MayMeet, class Refine>
int search_candidates(const curve_operand& operand, const box_index& others, MayMeet may_meet, Refine refine) {
    // One list serves all pieces, which saves an allocation for each.
    scratch_list<uint32_t> rows;
    for (uint32_t i = 0; i < operand.work.spline.piece_count(); ++i) {
        if (!others.rows_meeting(operand.work.piece(i).box(), rows)) return GX_TE_COGO_NO_MEMORY;
        // Walking a piece is the costly part, so it waits for the first row that passes. If rows
        // 3, 7 and 9 meet the box and only 7 and 9 pass, the walk is made at 7 and used again at
        // 9.
        std::optional<walked_piece> walked;
        for (const uint32_t row : rows) {
            if (may_meet(i, row)) refine(walked ? *walked : walked.emplace(operand, i), row);
        }
    }
    return GX_TE_COGO_OK;
}

int search_path_with_chord(const curve_operand& operand, const gx_te_cogo_polyline& path, curve_hits& hits) {
    const gx_te_segment chord = chord_of(operand);
    gx_te_cogo_intr found = {};
    const int status = gx_te_cogo_int_vec_poly(chord.start, chord.end, &path, &found, false, nullptr);
    // Only the path's position is taken over. The chord's is measured anew, so that its end is
    // counted as position_along_chord counts it.
    for (const gx_te_cogo_intr_item& item : counted_span(found.items, found.count)) {
        hits.add(item.point, position_along_chord(operand, item.point), {item.index_b, item.distance_b});
    }
    gx_te_cogo_intr_free(&found);
    // Finding nothing is no failure here, so every answer but NO_MEMORY becomes OK, and
    // write_distinct gives the final one.
    return status == GX_TE_COGO_NO_MEMORY ? status : GX_TE_COGO_OK;
}

int search_path(const curve_operand& operand, const gx_te_cogo_polyline& path, curve_hits& hits) {
    if (is_chord(operand)) return search_path_with_chord(operand, path, hits);
    const std::span<const st_coord> points = points_of(path);
    box_index segments;
    if (!index_segments(segments, points)) return GX_TE_COGO_NO_MEMORY;
    // Row k of the index is the segment from vertex k to vertex k + 1, so a path of five vertices
    // has rows 0 to 3.
    const auto may_meet = [&](uint32_t i, uint32_t k) {
        return gx_te_cogo_curve_piece_vec_test(operand.work.piece(i), points[k], points[k + 1]);
    };
    return search_candidates(operand, segments, may_meet, [&](const walked_piece& piece, uint32_t k) {
        const gx_te_segment segment = make_segment(points[k], points[k + 1], static_cast<int32_t>(k), segment_side_b);
        gx_te_cogo_curve_refine_vec(piece, segment, hits);
    });
}

// The operands may be one, and then each pair of different pieces is tried once.
int search_splines(const curve_operand& a, const curve_operand& b, curve_hits& hits) {
    box_index pieces;
    if (!pieces.build(b.work.spline.piece_count(), box_layout::sequential,
                      [&](uint32_t j) { return b.work.piece(j).box(); })) {
        return GX_TE_COGO_NO_MEMORY;
    }
    const auto may_meet = [&](uint32_t i, uint32_t j) {
        // Within one operand, pieces 2 and 5 are tried as (2, 5) but not as (5, 2), and no piece
        // is tried against itself. Neighbours such as (2, 3) do reach the pair test, which knows
        // them by the address of their shared vertex; this works because both pieces borrow from
        // the same vertices.
        return (&a != &b || i < j) && gx_te_cogo_curve_piece_pair_test(a.work.piece(i), b.work.piece(j));
    };
    return search_candidates(a, pieces, may_meet, [&](const walked_piece& piece, uint32_t j) {
        gx_te_cogo_curve_refine_pair(piece, {b, j}, hits);
    });
}

int search_curves(const curve_operand& a, const curve_operand& b, curve_hits& hits) {
    // Covers two chords as well, through the chord branch of search_segment.
    if (is_chord(b)) return search_segment(a, chord_of(b), hits);
    if (!is_chord(a)) return search_splines(a, b, hits);
    const int status = search_segment(b, chord_of(a), hits);
    // The search ran with b as the curve, so each hit holds b's position first. A hit on piece 3
    // of b and the chord a is recorded as (3, 0) and has to become (0, 3).
    hits.swap_operands();
    return status;
}

}  // namespace

int gx_te_cogo_int_curve_vec(const gx_te_cogo_curve* curve, const st_coord* start, const st_coord* end,
                             gx_te_cogo_intr* result, const double* tol) {
    return drive(*curve, *result, tol, [&](const curve_operand& operand, curve_hits& hits) {
        return search_segment(operand, make_segment(*start, *end, 0, segment_side_b), hits);
    });
}

int gx_te_cogo_int_curve_cir(const gx_te_cogo_curve* curve, const gx_te_cogo_circle* circle, gx_te_cogo_intr* result,
                             const double* tol) {
    return drive_round_figure(*curve, *circle, *circle, gx_te_cogo_int_vec_cir, gx_te_cogo_curve_refine_cir, *result,
                              tol);
}

int gx_te_cogo_int_curve_arc(const gx_te_cogo_curve* curve, const gx_te_cogo_arc* arc, gx_te_cogo_intr* result,
                             const double* tol) {
    return drive_round_figure(*curve, *arc, arc->circle, gx_te_cogo_int_vec_arc, gx_te_cogo_curve_refine_arc, *result,
                              tol);
}

int gx_te_cogo_int_curve_path(const gx_te_cogo_curve* curve, const gx_te_cogo_polyline* path, gx_te_cogo_intr* result,
                              const double* tol) {
    return drive(*curve, *result, tol,
                 [&](const curve_operand& operand, curve_hits& hits) { return search_path(operand, *path, hits); });
}

int gx_te_cogo_int_curve_curve(const gx_te_cogo_curve* a, const gx_te_cogo_curve* b, gx_te_cogo_intr* result,
                               const double* tol) {
    // Each curve gets an operand of its own, even when a and b are the same curve. They are then
    // crossed as two figures, each piece meeting its own twin; gx_te_cogo_curve_cross is the one
    // that looks for self-crossings.
    prepared_curve_crossing first, second;
    int status = first.prepare(*a, tol);
    if (status == GX_TE_COGO_OK) status = second.prepare(*b, tol);
    if (status == GX_TE_COGO_OK) return gx_te_cogo_int_prepared_curves(first, second, result, tol);
    *result = {};
    return status;
}

// Once this has answered OK, the solved spline can be crossed with any number of others, as
// crossing only reads it.
int prepared_curve_crossing::prepare(const gx_te_cogo_curve& curve, const double* tol) {
    return load_operand(operand_, curve, tol);
}

int gx_te_cogo_int_prepared_curves(const prepared_curve_crossing& a, const prepared_curve_crossing& b,
                                   gx_te_cogo_intr* result, const double* tol) {
    // search_splines takes one operand given twice as a search for self-crossings, and would then
    // try only half of the pairs.
    assert(&a != &b);
    curve_hits hits(work_tolerance_of(tol));
    const int status = search_curves(a.operand_, b.operand_, hits);
    return deliver(status, hits, a.operand_.curve.vertex_map(), b.operand_.curve.vertex_map(), *result);
}

int gx_te_cogo_curve_cross(const gx_te_cogo_curve* curve, gx_te_cogo_intr* result, const double* tol) {
    // Has to come before the result is cleared, since the result pointer is itself among those
    // checked.
    if (!engine_kit_report.given({{"curve", curve}, {"result", result}})) return GX_TE_COGO_BAD_ARG;
    *result = {};
    curve_operand operand;
    if (!operand.curve.load(*curve, tol)) return GX_TE_COGO_NO_MEMORY;
    // Returns without deliver, hence the clearing above. Two vertices give NONE even with a
    // tangent, as the curve is not expanded here.
    if (operand.curve.record.count < min_spline_vertices) return GX_TE_COGO_NONE;
    curve_hits hits(work_tolerance_of(tol));
    int status = gx_te_cogo_curve_prepare(operand.curve.record, operand.work, tol);
    // Passing the same object twice is what makes search_splines try each pair once.
    if (status == GX_TE_COGO_OK) status = search_splines(operand, operand, hits);
    return deliver(status, hits, operand.curve.vertex_map(), operand.curve.vertex_map(), *result);
}
