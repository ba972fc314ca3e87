// Dropping points from a line: by the distance from the last point kept, and by Douglas-Peucker.
#include <algorithm>
#include <array>
#include <limits>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/tolerance.hpp"
#include "vxgeo/cogo.h"

namespace {

constexpr int measure_in_2d = 0;
constexpr int measure_in_3d = 1;

// Both ends are inclusive, and a range's chord runs from point `first` to point `last`.
struct point_range {
    uint32_t first, last;

    // The first test keeps the unsigned subtraction from wrapping: 5 to 3 would otherwise count as
    // a huge interior.
    bool has_interior() const { return last > first && last - first > 1; }
};

// The unflagged interior point farthest from the range's chord, the first of equals; `first` when none is as far as
// the tolerance.
uint32_t farthest_point(const st_coord* points, const int32_t* flags, point_range range, double tol, int mode3d) {
    const auto distance_to_chord = mode3d == measure_in_3d ? gx_cogo_dist_pt_vec_3d : gx_cogo_dist_pt_vec;
    uint32_t farthest = range.first;
    double greatest = 0;
    for (uint32_t i = range.first + 1; i < range.last; ++i) {
        // Points the caller flagged otherwise beforehand cannot become split points, so the flags
        // are input as well as output and must be set before marking.
        if (flags[i] != GX_COGO_DP_KEEP) continue;
        const double distance = distance_to_chord(&points[i], &points[range.first], &points[range.last]);
        if (distance > greatest) {
            greatest = distance;
            farthest = i;
        }
    }
    // A distance equal to the tolerance still splits the range. `first` can stand for "none"
    // because it is never an interior point.
    return greatest < tol ? range.first : farthest;
}

void gx_cogo_dp_mark(const st_coord* points, int32_t* flags, double tol, point_range whole, int mode3d) {
    // The shorter part of a range is taken first, so that ranges halve towards the top of the stack.
    std::array<point_range, std::numeric_limits<uint32_t>::digits + 1> pending = {whole};
    for (size_t count = 1; count > 0;) {
        const point_range range = pending[--count];
        if (!range.has_interior()) continue;
        const uint32_t farthest = farthest_point(points, flags, range, tol, mode3d);
        if (farthest == range.first) {
            // Only the interior is overwritten, so the flags at the two ends of the whole range
            // stay as the caller set them.
            std::fill(flags + range.first + 1, flags + range.last, GX_COGO_DP_DROP);
            continue;
        }
        // Both parts share the split point as an end, so no later range has it in its interior and
        // it stays kept.
        const point_range front = {range.first, farthest}, back = {farthest, range.last};
        const bool front_is_shorter = farthest - range.first < range.last - farthest;
        // What is pushed last is popped next: splitting 0 to 10 at 3 leaves 3 to 10 waiting while
        // 0 to 3 is worked through. Swapping the pushes would let a line that sheds one point per
        // split overrun the fixed array.
        pending[count++] = front_is_shorter ? back : front;
        pending[count++] = front_is_shorter ? front : back;
    }
}

nlst* gx_cogo_dp_filter_gen(const nlst* list, double tol, int mode3d) {
    const std::span<const st_coord> points = required_points(list);
    scratch_list<int32_t> flags;
    // The empty case must return here, since `flags.size() - 1` below would wrap.
    if (points.empty() || !flags.resize(points.size(), GX_COGO_DP_KEEP)) return nullptr;
    gx_cogo_filter_smax(points.data(), flags.data(), tol, 0, flags.size() - 1, mode3d);

    owned_list<st_coord> kept;
    for (size_t i = 0; i < points.size(); ++i) {
        if (flags[i] == GX_COGO_DP_KEEP && !kept.append(points[i])) return nullptr;
    }
    return kept.release();
}

}  // namespace

void gx_cogo_filter_smax(const st_coord* pts, int32_t* flags, double tol, uint32_t first, uint32_t last, int mode3d) {
    if (!model_kit_report.given({{"pts", pts}, {"flags", flags}})) return;
    // A zero, negative or NaN tolerance fails the test and becomes `cogo_epsilon`.
    gx_cogo_dp_mark(pts, flags, tol > 0 ? tol : cogo_epsilon, {first, last}, mode3d);
}

nlst* gx_cogo_dp_filter(const nlst* list, double tol) { return gx_cogo_dp_filter_gen(list, tol, measure_in_2d); }

nlst* gx_cogo_dp_filter_3d(const nlst* list, double tol) { return gx_cogo_dp_filter_gen(list, tol, measure_in_3d); }

int gx_te_cogo_dist_filter_gen(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist, int mode3d) {
    // Comes before the pointer check, so null arrays are accepted when there are no points.
    if (n == 0) return 1;
    if (!engine_kit_report.given({{"pts", pts}, {"flags", flags}})) return 0;
    const double spacing = min_dist > 0 ? min_dist : te_cogo_epsilon;
    const auto distance = mode3d == measure_in_3d ? distance_3d : distance_2d;
    uint32_t last_kept = 0;
    for (uint32_t i = 1; i < n; ++i) {
        // Measuring from the last kept point lets short steps add up: with spacing 1, x = 0, 0.4,
        // 0.8, 1.2 keeps 0 and 1.2.
        const bool too_near = distance(pts[i], pts[last_kept]) < spacing;
        flags[i] = too_near ? GX_TE_COGO_FILTER_DROP : GX_TE_COGO_FILTER_KEEP;
        if (!too_near) last_kept = i;
    }
    // A last point that came too near stays all the same, at the expense of the point it came near to.
    flags[last_kept] = GX_TE_COGO_FILTER_DROP;
    // Must follow the drop above, which may have hit either end. With spacing 1, x = 0, 1, 1.5
    // ends as 0 and 1.5; if every point is near the first, only the two ends remain.
    flags[0] = flags[n - 1] = GX_TE_COGO_FILTER_KEEP;
    return 1;
}

int gx_te_cogo_dist_filter_2d(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist) {
    return gx_te_cogo_dist_filter_gen(pts, n, flags, min_dist, measure_in_2d);
}

int gx_te_cogo_dist_filter_3d(const st_coord* pts, uint32_t n, int32_t* flags, double min_dist) {
    return gx_te_cogo_dist_filter_gen(pts, n, flags, min_dist, measure_in_3d);
}
