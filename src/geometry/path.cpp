// A path as one polyline. The curves come in any direction, and each may attach to either end of those before it:
//
//     <-- third --o-- first -->o<-- second --
//       `before`  |           `after`
//
// Both parts grow outwards from the first curve's start and are put together once, so joining takes linear time.
#include "geometry/path.hpp"

#include "geometry/views.hpp"
#include "runtime/report.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/te_cogo.h"

namespace {

constexpr reporter report{"vxgeo_path"};

bool report_gap(int line = __builtin_LINE()) { return report({error_code::not_contiguous, line}, "what%s", "ST_Path"); }

bool append_run(owned_list<st_coord>& part, std::span<const st_coord> run, bool reversed) {
    if (!part.append_all(run)) return false;
    if (reversed) std::reverse(part.end() - run.size(), part.end());
    return true;
}

bool has_end_at(std::span<const st_coord> curve, const st_coord& p) {
    return same_model_point(p, curve.front()) || same_model_point(p, curve.back());
}

// Appends a curve that has an end at `tip`, leading away from there and without that end.
bool continue_from(owned_list<st_coord>& part, const st_coord& tip, std::span<const st_coord> curve) {
    if (same_model_point(tip, curve.front())) return append_run(part, curve.subspan(1), false);
    return append_run(part, curve.first(curve.size() - 1), true);
}

bool join_curves(st_path& path, owned_list<st_coord>& after) {
    owned_list<st_coord> before;
    for (st_curve& curve : curves_of(path)) {
        const std::span<const st_coord> run = ready_vertices(curve);
        if (after.empty()) {
            if (!append_run(after, run, curve.direction == VXGEO_REVERSE)) return false;
        } else if (const st_coord tail = after.back(); has_end_at(run, tail)) {
            if (!continue_from(after, tail, run)) return false;
        } else if (const st_coord head = before.empty() ? after.front() : before.back(); has_end_at(run, head)) {
            if (!continue_from(before, head, run)) return false;
        } else {
            path.closed = path.contiguous = 0;
            return report_gap();
        }
    }
    std::ranges::reverse(before);
    return before.empty() || nlst_insert_many(after.get(), before.data(), 0, before.size());
}

}  // namespace

int vxgeo_path(st_path* path) {
    if (!path) return report.bad_argument("path");
    if (!path->contiguous) return report_gap();
    uint64_t room = 0;
    for (st_curve& curve : curves_of(*path)) {
        const size_t count = vertices_of(curve).size();
        if (count == 0) return report_gap();
        room += count;
    }
    owned_list<st_coord> vertices;
    if (!vertices.reserve(room) || !join_curves(*path, vertices)) return 0;
    std::swap(path->vertices, vertices.slot());
    return 1;
}

void orient_vertices(st_path& path, bool clockwise) {
    if (count_of(path.vertices) > 0 && (gx_cogo_poly_clockwise(path.vertices) == 1) != clockwise) {
        gx_cogo_poly_reverse(path.vertices);
    }
}

void vxgeo_cogo_poly_reverse(st_coord* coords, int32_t count) { gx_te_cogo_poly_reverse(coords, count); }

int vxgeo_path_rotation(st_path* path, uint32_t clockwise) {
    if ((!path || !path->vertices) && !vxgeo_path(path)) return 0;
    if (path->closed) orient_vertices(*path, clockwise != 0);
    return 1;
}

nlst* vxgeo_path_filter(st_path* path, double tolerance) {
    const bool joined = path && path->contiguous && path->vertices;
    return joined || vxgeo_path(path) ? vxgeo_filter(path->vertices, tolerance) : nullptr;
}
