// The boxes of a chain's runs and of the segments in them.
#include "engine/noding/near_segments.hpp"

#include "cogo/tolerance.hpp"

bool index_runs(box_index& runs, const gx_te_chain& chain) {
    constexpr double room_for_snapping = 2 * default_work_tolerance;
    const auto vertices = coords_of(chain);
    const uint32_t count = (segment_count(chain) + segments_per_run - 1) / segments_per_run;
    return runs.build(count, box_layout::sequential, [&](uint32_t row) {
        const segment_run run = run_at(chain, row);
        growing_box box;
        double tol = 0;
        for (const gx_te_coord& vertex : vertices.subspan(run.first, run.end - run.first + 1)) {
            box.add(vertex);
            tol = std::max(tol, vertex.tol);
        }
        return widened(box.box(), tol + rounding_at(vertices[run.first]) + room_for_snapping);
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
    box2d all = empty_box;
    for (const segment& each : segments) all = united(all, each.box);
    bounds = all;
    return true;
}
