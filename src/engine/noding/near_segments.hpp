// Finding the few segments of a long polyline chain that lie near a window or near another chain.
//
// Consecutive segments lie close together, so a box round each run of them makes an index without any sorting:
//
//     .-------. .--------.
//     |  /\  /|\|    ____|      A short chain has no index and counts as a single run.
//     |_/  \/ | |\__/    |      Every box is grown by the tolerances of its vertices.
//     '-------' '--------'
//
// A visitor answers true to go on; a search answers false when a visitor stopped it or memory ran out.
#pragma once

#include "cogo/box_index.hpp"
#include "engine/core/chain.hpp"
#include "engine/noding/rounding.hpp"

inline constexpr uint32_t segments_per_run = 16;
inline constexpr uint32_t most_unindexed_segments = 4 * segments_per_run;

class chain_sweep;

// Segments `first` to `end` - 1, where segment k runs from vertex k to vertex k + 1.
struct segment_run {
    uint32_t first, end;
};

inline uint32_t segment_count(const gx_te_chain& chain) { return std::max(count_of(chain.coords), 1u) - 1; }

// Run k of a chain's segments. A piece cut from an indexed chain keeps the runs of that chain, so its first run may
// lack `offset` segments.
inline segment_run run_at(uint32_t segments, uint32_t offset, uint32_t run) {
    return {std::max(run * segments_per_run, offset) - offset,
            std::min((run + 1) * segments_per_run - offset, segments)};
}

// A chain, with the index of its runs when it is long and someone has made one, and the sweep that keeps its prepared
// spline when it is a CURVE.
struct indexed_chain {
    indexed_chain(gx_te_chain& of_chain, const box_index* its_runs = nullptr, chain_sweep* its_sweep = nullptr,
                  uint32_t its_offset = 0)
        : chain(of_chain), runs(its_runs), sweep(its_sweep), offset(its_offset) {}

    segment_run run(uint32_t k) const { return run_at(segment_count(chain), offset, k); }

    gx_te_chain& chain;
    const box_index* runs;
    chain_sweep* sweep;
    uint32_t offset;  // of its runs
};

// Where a piece's vertices `first` to `end` - 1 came from: vertices `first` + `shift` onwards of the chain it was cut
// from, unchanged.
struct copied_vertices {
    uint32_t shift, first, end;
};

inline bool is_worth_indexing(const gx_te_chain& chain) {
    return !is_curved(chain) && segment_count(chain) > most_unindexed_segments;
}

// The index stays true while vertices are only snapped to crossings. False without memory.
[[nodiscard]] bool index_runs(box_index& runs, const gx_te_chain& chain);

// The same for a piece cut from a chain whose runs are indexed, in the runs of that chain, whose boxes it takes
// wherever a run holds the same vertices. The piece's runs then have the offset (copied.shift + cut_from.offset) %
// segments_per_run. False without memory.
[[nodiscard]] bool index_runs_of_piece(box_index& runs, const gx_te_chain& piece, const indexed_chain& cut_from,
                                       const copied_vertices& copied);

inline box2d tolerance_box(const gx_te_coord& vertex) { return widened(box_of(vertex), reach_of(vertex)); }
inline box2d tolerance_box(const gx_te_coord& start, const gx_te_coord& end) {
    return widened(box_of(start, end), std::max(reach_of(start), end.tol));
}

// visit(segment_run), along the chain, for at least the runs that meet the window.
template <class Visit>
bool for_each_run_near(indexed_chain line, const box2d& window, Visit visit) {
    if (!line.runs) return visit(segment_run{0, segment_count(line.chain)});
    return line.runs->for_each_meeting(window, [&](uint32_t run) { return visit(line.run(run)); });
}

// visit(index), along the chain, for the vertices within their tolerance of the window.
template <class Visit>
bool for_each_vertex_near(indexed_chain line, const box2d& window, Visit visit) {
    const auto vertices = coords_of(line.chain);
    return for_each_run_near(line, window, [&](segment_run run) {
        const size_t end = run.end == segment_count(line.chain) ? vertices.size() : run.end;
        for (uint32_t k = run.first; k < end; ++k) {
            if (boxes_meet(tolerance_box(vertices[k]), window) && !visit(k)) return false;
        }
        return true;
    });
}

// The segments of a run that lie within tolerance of a window, and the box round them all.
struct segments_in_window {
    struct segment {
        box2d box;
        uint32_t index;
    };

    [[nodiscard]] bool collect(const gx_te_chain& chain, segment_run run, const box2d& window);

    scratch_list<segment, most_unindexed_segments> segments;
    box2d bounds;
};

// visit(segment of a, segment of b) for the segments whose boxes meet within tolerance, in no particular order.
template <class Visit>
bool for_each_near_segments(indexed_chain a, indexed_chain b, Visit visit) {
    segments_in_window of_a, of_b;
    const auto join_with_b = [&](segment_run run) {
        if (!of_b.collect(b.chain, run, of_a.bounds)) return false;
        for (const auto& t : of_b.segments) {
            for (const auto& s : of_a.segments) {
                if (boxes_meet(s.box, t.box) && !visit(s.index, t.index)) return false;
            }
        }
        return true;
    };
    const box2d window = box_of(b.chain.mer);
    const auto join = [&](segment_run run) {
        return of_a.collect(a.chain, run, window) &&
               (of_a.segments.empty() || for_each_run_near(b, of_a.bounds, join_with_b));
    };
    if (!a.runs || !b.runs) return for_each_run_near(a, window, join);

    const auto meets_a_run_of_b = [&](const box2d& box) {
        return !b.runs->for_each_meeting(box, [](uint32_t) { return false; });
    };
    return a.runs->for_each_passing(meets_a_run_of_b, [&](uint32_t run) { return join(a.run(run)); });
}
