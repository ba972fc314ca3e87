// The hull by two monotone chains. With the points sorted from left to right, the upper chain keeps those at which it
// does not turn left; the lower chain is then made from the rest. Together they run clockwise.
//
//            o-----o-----o
//     first o             \         points in line stay on the upper chain, but not on the lower one
//            \             o last
//             o-----------/
//
// Sorting is the costly part, so a large input first loses all that lies within the hull of a sample.
#include "engine/formation/convex_hull.hpp"

#include "cogo/segment.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/nested_run.hpp"
#include "engine/formation/output_feature.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/noding.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_node_ff"};

// The key of a point that is no vertex of the hull.
constexpr int32_t off_hull = -1;
// Fewer points are their own hull, in any order.
constexpr uint32_t least_points_to_scan = 4;
// One vertex in this many goes into the sample.
constexpr uint32_t sample_stride = 64;

struct gx_te_hull_point {
    const gx_te_coord* coord;
    int32_t chain;           // its row
    int32_t key = off_hull;  // rises along the hull
};
using hull_points = scratch_list<gx_te_hull_point>;

bool gx_te_hull_point_compare_xy(const gx_te_hull_point& a, const gx_te_hull_point& b) {
    return a.coord->x != b.coord->x ? a.coord->x < b.coord->x : a.coord->y < b.coord->y;
}

bool gx_te_hull_point_compare_key(const gx_te_hull_point& a, const gx_te_hull_point& b) { return a.key < b.key; }

// In sorted points; the first and the last stay.
void drop_duplicates(hull_points& points) {
    const gx_te_hull_point last = points.back();
    uint32_t kept = 1;
    for (const gx_te_hull_point& point : points.span().subspan(1, points.size() - 2)) {
        if (!same_fuzzy_point(*point.coord, *points[kept - 1].coord, engine_tolerance) &&
            !same_fuzzy_point(*point.coord, *last.coord, engine_tolerance)) {
            points[kept++] = point;
        }
    }
    points[kept++] = last;
    points.keep_first(kept);
}

// The rows of one chain from the first point to the last, over the points that have no key yet. A point leaves the
// chain when is_dent(the clockwise area of the triangle with its neighbours).
template <class IsDent>
bool scan_chain(const hull_points& points, scratch_list<int32_t>& chain, IsDent is_dent) {
    chain.clear();
    const auto coord_from_top = [&](uint32_t depth) { return points[chain[chain.size() - depth]].coord; };
    for (uint32_t row = 0; row < points.size(); ++row) {
        if (points[row].key != off_hull && row != 0 && row != points.size() - 1) continue;
        while (chain.size() >= 2 &&
               is_dent(gx_te_cogo_triangle_area(coord_from_top(1), points[row].coord, coord_from_top(2)))) {
            chain.pop_back();
        }
        if (!chain.append(static_cast<int32_t>(row))) return false;
    }
    return true;
}

// Leaves only the hull's vertices, clockwise from the lowest of the leftmost.
int gx_te_hull_compute(hull_points& points) {
    if (points.size() < least_points_to_scan) return 1;
    sort_stably(points, gx_te_hull_point_compare_xy);
    drop_duplicates(points);

    scratch_list<int32_t> chain;
    int32_t next_key = 0;
    if (!scan_chain(points, chain, [](double area) { return area < 0; })) return 0;
    for (const int32_t row : chain) points[row].key = next_key++;
    if (!scan_chain(points, chain, [](double area) { return area >= 0; })) return 0;
    for (uint32_t i = chain.size() - 2; i > 0; --i) points[chain[i]].key = next_key++;

    points.remove_where([](const gx_te_hull_point& point) { return point.key == off_hull; });
    sort_stably(points, gx_te_hull_point_compare_key);
    return 1;
}

// Tells cheaply whether a point lies strictly within a hull. It remembers where in the fan of triangles round the first
// vertex the last point was, as the vertices of a line lie near each other.
class hull_interior {
public:
    explicit hull_interior(std::span<const gx_te_hull_point> hull) : hull_(hull) {}

    bool contains(const st_coord& p) {
        if (hull_.size() < least_points_to_scan) return false;
        if (!is_in_wedge(p)) {
            const auto spokes = hull_.subspan(2, hull_.size() - 3);
            const auto beyond = std::partition_point(spokes.begin(), spokes.end(), [&](const gx_te_hull_point& spoke) {
                return is_right_of(*hull_[0].coord, *spoke.coord, p);
            });
            wedge_ = 1 + static_cast<size_t>(beyond - spokes.begin());
            if (!is_in_wedge(p)) return false;
        }
        return is_right_of(corner(wedge_), corner(wedge_ + 1), p);
    }

private:
    static bool is_right_of(const st_coord& from, const st_coord& to, const st_coord& p) {
        return cross(to - from, p - from) < 0;
    }
    const st_coord& corner(size_t i) const { return *hull_[i].coord; }
    bool is_in_wedge(const st_coord& p) const {
        return is_right_of(corner(0), corner(wedge_), p) && is_right_of(corner(wedge_ + 1), corner(0), p);
    }

    std::span<const gx_te_hull_point> hull_;
    size_t wedge_ = 1;
};

// Appends the stored vertices of the live lines and nodes for which is_wanted(vertex) holds.
template <class IsWanted>
bool gather_vertices(const nlst* chains, hull_points& points, IsWanted is_wanted) {
    for (int32_t row = first_chain_row; row < row_count(chains); ++row) {
        const gx_te_chain& chain = chain_at(chains, row);
        if (!is_live(chain) || is_region(chain)) continue;
        for (const gx_te_coord& vertex : coords_of(chain)) {
            if (is_wanted(vertex) && !points.append({&vertex, row})) return false;
        }
    }
    return true;
}

bool find_hull(const nlst* chains, hull_points& hull) {
    hull_points sample;
    uint32_t seen = 0;
    if (!gather_vertices(chains, sample, [&](const st_coord&) { return ++seen % sample_stride == 0; }) ||
        !gx_te_hull_compute(sample)) {
        return false;
    }
    hull_interior interior(sample.span());
    return gather_vertices(chains, hull, [&](const st_coord& vertex) { return !interior.contains(vertex); }) &&
           gx_te_hull_compute(hull);
}

// A hull without width is no ring: only its two extreme points stay.
void reduce_if_flat(hull_points& hull) {
    const auto farthest_from = [&](const gx_te_hull_point& from) {
        return *std::ranges::max_element(
            hull, {}, [&](const gx_te_hull_point& point) { return squared_distance(*from.coord, *point.coord); });
    };
    const gx_te_hull_point end = farthest_from(hull.front());
    const gx_te_hull_point start = farthest_from(end);
    const vector_2d along = *end.coord - *start.coord;
    const double limit = engine_tolerance * norm(along);
    if (std::ranges::all_of(hull,
                            [&](const auto& p) { return std::fabs(cross(along, *p.coord - *start.coord)) <= limit; })) {
        hull[0] = start;
        hull[1] = end;
        hull.keep_first(2);
    }
}

// The parents of every chain that has a vertex on the hull.
bool collect_hull_parents(const nlst* chains, const hull_points& hull, parent_list& parents) {
    const owned<uint8_t[]> collected = gx_te_bitmap_alloc(row_count(chains));
    if (!collected) return report.engine_memory();
    for (const gx_te_hull_point& point : hull) {
        if (bit_is_set(collected.get(), point.chain)) continue;
        set_bit(collected.get(), point.chain);
        if (!gx_te_collect_parents(chain_at(chains, point.chain), parents.slot(), chain_side::both, false)) {
            return false;
        }
    }
    gx_te_parents_compress(parents.get());
    return true;
}

// A node, a line or a closed path.
bool trace_hull(const hull_points& hull, gx_te_chain& chain) {
    chain.type = hull.size() == 1 ? chain_type::node : hull.size() == 2 ? chain_type::line : chain_type::path;
    for (const gx_te_hull_point& point : hull) {
        if (!append(chain.coords, *point.coord)) return false;
    }
    if (chain.type == chain_type::path && !append(chain.coords, *hull.front().coord)) return false;
    return gx_te_cluster_clean_points(chain, true, engine_tolerance);
}

// Replaces all chains by the hull, and forms that as the one input of a nested run.
int gx_te_encode_chain_convex_hull(nlst* chains, hull_points& hull, gx_te_rules& rules) {
    parent_list parents;
    owned_chain chain;
    if (!collect_hull_parents(chains, hull, parents)) return 0;
    if (hull.size() > 2) reduce_if_flat(hull);
    if (!trace_hull(hull, chain) || !gx_te_geo_chain_list_reset(chains)) return 0;
    if (!is_live(chain)) return 1;
    if (!gx_te_insert_parents(chain, parents.get(), chain_side::both, true)) return 0;

    gx_te_rules nested = nested_rules(rules, GX_TE_SINGLE, GX_TE_SECONDARY_LINEAR);
    nested.intersect_mode = nested.nested = 0;
    if (chain.type == chain_type::node) nested.topology = GX_TE_TOPOLOGY_NODE;
    if (chain.type == chain_type::line) nested.topology = GX_TE_TOPOLOGY_LINEAR;

    constexpr loop_treatment keep_loops{chain_side::both, loop_role_keep_all};
    bool was_cut = false;
    const bool loaded =
        chain.type == chain_type::path
            ? gx_te_intersect_chain_self_cross(chain, chains, rules.tol.same_tol, keep_loops, nested, was_cut)
            : move_chain_to(chains, chain);
    if (!loaded) return 0;
    const int formed = gx_te_assemble_chains(chains, &nested);
    rules.stats = nested.stats;
    return formed;
}

}  // namespace

int gx_te_output_convex_hull(nlst* chains, gx_te_rules& rules) {
    hull_points hull;
    if (!find_hull(chains, hull)) return report.engine_memory();
    if (hull.empty()) return 1;
    if (rules.topology != GX_TE_TOPOLOGY_NODE) return gx_te_encode_chain_convex_hull(chains, hull, rules);

    output_feature feature(rules);
    for (const gx_te_hull_point& point : hull) {
        if (!feature.add_parents_of(chain_at(chains, point.chain)) || !feature.add_point(*point.coord)) return 0;
    }
    return feature.hand_over();
}
