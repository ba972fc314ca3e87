// Envelopes, how two rectangles overlap, and the stretches of a path that meet a window.
#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/tolerance.hpp"
#include "runtime/memory.hpp"
#include "vxgeo/cogo.h"

namespace {

// The larger of the lower bounds and the smaller of the upper ones: x ranges 0 to 10 and 4 to 15
// give 4 to 10. Rectangles that lie apart would give bounds in the wrong order, so both callers
// ask mers_meet first. The z range stays unset.
mer common_part(const mer& a, const mer& b) {
    return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), VXGEO_ZNULL,
            std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax), VXGEO_ZNULL};
}

bool has_z_range(const mer& m) { return m.zmin > VXGEO_ZNULL && m.zmax > VXGEO_ZNULL; }

// Whether a segment whose ends lie outside the window, on no common side, passes through it: `outside` slides along
// the segment onto the borders that it lies beyond.
bool passes_through(const mer& window, const st_coord& outside, const st_coord& other) {
    const uint32_t code = gx_cogo_set_code(&outside, &window);
    const vector_2d along = other - outside;
    st_coord p = outside;
    // The division by along.y is sound because the ends share no side: with `outside` above the
    // window, `other` is not, so their y differ. The same holds for along.x below.
    if (code & (GX_COGO_ABOVE | GX_COGO_BELOW)) {
        p.y = code & GX_COGO_ABOVE ? window.ymax : window.ymin;
        p.x = outside.x + along.x * (p.y - outside.y) / along.y;
    }
    // Starts again from `outside`, not from p, and only if the first slide missed the window. With
    // a window of 0 to 10 both ways, (-4, 12) to (12, -4) slides to (-2, 10), then to (0, 8),
    // which is inside.
    if (gx_cogo_set_code(&p, &window) != 0 && code & (GX_COGO_RIGHT | GX_COGO_LEFT)) {
        p.x = code & GX_COGO_RIGHT ? window.xmax : window.xmin;
        p.y = outside.y + along.y * (p.x - outside.x) / along.x;
    }
    return boxes_meet(box_of(p), widened(box_of(window), cogo_epsilon));
}

// Writes the first and last vertex of each run, at most two entries per point, and returns the number of entries.
uint32_t write_window_runs(const mer& window, std::span<const st_coord> points, uint32_t* entries) {
    // Needs at least one point. While `previous` is 0 a run is open, its first vertex written and
    // its last one still to come. In a window with x from 0 to 10, points at x = -5, 5 and 15 give
    // the entries 0 and 2.
    uint32_t count = 0;
    uint32_t previous = gx_cogo_set_code(&points[0], &window);
    if (previous == 0) entries[count++] = 0;
    for (uint32_t i = 1; i < points.size(); ++i) {
        const uint32_t code = gx_cogo_set_code(&points[i], &window);
        const bool meets =
            (code & previous) == 0 && (code == 0 || previous == 0 || passes_through(window, points[i], points[i - 1]));
        // A segment that passes through with both ends outside writes both of them, a run of its
        // own. Two such segments in a row give 0, 1, 1, 2: runs that share a vertex are not
        // merged.
        if (meets && previous != 0) entries[count++] = i - 1;
        if (meets && code != 0) entries[count++] = i;
        previous = code;
    }
    // Closes the run still open at the end. A single point inside gives 0, 0.
    if (previous == 0) entries[count++] = static_cast<uint32_t>(points.size() - 1);
    return count;
}

}  // namespace

mer envelope_of_points(std::span<const st_coord> points) {
    const st_coord& first = points.empty() ? unset_coord : points.front();
    mer envelope = {first.x, first.y, first.z, first.x, first.y, first.z};
    for (const st_coord& p : points) extend_mer(envelope, p);
    return envelope;
}

int gx_cogo_envelope(mer* out, const st_coord* pts, int32_t n) {
    if (!model_kit_report.given({{"out", out}, {"pts", pts}})) return 0;
    *out = envelope_of_points(counted_span(pts, n));
    return 1;
}

int gx_te_cogo_poly_mer(mer* out, const st_coord* pts, int32_t n) {
    // Checked here although the callee checks too, so that a null is reported through
    // engine_kit_report.
    if (!engine_kit_report.given({{"out", out}, {"pts", pts}})) return 0;
    return gx_cogo_envelope(out, pts, n);
}

void gx_te_cogo_vec_mer(const st_coord* p0, const st_coord* p1, mer* out) {
    if (!engine_kit_report.given({{"p0", p0}, {"p1", p1}, {"out", out}})) return;
    *out = mer_of(*p0, *p1);
}

int gx_te_cogo_mer_overlap(const mer* a, const mer* b, mer* out) {
    if (!engine_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return 0;
    if (!mers_meet(*a, *b)) return GX_TE_COGO_MER_DISJOINT;
    const bool a_starts_first = a->xmin <= b->xmin;
    const mer& earlier = a_starts_first ? *a : *b;
    const mer& later = a_starts_first ? *b : *a;
    // xmin needs no test, as `earlier` starts no further right. This is settled before `out` is
    // written, and neither input is read afterwards, so `out` may be one of them.
    const bool nested = earlier.ymin <= later.ymin && later.ymax <= earlier.ymax && later.xmax <= earlier.xmax;

    *out = common_part(*a, *b);
    // Comes before the nesting answers, so a rectangle without width or height that lies inside
    // the other is a touch as well.
    if (out->xmin == out->xmax || out->ymin == out->ymax) return GX_TE_COGO_MER_TOUCH;
    if (!nested) return GX_TE_COGO_MER_PARTIAL;
    return a_starts_first ? GX_TE_COGO_MER_CONTAINS : GX_TE_COGO_MER_INSIDE;
}

int gx_cogo_envelope_overlap(const mer* a, const mer* b, mer* out) {
    if (!model_kit_report.given({{"a", a}, {"b", b}, {"out", out}})) return 0;
    if (!mers_meet(*a, *b)) return 0;
    mer overlap = common_part(*a, *b);
    if (has_z_range(*a) && has_z_range(*b)) {
        overlap.zmin = std::max(a->zmin, b->zmin);
        overlap.zmax = std::min(a->zmax, b->zmax);
    }
    *out = overlap;
    return 1;
}

uint32_t gx_cogo_set_code(const st_coord* p, const mer* window) {
    if (!model_kit_report.given({{"p", p}, {"window", window}})) return 0;
    // The comparisons are strict, so a point on the border has code 0 and counts as inside. Two
    // codes with a common bit mean that both points lie beyond the same side, and so does the
    // whole segment between them.
    uint32_t code = 0;
    if (p->y > window->ymax) {
        code |= GX_COGO_ABOVE;
    } else if (p->y < window->ymin) {
        code |= GX_COGO_BELOW;
    }
    if (p->x > window->xmax) {
        code |= GX_COGO_RIGHT;
    } else if (p->x < window->xmin) {
        code |= GX_COGO_LEFT;
    }
    return code;
}

int gx_cogo_set_polysegs(const mer* window, const st_coord* pts, uint32_t n, uint32_t** runs, uint32_t* count) {
    if (!model_kit_report.given({{"window", window}, {"pts", pts}, {"runs", runs}, {"count", count}})) return 0;
    *runs = nullptr;
    *count = 0;
    if (n == 0) return 1;
    // Two entries per point is the most that write_window_runs needs. Doubling in 64 bits keeps
    // the size from wrapping for a large n.
    owned<uint32_t[]> entries = allocate_array<uint32_t>(uint64_t{2} * n);
    if (!entries) return 0;
    *count = write_window_runs(*window, {pts, n}, entries.get());
    // The caller owns the array from here on. With no runs, `runs` stays null and the buffer is
    // freed on return, while the result is still 1.
    if (*count > 0) *runs = entries.release();
    return 1;
}
