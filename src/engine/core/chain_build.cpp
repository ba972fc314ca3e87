// Giving a chain its vertices, thinning them, and checking what is left.
#include "cogo/box_index.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/clean_points.hpp"
#include "runtime/report.hpp"
#include "vxgeo/cogo.h"
#include "vxgeo/te_cogo.h"

namespace {

constexpr reporter report{"gx_te_geo_chain"};

// Moving a coordinate by less than this share of its size would be lost in rounding.
constexpr double coordinate_resolution = 1e14;

constexpr size_t arc_points = 3;

// A positive distance raised to what a coordinate of that size can register.
double registered(double distance, double size) {
    return distance > 0 ? std::max(distance, size / coordinate_resolution) : distance;
}

// Moves the sides outwards, each pair by its own reach.
void widen(mer& box, double x_reach, double y_reach) {
    box.xmin -= x_reach;
    box.ymin -= y_reach;
    box.xmax += x_reach;
    box.ymax += y_reach;
}

// Whether the second half of the vertices runs back over the first, each within the tolerance of its mirror.
bool retraces_itself(std::span<const gx_te_coord> vertices, double tol) {
    const size_t outward = (vertices.size() + 1) / 2;
    const auto same = [tol](const st_coord& a, const st_coord& b) { return same_fuzzy_point(a, b, tol); };
    return std::equal(vertices.data(), vertices.data() + outward, vertices.rbegin(), same);
}

// Compacts two or more points so that none is `near` the one kept before it, and returns how many are left. The
// last point always stays: when it is too near, the one kept before it goes instead, even if that is the first.
template <class Point, class Near>
size_t drop_near_neighbours(std::span<Point> points, Near near) {
    // Until a point is dropped, each one kept is already in its place.
    size_t last = 0;
    while (last + 2 < points.size() && !near(points[last], points[last + 1])) ++last;
    for (const Point& point : points.subspan(last + 1, points.size() - last - 2)) {
        if (!near(points[last], point)) points[++last] = point;
    }
    if (!near(points[last], points.back())) ++last;
    points[last] = points.back();
    return last + 1;
}

auto nearer_than(double dist, bool three_d) {
    return [limit = std::max(dist, te_cogo_epsilon), three_d](const st_coord& a, const st_coord& b) {
        return (three_d ? distance_3d(a, b) : distance_2d(a, b)) < limit;
    };
}

// Compacts `items`, which lie at `points`, to those that Douglas-Peucker keeps.
template <class Item>
bool drop_slight_bends(std::span<Item>& items, std::span<const st_coord> points, double tol, bool three_d) {
    scratch_list<int32_t> dropped;
    if (!dropped.resize(points.size())) return report.engine_memory();
    gx_cogo_filter_smax(points.data(), dropped.data(), tol, 0, dropped.size() - 1, three_d);
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (dropped[i] != GX_COGO_DP_DROP) items[kept++] = items[i];
    }
    items = items.first(kept);
    return true;
}

double interior_tolerance(chain_type type, double end_tol, double vertex_tol) {
    if (type == chain_type::arc) return 0;
    return type == chain_type::circle || type == chain_type::node ? end_tol : vertex_tol;
}

// Gives the ends of freshly located vertices their tolerance, or closes a ring, which has no ends.
void locate_ends(chain_type type, std::span<gx_te_coord> vertices, double end_tol) {
    if (type == chain_type::path && vertices.size() > 2 &&
        same_fuzzy_point(vertices.front(), vertices.back(), engine_tolerance)) {
        vertices.back() = vertices.front();
    } else {
        vertices.front().tol = vertices.back().tol = end_tol;
    }
}

void fit_arc(gx_te_chain& chain, std::span<st_coord>& points) {
    gx_te_cogo_arc arc;
    if (gx_te_cogo_arc_3pts(&points[0], &points[1], &points[2], &arc, nullptr) == GX_TE_COGO_OK) {
        chain.radius = arc.circle.radius;
        return;
    }
    chain.type = chain_type::line;
    chain.radius = 0;
    points[1] = points[2];
    points = points.first(2);
}

// The box of some vertices, to be grown by the largest of their tolerances and a given one.
class tolerant_bounds {
public:
    tolerant_bounds(const gx_te_coord& first, double tol) : bounds_(first, tol) {}

    void add(const gx_te_coord& vertex) { bounds_.add(vertex); }

    double tolerance() const { return bounds_.tolerance(); }

    void merge(const tolerant_bounds& other) { bounds_.merge(other.bounds_); }

    mer grown() const {
        const box2d bounds = bounds_.box();
        mer box{bounds.xmin, bounds.ymin, VXGEO_ZNULL, bounds.xmax, bounds.ymax, VXGEO_ZNULL};
        gx_te_geo_enlarge_mer(box, bounds_.tolerance());
        return box;
    }

private:
    vertex_bounds bounds_;
};

// Even and odd vertices go to bounds of their own, which halves the steps that wait on one another along a long chain.
// The least and greatest values do not hang on the order they are met in, and the bounds grown from them are the same.
mer tolerant_box(std::span<const gx_te_coord> vertices, double tol) {
    tolerant_bounds bounds(vertices.front(), tol), odd(vertices.front(), tol);
    const size_t pairs = vertices.size() / 2 * 2;
    for (size_t k = 0; k < pairs; k += 2) {
        bounds.add(vertices[k]);
        odd.add(vertices[k + 1]);
    }
    if (pairs < vertices.size()) bounds.add(vertices.back());
    bounds.merge(odd);
    return bounds.grown();
}

// How far apart in x or in y two neighbours may be and still repeat at a tolerance: twice the reach of fuzzy equality,
// which leaves room for the rounding by which their distance in space can fall below the larger of those two gaps.
double repeat_reach(double tol) { return 2 * (std::max(tol, fuzzy_floor) + fuzzy_floor); }

// The larger of the gaps in x and in y, which fuzzy equality takes first: a NaN in x gives a NaN, which never repeats.
double gap_between(const st_coord& a, const st_coord& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// Drops the vertices that repeat the one kept before them, and gives the box of those left. Along most chains no two
// neighbours come near, and one pass that takes the box and the least gap then shows that nothing repeats.
mer drop_repeats(gx_te_chain& chain, double tol) {
    const std::span<gx_te_coord> vertices = coords_of(chain);
    tolerant_bounds bounds(vertices.front(), tol);
    double least_gap = infinity;
    for (size_t k = 1; k < vertices.size(); ++k) {
        bounds.add(vertices[k]);
        least_gap = std::min(least_gap, gap_between(vertices[k - 1], vertices[k]));
    }
    if (!(least_gap <= repeat_reach(bounds.tolerance()))) return bounds.grown();

    const auto repeats = [tol](const gx_te_coord& a, const gx_te_coord& b) {
        return same_fuzzy_point_3d(a, b, std::max({tol, a.tol, b.tol}));
    };
    keep_first(chain.coords, drop_near_neighbours(vertices, repeats));
    return tolerant_box(coords_of(chain), tol);
}

void turn_surfaces_into_spikes(nlst* parents) {
    for (gx_te_parent& parent : parents_in(parents)) {
        if (!gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE)) continue;
        gx_te_parent_flag_clear(parent, GX_TE_PARENT_SURFACE);
        gx_te_parent_flag_set(parent, GX_TE_PARENT_SPIKE);
    }
}

int mark(gx_te_chain& chain, chain_status status) {
    chain.status = status;
    return 1;
}

}  // namespace

void gx_te_geo_enlarge_mer(mer& box, double distance) {
    const double size = std::max({std::fabs(box.xmin), std::fabs(box.ymin), std::fabs(box.xmax), std::fabs(box.ymax)});
    const double reach = registered(distance, size);
    widen(box, reach, reach);
}

mer gx_te_geo_point_mer(const st_coord& point, double distance) {
    mer box = mer_of(point, point);
    widen(box, registered(distance, std::fabs(point.x)), registered(distance, std::fabs(point.y)));
    return box;
}

void gx_te_merge_z(st_coord& a, st_coord& b) {
    if (has_z(a) && has_z(b)) {
        a.z = b.z = (a.z + b.z) / 2;
    } else {
        a.z = b.z = has_z(a) ? a.z : has_z(b) ? b.z : VXGEO_ZNULL;
    }
}

void gx_te_geo_locate_vertices(chain_type type, std::span<const st_coord> points, std::span<gx_te_coord> vertices,
                               double end_tol, double vertex_tol) {
    if (points.empty()) return;
    const double tol = interior_tolerance(type, end_tol, vertex_tol);
    std::ranges::transform(points, vertices.begin(), [tol](const st_coord& p) { return gx_te_coord{p, tol}; });
    locate_ends(type, vertices.first(points.size()), end_tol);
}

int gx_te_geo_form_location(gx_te_chain& chain, std::span<const st_coord> points, double end_tol, double vertex_tol) {
    if (!is_live(chain) || points.empty()) return 1;
    owned_list<gx_te_coord> vertices;
    if (!vertices.resize_uninitialised(points.size())) return report.engine_memory();
    gx_te_geo_locate_vertices(chain.type, points, vertices.span(), end_tol, vertex_tol);
    chain.coords = vertices.release();
    return gx_te_cluster_clean_points(chain, true, engine_tolerance);
}

bool can_locate_as(const gx_te_chain& chain, const gx_te_chain& model, double end_tol, double vertex_tol) {
    return interior_tolerance(chain.type, end_tol, vertex_tol) == interior_tolerance(model.type, end_tol, vertex_tol);
}

int gx_te_geo_form_location_as(gx_te_chain& chain, const gx_te_chain& model, double end_tol, double vertex_tol) {
    const std::span<const gx_te_coord> located = coords_of(model);
    if (!is_live(chain) || located.empty()) return 1;
    owned_list<gx_te_coord> vertices;
    if (!vertices.resize_uninitialised(located.size())) return report.engine_memory();
    std::ranges::copy(located, vertices.span().begin());
    vertices.front().tol = vertices.back().tol = interior_tolerance(chain.type, end_tol, vertex_tol);
    locate_ends(chain.type, vertices.span(), end_tol);
    chain.coords = vertices.release();
    return gx_te_cluster_clean_points(chain, true, engine_tolerance);
}

int gx_te_geo_filter_seg(gx_te_chain& chain, std::span<st_coord>& points, double dist, double bend) {
    if (!is_live(chain) || points.empty()) return 1;
    switch (chain.type) {
        case chain_type::node: return 1;
        case chain_type::circle: return points.size() == 1 || mark(chain, chain_status::invalid);
        case chain_type::arc:
            if (points.size() != arc_points) return mark(chain, chain_status::invalid);
            fit_arc(chain, points);
            return 1;
        default: gx_te_geo_dist_filter_crd(points, dist, true); return gx_te_geo_bend_filter_crd(points, bend, true);
    }
}

void gx_te_geo_dist_filter_crd(std::span<st_coord>& points, double dist, bool three_d) {
    if (points.size() < 3 || !(dist > 0)) return;
    const st_coord first = points.front();
    points = points.first(drop_near_neighbours(points, nearer_than(dist, three_d)));
    points.front() = first;
}

void gx_te_geo_dist_filter_chain(gx_te_chain& chain, double dist, bool three_d) {
    const std::span<gx_te_coord> vertices = coords_of(chain);
    if (!is_live(chain) || vertices.size() < 3 || !(dist > 0)) return;
    const gx_te_coord first = vertices.front(), last = vertices.back();
    keep_first(chain.coords, std::max<size_t>(drop_near_neighbours(vertices, nearer_than(dist, three_d)), 2));
    coords_of(chain).front() = first;
    coords_of(chain).back() = last;
}

int gx_te_geo_bend_filter_crd(std::span<st_coord>& points, double tol, bool three_d) {
    return points.size() < 3 || !(tol > 0) || drop_slight_bends(points, points, tol, three_d);
}

int gx_te_geo_bend_filter_chain(gx_te_chain& chain, double tol, bool three_d) {
    std::span<gx_te_coord> vertices = coords_of(chain);
    if (!is_live(chain) || vertices.size() < 3 || !(tol > 0)) return 1;
    owned_list<st_coord> points;
    if (!gx_te_geo_get_coords(chain, points, false)) return report.engine_memory();
    if (!drop_slight_bends(vertices, points.span(), tol, three_d)) return 0;
    keep_first(chain.coords, vertices.size());
    return 1;
}

int gx_te_geo_filter_chain(gx_te_chain& chain, double dist, double bend, double clean_tol) {
    if (chain.type != chain_type::path && chain.type != chain_type::curve) return 1;
    const uint32_t before = count_of(chain.coords);
    gx_te_geo_dist_filter_chain(chain, dist, true);
    if (!gx_te_geo_bend_filter_chain(chain, bend, true)) return 0;
    return count_of(chain.coords) == before || gx_te_cluster_clean_points(chain, true, clean_tol);
}

int gx_te_geo_chain_path_check(gx_te_chain& chain, bool remove_duplicates, double tol) {
    if (!is_live(chain) || count_of(chain.coords) < 2) return mark(chain, chain_status::deleted);
    tol = std::max(engine_tolerance, tol);
    const mer box = remove_duplicates ? drop_repeats(chain, tol) : tolerant_box(coords_of(chain), tol);

    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (vertices.size() < 2) return mark(chain, chain_status::deleted);
    chain.mer = box;
    if (vertices.size() == 2) {
        chain.type = chain_type::line;
        return 1;
    }
    // Only a ring that retraces itself can be folded, so its area is needed only then.
    const bool flat_ring = same_fuzzy_point_3d(vertices.front(), vertices.back(), tol) &&
                           retraces_itself(vertices, tol) && std::fabs(gx_te_geo_chain_area(chain)) <= negligible_area;
    return !flat_ring || gx_te_geo_chain_spike_check(chain, nullptr, true, tol);
}

int gx_te_geo_chain_spike_check(gx_te_chain& chain, bool* is_spike, bool fold, double tol) {
    if (is_spike) *is_spike = false;
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (!is_live(chain) || vertices.size() < (is_node(chain) ? 1 : 2)) return mark(chain, chain_status::deleted);
    if (vertices.size() < 3) return 1;

    if (!retraces_itself(vertices, tol)) return 1;
    const size_t outward = (vertices.size() + 1) / 2;
    if (is_spike) *is_spike = true;
    if (outward > 2 && !fold) return 1;

    keep_first(chain.coords, outward);
    if (outward == 2) chain.type = chain_type::line;
    turn_surfaces_into_spikes(chain.left);
    turn_surfaces_into_spikes(chain.right);
    return gx_te_parents_list_transfer(chain, chain_side::both, chain_side::both);
}
