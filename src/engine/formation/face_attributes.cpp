#include "engine/formation/face_attributes.hpp"

#include <algorithm>

#include "cogo/ring.hpp"
#include "cogo/tolerance.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_walk_form"};

// A face no larger than this may be no more than a line, and keeps a line's parents.
constexpr double hairline_area = 1e-10;
constexpr double widest_sliver = 10 * default_work_tolerance;

const nlst* parents_facing(const gx_te_chain& chain, const gx_te_poly& ring) {
    return side_facing(chain, ring) == chain_side::right ? chain.right : chain.left;
}

// The box of a ring's points, grown as they come, and the first of them at its largest x, which starts the ray that
// places a hole. Kept apart from the record until the end: a store into the record might alias the points, and would
// have them read again each turn. The lower bounds and ymax stay put on a tie, which saves a register copy for each
// coordinate; the points are finite, and those bounds are only compared. The largest x is taken exactly as std::max
// would.
class ring_bounds {
public:
    explicit ring_bounds(const gx_te_poly& ring)
        : xmin_(ring.mer.xmin),
          ymin_(ring.mer.ymin),
          xmax_(ring.mer.xmax),
          ymax_(ring.mer.ymax),
          xmax_before_(ring.mer.xmax) {}

    void add(const st_coord& point) {
        xmin_ = xmin_ < point.x ? xmin_ : point.x;
        ymin_ = ymin_ < point.y ? ymin_ : point.y;
        ymax_ = ymax_ > point.y ? ymax_ : point.y;
        xmax_ = std::max(xmax_, point.x);
    }

    // The points are all those added, in turn. The first at the largest x is found in a pass of its own, so that
    // adding keeps no branch.
    void store(gx_te_poly& ring, std::span<const st_coord> points) const {
        if (xmax_ > xmax_before_) {
            ring.yxmax = std::ranges::find_if(points, [this](const st_coord& point) { return point.x == xmax_; })->y;
        }
        ring.mer.xmin = xmin_;
        ring.mer.ymin = ymin_;
        ring.mer.xmax = xmax_;
        ring.mer.ymax = ymax_;
    }

private:
    double xmin_, ymin_, xmax_, ymax_;
    double xmax_before_;
};

// The doubled area of a ring as clockwise_doubled_area finds it, summed as its points come: term by term in the same
// order, so that it is the same number without a second pass over the ring. The points are finite, so the first point,
// taken again after start(), adds nothing.
class ring_area_sum {
public:
    void start(const st_coord& first) {
        previous_x_ = first.x;
        first_y_ = first.y;
        previous_rise_ = first.y - first_y_;
    }

    void add(const st_coord& point) {
        const double rise = point.y - first_y_;
        doubled_area_ += (point.x - previous_x_) * (rise + previous_rise_);
        previous_x_ = point.x;
        previous_rise_ = rise;
    }

    double doubled_area() const { return doubled_area_; }

private:
    double previous_x_ = 0, first_y_ = 0, previous_rise_ = 0;
    double doubled_area_ = 0;
};

// The first point of each chain is the last of the one before, which it replaces; so the bounds and the area take each
// point of the course but its last, and the ring's own last point is left to the caller.
template <class Point, class List>
bool extend_ring(List& ring, std::span<Point> course, bool reversed, ring_bounds& bounds, ring_area_sum& area) {
    if (course.empty()) return true;
    const size_t last = course.size() - 1;
    if (ring.empty()) area.start(course[reversed ? last : 0]);
    const size_t first = ring.empty() ? 0 : ring.size() - 1;
    if (!ring.resize_uninitialised(uint64_t{first} + course.size())) return false;
    st_coord* const out = &ring[first];
    for (size_t i = 0; i < last; ++i) {
        const st_coord& point = course[reversed ? last - i : i];
        out[i] = point;
        bounds.add(point);
        area.add(point);
    }
    out[last] = course[reversed ? 0 : last];
    return true;
}

// The area within the points, positive clockwise, from their doubled area; 0 unless they form a closed ring of at
// least four.
double ring_area_of(std::span<const st_coord> points, double doubled_area) {
    if (points.size() < min_ring_points || !same_fuzzy_point(points.front(), points.back(), engine_tolerance)) return 0;
    return doubled_area / 2;
}

bool measure(gx_te_poly& ring, face_walk& walk) {
    walk.points.clear();
    // Room for the straight chains at once: a face along a long ring would otherwise be copied again as it grows.
    uint64_t straight_points = 0;
    for (const gx_te_walk_item& step : walk.steps) {
        if (!is_curved(*step.chain)) straight_points += coords_of(*step.chain).size();
    }
    if (!walk.points.reserve(straight_points)) return false;
    owned_list<st_coord> stroke;
    ring_bounds bounds(ring);
    ring_area_sum area;
    bool encloses_nothing = true;
    for (const gx_te_walk_item& step : walk.steps) {
        gx_te_chain& chain = *step.chain;
        const bool reversed = step.reversed();
        const bool added = is_curved(chain) ? gx_te_geo_get_coords(chain, stroke, true) &&
                                                  extend_ring(walk.points, stroke.span(), reversed, bounds, area)
                                            : extend_ring(walk.points, coords_of(chain), reversed, bounds, area);
        if (!added) return false;
        encloses_nothing = encloses_nothing && is_two_sided(chain);
    }
    if (!walk.points.empty()) {
        bounds.add(walk.points.back());
        area.add(walk.points.back());
    }
    bounds.store(ring, walk.points.span());
    ring.n_coords = static_cast<int32_t>(walk.points.size());
    // The sum over a walk out and back is rounding noise, whose sign would make it a face or a hole at random.
    ring.area = encloses_nothing ? 0 : ring_area_of(walk.points.span(), area.doubled_area());
    return true;
}

// Whether the chain is a line of the first operand, which counts as lying in the target wherever it runs.
bool is_target_line(const gx_te_chain& chain, uint32_t primary) {
    if (chain.pid != 0 || is_second_operand(chain.lookup)) return false;
    // An edge that a line once ran along has lost its pid too.
    if (primary == GX_TE_DIFFERENCE) return is_first_operand_line(chain);
    return is_one_of(primary, GX_TE_JOIN, GX_TE_INTERSECT);
}

int32_t covering_surfaces(const nlst* parents) {
    return static_cast<int32_t>(std::ranges::count_if(parents_in(parents), covers_its_side));
}

bool count_parents(gx_te_poly& ring, face_walk& walk) {
    // These operators have deleted the chains that not all inputs share. Different stretches of one ring may then
    // face different inputs, and only those that cover the same stretch count together.
    const bool by_stretch = is_one_of(walk.rules.primary, GX_TE_INTERSECT, GX_TE_RELATE);
    int32_t largest_lookup = first_operand;
    walk.parents.clear();
    for (const gx_te_walk_item& step : walk.steps) {
        gx_te_chain& chain = *step.chain;
        ring.inside_target = ring.inside_target || is_target_line(chain, walk.rules.primary);
        ring.lookup_min = std::min(ring.lookup_min, chain.lookup);
        const nlst* parents = parents_facing(chain, ring);
        if (count_of(parents) == 0 || (ring.Spike && is_two_sided(chain)) || is_speck_on(chain, ring)) continue;
        largest_lookup = std::max(largest_lookup, chain.lookup);
        if (by_stretch) {
            ring.n_parents = std::max(ring.n_parents, covering_surfaces(parents));
        } else if (!gx_te_merge_parents_lists(walk.parents.slot(), parents)) {
            return false;
        }
    }
    if (!by_stretch) {
        if (ring.area > hairline_area) gx_te_parents_keep_flagged(walk.parents.get(), GX_TE_PARENT_SURFACE);
        gx_te_parents_compress(walk.parents.get());
        ring.n_parents = static_cast<int32_t>(walk.parents.size());
    }
    if (is_second_operand(largest_lookup) && ring.n_parents > 0) ring.lookup_max = largest_lookup;
    return true;
}

std::optional<region_relation> locate_face(gx_te_overlay_query query, const gx_te_poly& ring, face_walk& walk) {
    query.coords = walk.points.span();
    query.coords_box = &ring.mer;
    return gx_te_walk_chain_overlay(query, walk.regions);
}

bool is_line_and_surface(const gx_te_parent& parent) {
    return gx_te_parent_flag_test(parent, GX_TE_PARENT_LINEAR) && gx_te_parent_flag_test(parent, GX_TE_PARENT_SURFACE);
}

// A line that runs along a polygon of its own input makes that input seem to cover both sides. The other stretches of
// the ring know better or, when there are none, the regions.
bool recount_beside_own_lines(gx_te_poly& ring, face_walk& walk) {
    if (walk.rules.primary != GX_TE_INTERSECT || is_negative(ring)) return true;
    std::optional<int32_t> certain;
    for (const gx_te_walk_item& step : walk.steps) {
        const nlst* parents = parents_facing(*step.chain, ring);
        if (std::ranges::any_of(parents_in(parents), is_line_and_surface)) continue;
        certain = std::max(certain.value_or(0), covering_surfaces(parents));
    }
    if (certain) {
        ring.n_parents = std::min(ring.n_parents, *certain);
        return true;
    }
    owned_list<int32_t> inputs;
    if (!locate_face({.cutters = &inputs.slot()}, ring, walk)) return false;
    ring.n_parents = static_cast<int32_t>(gx_te_poly_count_cutter(inputs.get(), false));
    return true;
}

// An edge of the common area has that on one side only, so it cannot have the same face on both. If it does, a chain
// of a sliver was placed wrongly and deleted. That is no loss while the loose edges are just the sliver's other side;
// when they enclose an area, that has leaked out through the gap and the run must fail.
bool check_for_leak(const face_walk& walk) {
    if (walk.rules.primary != GX_TE_INTERSECT) return true;
    const auto is_common = [&](const nlst* side) {
        return std::cmp_equal(covering_surfaces(side), walk.rules.stats.features);
    };
    const st_coord* origin = nullptr;
    double doubled_area = 0, length = 0;
    for (const gx_te_walk_item& step : walk.steps) {
        const gx_te_chain& chain = *step.chain;
        if (!is_two_sided(chain) || step.reversed() || is_common(chain.left) == is_common(chain.right)) continue;
        const std::span<const gx_te_coord> vertices = coords_of(chain);
        if (!origin) origin = vertices.data();
        const double sign = is_common(chain.left) ? 1 : -1;
        for (size_t i = 1; i < vertices.size(); ++i) {
            doubled_area += sign * cross(vertices[i - 1] - *origin, vertices[i] - *origin);
            length += distance_2d(vertices[i - 1], vertices[i]);
        }
    }
    return !(std::fabs(doubled_area) > widest_sliver * length) || report.engine_fault("gx_te_get_poly");
}

void list_as_sliver(gx_te_poly& ring, polygon_list& polygons) {
    ring.hole_list = std::exchange(polygons[sliver_head_poly].hole_list, ring.id);
}

// The regions of a BUFFER_SPLIT run are the places that the buffer must leave free.
bool check_buffer_face(gx_te_poly& ring, face_walk& walk) {
    const gx_te_rules& rules = walk.rules;
    const auto relation =
        locate_face({.threshold = std::max(rules.tol.bend_filter, rules.tol.dist_filter)}, ring, walk);
    if (!relation) return false;
    const bool is_gap = ring.area > 0 && ring.n_parents == 0 && rules.stats.counts[GX_TE_COUNT_SECOND_FEATURES] > 0;
    if (relation == region_relation::outside && !is_gap) return true;
    list_as_sliver(ring, walk.polygons);
    return gx_te_walk_overlay_cutter_buffer(ring, walk.chains());
}

// A hole that pokes out of its exterior, however little, has a stretch of that exterior facing into it. So an input
// does not vouch for a face that lies in one of its own holes.
bool is_vouched_for(const gx_te_poly& ring, const face_walk& walk) {
    if (ring.n_parents != 1) return ring.n_parents > 1;
    const auto is_voucher = [&](const gx_te_parent& parent) { return same_source(parent, walk.parents[0]); };
    const auto is_its_hole = [&](const gx_te_parent& parent) {
        return gx_te_parent_flag_test(parent, GX_TE_PARENT_HOLE) && is_voucher(parent);
    };
    return std::ranges::none_of(walk.steps, [&](const gx_te_walk_item& step) {
        const nlst* facing = parents_facing(*step.chain, ring);
        const nlst* beyond = facing == step.chain->right ? step.chain->left : step.chain->right;
        return std::ranges::any_of(parents_in(beyond), is_its_hole) &&
               std::ranges::none_of(parents_in(facing), is_voucher);
    });
}

bool check_cover(gx_te_poly& ring, face_walk& walk) {
    if (walk.rules.primary == GX_TE_BUFFER_SPLIT) return check_buffer_face(ring, walk);
    const bool wants_cover = is_one_of(walk.rules.primary, GX_TE_CONTIGUOUS, GX_TE_DISSOLVE, GX_TE_BUFFER,
                                       GX_TE_BUFFER_UNION, GX_TE_ALL_PRESERVE, GX_TE_BUFFER_ALL, GX_TE_BUFFER_OVERLAP);
    if (!wants_cover || is_negative(ring) || is_vouched_for(ring, walk)) return true;
    const auto relation = locate_face({}, ring, walk);
    if (relation == region_relation::outside) list_as_sliver(ring, walk.polygons);
    return relation.has_value();
}

// Whether an edge of the first operand alone has that operand's surface on the ring's side, so that the ring lies in
// the target. The graph tells this where the regions cannot: along a face a few tolerances wide, whose every point
// lies within their tolerance of the target's ring, they see a mere sliver.
bool borders_target_surface(const gx_te_poly& ring, const face_walk& walk) {
    return std::ranges::any_of(walk.steps, [&](const gx_te_walk_item& step) {
        const gx_te_chain& chain = *step.chain;
        return !is_second_operand(chain.lookup_max) && covering_surfaces(parents_facing(chain, ring)) > 0;
    });
}

// Whether an edge of the first operand alone has that operand's surface on the far side only, so that the ring lies
// outside the target; nothing without memory. That holds where the target is one polygon: none of its other parts can
// cover the ring instead. An edge with the surface on the ring's side says otherwise, and the regions then decide.
std::optional<bool> borders_target_from_outside(const gx_te_poly& ring, face_walk& walk) {
    bool outside = false;
    for (const gx_te_walk_item& step : walk.steps) {
        const gx_te_chain& chain = *step.chain;
        // Which side of a chain that the ring passes on both, or of a speck, the ring lies on tells nothing.
        if (is_second_operand(chain.lookup_max) || is_two_sided(chain) || is_speck_on(chain, ring)) continue;
        const nlst* facing = parents_facing(chain, ring);
        const nlst* beyond = facing == chain.right ? chain.left : chain.right;
        if (covering_surfaces(facing) > 0) return false;
        outside = outside || covering_surfaces(beyond) > 0;
    }
    if (!outside) return false;
    return walk.regions.is_one_polygon(region_mode::targets);
}

// Whether every chain of the ring is an edge of the second operand alone with that operand's surface on the ring's
// side, as round the inside of a cutter that lies clear of the target's edges.
bool lies_within_cutter_edges(const gx_te_poly& ring, const face_walk& walk) {
    return std::ranges::all_of(walk.steps, [&](const gx_te_walk_item& step) {
        const gx_te_chain& chain = *step.chain;
        const std::span<const gx_te_parent> facing = parents_in(parents_facing(chain, ring));
        return is_second_operand(chain.lookup) && !is_two_sided(chain) && !is_speck_on(chain, ring) &&
               std::ranges::any_of(facing, is_polygon_edge);
    });
}

bool find_cutters(gx_te_poly& ring, face_walk& walk) {
    const uint32_t primary = walk.rules.primary;
    if (is_negative(ring) && is_closed(ring)) return true;
    if (is_cutting(primary) || primary == GX_TE_DIFFERENCE) {
        // A negative runs round the outside of a piece of the graph and lies in the face round it, whatever dangles
        // from it: the area that its points enclose is the piece's own, so the regions cannot place it. Only the lines
        // of the first operand among its chains, which have told already, put it in the target.
        if (is_negative(ring)) return true;
        // A face of a difference within a cutter's own edges is left out wherever it lies in the target, and needs no
        // list of the cutters round it.
        if (primary == GX_TE_DIFFERENCE && lies_within_cutter_edges(ring, walk)) {
            ring.cutter = true;
            return true;
        }
        ring.inside_target = ring.inside_target || borders_target_surface(ring, walk);
        if (!ring.inside_target) {
            const std::optional<bool> outside = borders_target_from_outside(ring, walk);
            if (outside.value_or(true)) return outside.has_value();
            const auto relation = locate_face({.mode = region_mode::targets}, ring, walk);
            if (relation != region_relation::inside) return relation.has_value();
            ring.inside_target = true;
        }
    } else if (!is_one_of(primary, GX_TE_JOIN, GX_TE_BREAK)) {
        return true;
    }
    const region_mode mode = primary == GX_TE_BREAK ? region_mode::all : region_mode::cutters;
    const auto relation = locate_face({.mode = mode, .cutters = &ring.cutter_list}, ring, walk);
    ring.cutter = primary != GX_TE_BREAK && relation == region_relation::inside;
    gx_te_poly_count_cutter(ring.cutter_list, true);
    return relation.has_value();
}

}  // namespace

int gx_te_get_poly(gx_te_poly& ring, face_walk& walk) {
    return measure(ring, walk) && check_for_leak(walk) && count_parents(ring, walk) &&
           recount_beside_own_lines(ring, walk) && check_cover(ring, walk) && find_cutters(ring, walk);
}

bool is_speck_on(const gx_te_chain& chain, const gx_te_poly& ring) {
    constexpr double least_ring_size = 100 * widest_sliver;
    const auto size_of = [](const mer& box) { return std::max(box.xmax - box.xmin, box.ymax - box.ymin); };
    return size_of(chain.mer) < 2 * widest_sliver && size_of(ring.mer) > least_ring_size;
}

void gx_te_adjust_coord_info(gx_te_poly& ring, std::span<const st_coord> points) {
    ring_bounds bounds(ring);
    for (const st_coord& point : points) bounds.add(point);
    bounds.store(ring, points);
}

uint32_t gx_te_poly_count_cutter(nlst* pids, bool remove_repeats) {
    const std::span<int32_t> values = elements<int32_t>(pids);
    sort_stably(values);
    uint32_t distinct = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && values[i] == values[i - 1]) continue;
        if (remove_repeats) values[distinct] = values[i];
        ++distinct;
    }
    if (remove_repeats) keep_first(pids, distinct);
    return distinct;
}

int gx_te_walk_overlay_cutter_buffer(const gx_te_poly& ring, nlst* chains) {
    return ring.discard || walk_ring(ring, chains, [&](const gx_te_walk_item& step) {
               gx_te_parents_list_init(*step.chain, side_facing(*step.chain, ring));
               return true;
           });
}
