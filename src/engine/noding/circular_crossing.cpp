// Where circles and arcs cross straight chains and each other.
//
// Tangency needs care. Where two figures touch, an error of one rounding step in their distance moves the computed
// crossings apart by its square root, far beyond any tolerance, and would leave slivers at every fillet. Figures that
// touch within tolerance therefore meet in one point, found from their centres, which rounding hardly disturbs.
#include "cogo/arc.hpp"
#include "cogo/segment.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/crossing.hpp"

namespace {

constexpr double tol = default_work_tolerance;

// A CIRCLE or an ARC.
struct circular {
    gx_te_cogo_circle circle;
    std::optional<gx_te_cogo_arc> arc;
    std::span<const gx_te_coord> vertices;

    // For a point of the circle.
    bool holds(const st_coord& p) const { return !arc || gx_te_cogo_arc_pt(&*arc, &p) == 1; }
    st_coord snapped_to_ends(const st_coord& p) const {
        if (arc && same_fuzzy_point(p, vertices.front(), tol)) return vertices.front();
        return arc && same_fuzzy_point(p, vertices.back(), tol) ? vertices.back() : p;
    }
    double uncertainty() const {
        return std::max(fuzzy_floor, circle_rounding_error(centre_of(circle), circle.radius));
    }
};

std::optional<circular> circular_view(gx_te_chain& chain) {
    if (chain.type == chain_type::circle) {
        const auto circle = gx_te_form_circle(chain);
        return circle ? std::optional(circular{*circle}) : std::nullopt;
    }
    const auto arc = gx_te_form_arc(chain, false);
    return arc ? std::optional(circular{arc->circle, arc, coords_of(chain)}) : std::nullopt;
}

// Up to two points.
struct meeting {
    st_coord points[2];
    int count = 0;  // as the kit answers it: anything but 1 and 2 is a relation without points

    std::span<const st_coord> found() const { return {points, count == 1 || count == 2 ? size_t(count) : 0}; }
};

meeting meet(const st_coord& start, const st_coord& end, const circular& shape) {
    const st_coord centre = centre_of(shape.circle);
    st_coord foot;
    gx_te_cogo_proj_pt_lin(&centre, &start, &end, &foot, nullptr);
    meeting result;
    if (std::fabs(distance_2d(centre, foot) - shape.circle.radius) <= shape.uncertainty()) {
        result.points[0] = shape.snapped_to_ends(foot);
        result.count = foot_on_segment(start, end, foot).distance <= tol && shape.holds(foot);
    } else if (shape.arc) {
        result.count = gx_te_cogo_int_vec_arc(&start, &end, &*shape.arc, result.points, nullptr);
    } else {
        result.count = gx_te_cogo_int_vec_cir(&start, &end, &shape.circle, result.points, nullptr);
    }
    // At an end of the segment the kernel's tolerance would leave a sliver.
    for (st_coord& point : std::span(result.points, result.found().size())) {
        if (same_fuzzy_point(point, start, tol)) point = start;
        if (same_fuzzy_point(point, end, tol)) point = end;
    }
    return result;
}

// Only `b` is an arc when just one is.
meeting meet(const circular& a, const circular& b) {
    const vector_2d between = centre_of(b.circle) - centre_of(a.circle);
    const double distance = norm(between), slack = std::max(a.uncertainty(), b.uncertainty());
    const double r = a.circle.radius, s = b.circle.radius;
    const bool outside = std::fabs(distance - (r + s)) <= slack,
               inside = std::fabs(distance - std::fabs(r - s)) <= slack;
    meeting result;
    if (distance <= std::max(tol, slack)) return result;
    if (outside || inside) {
        const st_coord touch = centre_of(a.circle) + (outside || r > s ? r : -r) / distance * between;
        result.points[0] = touch;
        result.count = a.holds(touch) && b.holds(touch);
    } else if (a.arc) {
        result.count = gx_te_cogo_int_arc_arc(&*a.arc, &*b.arc, result.points, nullptr);
    } else if (b.arc) {
        result.count = gx_te_cogo_int_cir_arc(&a.circle, &*b.arc, result.points, nullptr);
    } else {
        result.count = gx_te_cogo_int_cir_cir(&a.circle, &b.circle, result.points, nullptr);
    }
    for (st_coord& point : std::span(result.points, result.found().size())) {
        point = a.snapped_to_ends(b.snapped_to_ends(point));
    }
    return result;
}

}  // namespace

int cross_straight_with_circular(indexed_chain straight, indexed_chain other, hit_list& hits) {
    const auto shape = circular_view(other.chain);
    if (!shape || !is_live(straight.chain)) return 1;
    const auto vertices = coords_of(straight.chain);
    return for_each_run_near(straight, box_of(other.chain.mer), [&](segment_run run) {
        for (uint32_t k = run.first; k < run.end; ++k) {
            const auto segment = make_segment(vertices[k], vertices[k + 1], static_cast<int32_t>(k), segment_side_a);
            if (!mers_meet(segment.box, other.chain.mer)) continue;
            const meeting points = meet(*segment.start, *segment.end, *shape);
            for (const st_coord& point : points.found()) {
                if (!hits.append(make_intr_item(point, position_on_segment(segment, point, tol), on_circle))) {
                    return false;
                }
            }
        }
        return true;
    });
}

int cross_circular_with_circular(indexed_chain a, indexed_chain b, hit_list& hits) {
    const auto one = circular_view(a.chain), other = circular_view(b.chain);
    const meeting points = one && other ? meet(*one, *other) : meeting{};
    for (const st_coord& point : points.found()) {
        if (!hits.append(make_intr_item(point, on_circle, on_circle))) return 0;
    }
    return 1;
}
