#include "functions/area_witness.hpp"

#include <cmath>
#include <limits>

#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "geometry/views.hpp"

namespace {

// A witness keeps this far from every edge. That is far beyond what noding may move an edge, and the face round it
// is far larger than one that could be taken for a line.
constexpr double least_clearance = 1e-4;
// Far from the origin the coordinates' own rounding sets the clearance instead.
constexpr double clearance_in_rounding_steps = 1e4;

double clearance_at(double magnitude) {
    return std::max(least_clearance, clearance_in_rounding_steps * std::numeric_limits<double>::epsilon() * magnitude);
}

// A ring's vertices, which repeat the first at the end; nothing for a ring with a curved edge or one that does not
// close.
std::optional<std::span<const st_coord>> straight_ring(const st_path& path) {
    const std::span<const st_curve> curves = curves_of(path);
    if (!std::ranges::all_of(curves, [](const st_curve& curve) { return curve.kind == VXGEO_POLYLINE; })) {
        return std::nullopt;
    }
    const std::span<const st_coord> vertices = path.vertices        ? elements<st_coord>(path.vertices)
                                               : curves.size() == 1 ? coords_of(curves[0])
                                                                    : std::span<st_coord>{};
    if (vertices.size() < min_ring_points || !same_xy(vertices.front(), vertices.back())) return std::nullopt;
    return vertices;
}

// Nothing for a ring with a coordinate that is not a number, of which no side can be told.
std::optional<box2d> bounds_of(std::span<const st_coord> vertices) {
    box2d bounds = empty_box;
    for (const st_coord& vertex : vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) return std::nullopt;
        bounds = united(bounds, box_of(vertex));
    }
    return bounds;
}

// How often the ring winds round the point; nothing when an edge comes within the clearance. Clear of the edges, the
// side of each edge that the point lies on is beyond doubt.
std::optional<int> turns_round(std::span<const st_coord> ring, const st_coord& point, double clearance) {
    const box2d near = widened(box_of(point), clearance);
    int turns = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        const st_coord &from = ring[i - 1], &to = ring[i];
        if (boxes_meet(box_of(from, to), near) && foot_on_segment(from, to, point).distance <= clearance) {
            return std::nullopt;
        }
        if (from.y <= point.y) {
            if (to.y > point.y && cross(to - from, point - from) > 0) ++turns;
        } else if (to.y <= point.y && cross(to - from, point - from) < 0) {
            --turns;
        }
    }
    return turns;
}

// Inside the corner at a ring's vertex, if the ring goes on there as it arrived.
st_coord inside_corner(std::span<const st_coord> ring, size_t vertex) {
    const size_t last = ring.size() - 1;
    const st_coord& before = ring[vertex == 0 ? last - 1 : vertex - 1];
    const st_coord& after = ring[vertex == last ? 1 : vertex + 1];
    const st_coord& corner = ring[vertex];
    return {(before.x + corner.x + after.x) / 3, (before.y + corner.y + after.y) / 3, VXGEO_ZNULL};
}

}  // namespace

area_witness::area_witness(const spatialobject& a, const spatialobject& b) {
    const spatialobject* const geometries[operands] = {&a, &b};
    for (size_t which = 0; which < operands; ++which) {
        operand& own = operands_[which];
        own.usable = take_rings(*geometries[which], own);
    }
    const double magnitude = std::max(operands_[0].magnitude, operands_[1].magnitude);
    clearance_ = clearance_at(magnitude);
    if (!operands_[0].usable || !operands_[1].usable) return;
    for (size_t which = 0; which < operands; ++which) {
        if (!add_candidates(*geometries[which], operands_[which])) candidates_.clear();
    }
}

bool area_witness::take_rings(const spatialobject& geometry, operand& own) {
    const std::span<st_geometric_primitive> primitives = primitives_of(geometry);
    if (primitives.empty()) return false;
    for (uint32_t place = 0; place < primitives.size(); ++place) {
        const st_geometric_primitive& primitive = primitives[place];
        if (primitive.type != VXGEO_POLYGON) return false;
        const auto take = [&](const st_path& path, bool is_hole) {
            const std::optional<std::span<const st_coord>> vertices = straight_ring(path);
            const std::optional<box2d> bounds = vertices ? bounds_of(*vertices) : std::nullopt;
            if (!bounds) return false;
            own.bounds = united(own.bounds, *bounds);
            return own.rings.append({*vertices, *bounds, place, is_hole});
        };
        if (!take(primitive.body.polygon.exterior, false)) return false;
        for (const st_path& hole : holes_of(primitive.body.polygon)) {
            if (!take(hole, true)) return false;
        }
    }
    own.magnitude = std::max({std::fabs(own.bounds.xmin), std::fabs(own.bounds.xmax), std::fabs(own.bounds.ymin),
                              std::fabs(own.bounds.ymax)});
    return true;
}

// Inside the corners that stick out furthest to either side, and the first polygon's inner point.
bool area_witness::add_candidates(const spatialobject& geometry, const operand& own) {
    const double box2d::*const extremes[] = {&box2d::xmin, &box2d::xmax, &box2d::ymin, &box2d::ymax};
    for (const double box2d::*extreme : extremes) {
        const bool is_x = extreme == &box2d::xmin || extreme == &box2d::xmax;
        for (const ring& exterior : own.rings) {
            if (exterior.is_hole || exterior.bounds.*extreme != own.bounds.*extreme) continue;
            const auto vertex = std::ranges::find_if(
                exterior.vertices, [&](const st_coord& p) { return (is_x ? p.x : p.y) == own.bounds.*extreme; });
            if (!candidates_.append({inside_corner(exterior.vertices, vertex - exterior.vertices.begin())})) {
                return false;
            }
            break;
        }
    }
    const st_coord& inner = primitives_of(geometry).front().body.polygon.centroid;
    return is_unset(inner) || candidates_.append({inner});
}

bool area_witness::finds_area(relate_part of_a, relate_part of_b) {
    const relate_part parts[operands] = {of_a, of_b};
    const auto lies_in = [&](candidate& found, size_t which) {
        return side_of(found, which) == (parts[which] == relate_part::interior ? side::inside : side::outside);
    };
    return std::ranges::any_of(candidates_, [&](candidate& found) { return lies_in(found, 0) && lies_in(found, 1); });
}

area_witness::side area_witness::side_of(candidate& found, size_t which) {
    side& known = found.sides[which];
    if (known == side::unknown) known = classify(found.point, operands_[which]);
    return known;
}

// Inside is within one exterior and none of the holes; outside is within no ring, or within an exterior and a hole
// of the same polygon. A point among overlapping polygons or rings is left unclear.
area_witness::side area_witness::classify(const st_coord& point, const operand& own) const {
    if (!boxes_meet(widened(own.bounds, clearance_), box_of(point))) return side::outside;
    const ring* exterior = nullptr;
    const ring* hole = nullptr;
    for (const ring& around : own.rings) {
        if (!boxes_meet(widened(around.bounds, clearance_), box_of(point))) continue;
        const std::optional<int> turns = turns_round(around.vertices, point, clearance_);
        if (!turns || std::abs(*turns) > 1) return side::unclear;
        if (*turns == 0) continue;
        const ring*& holder = around.is_hole ? hole : exterior;
        if (holder) return side::unclear;
        holder = &around;
    }
    if (!exterior) return hole ? side::unclear : side::outside;
    if (!hole) return side::inside;
    return hole->polygon == exterior->polygon ? side::outside : side::unclear;
}
