#include "engine/formation/hole_assignment.hpp"

#include "cogo/orientation.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_islands"};

vector_2d ray_origin(const gx_te_poly& ring) { return {ring.mer.xmax, ring.yxmax}; }

double bottom_of(const adgvec2& segment) { return std::min(segment.p0.y, segment.p1.y); }
double top_of(const adgvec2& segment) { return std::max(segment.p0.y, segment.p1.y); }

// The side of the segment, taken upwards, on which the point lies: 1 left, -1 right, 0 on its line. Exact.
int side_of(const adgvec2& segment, const vector_2d& point) {
    const bool rises = segment.p1.y > segment.p0.y;
    const vector_2d &low = rises ? segment.p0 : segment.p1, &high = rises ? segment.p1 : segment.p0;
    return exact_turn({low.x, low.y, 0}, {high.x, high.y, 0}, {point.x, point.y, 0});
}

// At or near a shared vertex the two x on the ray say nothing. But noded segments do not cross, so they keep their
// order over all the heights that they share, and an end of either at one of those heights shows it exactly, unless
// it lies on the other's line; the ends that bound those heights are among them. Segments that share a single height
// are told apart by their hits.
bool lies_left_of(const ray_hit& a, const ray_hit& b) {
    const double bottom = std::max(bottom_of(*a.segment), bottom_of(*b.segment));
    const double top = std::min(top_of(*a.segment), top_of(*b.segment));
    if (bottom == top) return a.x < b.x;
    const auto is_shared_height = [&](const vector_2d& end) { return end.y >= bottom && end.y <= top; };
    for (const vector_2d& end : {a.segment->p0, a.segment->p1}) {
        if (!is_shared_height(end)) continue;
        if (const int side = side_of(*b.segment, end)) return side > 0;
    }
    for (const vector_2d& end : {b.segment->p0, b.segment->p1}) {
        if (!is_shared_height(end)) continue;
        if (const int side = side_of(*a.segment, end)) return side < 0;
    }
    return false;
}

}  // namespace

int gx_te_neg_in_pos(nlst* polygons, std::span<const int32_t> negatives, nlst* chains) {
    if (negatives.empty()) return 1;
    // A search may pass through any negative ring, also a discarded one.
    gx_te_adgvec2_grid grid;
    for (const gx_te_poly& ring : polys_of(polygons).subspan(first_walked_poly)) {
        const vector_2d origin = ray_origin(ring);
        if (is_negative(ring) && !(grid.x.origins.append(origin.x) && grid.y.origins.append(origin.y))) return 0;
    }
    if (grid.y.origins.size() == 1) {
        gx_te_neg_link_pending(polygons, negatives, poly_at(polygons, outside_poly));
        return 1;
    }
    return gx_te_gen_adgvec2_fill(chains, grid) && gx_te_gen_adgvec2_index(grid) &&
           gx_te_neg_in_pos_grid(negatives, grid, polygons);
}

int gx_te_neg_in_pos_grid(std::span<const int32_t> negatives, const gx_te_adgvec2_grid& grid, nlst* polygons) {
    scratch_list<int32_t> pending;
    for (const int32_t first : negatives) {
        pending.clear();
        gx_te_poly* ring = &poly_at(polygons, first);
        while (is_negative(*ring) && ring->inside == no_poly) {
            if (!pending.append(ring->id)) return 0;
            const int32_t met = gx_te_neg_find_poly_of_closest_vector(grid, *ring);
            // Each ray starts further right than the last, so only coordinates that are no numbers can go round.
            const bool lost = met == no_poly || met == beyond_poly || pending.size() > count_of(polygons);
            if (lost) return report.engine_fault("gx_te_neg_find_poly_of_closest_vector");
            ring = &poly_at(polygons, met);
        }
        gx_te_neg_link_pending(polygons, pending.span(), is_negative(*ring) ? poly_at(polygons, ring->inside) : *ring);
    }
    return 1;
}

int32_t gx_te_neg_find_poly_of_closest_vector(const gx_te_adgvec2_grid& grid, const gx_te_poly& ring) {
    const vector_2d origin = ray_origin(ring);
    const size_t row = grid.y.band_of(origin.y);
    ray_hit best;
    for (size_t column = grid.x.band_of(origin.x); column < grid.x.bands(); ++column) {
        for (const uint32_t segment : gx_te_gen_adgvec2_grid_pos(grid, row, column)) {
            gx_te_ray_test_segment(grid.segments[segment], origin, best);
        }
        // A long segment may be met far beyond the cell in which it was found.
        if (best.x < grid.x.end_of(column)) break;
    }
    if (!best.segment) return no_poly;
    return best.segment->p1.y > best.segment->p0.y ? best.segment->polyl : best.segment->polyr;
}

void gx_te_ray_test_segment(const adgvec2& segment, vector_2d origin, ray_hit& best) {
    if (origin.y < bottom_of(segment) || origin.y > top_of(segment)) return;
    const ray_hit hit{gx_te_ray_intercept(segment, origin.y), &segment};
    if (hit.x > origin.x && (!best.segment || lies_left_of(hit, best))) best = hit;
}

double gx_te_ray_intercept(const adgvec2& segment, double y) {
    const vector_2d &p0 = segment.p0, &p1 = segment.p1;
    if (y == p0.y) return p0.x;
    if (y == p1.y) return p1.x;
    const double x = p0.x + (p1.x - p0.x) * ((y - p0.y) / (p1.y - p0.y));
    return std::min(std::max(x, std::min(p0.x, p1.x)), std::max(p0.x, p1.x));
}

void gx_te_neg_link_pending(nlst* polygons, std::span<const int32_t> pending, gx_te_poly& face) {
    for (const int32_t id : pending) {
        gx_te_poly& ring = poly_at(polygons, id);
        ring.inside = face.id;
        ring.island_list = std::exchange(face.island_list, id);
    }
}
