// Closed chains: their area, their direction, and where a point lies relative to them.
//
// The point test casts a ray to either side and counts the crossings of each. The two must agree; when rounding makes
// them differ, the answer is "undecided" rather than a guess.
#include <cmath>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"

namespace {

enum class segment_contact { none, crosses_left, crosses_right, on_edge, on_vertex };

// Where a segment, whose ends are at (u1, v1) and (u2, v2), meets the line u = 0.
double intercept(double u1, double v1, double u2, double v2) { return v1 - u1 * (v2 - v1) / (u2 - u1); }

// How far from the origin the segment's line passes, measured across it, given where it meets the line u = 0. Along
// that line the gap is wider unless the segment runs square to it.
double gap_across(double intercept_at, double u1, double v1, double u2, double v2) {
    return std::fabs(intercept_at) * std::fabs(u2 - u1) / std::hypot(u2 - u1, v2 - v1);
}

// The segment's ends are given as offsets from the point, and reach the band |y| <= tol.
segment_contact contact_of(double x1, double y1, double x2, double y2, double tol) {
    const auto near_zero = [tol](double offset) { return std::fabs(offset) <= tol; };
    if (near_zero(x1) && near_zero(y1)) return segment_contact::on_vertex;

    const bool crosses_ray = (y1 > 0) != (y2 > 0);
    if (x1 < -tol && x2 < -tol) return crosses_ray ? segment_contact::crosses_left : segment_contact::none;
    if (x1 > tol && x2 > tol) return crosses_ray ? segment_contact::crosses_right : segment_contact::none;

    const bool passes_over = (x1 < 0 && x2 > 0) || (x1 > 0 && x2 < 0);
    if ((near_zero(x1) && near_zero(x2)) || (near_zero(y1) && near_zero(y2)) ||
        (passes_over && near_zero(gap_across(intercept(x1, y1, x2, y2), x1, y1, x2, y2)))) {
        return segment_contact::on_edge;
    }
    if (!crosses_ray) return segment_contact::none;
    const double x = intercept(y1, x1, y2, x2);
    if (near_zero(gap_across(x, y1, x1, y2, x2))) return segment_contact::on_edge;
    return x > 0 ? segment_contact::crosses_right : segment_contact::crosses_left;
}

}  // namespace

bool ring_crossings::take(const st_coord& from, const st_coord& to) {
    const double y1 = from.y - point_.y, y2 = to.y - point_.y;
    if ((y1 > tol_ && y2 > tol_) || (y1 < -tol_ && y2 < -tol_)) return true;
    switch (contact_of(from.x - point_.x, y1, to.x - point_.x, y2, tol_)) {
        case segment_contact::on_vertex: contact_ = region_relation::on_vertex; return false;
        case segment_contact::on_edge: contact_ = region_relation::on_edge; return false;
        case segment_contact::crosses_left: odd_left_ = !odd_left_; break;
        case segment_contact::crosses_right: odd_right_ = !odd_right_; break;
        case segment_contact::none: break;
    }
    return true;
}

region_relation ring_crossings::relation() const {
    if (contact_) return *contact_;
    if (odd_left_ != odd_right_) return region_relation::undecided;
    return odd_left_ ? region_relation::inside : region_relation::outside;
}

region_relation locate_in_ring(const st_coord& point, std::span<const gx_te_coord> ring, double tol) {
    ring_crossings crossings(point, tol);
    for (size_t i = 1; i < ring.size(); ++i) {
        if (!crossings.take(ring[i - 1], ring[i])) break;
    }
    return crossings.relation();
}

region_relation gx_te_geo_overlay_pt_inside_region(const st_coord& point, const gx_te_chain& region,
                                                   const double* tol) {
    const bool usable = (is_live(region) || region.status == chain_status::region) && count_of(region.coords) >= 3;
    return usable ? locate_in_ring(point, coords_of(region), work_tolerance_of(tol)) : region_relation::undecided;
}

double gx_te_geo_chain_area(const gx_te_chain& chain) {
    const std::span<const gx_te_coord> ring = coords_of(chain);
    if (!is_live(chain) || ring.empty()) return 0;
    // Heights are taken above the first vertex, so that large map coordinates do not drown the sum.
    const double base = ring.front().y;
    double doubled = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        doubled += (ring[i].x - ring[i - 1].x) * ((ring[i].y - base) + (ring[i - 1].y - base));
    }
    return doubled / 2;
}

void gx_te_geo_chain_reverse(gx_te_chain& chain) {
    if (is_live(chain)) std::ranges::reverse(coords_of(chain));
}

void gx_te_geo_chain_rotate_start(gx_te_chain& chain) {
    const std::span<gx_te_coord> ring = coords_of(chain);
    if (!is_live(chain) || ring.size() < 2 || !same_fuzzy_point(ring.front(), ring.back(), engine_tolerance)) return;
    const std::span<gx_te_coord> distinct = ring.first(ring.size() - 1);
    const auto leftmost = std::min_element(distinct.begin(), distinct.end(),
                                           [](const st_coord& a, const st_coord& b) { return a.x < b.x; });
    if (leftmost == distinct.begin()) return;
    std::rotate(distinct.begin(), leftmost, distinct.end());
    ring.back() = ring.front();
}
