#include "engine/core/region_query.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cogo/orientation.hpp"
#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/parents.hpp"
#include "runtime/sort.hpp"

namespace {

// Noding may have moved a chain off its ring by the working tolerance.
constexpr double least_point_tolerance = 1.5 * default_work_tolerance;
// A face is placed by one vertex, so that must be clear of the ring even if a knot has drawn it further off.
constexpr double least_face_tolerance = 4 * least_point_tolerance;
// The parts of the point tolerance at which a chain that only nearly follows a ring is looked at again.
constexpr double near_miss_fractions[] = {1, 1e-1, 1e-2, 1e-3, 1e-5};
constexpr double least_telling_offset = 1e-3 * least_point_tolerance;
// Steps of the coordinates' rounding within which a point halfway along a segment may miss the segment.
constexpr double halfway_rounding_steps = 4;
// Each probe of a face's area costs a pass over its ring.
constexpr size_t most_area_probes = 8;

constexpr bool is_contact(region_relation relation) {
    return relation == region_relation::on_edge || relation == region_relation::on_vertex;
}

// Whether the ring's area holds what lies just east (or else just west) of a point on its boundary. Segments that pass
// within the tolerance of the point count as lying behind it.
template <class Point>
bool ring_covers_beside(const st_coord& point, bool east, std::span<const Point> ring, double tol) {
    bool covered = false;
    for (size_t i = 1; i < ring.size(); ++i) {
        const st_coord &from = ring[i - 1], &to = ring[i];
        const bool rises = to.y > point.y;
        if ((from.y > point.y) == rises || foot_on_segment(from, to, point).distance <= tol) continue;
        const bool passes_east = (cross(to - from, point - from) > 0) == rises;
        if (passes_east == east) covered = !covered;
    }
    return covered;
}

// How far rounding may have put a point halfway along a segment from the segment.
double halfway_rounding_at(const st_coord& point) {
    const double step = std::numeric_limits<double>::epsilon() * (std::fabs(point.x) + std::fabs(point.y));
    return halfway_rounding_steps * step;
}

// An offset no larger than the rounding of a point halfway along a chain tells nothing. Far from the origin that
// rounding exceeds the least telling offset.
double least_telling_offset_at(const st_coord& point) {
    return std::max(least_telling_offset, halfway_rounding_at(point));
}

double girth(const mer& box) { return (box.xmax - box.xmin) + (box.ymax - box.ymin); }

// The segment of the ring nearest to the point, by the index of its last vertex.
size_t nearest_segment(const st_coord& point, std::span<const gx_te_coord> ring) {
    const auto distance_to = [&](size_t k) { return foot_on_segment(ring[k - 1], ring[k], point).distance; };
    size_t nearest = 1;
    for (size_t k = 2; k < ring.size(); ++k) {
        if (distance_to(k) < distance_to(nearest)) nearest = k;
    }
    return nearest;
}

// Noding bends a ring's edge to pass through a node near it: a vertex within the point tolerance of the node has been
// moved onto it, and a segment that passes the node further from its ends has been cut there. A node by a corner may
// lie within the point tolerance of both segments at the corner and still bend only the one that it was cut into.
struct ring_bend {
    st_coord node;
    st_coord from, to;               // the segment nearest to the node
    std::optional<st_coord> vertex;  // the end of that segment that moves onto the node
};

std::optional<ring_bend> bend_towards(const st_coord& node, std::span<const gx_te_coord> ring) {
    const size_t k = nearest_segment(node, ring);
    ring_bend bend{node, ring[k - 1], ring[k], std::nullopt};
    if (foot_on_segment(bend.from, bend.to, node).distance > least_point_tolerance) return std::nullopt;
    const bool nearer_to_start = squared_distance(bend.from, node) <= squared_distance(bend.to, node);
    const st_coord& end = nearer_to_start ? bend.from : bend.to;
    if (distance_2d(end, node) <= least_point_tolerance) bend.vertex = end;
    return bend;
}

bool is_segment(const ring_bend& bend, const st_coord& from, const st_coord& to) {
    return (same_xy(bend.from, from) && same_xy(bend.to, to)) || (same_xy(bend.from, to) && same_xy(bend.to, from));
}

// How far right of the ring's nearest segment a point of a chain lies; 0 if that cannot be told. Noding has bent the
// ring's edge to pass through the given nodes, which the ring itself does not show.
double offset_from_bent_ring(const st_coord& point, std::span<const ring_bend> bends,
                             std::span<const gx_te_coord> ring) {
    const size_t nearest = nearest_segment(point, ring);
    st_coord from = ring[nearest - 1], to = ring[nearest];
    const vector_2d along = to - from;
    bool bent = false;
    for (const ring_bend& bend : bends) {
        st_coord* moved = nullptr;
        if (bend.vertex) {
            moved = same_xy(*bend.vertex, from) ? &from : same_xy(*bend.vertex, to) ? &to : nullptr;
        } else if (is_segment(bend, from, to)) {
            moved = dot(along, bend.node - point) < 0 ? &from : &to;
        }
        if (!moved) continue;
        bent = bent || !same_xy(*moved, bend.node);
        *moved = bend.node;
    }
    const bool is_beside = dot(along, point - from) > 0 && dot(along, to - point) > 0;
    return bent && is_beside ? cross(point - from, to - from) / norm(to - from) : 0;
}

// The parents of the input that a ring bounds; empty for a ring of no input.
std::span<const gx_te_parent> owners_of(const gx_te_chain& ring) {
    return parents_in(count_of(ring.right) > 0 ? ring.right : ring.left);
}

// Where a direction out of a node lies as one turns counterclockwise from a reference direction out of it.
enum class turn_class { same, first_half, opposite, second_half };

// Two points on one line through the node, compared exactly.
bool lie_on_one_side(const st_coord& node, const st_coord& a, const st_coord& b) {
    return compare_values(a.x, node.x) == compare_values(b.x, node.x) &&
           compare_values(a.y, node.y) == compare_values(b.y, node.y);
}

turn_class turn_class_of(const st_coord& node, const st_coord& reference, const st_coord& toward) {
    const int turn = exact_turn(node, reference, toward);
    if (turn != 0) return turn > 0 ? turn_class::first_half : turn_class::second_half;
    return lie_on_one_side(node, reference, toward) ? turn_class::same : turn_class::opposite;
}

// Whether the direction towards `a` comes before that towards `b`, turning counterclockwise round the node from the
// reference; nothing when the two are one direction.
std::optional<bool> comes_first(const st_coord& node, const st_coord& reference, const st_coord& a, const st_coord& b) {
    const turn_class class_a = turn_class_of(node, reference, a), class_b = turn_class_of(node, reference, b);
    if (class_a != class_b) return class_a < class_b;
    const int turn = exact_turn(node, a, b);
    if (turn == 0 || class_a == turn_class::same || class_a == turn_class::opposite) return std::nullopt;
    return turn > 0;
}

// An edge as it leaves a node: the vertex it runs to, and its side that lies clockwise of it there.
struct edge_leaving {
    st_coord toward;
    const nlst* clockwise_side;
};

std::optional<edge_leaving> leaving_at(const gx_te_chain& chain, const st_coord& node, bool at_start) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (vertices.size() < 2) return std::nullopt;
    const st_coord toward = at_start ? vertices[1] : vertices[vertices.size() - 2];
    if (same_xy(toward, node)) return std::nullopt;
    return edge_leaving{toward, at_start ? chain.right : chain.left};
}

bool covers_side(const nlst* side, const gx_te_parent& source) {
    return std::ranges::any_of(parents_in(side), [&](const gx_te_parent& parent) {
        return same_source(parent, source) && covers_its_side(parent);
    });
}

// Whether the source covers what lies just clockwise of the direction towards `toward` out of the node, as its edges
// that end there show. Those that it covers on one side only bound it, and the first of them counterclockwise tells.
// Nothing unless two of them end there, or when one leaves the node the way asked about.
std::optional<bool> covers_beside(std::span<const int32_t> rows, const nlst* chains, const gx_te_parent& source,
                                  const st_coord& node, const st_coord& toward) {
    std::optional<edge_leaving> first;
    int bounding = 0;
    for (const int32_t row : rows) {
        const gx_te_chain& edge = chain_at(chains, row);
        if (!is_live(edge) || covers_side(edge.left, source) == covers_side(edge.right, source)) continue;
        if (!is_straight(edge)) return std::nullopt;
        const std::span<const gx_te_coord> vertices = coords_of(edge);
        for (const bool at_start : {true, false}) {
            if (!same_xy(at_start ? vertices.front() : vertices.back(), node)) continue;
            const std::optional<edge_leaving> leaving = leaving_at(edge, node, at_start);
            if (!leaving) return std::nullopt;
            ++bounding;
            const std::optional<bool> earlier =
                first ? comes_first(node, toward, leaving->toward, first->toward) : std::optional<bool>{true};
            if (!earlier || turn_class_of(node, toward, leaving->toward) == turn_class::same) return std::nullopt;
            if (*earlier) first = leaving;
        }
    }
    if (bounding < 2) return std::nullopt;
    return covers_side(first->clockwise_side, source);
}

// Whether noding has merged the chain with an edge of the ring's input.
bool shares_a_source(const gx_te_chain& chain, const gx_te_chain& ring) {
    const std::span<const gx_te_parent> owners = owners_of(ring);
    const auto is_owner = [&](const gx_te_parent& parent) { return same_source(parent, owners.front()); };
    return owners.empty() || std::ranges::any_of(parents_in(chain.right), is_owner) ||
           std::ranges::any_of(parents_in(chain.left), is_owner);
}

// One query's points against one ring after another. Point is st_coord, or gx_te_coord for a chain's own vertices.
template <class Point>
class region_search {
public:
    region_search(gx_te_overlay_query& query, std::span<const Point> points, region_index& index)
        : query_(query),
          points_(points),
          index_(index),
          tolerance_(std::max(query.coords.empty() ? least_point_tolerance : least_face_tolerance, query.threshold)),
          closed_(!query.multi && same_fuzzy_point(points.front(), points.back(), engine_tolerance)) {}

    bool run() {
        scratch_list<uint32_t> rows;
        if (!find_candidates(rows)) return false;
        if (query_.own_overlaps && !check_own_overlap(rows.span())) return false;
        scratch_list<int32_t> hole_pids;
        for (const uint32_t row : rows) {
            const gx_te_chain& ring = chains_of(index_.chains())[row];
            if (is_passed_over(ring)) continue;
            const region_relation relation = relation_to(ring);
            if (out_of_memory_) return false;
            if (relation == region_relation::outside) continue;

            if (ring.type == chain_type::island) {
                if (!hole_pids.append(ring.pid)) return false;
            } else if (counts(ring, relation, hole_pids)) {
                if (!record(ring, relation)) return false;
                if (!query_.cutters && !query_.regions && query_.relation != region_relation::on_edge) break;
            }
        }
        return true;
    }

private:
    // Only a ring that reaches as far left as the query can hold it; and unless a point outside is forgiven, only
    // one that holds the first point.
    bool find_candidates(scratch_list<uint32_t>& rows) {
        if (!index_.has_rings(query_.mode)) return true;
        const box2d extent = extent_of_points();
        const box2d left_edge{extent.xmin, extent.ymin, extent.xmin, extent.ymax};
        const box2d window = widened(query_.touch ? left_edge : box_of(points_.front()), tolerance_);
        if (!index_.find(query_.mode, window, rows)) return false;
        const std::span<const gx_te_chain> chains = chains_of(index_.chains());
        rows.remove_where([&](uint32_t row) { return chains[row].mer.xmin > extent.xmin + tolerance_; });
        // By size rather than by left end, which for a hole that touches its exterior is a matter of rounding.
        sort_stably(rows, [&](uint32_t a, uint32_t b) { return girth(chains[a].mer) < girth(chains[b].mer); });
        return true;
    }

    // A face's extent is known from its walk, and a pass over a long ring is worth saving for each query.
    box2d extent_of_points() const {
        if (query_.coords_box && static_cast<const void*>(points_.data()) == query_.coords.data()) {
            return box_of(*query_.coords_box);
        }
        box2d extent = empty_box;
        for (const st_coord& point : points_) extent = united(extent, box_of(point));
        return extent;
    }

    bool is_passed_over(const gx_te_chain& ring) const {
        return !query_.own_feature && query_.coords.empty() && ring.pid == query_.chain->pid;
    }

    // An edge lies on its own ring, so one point of it tells whether other polygons of its input lie over it. If
    // noding has moved it off that ring, it could seem to lie in its own polygon, and nothing is concluded.
    bool check_own_overlap(std::span<const uint32_t> rows) {
        const std::span<const gx_te_chain> chains = chains_of(index_.chains());
        const auto is_own_exterior = [&](uint32_t row) {
            return is_passed_over(chains[row]) && chains[row].type == chain_type::region;
        };
        if (points_.size() < 2 || std::ranges::count_if(rows, is_own_exterior) < 2) return true;

        struct own_layers {
            const gx_te_chain* cover = nullptr;
            int contacts = 0, layers = 0;
        };
        const auto layers_at = [&](const st_coord& probe) {
            own_layers found;
            for (const uint32_t row : rows) {
                if (!is_passed_over(chains[row])) continue;
                const region_relation relation = locate(probe, chains[row]);
                if (is_contact(relation)) ++found.contacts;
                if (chains[row].type == chain_type::island) {
                    if (relation == region_relation::inside || is_contact(relation)) --found.layers;
                } else if (relation == region_relation::inside) {
                    ++found.layers;
                    found.cover = &chains[row];
                }
            }
            return found;
        };
        // A point that lies on the ring of another polygon as well as on its own tells nothing of that polygon, so the
        // later segments are tried until one lies on a single ring.
        own_layers own = layers_at(halfway(points_[0], points_[1]));
        for (size_t i = 2; own.contacts > 1 && i < points_.size(); ++i) {
            const own_layers later = layers_at(halfway(points_[i - 1], points_[i]));
            if (later.contacts == 1) own = later;
        }
        return !out_of_memory_ && (own.contacts == 0 || own.layers <= 0 || record(*own.cover, region_relation::inside));
    }

    // What runs along an exterior cannot lie in a hole of that same polygon.
    bool counts(const gx_te_chain& region, region_relation relation, scratch_list<int32_t>& hole_pids) const {
        if (relation == region_relation::inside) return !gx_te_walk_chain_overlay_hole_isl(hole_pids, region.pid);
        return closed_ || query_.line_boundary;
    }

    bool asks_about_area() const { return !query_.touch && !query_.line_boundary && points_.size() >= min_ring_points; }

    bool record(const gx_te_chain& region, region_relation relation) {
        if (relation != region_relation::inside && !query_.touch) {
            relation = query_.line_boundary ? region_relation::along_boundary : region_relation::inside;
        }
        query_.relation = relation;
        query_.region_pid = region.pid;
        query_.region_id = region.id;
        return (!query_.cutters || append(*query_.cutters, region.pid)) &&
               (!query_.regions || query_.regions->append({region.id, relation}));
    }

    // Outside, inside, or on_edge when the query only runs along the ring.
    region_relation relation_to(const gx_te_chain& ring) {
        const bool is_hole = ring.type == chain_type::island;
        const bool identical = is_identical_to(ring);
        if (!identical) {
            region_relation relation = relation_of_vertices(ring, is_hole);
            if (relation == region_relation::on_edge && query_.coords.empty() &&
                !shares_a_source(*query_.chain, ring)) {
                relation = relation_of_near_miss(ring);
            }
            if (relation != region_relation::on_edge) return relation;
        }
        if (query_.own_feature && is_hole) return region_relation::outside;
        if (query_.own_feature && points_.size() == 1) return region_relation::inside;
        if (identical) return asks_about_area() ? region_relation::inside : region_relation::on_edge;
        return closed_ ? relation_of_interior(ring) : region_relation::on_edge;
    }

    bool is_identical_to(const gx_te_chain& ring) const {
        if constexpr (std::is_same_v<Point, st_coord>) {
            return closed_ && gx_te_walk_chain_overlay_identical(ring, points_);
        }
        return false;
    }

    region_relation relation_of_vertices(const gx_te_chain& ring, bool is_hole) {
        bool touched = false, strayed = false;
        for (size_t k = 0; k < points_.size(); ++k) {
            const size_t along = index_.locator().vertices_in_turn(ring, points_.subspan(k));
            touched = touched || along > 0;
            k += along;
            if (k == points_.size()) break;
            const st_coord point = points_[k];
            region_relation relation = locate(point, ring);
            const bool is_end = points_.size() > 1 && (k == 0 || k + 1 == points_.size());
            if (!is_contact(relation) && is_end && is_node_of(ring, point)) relation = region_relation::on_vertex;
            if (relation == region_relation::inside) return relation;
            (is_contact(relation) ? touched : strayed) = true;
            if (strayed && !query_.touch) return region_relation::outside;
        }
        // To touch a hole from outside is not to lie in it.
        return touched && !(is_hole && strayed) ? region_relation::on_edge : region_relation::outside;
    }

    // Clustering may move a vertex of the ring further than the point tolerance, and the ring does not show that. An
    // end of a chain where one of the ring's edges ends lies on it all the same. A lone point only decides a point
    // result, which such a move cannot turn into a face gained or lost.
    bool is_node_of(const gx_te_chain& ring, const st_coord& point) {
        if (!boxes_meet(box_of(point), box_of(ring.mer))) return false;
        const std::optional<bool> is_shared = index_.has_edge_ending_at(ring.pid, point);
        if (!is_shared) out_of_memory_ = true;
        return is_shared.value_or(false);
    }

    // From the ring as it has been bent to meet the ends of the chain; 0 if it has not been.
    double furthest_offset_from(const gx_te_chain& ring) {
        scratch_list<ring_bend, 2> bends;
        for (const st_coord& end : {points_.front(), points_.back()}) {
            const std::optional<bool> is_shared = index_.has_edge_ending_at(ring.pid, end);
            if (!is_shared) out_of_memory_ = true;
            if (!is_shared.value_or(false)) continue;
            const std::optional<ring_bend> bend = bend_towards(end, vertices_for(end, ring));
            if (bend && !bends.append(*bend)) out_of_memory_ = true;
        }
        double furthest = 0;
        for (size_t i = 1; i < points_.size() && !bends.empty(); ++i) {
            const st_coord probe = halfway(points_[i - 1], points_[i]);
            const double offset = offset_from_bent_ring(probe, bends.span(), vertices_for(probe, ring));
            if (std::fabs(offset) > std::fabs(furthest)) furthest = offset;
        }
        return furthest;
    }

    // Whether the ring's input covers the chain, as the noded edges of that input at the chain's ends show. The
    // chain meets no edge but at its ends, so it lies in one sector there, bounded by two of the input's edges.
    std::optional<bool> covered_at_ends(const gx_te_chain& ring) {
        const std::span<const gx_te_parent> owners = owners_of(ring);
        const std::span<const gx_te_coord> vertices = coords_of(*query_.chain);
        if (owners.empty() || !is_straight(*query_.chain) || vertices.size() < 2) return std::nullopt;
        const std::optional<bool> single = index_.has_one_exterior(owners.front());
        if (!single) out_of_memory_ = true;
        if (!single.value_or(false)) return std::nullopt;
        std::optional<bool> covered;
        for (const bool at_start : {true, false}) {
            const st_coord& node = at_start ? vertices.front() : vertices.back();
            const std::optional<edge_leaving> leaving = leaving_at(*query_.chain, node, at_start);
            const std::optional<std::span<const int32_t>> rows = index_.edges_ending_at(node);
            if (!rows) out_of_memory_ = true;
            if (!leaving || !rows) continue;
            const std::optional<bool> found =
                covers_beside(*rows, index_.chains(), owners.front(), node, leaving->toward);
            if (found && covered && *found != *covered) return std::nullopt;
            if (found) covered = found;
        }
        return covered;
    }

    // A chain can keep within the tolerance of a ring and still be too far from it to have been merged. The sliver
    // between them is then a face, and the chain has a side: that of its part furthest from the ring.
    region_relation relation_of_near_miss(const gx_te_chain& ring) {
        if (points_.size() < 2) return region_relation::on_edge;
        if (const std::optional<bool> covered = covered_at_ends(ring)) {
            const bool inside = *covered != (ring.type == chain_type::island);
            return inside ? region_relation::inside : region_relation::outside;
        }
        const double offset = furthest_offset_from(ring);
        if (std::fabs(offset) > least_telling_offset_at(points_.front()) && std::fabs(offset) < tolerance_) {
            return offset > 0 ? region_relation::inside : region_relation::outside;
        }
        for (const double fraction : near_miss_fractions) {
            for (size_t i = 1; i < points_.size(); ++i) {
                const st_coord probe = halfway(points_[i - 1], points_[i]);
                const region_relation relation =
                    locate_in_ring(probe, vertices_for(probe, ring), fraction * tolerance_);
                if (relation == region_relation::inside || relation == region_relation::outside) return relation;
            }
        }
        return region_relation::on_edge;
    }

    // For a closed query that has no vertex inside the ring.
    region_relation relation_of_interior(const gx_te_chain& ring) {
        for (size_t i = 1; i < points_.size(); ++i) {
            const region_relation relation = locate(halfway(points_[i - 1], points_[i]), ring);
            if (relation == region_relation::inside) return relation;
            if (!is_contact(relation) && !query_.touch) return region_relation::outside;
        }
        return asks_about_area() ? relation_of_area(ring) : region_relation::on_edge;
    }

    // The whole query runs along the ring, so its area lies on one side of it. That shows beside any segment, except
    // where the area is itself thinner than the tolerance. Tall segments are tried first.
    region_relation relation_of_area(const gx_te_chain& ring) {
        const auto rise = [&](size_t i) { return points_[i].y - points_[i - 1].y; };
        scratch_list<size_t, most_area_probes + 1> tallest;
        double turn = 0;
        for (size_t i = 1; i < points_.size(); ++i) {
            turn += cross(points_[i - 1] - points_[0], points_[i] - points_[0]);
            if (rise(i) == 0 || !tallest.append(i)) continue;
            sort_stably(tallest, [&](size_t a, size_t b) { return std::fabs(rise(a)) > std::fabs(rise(b)); });
            tallest.keep_first(most_area_probes);
        }
        if (turn == 0) return region_relation::on_edge;
        for (const size_t i : tallest) {
            const bool area_lies_east = (turn < 0) == (rise(i) > 0);
            const st_coord probe = halfway(points_[i - 1], points_[i]);
            if (!ring_covers_beside(probe, area_lies_east, points_, tolerance_)) continue;
            const bool covered = ring_covers_beside(probe, area_lies_east, vertices_for(probe, ring), tolerance_);
            return covered ? region_relation::inside : region_relation::outside;
        }
        return region_relation::outside;  // a mere sliver
    }

    region_relation locate(const st_coord& point, const gx_te_chain& ring) {
        if (!boxes_meet(widened(box_of(point), tolerance_), box_of(ring.mer))) return region_relation::outside;
        const std::optional<region_relation> relation = index_.locator().locate(ring, point, tolerance_);
        if (!relation) out_of_memory_ = true;
        return relation.value_or(region_relation::undecided);
    }

    std::span<const gx_te_coord> vertices_for(const st_coord& point, const gx_te_chain& ring) {
        const auto vertices = index_.locator().shortened_for(ring, point, tolerance_);
        if (!vertices) out_of_memory_ = true;
        return vertices.value_or(coords_of(ring));
    }

    gx_te_overlay_query& query_;
    std::span<const Point> points_;
    region_index& index_;
    double tolerance_;
    bool closed_;
    bool out_of_memory_ = false;
};

template <class Point>
bool search_regions(gx_te_overlay_query& query, std::span<const Point> points, region_index& index) {
    if (points.size() != 2) return points.empty() || region_search<Point>(query, points, index).run();
    // Both ends of a single segment may lie on a ring that the segment itself does not follow.
    const st_coord with_middle[] = {points[0], halfway(points[0], points[1]), points[1]};
    return region_search<st_coord>(query, with_middle, index).run();
}

template <class Point>
size_t least_point(std::span<const Point> points) {
    const auto before = [](const st_coord& a, const st_coord& b) { return gx_te_walk_point_compare(a, b) < 0; };
    return static_cast<size_t>(std::min_element(points.begin(), points.end(), before) - points.begin());
}

}  // namespace

bool region_index::has_rings(region_mode mode) const {
    return has_chains(chains_) && gx_te_walk_overlay_get_next_region(mode, chain_at(chains_, universe_row)) > 0;
}

bool region_index::load(region_mode mode, ring_set& rings) const {
    int32_t bound = row_count(chains_);
    int32_t row = gx_te_walk_overlay_get_next_region(mode, chain_at(chains_, universe_row));
    while (row > universe_row && row < bound) {
        const gx_te_chain& ring = chain_at(chains_, row);
        const bool usable = is_region(ring) && count_of(ring.coords) >= min_ring_points && bounds_an_area(ring);
        if (usable && !rings.rows.append(row)) return false;
        bound = std::exchange(row, gx_te_walk_overlay_get_next_region(mode, ring));
    }
    return rings.boxes.build(rings.rows.size(), box_layout::scattered,
                             [&](uint32_t place) { return box_of(chain_at(chains_, rings.rows[place]).mer); });
}

// A polygon whose ring noding has folded up into a spike is left with edges that cover neither side, and so covers
// nothing anywhere. Its ring still encloses a sliver, but nothing of the result lies in that, and what runs beside it
// must not seem to.
bool region_index::list_folded_sources() {
    owned_list<gx_te_parent>& sources = folded_sources_;
    if (!has_chains(chains_)) return true;
    const auto each_edge_parent = [&](auto take) {
        for (const gx_te_chain& edge : chains_after_sentinel(chains_)) {
            if (!is_live(edge) || is_region(edge)) continue;
            for (const nlst* side : {edge.left, edge.right}) {
                if (!std::ranges::all_of(parents_in(side), take)) return false;
            }
        }
        return true;
    };
    // A folded source has a spike's edge that covers neither side. Mostly there is none, and nothing to sort.
    const bool none_folded = each_edge_parent([](const gx_te_parent& parent) {
        return !gx_te_parent_flag_test(parent, GX_TE_PARENT_SPIKE) || covers_its_side(parent);
    });
    if (none_folded) return true;
    const bool listed = each_edge_parent([&](const gx_te_parent& parent) {
        return !gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE | GX_TE_PARENT_SPIKE) || sources.append(parent);
    });
    if (!listed) return false;
    sort_stably(sources.span(), source_before);
    size_t folded = 0;
    for (size_t first = 0, next = 0; first < sources.size(); first = next) {
        bool covers = false;
        for (next = first; next < sources.size() && same_source(sources[next], sources[first]); ++next) {
            covers = covers || covers_its_side(sources[next]);
        }
        if (!covers) sources[folded++] = sources[first];
    }
    sources.keep_first(folded);
    return true;
}

bool region_index::bounds_an_area(const gx_te_chain& ring) const {
    const std::span<const gx_te_parent> owners = owners_of(ring);
    return owners.empty() || !std::ranges::binary_search(folded_sources_.span(), owners.front(), source_before);
}

region_index::ring_set* region_index::loaded(region_mode mode) {
    if (!folded_listed_) return nullptr;
    std::optional<ring_set>& rings = sets_[static_cast<size_t>(mode)];
    if (!rings && !load(mode, rings.emplace())) {
        rings.reset();
        return nullptr;
    }
    return &*rings;
}

bool region_index::find(region_mode mode, const box2d& box, scratch_list<uint32_t>& rows) {
    ring_set* const rings = loaded(mode);
    if (!rings || !rings->boxes.rows_meeting(box, rows)) return false;
    for (uint32_t& place : rows) place = static_cast<uint32_t>(rings->rows[place]);
    return true;
}

bool region_index::list_edge_ends() {
    if (!edge_ends_.reserve(2 * uint64_t{count_of(chains_)})) return false;
    for (const gx_te_chain& chain : chains_after_sentinel(chains_)) {
        if (!is_live(chain) || !is_straight(chain) || coords_of(chain).empty()) continue;
        for (const gx_te_coord& end : {coords_of(chain).front(), coords_of(chain).back()}) {
            if (!edge_ends_.append({end.x, end.y, static_cast<int32_t>(&chain - chains_of(chains_).data())})) {
                return false;
            }
        }
    }
    sort_stably(edge_ends_.span(), std::less<>());
    return true;
}

std::optional<std::span<const int32_t>> region_index::edges_ending_at(const st_coord& point) {
    if (!edge_ends_.get() && !list_edge_ends()) return std::nullopt;
    const std::span<const edge_end> ends = edge_ends_.span();
    const std::pair key{point.x, point.y};
    const auto first = std::lower_bound(ends.begin(), ends.end(), key, [](const edge_end& end, const auto& at) {
        return std::pair{end.x, end.y} < at;
    });
    const auto last = std::upper_bound(first, ends.end(), key, [](const auto& at, const edge_end& end) {
        return at < std::pair{end.x, end.y};
    });
    found_ends_.clear();
    for (auto end = first; end != last; ++end) {
        // A closed chain ends at the point twice.
        const bool repeated = !found_ends_.empty() && found_ends_.back() == end->row;
        if (!repeated && !found_ends_.append(end->row)) return std::nullopt;
    }
    return found_ends_.span();
}

std::optional<bool> region_index::has_one_exterior(const gx_te_parent& source) {
    if (!exterior_sources_.get()) {
        if (!exterior_sources_.reserve(1)) return std::nullopt;
        for (const gx_te_chain& ring : chains_after_sentinel(chains_)) {
            if (ring.type != chain_type::region || owners_of(ring).empty()) continue;
            if (!exterior_sources_.append(owners_of(ring).front())) return std::nullopt;
        }
        sort_stably(exterior_sources_.span(), source_before);
    }
    const std::span<const gx_te_parent> sources = exterior_sources_.span();
    const auto [first, last] = std::equal_range(sources.begin(), sources.end(), source, source_before);
    return last - first == 1;
}

std::optional<bool> region_index::is_one_polygon(region_mode mode) {
    const ring_set* const rings = loaded(mode);
    if (!rings) return std::nullopt;
    const auto is_exterior = [&](int32_t row) { return chain_at(chains_, row).type == chain_type::region; };
    return std::ranges::count_if(rings->rows, is_exterior) == 1;
}

std::optional<bool> region_index::has_edge_ending_at(int32_t pid, const st_coord& point) {
    const std::optional<std::span<const int32_t>> rows = edges_ending_at(point);
    if (!rows) return std::nullopt;
    return std::ranges::any_of(*rows, [&](int32_t row) { return chain_at(chains_, row).pid == pid; });
}

int gx_te_walk_chain_overlay_reg(gx_te_overlay_query& query, region_index& regions) {
    query.relation = region_relation::outside;
    query.region_pid = -1;
    query.region_id = no_row;
    if (!query.coords.empty()) return search_regions(query, query.coords, regions);

    if (!query.chain || !(is_live(*query.chain) || query.chain->status == chain_status::region)) return 1;
    if (!is_curved(*query.chain)) return search_regions(query, coords_of(*query.chain), regions);
    owned_list<st_coord> stroke;
    return gx_te_geo_get_coords(*query.chain, stroke, true) && search_regions<st_coord>(query, stroke.span(), regions);
}

std::optional<region_relation> gx_te_walk_chain_overlay(gx_te_overlay_query query, region_index& regions) {
    if (!gx_te_walk_chain_overlay_reg(query, regions)) return std::nullopt;
    return query.relation;
}

int32_t gx_te_walk_overlay_get_next_region(region_mode mode, const gx_te_chain& chain) {
    return mode == region_mode::targets ? chain.fore : mode == region_mode::cutters ? chain.back : chain.free;
}

bool gx_te_walk_chain_overlay_identical(const gx_te_chain& region, std::span<const st_coord> points) {
    const std::span<const gx_te_coord> vertices = coords_of(region);
    if (points.size() != vertices.size() || points.size() < min_ring_points) return false;
    const size_t corners = points.size() - 1;
    const size_t first_point = least_point(points), first_vertex = least_point(vertices);
    const auto match = [&](size_t stride) {
        size_t point = first_point % corners, vertex = first_vertex % corners;
        for (size_t matched = 0; matched < corners; ++matched) {
            if (!same_fuzzy_point(points[point], vertices[vertex], default_work_tolerance)) return false;
            point = (point + 1) % corners;
            vertex = (vertex + stride) % corners;
        }
        return true;
    };
    return match(1) || match(corners - 1);
}

bool gx_te_walk_chain_overlay_hole_isl(scratch_list<int32_t>& hole_pids, int32_t pid) {
    int32_t* const found = std::find(hole_pids.begin(), hole_pids.end(), pid);
    if (found == hole_pids.end()) return false;
    *found = hole_pids.back();
    hole_pids.pop_back();
    return true;
}

int gx_te_walk_point_compare(const st_coord& a, const st_coord& b) {
    return a.x != b.x ? compare_values(a.x, b.x) : compare_values(a.y, b.y);
}
