// Holding two short chains against each other segment by segment, with one generous margin for all tolerances.
#include "engine/noding/clearance.hpp"

#include "cogo/tolerance.hpp"
#include "engine/noding/near_segments.hpp"

namespace {

using vertex_span = std::span<const gx_te_coord>;

bool is_short_polyline(const gx_te_chain& chain) {
    return is_live(chain) && is_straight(chain) && segment_count(chain) > 0 && !is_worth_indexing(chain);
}

// No kernel reaches this far from the chain.
double margin_of(const gx_te_chain& chain, double tol) {
    constexpr double safety_factor = 8;
    const mer& box = chain.mer;
    tol = std::max({tol, default_work_tolerance, rounding_at({box.xmin, box.ymin}), rounding_at({box.xmax, box.ymax})});
    for (const gx_te_coord& vertex : coords_of(chain)) tol = std::max(tol, vertex.tol);
    return safety_factor * tol;
}

// Whether p and q lie on one side of the line through `from` and `to`, both beyond the margin.
bool lie_beside(const st_coord& from, const st_coord& to, const st_coord& p, const st_coord& q, double margin) {
    const vector_2d along = to - from;
    const double of_p = cross(along, p - from), of_q = cross(along, q - from);
    return of_p * of_q > 0 && std::min(square(of_p), square(of_q)) > square(margin) * squared_norm(along);
}

// Whether two segments that leave one point end beyond the margin from each other.
bool diverge(vector_2d s, vector_2d t, double margin) {
    if (!(std::min(squared_norm(s), squared_norm(t)) > square(margin))) return false;
    return dot(s, t) <= 0 || square(cross(s, t)) > square(margin) * std::max(squared_norm(s), squared_norm(t));
}

// Segment i of a and segment j of b.
bool segments_keep_clear(vertex_span a, uint32_t i, vertex_span b, uint32_t j, double margin) {
    const auto is_end = [](vertex_span line, uint32_t k) { return k == 0 || k + 1 == line.size(); };
    for (const uint32_t on_a : {i, i + 1}) {
        if (!is_end(a, on_a)) continue;
        for (const uint32_t on_b : {j, j + 1}) {
            if (!is_end(b, on_b) || !same_xy(a[on_a], b[on_b])) continue;
            return diverge(a[on_a == i ? i + 1 : i] - a[on_a], b[on_b == j ? j + 1 : j] - b[on_b], margin);
        }
    }
    return lie_beside(a[i], a[i + 1], b[j], b[j + 1], margin) || lie_beside(b[j], b[j + 1], a[i], a[i + 1], margin);
}

}  // namespace

bool surely_meet_at_ends_only(const gx_te_chain& a, const gx_te_chain& b, double tol) {
    if (!is_short_polyline(a) || !is_short_polyline(b)) return false;
    const double margin = std::max(margin_of(a, tol), margin_of(b, tol));
    const vertex_span of_a = coords_of(a), of_b = coords_of(b);

    scratch_list<segments_in_window::segment, most_unindexed_segments> near_b;
    box2d bounds = empty_box;
    const box2d window = widened(box_of(b.mer), margin);
    for (uint32_t i = 0; i + 1 < of_a.size(); ++i) {
        const box2d box = box_of(of_a[i], of_a[i + 1]);
        if (!boxes_meet(box, window)) continue;
        static_cast<void>(near_b.append({widened(box, margin), i}));  // fits locally
        bounds = united(bounds, near_b.back().box);
    }
    for (uint32_t j = 0; !near_b.empty() && j + 1 < of_b.size(); ++j) {
        const box2d box = box_of(of_b[j], of_b[j + 1]);
        if (!boxes_meet(box, bounds)) continue;
        for (const auto& s : near_b) {
            if (boxes_meet(s.box, box) && !segments_keep_clear(of_a, s.index, of_b, j, margin)) return false;
        }
    }
    return true;
}
