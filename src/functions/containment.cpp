// Whether each primitive of one geometry lies in or on some primitive of another, found without the engine.
//
// Vertices alone cannot tell, since an edge may leave the container between two of them:
//
//         +---+     +---+
//         | o-+-----+-o |        so every edge is cut wherever it meets the container's edges,
//         |   +-----+   |        and each piece that does not run along one is judged by its midpoint.
//         +-------------+
#include "functions/operand.hpp"
#include "vxgeo/predicates.h"

namespace {

// Follows edges through a polygon and watches for one that strays to a forbidden side of its rings.
class side_watch {
public:
    side_watch(pred_polygon_edge_index& polygon, polygon_side forbidden) : polygon_(polygon), forbidden_(forbidden) {}

    // False once the forbidden side was reached or memory ran out. An edge known to be clear of the rings is not cut.
    bool follow(const plane_edge& edge, bool near_the_rings = true) {
        if (near_the_rings && !pieces_.cut(edge, polygon_)) {
            kept_away_ = finding::failed;
            return false;
        }
        if (!near_the_rings || pieces_.meets_nothing()) return follow_clear_edge(edge);
        met_rings_ = true;
        return pieces_.for_each_free_piece([&](vector_2d offset) { return visit(edge.from, offset); });
    }

    bool follow_all(std::span<const plane_edge> edges) {
        return for_each_edge_run(edges, polygon_, [&](std::span<const plane_edge> run, bool near_the_rings) {
            return std::ranges::all_of(run, [&](const plane_edge& edge) { return follow(edge, near_the_rings); });
        });
    }

    finding kept_away() const { return kept_away_; }
    bool met_rings() const { return met_rings_; }
    bool was_inside() const { return was_inside_; }

private:
    // One that goes on from another clear edge is on the side that has been judged already.
    bool follow_clear_edge(const plane_edge& edge) {
        const bool goes_on = clear_end_ && same_xy(coord_at(*clear_end_), coord_at(edge.from));
        clear_end_ = edge.to;
        return goes_on || visit(edge.from, {0, 0});
    }

    bool visit(vector_2d origin, vector_2d offset) {
        const polygon_side side = side_of(polygon_, origin, offset);
        if (side == polygon_side::inside) was_inside_ = true;
        if (side == forbidden_) kept_away_ = finding::no;
        return side != forbidden_;
    }

    pred_polygon_edge_index& polygon_;
    polygon_side forbidden_;
    cut_edge pieces_;
    std::optional<vector_2d> clear_end_;
    finding kept_away_ = finding::yes;
    bool met_rings_ = false;
    bool was_inside_ = false;
};

// A line lies in a line when the container's edges leave no piece of it free. Either may be a curve or a path.
finding pred_contained_by_path_path(const pred_polygon_edge_index& line, pred_polygon_edge_index& container) {
    cut_edge pieces;
    for (const plane_edge& edge : line.edges) {
        if (!pieces.cut(edge, container)) return finding::failed;
        if (!pieces.for_each_free_piece([](vector_2d) { return false; })) return finding::no;
    }
    return finding::yes;
}

finding pred_contained_by_path_polygon(const pred_polygon_edge_index& line, pred_polygon_edge_index& container) {
    side_watch watch(container, polygon_side::outside);
    watch.follow_all(line.edges.span());
    return watch.kept_away();
}

// For a polygon whose rings run wholly along the container's: it is the container, or it fills a hole. A level line
// at half its height must pass through its interior, where the difference shows.
finding interior_lies_within(pred_polygon_edge_index& polygon, pred_polygon_edge_index& container) {
    const box2d& box = polygon.envelope;
    const double y = box.ymin / 2 + box.ymax / 2;
    const plane_edge level{{box.xmin, y}, {box.xmax, y}};
    cut_edge pieces;
    if (!pieces.cut(level, polygon)) return finding::failed;
    bool within = true;
    pieces.for_each_free_piece([&](vector_2d offset) {
        if (side_of(polygon, level.from, offset) != polygon_side::inside) return true;
        within = side_of(container, level.from, offset) != polygon_side::outside;
        return false;
    });
    return found_if(within);
}

// When the polygon's rings stay within the container and the container's stay out of the polygon's interior, that
// interior is wholly inside the container or wholly outside.
finding pred_contained_by_polygon_polygon(pred_polygon_edge_index& polygon, pred_polygon_edge_index& container) {
    side_watch own_rings(container, polygon_side::outside);
    if (!own_rings.follow_all(polygon.edges.span())) return own_rings.kept_away();

    // An exterior that surrounds the polygon without touching it cannot enter it.
    const uint32_t first_suspect = own_rings.met_rings() ? 0 : container.parts[0].end;
    side_watch other_rings(polygon, polygon_side::inside);
    const auto stays_out = [&](uint32_t row) {
        return row < first_suspect || other_rings.follow(container.edges[row]);
    };
    if (first_suspect < container.edges.size() && !for_each_edge_near(container, polygon.envelope, stays_out)) {
        return other_rings.kept_away();
    }
    return own_rings.was_inside() ? finding::yes : interior_lies_within(polygon, container);
}

bool envelope_allows_containment(const st_geometric_primitive& primitive, const st_geometric_primitive& container) {
    const box2d inner = bounds_of(primitive), outer = widened(bounds_of(container), model_tolerance);
    return is_unset(primitive.llb) || (outer.xmin <= inner.xmin && outer.ymin <= inner.ymin &&
                                       inner.xmax <= outer.xmax && inner.ymax <= outer.ymax);
}

finding primitive_lies_in(predicate_operand& a, uint32_t a_row, predicate_operand& b, uint32_t b_row) {
    const st_geometric_primitive &primitive = a[a_row], &container = b[b_row];
    if (!envelope_allows_containment(primitive, container)) return finding::no;
    if (primitive.type == VXGEO_POINT) return b.covers(b_row, primitive.body.point.coord);
    const bool is_polygon = primitive.type == VXGEO_POLYGON, in_polygon = container.type == VXGEO_POLYGON;
    if (container.type == VXGEO_POINT || (is_polygon && !in_polygon)) return finding::no;

    pred_polygon_edge_index* const edges = a.edges_of(a_row);
    pred_polygon_edge_index* const container_edges = edges ? b.edges_of(b_row) : nullptr;
    if (!container_edges) return finding::failed;
    if (edges->edges.empty()) return finding::no;
    if (is_polygon) return pred_contained_by_polygon_polygon(*edges, *container_edges);
    return in_polygon ? pred_contained_by_path_polygon(*edges, *container_edges)
                      : pred_contained_by_path_path(*edges, *container_edges);
}

finding geometry_lies_in(predicate_operand& a, predicate_operand& b) {
    return find_for_primitives(quantifier::all_of, a, b, [&](uint32_t row, uint32_t container) {
        return primitive_lies_in(a, row, b, container);
    });
}

}  // namespace

int pred_contained_by(spatialobject* a, spatialobject* b, int* result) {
    return pred_contained_by_wstate(a, nullptr, b, nullptr, result);
}

int pred_contained_by_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                             int* result) {
    const auto call = check_prepared_call("pred_contained_by", a, state_a, b, state_b, result);
    if (call.ended()) return call.status();

    predicate_operand content(*a, nullptr), container(*b, state_b);
    return answer_with(result, geometry_lies_in(content, container));
}

int pred_contains(spatialobject* a, spatialobject* b, int* result) { return pred_contained_by(b, a, result); }

int pred_contains_wstate(spatialobject* a, vxgeo_so_state* state_a, spatialobject* b, vxgeo_so_state* state_b,
                         int* result) {
    return pred_contained_by_wstate(b, state_b, a, state_a, result);
}
