// From the hits of a kernel to the split points of one chain.
#include "engine/noding/split_point.hpp"

#include "cogo/segment.hpp"
#include "engine/core/landing.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/chain_views.hpp"
#include "runtime/sort.hpp"

namespace {

bool gx_te_split_intr_compare_xy(const gx_te_intersection& a, const gx_te_intersection& b) {
    if (a.vertex.x != b.vertex.x) return a.vertex.x < b.vertex.x;
    return a.vertex.y != b.vertex.y ? a.vertex.y < b.vertex.y : a.segment < b.segment;
}

bool gx_te_split_intr_compare_seg(const gx_te_intersection& a, const gx_te_intersection& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.distance < b.distance;
}

bool is_one_piece(const gx_te_chain& chain) { return chain.type == chain_type::line || chain.type == chain_type::arc; }

// Whether p lies past the start (or else the end) of the straight segment a-b, where it cuts nothing.
bool lies_beyond(const st_coord& a, const st_coord& b, const st_coord& p, bool start) {
    if (same_xy(a, b)) return false;
    const double along = foot_parameter(a, b, p);
    return start ? along < 0 : along > 1;
}

// Whether the chain is straight and its ends bound no face, so that an end may stay just short of a node of another
// chain: a piece of a line, not of a ring.
bool is_loose_straight_end(const gx_te_chain& chain) {
    const bool straight = chain.type == chain_type::line || chain.type == chain_type::path;
    return straight && !has_parent_flagged(chain, GX_TE_PARENT_SURFACE);
}

// Corrects the position of a point near an end of the chain, which a kernel may have put on the end itself. The
// result is nowhere for a point exactly at the end, or just past the loose end of a line, where there is nothing to
// cut: a kernel that snaps to the other chain's end reports such a point, and a vertex made of it would draw the line
// out there and back.
line_position settle_near_ends(const gx_te_chain& chain, const st_coord& point, line_position given,
                               std::optional<double> tol) {
    const auto vertices = coords_of(chain);
    const auto last = static_cast<int32_t>(vertices.size()) - 1;
    const auto is_near = [&](int32_t end) {
        return (is_one_piece(chain) || given.index == end) &&
               same_fuzzy_point(point, vertices[end], tol.value_or(vertices[end].tol));
    };
    for (const int32_t end : {0, last}) {
        if (!is_near(end)) continue;
        const int32_t segment = end == 0 ? 0 : last - 1;
        if (same_xy(point, vertices[end]) ||
            (is_loose_straight_end(chain) && lies_beyond(vertices[segment], vertices[segment + 1], point, end == 0))) {
            return nowhere;
        }
        return {segment, distance_2d(point, vertices[segment])};
    }
    return given;
}

// A cut in a path inherits a tolerance only from projection, a cut in a line or an arc only from crossing.
double tolerance_of_cut(const gx_te_chain& chain, int32_t segment, end_tolerance mode) {
    const auto vertices = coords_of(chain);
    if (!is_one_piece(chain)) return mode == end_tolerance::of_vertex ? std::max(0.0, vertices[segment].tol) : 0;
    return mode == end_tolerance::of_run ? std::max({0.0, vertices.front().tol, vertices.back().tol}) : 0;
}

}  // namespace

int gx_te_intersect_check_tol(gx_te_chain& chain, operand_side side, double tol, end_tolerance mode,
                              const gx_te_cogo_intr_item& hit, split_points& points) {
    const auto vertices = coords_of(chain);
    line_position position = position_on(side, hit);
    if (position.index < 0 || is_node(chain)) return 1;
    if (static_cast<size_t>(position.index) >= vertices.size()) return 0;
    // Where the run asks for it, the point is made where it will land; both chains of the hit make it alike.
    const st_coord point = on_landing_grid(hit.point);
    if (chain.type == chain_type::circle) return points.append({{point, std::max(0.0, vertices[0].tol)}});
    if (!gx_te_form_start_end(chain)) return 1;

    const double run_tol = std::max(tol, default_work_tolerance);
    position =
        settle_near_ends(chain, point, position, mode == end_tolerance::of_run ? std::optional(run_tol) : std::nullopt);
    if (position.index < 0) return 1;

    // On an arc a distance of 0 only says that the kernel measured none.
    gx_te_coord& start = vertices[position.index];
    if (position.distance == 0 && chain.type != chain_type::arc) {
        start = {{point.x, point.y, has_z(point) ? point.z : start.z}, start.tol};
    }
    return points.append(
        {{point, tolerance_of_cut(chain, position.index, mode)}, position.index, distance_2d(start, point)});
}

int gx_te_intersect_check_intr(gx_te_chain& chain, const hit_list& hits, operand_side side, split_points& points,
                               double tol, end_tolerance mode) {
    for (const gx_te_cogo_intr_item& hit : hits) {
        for (const operand_side each : {operand_side::a, operand_side::b}) {
            const bool wanted = side == each || side == operand_side::both;
            if (wanted && !gx_te_intersect_check_tol(chain, each, tol, mode, hit, points)) return 0;
        }
    }
    return 1;
}

void gx_te_split_intr_sort(split_points& points, double tol) {
    if (points.size() < 2) return;
    sort_stably(points, gx_te_split_intr_compare_xy);
    size_t kept = 0;
    for (const gx_te_intersection& point : points.span().subspan(1)) {
        const gx_te_intersection& last = points[kept];
        if (point.segment != last.segment ||
            !same_fuzzy_point(point.vertex, last.vertex, std::max(tol, rounding_at(last.vertex)))) {
            points[++kept] = point;
        }
    }
    points.keep_first(kept + 1);
    sort_stably(points, gx_te_split_intr_compare_seg);
}
