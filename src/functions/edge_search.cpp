// Collecting a primitive's edges, locating points among them by a ray, and meeting two segments.
#include "functions/edge_search.hpp"

#include "cogo/ring.hpp"
#include "runtime/sort.hpp"

namespace {

bool add_part(pred_polygon_edge_index& index, std::span<const st_coord> vertices) {
    if (vertices.empty()) return false;
    const uint32_t first = index.edges.size();
    // The spare place is for an edge that closes a ring.
    if (!index.edges.reserve(uint64_t{first} + vertices.size()) ||
        !index.edges.resize_uninitialised(first + vertices.size() - 1)) {
        return false;
    }
    box2d bounds = united(empty_box, box_of(vertices.front()));
    for (size_t i = 1; i < vertices.size(); ++i) {
        index.edges[first + i - 1] = {position_of(vertices[i - 1]), position_of(vertices[i])};
        bounds = united(bounds, box_of(vertices[i]));
    }
    index.envelope = united(index.envelope, bounds);
    return index.parts.append({first, index.edges.size(), bounds});
}

bool pred_polygon_edge_index_add_ring(pred_polygon_edge_index& index, std::span<const st_coord> ring) {
    if (!add_part(index, ring)) return false;
    // A ring need only close within the tolerance, and a ray must not slip through the gap.
    if (!same_xy(ring.back(), ring.front()) && !index.edges.append({position_of(ring.back()), position_of(ring[0])})) {
        return false;
    }
    index.parts.back().end = index.edges.size();
    return true;
}

template <class Fill>
pred_polygon_edge_index* index_filled_once(vxgeo_so_slot& slot, Fill fill) {
    if (!slot.data) {
        const auto index = allocate_array<pred_polygon_edge_index>(1).release();
        if (!index) return nullptr;
        slot = {VXGEO_POLYGON, std::construct_at(index)};
        if (!fill(*index)) clear_slot(slot);
    }
    return static_cast<pred_polygon_edge_index*>(slot.data);
}

// Within the tolerance along x or along y, whichever is nearer.
bool lies_on(vector_2d point, const plane_edge& edge) {
    const vector_2d along = edge.to - edge.from;
    const double reach = model_tolerance * std::max(std::fabs(along.x), std::fabs(along.y));
    return std::fabs(cross(along, point - edge.from)) <= reach &&
           boxes_meet(box_of(coord_at(point)), widened(box_of(edge), model_tolerance));
}

double fraction_along(const plane_edge& edge, vector_2d point) {
    const vector_2d along = edge.to - edge.from;
    const double squared_length = squared_norm(along);
    return squared_length > 0 ? std::clamp(dot(point - edge.from, along) / squared_length, 0.0, 1.0) : 0;
}

// Where along `edge` it passes from one side of the other's line to the other side.
std::optional<double> passage_through_line(const plane_edge& edge, const plane_edge& other) {
    const vector_2d along = other.to - other.from;
    const double before = cross(along, edge.from - other.from), after = cross(along, edge.to - other.from);
    if (!(before < 0 && after > 0) && !(before > 0 && after < 0)) return std::nullopt;
    return before / (before - after);
}

}  // namespace

pred_polygon_edge_index* edge_index_in(vxgeo_so_slot& slot, st_polygon& polygon) {
    return index_filled_once(slot, [&](pred_polygon_edge_index& index) {
        return for_each_ring(polygon,
                             [&](st_path& ring) { return pred_polygon_edge_index_add_ring(index, vertices_of(ring)); });
    });
}

pred_polygon_edge_index* edge_index_in(vxgeo_so_slot& slot, st_geometric_primitive& primitive) {
    if (primitive.type == VXGEO_POLYGON) return edge_index_in(slot, primitive.body.polygon);
    // Curve by curve, since a path need not be contiguous.
    return index_filled_once(slot, [&](pred_polygon_edge_index& index) {
        return for_each_curve(primitive, [&](st_curve& curve) { return add_part(index, vertices_of(curve)); });
    });
}

void expect_queries(pred_polygon_edge_index& index, uint64_t count) {
    index.queries += count;
    if (index.tree.size() > 0 || index.queries <= saturated<uint32_t>(std::log(index.edges.size() + 1.0)) + 1) return;
    const auto part_box = [&](uint32_t row) { return index.parts[row].bounds; };
    const auto edge_box = [&](uint32_t row) { return box_of(index.edges[row]); };
    static_cast<void>(index.part_tree.build(index.parts.size(), box_layout::scattered, part_box) &&
                      index.tree.build(index.edges.size(), box_layout::sequential, edge_box));
}

polygon_side side_of(pred_polygon_edge_index& polygon, vector_2d origin, vector_2d offset) {
    // The ray leaves the envelope by the shorter way. It is as thick as the rounding of the sum.
    const vector_2d point = origin + offset;
    const double rounding = std::numeric_limits<double>::epsilon() * (std::fabs(point.x) + std::fabs(point.y));
    const bool leftwards = point.x - polygon.envelope.xmin < polygon.envelope.xmax - point.x;
    const box2d spot = widened(box_of(coord_at(point)), rounding + model_tolerance);
    box2d ray = spot;
    if (leftwards) {
        ray.xmin = -infinity;
    } else {
        ray.xmax = infinity;
    }

    // Away from the point, edges in a row cross the ray an odd number of times just when their chord does.
    const edge_passage crossing = leftwards ? edge_passage::left : edge_passage::right;
    bool inside = false;
    const bool off_the_rings = for_each_stretch_meeting(polygon, ray, spot, [&](uint32_t first, uint32_t last) {
        const plane_edge edge{polygon.edges[first].from, polygon.edges[last].to};
        const edge_passage passage = passage_of_edge(coord_at({0, 0}), coord_at(edge.from - origin - offset),
                                                     coord_at(edge.to - origin - offset));
        if (passage == crossing) inside = !inside;
        return passage != edge_passage::through_point;
    });
    if (!off_the_rings) return polygon_side::boundary;
    return inside ? polygon_side::inside : polygon_side::outside;
}

std::optional<edge_stretch> shared_stretch(const plane_edge& edge, const plane_edge& other) {
    // Segments that touch or run along each other share exactly what lies between the ends that are on both.
    edge_stretch shared{infinity, -infinity};
    const auto take_in = [&](double at) { shared = {std::min(shared.start, at), std::max(shared.end, at)}; };
    if (lies_on(edge.from, other)) take_in(0);
    if (lies_on(edge.to, other)) take_in(1);
    if (lies_on(other.from, edge)) take_in(fraction_along(edge, other.from));
    if (lies_on(other.to, edge)) take_in(fraction_along(edge, other.to));
    if (shared.start <= shared.end) return shared;

    const std::optional<double> crossing = passage_through_line(edge, other);
    if (!crossing || !passage_through_line(other, edge)) return std::nullopt;
    return edge_stretch{*crossing, *crossing};
}

bool cut_edge::cut(const plane_edge& edge, pred_polygon_edge_index& index) {
    along_ = edge.to - edge.from;
    shared_.clear();
    const bool collected = for_each_edge_near(index, box_of(edge), [&](uint32_t row) {
        const std::optional<edge_stretch> stretch = shared_stretch(edge, index.edges[row]);
        return !stretch || shared_.append(*stretch);
    });
    sort_stably(shared_, [](const edge_stretch& a, const edge_stretch& b) { return a.start < b.start; });
    return collected;
}
