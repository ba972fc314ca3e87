// The boxes of a chain's runs and of the segments in them.
#include "engine/noding/near_segments.hpp"

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"

namespace {

box2d run_box(std::span<const gx_te_coord> vertices, segment_run run) {
    constexpr double room_for_snapping = 2 * default_work_tolerance;
    vertex_bounds bounds;
    // A run of segments first to end - 1 touches vertices first to end, hence the + 1: segments 0
    // to 15 need 17 vertices, and neighbouring runs share one.
    for (const gx_te_coord& vertex : vertices.subspan(run.first, run.end - run.first + 1)) bounds.add(vertex);
    return widened(bounds.box(), bounds.tolerance() + rounding_at(vertices[run.first]) + room_for_snapping);
}

uint32_t run_count(uint32_t segments, uint32_t offset) {
    // Rounds up, counting the segments that the first run lacks as if they were there. With 70
    // segments and offset 5, (75 + 15) / 16 gives 5 runs, of 11, 16, 16, 16 and 11 segments.
    return (segments + offset + segments_per_run - 1) / segments_per_run;
}

}  // namespace

bool index_runs(box_index& runs, const gx_te_chain& chain) {
    const auto vertices = coords_of(chain);
    const uint32_t segments = segment_count(chain);
    return runs.build(run_count(segments, 0), box_layout::sequential,
                      [&](uint32_t row) { return run_box(vertices, run_at(segments, 0, row)); });
}

bool index_runs_of_piece(box_index& runs, const gx_te_chain& piece, const indexed_chain& cut_from,
                         const copied_vertices& copied) {
    const auto vertices = coords_of(piece);
    const uint32_t segments = segment_count(piece), behind = copied.shift + cut_from.offset;
    // With a shift of 40 and no earlier offset, the piece starts 8 segments into run 2 of the old
    // chain. Its run 0 holds only segments 0 to 7 and gets a new box; its run 1 starts at 8, which
    // is 48 there, the start of run 3.
    const uint32_t offset = behind % segments_per_run, first_run = behind / segments_per_run;
    return runs.build(run_count(segments, offset), box_layout::sequential, [&](uint32_t row) {
        const segment_run run = run_at(segments, offset, row);
        const uint32_t there = first_run + row;
        // Strict at the end because the run also uses vertex run.end, while copied.end is one past
        // the last copied vertex.
        const bool same_vertices = run.first >= copied.first && run.end < copied.end;
        if (!same_vertices || there >= cut_from.runs->size()) return run_box(vertices, run);
        const segment_run held = cut_from.run(there);
        const bool same_run = run.first + copied.shift == held.first && run.end + copied.shift == held.end;
        return same_run ? cut_from.runs->row_box(there) : run_box(vertices, run);
    });
}

bool segments_in_window::collect(const gx_te_chain& chain, segment_run run, const box2d& window) {
    const gx_te_coord* const vertices = coords_of(chain).data();
    if (!segments.resize_uninitialised(run.end - run.first)) return false;
    segment* const found = segments.data();
    uint32_t count = 0;
    for (uint32_t k = run.first; k < run.end; ++k) {
        const box2d box = tolerance_box(vertices[k], vertices[k + 1]);
        if (boxes_meet(box, window)) found[count++] = {box, k};
    }
    segments.keep_first(count);
    // Only the kept segments count, so the bounds stay empty_box when none meets the window.
    box2d all = empty_box;
    for (const segment& each : segments) all = united(all, each.box);
    bounds = all;
    return true;
}
