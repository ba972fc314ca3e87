// Hits on the chords along a spline's piece. Two pieces are first cut down to the chords that lie in each other's
// band, which leaves few of their pairs to try.
#include "cogo/curve_refine.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "cogo/polyline.hpp"
#include "cogo/segment.hpp"
#include "runtime/sort.hpp"

namespace {

// Follows a spline's piece as short chords and records where they meet a segment, a circle, an arc
// or another piece. A single figure is tried against every chord, while two pieces first trim each
// other's chords. A hit's position is the length walked to its chord plus the distance into it,
// moved onto a vertex when the point lies there. Hits gather in one curve_hits, whose tolerance
// the tests share, and a failed append shows only when the distinct hits are written.
constexpr int clipping_rounds = 2;
// Added to cross products, so it is an area and not a distance.
constexpr double clipping_slack = 1e-8;

// Calls visit(start, end, length walked before start) for each chord.
template <class Visit>
void for_each_chord(std::span<const st_coord> points, double walked, Visit visit) {
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        visit(points[k], points[k + 1], walked);
        walked += distance_2d(points[k], points[k + 1]);
    }
}

// `meet(start, end, points)` answers how many points a chord has in common with the figure.
template <class Meet>
void refine_round_figure(const walked_piece& piece, curve_hits& hits, Meet meet) {
    for_each_chord(piece.points, 0, [&](const st_coord& start, const st_coord& end, double walked) {
        st_coord found[2];
        // A line meets a circle in at most two points, hence the room for two. Operand B's
        // position stays empty for a round figure.
        for (const st_coord& point : counted_span(found, meet(start, end, found))) {
            const double along = walked + distance_2d(start, point);
            hits.add(point, piece.operand.position_on(piece.index, point, along, hits.tolerance), {});
        }
    });
}

// Against another piece, a piece's last chord spans two steps.
using piece_sample = std::array<st_coord, steps_per_walk>;

// With 8 steps and so 9 points, the sample holds points 0 to 6 and then point 8. The true end must
// be kept, or the piece would stop short of its vertex.
piece_sample gx_te_cogo_curve_piece_sample(const walked_piece& piece) {
    piece_sample sample;
    std::copy_n(piece.points.begin(), sample.size(), sample.begin());
    sample.back() = piece.points.back();
    return sample;
}

// What is left of a sample after clipping.
struct sample_range {
    // A view into a piece_sample, which must outlive the range.
    std::span<const st_coord> points;
    sideways_band band;  // about the chord from the first point to the last
    double walked = 0;   // before the first point

    // The cross product with the undivided chord, positive to its left. For a chord from (0, 0) to
    // (10, 0), the point (3, 2) has level 10 * 2 = 20. Levels compare only with a band about the
    // same chord.
    double level_of(const st_coord& p) const { return cross(points.back() - points.front(), p - points.front()); }
};

// Drops from both ends of a range the chords that lie wholly to one side of the other's band.
void gx_te_cogo_curve_sample_clip(sample_range& range, const sample_range& other) {
    std::span<const st_coord>& points = range.points;
    // Nothing is trimmed once either range is down to a single chord.
    if (points.size() <= 2 || other.points.size() <= 2) return;
    // Both ends must lie beyond the same edge. With a band from 0 to 20, levels 25 and 30 put a
    // chord outside, but 25 and -5 do not, as it crosses the band.
    const auto lies_outside = [&](const st_coord& start, const st_coord& end) {
        const auto [low, high] = std::minmax({other.level_of(start), other.level_of(end)});
        return low > other.band.left + clipping_slack || high < other.band.right - clipping_slack;
    };
    // The dropped length is added to `walked`, so that later hits are still measured from the
    // start of the piece; trimming the far end needs no such step. A range that lies wholly
    // outside shrinks to one point, which has no chords and so gives no hits.
    while (points.size() > 1 && lies_outside(points[0], points[1])) {
        range.walked += distance_2d(points[0], points[1]);
        points = points.subspan(1);
    }
    while (points.size() > 1 && lies_outside(points[points.size() - 2], points.back())) {
        points = points.first(points.size() - 1);
    }

    // Trimming moved the ends, so the chord and the levels about it are new and the old band no
    // longer applies. Starting from zero keeps the chord itself inside the band.
    range.band = {0, 0};
    for (const st_coord& p : points) {
        range.band = {std::max(range.band.left, range.level_of(p)), std::min(range.band.right, range.level_of(p))};
    }
}

// Whether the point is the vertex between two neighbouring pieces of one curve, or the one that closes it.
bool is_at_shared_vertex(const walked_piece& a, const walked_piece& b, const st_coord& point, double tol) {
    // Identity of the operand objects, not equality of their curves, tells that a curve is
    // crossing itself.
    if (&a.operand != &b.operand) return false;
    if (b.index == a.index + 1 && same_fuzzy_point(point, a.points.back(), tol)) return true;
    // The closing vertex lies between the first and the last piece: of 5 pieces, a is 0 and b is
    // 4. Their outer ends must coincide, or the curve is open.
    return a.index == 0 && b.index + 1 == b.operand.work.spline.piece_count() &&
           same_fuzzy_point(a.points.front(), b.points.back(), tol) &&
           is_at_either_end(point, a.points.front(), b.points.back(), tol);
}

}  // namespace

line_position curve_operand::position_on(uint32_t piece, const st_coord& point, double walked, double tol) const {
    line_position position = {static_cast<int32_t>(piece), walked};
    // The end vertex becomes the start of the next piece: the end of piece 2 is answered as index
    // 3, distance 0. Both pieces at a vertex thus give it one position, which lets drop_repeats
    // find the hit twice in one group.
    if (same_fuzzy_point(point, work.spline.vertices[piece + 1], tol)) {
        position = {position.index + 1, 0};
    } else if (same_fuzzy_point(point, work.spline.vertices[piece], tol)) {
        position.distance = 0;
    }
    return curve.joined(position, work.spline.chords[0]);
}

void curve_hits::add(const st_coord& point, line_position on_a, line_position on_b) {
    // After the first failure the flag stays set and nothing more is appended.
    out_of_memory_ = out_of_memory_ || !items_.append(make_intr_item(point, on_a, on_b));
}

void curve_hits::swap_operands() {
    for (gx_te_cogo_intr_item& item : items_) {
        std::swap(item.index_a, item.index_b);
        std::swap(item.distance_a, item.distance_b);
    }
}

// Sorting by the pair of indexes leaves each hit only a few others to be compared with.
bool curve_hits::drop_repeats() {
    // Can serve as a mark because positions on a piece have no negative index.
    constexpr int32_t dropped = -1;
    scratch_list<uint32_t> rows;
    if (!rows.resize_uninitialised(items_.size())) return false;
    std::iota(rows.begin(), rows.end(), 0u);
    const auto indexes_at = [&](uint32_t row) { return std::pair(items_[row].index_a, items_[row].index_b); };
    // Row numbers are sorted and not the items, which therefore stay in the order found. Stability
    // puts the earliest hit first in each group, so that is the one kept.
    sort_stably(rows, [&](uint32_t one, uint32_t other) { return indexes_at(one) < indexes_at(other); });

    const uint32_t* group = rows.begin();
    for (const uint32_t& row : rows) {
        if (indexes_at(row) != indexes_at(*group)) group = &row;
        const auto repeats = [&](uint32_t earlier) { return is_same_hit(items_[earlier], items_[row], tolerance); };
        // The first row of a group has nothing earlier to match and is never marked, so its
        // indexes stay valid for the test of where the next group starts.
        if (std::any_of(group, &row, repeats)) items_[row].index_a = dropped;
    }
    items_.remove_where([](const gx_te_cogo_intr_item& item) { return item.index_a == dropped; });
    return true;
}

int curve_hits::write_distinct(gx_te_cogo_intr& result) {
    if (out_of_memory_ || !drop_repeats()) return GX_TE_COGO_NO_MEMORY;
    constexpr size_t growth = intr_growth;
    // Rounds the capacity up to a whole number of growth steps: were the growth 16, 17 hits would
    // ask for 32 and no hits for 0.
    return store_intr_items(result, items_.span(), (items_.size() + growth - 1) / growth * growth);
}

void gx_te_cogo_curve_refine_vec(const walked_piece& piece, const gx_te_segment& segment, curve_hits& hits) {
    for_each_chord(piece.points, 0, [&](const st_coord& start, const st_coord& end, double walked) {
        st_coord point;
        if (!segments_meet(*segment.start, *segment.end, start, end, point, hits.tolerance)) return;
        hits.add(point,
                 piece.operand.position_on(piece.index, point, walked + distance_2d(start, point), hits.tolerance),
                 position_on_segment(segment, point, hits.tolerance));
    });
}

void gx_te_cogo_curve_refine_cir(const walked_piece& piece, const gx_te_cogo_circle& circle, curve_hits& hits) {
    refine_round_figure(piece, hits, [&](const st_coord& start, const st_coord& end, st_coord* points) {
        return gx_te_cogo_int_vec_cir(&start, &end, &circle, points, &hits.tolerance);
    });
}

void gx_te_cogo_curve_refine_arc(const walked_piece& piece, const gx_te_cogo_arc& arc, curve_hits& hits) {
    refine_round_figure(piece, hits, [&](const st_coord& start, const st_coord& end, st_coord* points) {
        return gx_te_cogo_int_vec_arc(&start, &end, &arc, points, &hits.tolerance);
    });
}

void gx_te_cogo_curve_refine_pair(const walked_piece& a, const walked_piece& b, curve_hits& hits) {
    const piece_sample sample_a = gx_te_cogo_curve_piece_sample(a), sample_b = gx_te_cogo_curve_piece_sample(b);
    // A sample keeps both ends of its piece, so the band from the bounds, taken about the piece's
    // chord, can serve for the first round.
    sample_range range_a = {sample_a, a.operand.work.bounds[a.index].band};
    sample_range range_b = {sample_b, b.operand.work.bounds[b.index].band};
    for (int round = 0; round < clipping_rounds; ++round) {
        // The second call already uses the band that the first has narrowed, and the next round
        // passes that gain back.
        gx_te_cogo_curve_sample_clip(range_a, range_b);
        gx_te_cogo_curve_sample_clip(range_b, range_a);
    }

    const double tol = hits.tolerance;
    // Starts from the length trimmed off the front and not from zero.
    for_each_chord(range_a.points, range_a.walked, [&](const st_coord& a0, const st_coord& a1, double walked_a) {
        for_each_chord(range_b.points, range_b.walked, [&](const st_coord& b0, const st_coord& b1, double walked_b) {
            st_coord point;
            if (!segments_meet(a0, a1, b0, b1, point, tol) || is_at_shared_vertex(a, b, point, tol)) return;
            hits.add(point, a.operand.position_on(a.index, point, walked_a + distance_2d(a0, point), tol),
                     b.operand.position_on(b.index, point, walked_b + distance_2d(b0, point), tol));
        });
    });
}
