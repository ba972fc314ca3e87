// What must hold of overlays and buffers whatever the input, tried on seeded shapes. A shape is drawn in units of a
// small grid and then placed by a frame: near the origin, on a projected map or in degrees, exactly or with the noise
// of rounded coordinates.
#include <iomanip>
#include <map>
#include <numbers>
#include <random>

#include "cogo/box_index.hpp"
#include "cogo/segment.hpp"
#include "geometry/check.hpp"
#include "support/engine.hpp"
#include "support/geometry.hpp"
#include "vxgeo/operators.h"
#include "vxgeo/predicates.h"
#include "vxgeo/storage.h"

namespace {

using points = std::vector<st_coord>;

// How far a result's edge may lie from the true one: a few times the engine's working tolerance.
constexpr double slack = 3e-8;

struct frame {
    const char* name;
    st_coord origin;
    double unit;
    double angle = 0;
    double step = 0;  // coordinates are rounded to multiples of this

    st_coord place(const st_coord& p) const {
        const auto rounded = [&](double value) { return step > 0 ? std::round(value / step) * step : value; };
        return {rounded(origin.x + unit * (p.x * std::cos(angle) - p.y * std::sin(angle))),
                rounded(origin.y + unit * (p.x * std::sin(angle) + p.y * std::cos(angle))), p.z};
    }
};

constexpr frame exact_frames[] = {
    {"plain", xy(0, 0), 1},
    {"map", xy(500000.37, 4000000.11), 13.1},
    {"turned map", xy(500000.37, 4000000.11), 13.1, 0.62},
    {"degrees", xy(-122.4, 37.7), 1e-3, 0.62},
    {"web map", xy(15000000.37, 9000000.11), 13.1},
    {"turned web map", xy(15000000.37, 9000000.11), 13.1, 0.62},
};
constexpr frame rounded_frames[] = {
    {"millimetres", xy(500000, 4000000), 13.1, 0.62, 1e-3},
    {"7 decimals", xy(-122.4, 37.7), 1e-3, 0.62, 1e-7},
    {"8 decimals", xy(-122.4, 37.7), 1e-3, 0.62, 1e-8},
    {"9 decimals", xy(-122.4, 37.7), 1e-3, 0.62, 1e-9},
    {"plain, 9 decimals", xy(0, 0), 1, 0.62, 1e-9},
    {"web map, millimetres", xy(15000000, 9000000), 13.1, 0.62, 1e-3},
};

// Draws shapes as text. It uses only the generator's raw output, which is the same everywhere.
class sketch {
public:
    sketch(const frame& where, uint32_t seed) : where_(where), random_(seed), with_z_(seed % 3 == 0) {}

    int below(int bound) { return static_cast<int>(random_() % static_cast<uint32_t>(bound)); }
    double between(double low, double high) { return low + (high - low) * std::ldexp(random_(), -32); }

    std::string curve(const char* kind, const points& vertices) const {
        std::ostringstream text;
        text << std::setprecision(17) << kind << '(';
        for (const st_coord& vertex : vertices) {
            const st_coord p = where_.place(vertex);
            text << (&vertex == vertices.data() ? "" : ", ") << p.x << ' ' << p.y;
            if (with_z_) text << ' ' << 100 + vertex.x * vertex.y;
        }
        return text.str() + ')';
    }

    // A closed ring that winds once round the centre.
    points star(const st_coord& centre, int corners, double least, double most) {
        points ring;
        for (int k = 0; k < corners; ++k) {
            const double angle = 2 * std::numbers::pi * (k + between(0, 0.5)) / corners, radius = between(least, most);
            ring.push_back(xy(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
        }
        ring.push_back(ring.front());
        return ring;
    }

    // Its corners are grid points, so that two of them share vertices and stretches of edge, and cross at both.
    std::string grid_polygon() {
        constexpr int rays[][2] = {{1, 0},  {2, 1},   {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {-1, -2}, {0, -1}, {1, -1}};
        const int x = below(4), y = below(4), least = 1 + below(2);
        points ring, hole;
        for (const auto& [dx, dy] : rays) {
            if (dx * dy != 0 && below(2)) continue;
            const int reach = least + below(3);
            ring.push_back(xy(x + reach * dx, y + reach * dy));
            if (dx * dy == 0) hole.push_back(xy(x + dx, y + dy));
        }
        ring.push_back(ring.front());
        hole.push_back(hole.front());
        return "Polygon(" + curve("Line", ring) + (least > 1 ? ", " + curve("Line", hole) : "") + ")";
    }

    // A disc, a shape bounded by an arc or a spline and a chord, or one bounded by a closed spline.
    std::string curved_polygon() {
        const double x = below(4), y = below(4), r = 1 + below(3);
        const st_coord east = xy(x + r, y), north = xy(x, y + r), west = xy(x - r, y), south = xy(x, y - r);
        const int kind = below(4);
        if (kind == 3) return "Polygon(" + curve("Curve", star(xy(x, y), 4 + below(4), 0.5 * r, r)) + ")";
        if (kind == 0) {
            const st_coord centre = where_.place(xy(x, y));
            std::ostringstream text;
            text << std::setprecision(17) << "Polygon(Circle(" << centre.x << ", " << centre.y << ", "
                 << r * where_.unit;
            return text.str() + "))";
        }
        return "Polygon(Path(LIST{" + curve(kind == 1 ? "CircularArc" : "Curve", {east, north, west}) + ", " +
               curve("Line", {west, south, east}) + "}))";
    }

    // A sliver along one edge of the ring, no wider than `width` and so flat enough to collapse into a line: a stretch
    // of the edge, which may begin or end at a corner, and a point beside it. The ring may start at either.
    std::string needle_along(const points& ring, double width) {
        const size_t edge = static_cast<size_t>(below(static_cast<int>(ring.size()) - 1));
        const st_coord a = ring[edge], b = ring[edge + 1];
        const double from = below(3) ? between(0, 0.4) : 0, to = below(3) ? between(0.6, 1) : 1;
        const vector_2d across = (between(-width, width) / distance_2d(a, b)) * vector_2d{a.y - b.y, b.x - a.x};
        const st_coord start = a + from * (b - a), end = a + to * (b - a);
        const st_coord beside = a + between(from, to) * (b - a) + across;
        points needle = below(2) ? points{start, end, beside, start} : points{beside, start, end, beside};
        return "Polygon(" + curve("Line", needle) + ")";
    }

    // The ring, placed, and a copy of it as a layer digitised from the same source looks after reprojection: every
    // vertex moved by up to `reach` and one of them by a few units, every vertex moved by up to `reach`, or the whole
    // ring shifted. Neither has z, which would have to be made up where the copy moves a vertex.
    std::pair<std::string, std::string> ring_and_near_copy(const points& ring, double reach) {
        points placed;
        for (const st_coord& vertex : ring) placed.push_back(where_.place(vertex));
        const std::string original = polygon_without_z(placed);
        const int kind = below(3);
        const vector_2d shift{between(-reach, reach), between(-reach, reach)};
        for (st_coord& p : placed) {
            const vector_2d moved = kind == 2 ? shift : vector_2d{between(-reach, reach), between(-reach, reach)};
            p = {p.x + moved.x, p.y + moved.y, p.z};
        }
        if (kind == 0) {
            st_coord& far = placed[static_cast<size_t>(below(static_cast<int>(placed.size()) - 1))];
            far = {far.x + between(-1, 1) * where_.unit, far.y + between(-1, 1) * where_.unit, far.z};
        }
        placed.back() = placed.front();
        return {original, polygon_without_z(placed)};
    }

    static std::string polygon_without_z(const points& placed) {
        std::ostringstream text;
        text << std::setprecision(17) << "Polygon(Line(";
        for (const st_coord& p : placed) text << (&p == placed.data() ? "" : ", ") << p.x << ' ' << p.y;
        return text.str() + "))";
    }

    std::string polygon() {
        const int kind = below(4);
        if (kind > 1) return grid_polygon();
        if (kind == 1) return curved_polygon();
        const st_coord centre = xy(between(0, 4), between(0, 4));
        return "Polygon(" + curve("Line", star(centre, 8 + below(40), 1, 5)) + ", " +
               curve("Line", star(centre, 4 + below(6), 0.1, 0.7)) + ")";
    }

    // It keeps heading east, so it has no stretch twice.
    std::string line() {
        points vertices;
        const int kind = below(5);
        if (kind == 0) return curve("CircularArc", {xy(-1, below(2)), xy(2, 3 + below(2)), xy(5, below(2))});
        for (int x = -3; x < 8; x += 1 + below(2)) vertices.push_back(xy(x, below(6) - 1));
        return curve(kind == 1 ? "Curve" : "Line", vertices);
    }

    std::string jagged_line() {
        points vertices{xy(0, 0)};
        for (int k = 20 + below(200); k > 0; --k) {
            vertices.push_back(xy(vertices.back().x + between(-0.1, 0.2), vertices.back().y + between(-0.3, 0.3)));
        }
        return curve("Line", vertices);
    }

private:
    const frame& where_;
    std::mt19937 random_;
    bool with_z_;
};

// The output of a call that must succeed.
template <class Operator, class... Arguments>
owned_geometry output_of(Operator op, Arguments... arguments) {
    owned_geometry out;
    int result = VXGEO_UNDETERMINED;
    EXPECT_EQ(op(arguments..., out.get(), &result), 1);
    EXPECT_NE(result, VXGEO_UNDETERMINED);
    return out;
}

std::vector<points> rings_of(const spatialobject& geometry) {
    std::vector<points> rings;
    const auto add = [&](st_path& ring) { rings.emplace_back(vertices_of(ring).begin(), vertices_of(ring).end()); };
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (primitive.type != VXGEO_POLYGON) continue;
        add(primitive.body.polygon.exterior);
        for (st_path& hole : holes_of(primitive.body.polygon)) add(hole);
    }
    return rings;
}

// Whether p and q lie on opposite sides of the line through a and b, by more than the slack.
bool straddle(const st_coord& a, const st_coord& b, const st_coord& p, const st_coord& q) {
    const auto [low, high] = std::minmax({cross(b - a, p - a), cross(b - a, q - a)});
    return low < 0 && high > 0 && std::min(-low, high) > slack * distance_2d(a, b);
}

bool has_closed_rings_that_do_not_cross(const spatialobject& geometry) {
    std::vector<std::pair<st_coord, st_coord>> edges;
    for (const points& ring : rings_of(geometry)) {
        if (ring.size() < 4 || distance_2d(ring.front(), ring.back()) > slack) return false;
        for (size_t i = 1; i < ring.size(); ++i) edges.emplace_back(ring[i - 1], ring[i]);
    }
    box_index index;
    const auto box_at = [&](uint32_t k) { return box_of(edges[k].first, edges[k].second); };
    return index.build(edges.size(), box_layout::sequential, box_at) &&
           index.for_each_meeting_pair([&](uint32_t i, uint32_t j) {
               const auto& [a, b] = edges[i];
               const auto& [p, q] = edges[j];
               return !(straddle(a, b, p, q) && straddle(p, q, a, b));
           });
}

using place = std::pair<double, double>;

bool lies_within_edge(const st_coord& p, const st_coord& a, const st_coord& b) {
    const double along = dot(p - a, b - a), squared = dot(b - a, b - a);
    return along > 0 && along < squared && std::fabs(cross(b - a, p - a)) <= slack * std::sqrt(squared);
}

// The z of every vertex of the inputs by its place, stroke points of arcs and splines among them: a run far from the
// origin keeps the stroke that the curve has here. Where two of them disagree, or the vertex lies within an edge whose
// own z may differ, it has none that a result must keep (NaN).
std::map<place, double> z_by_place(std::initializer_list<const spatialobject*> inputs) {
    std::map<place, double> found;
    std::vector<std::pair<st_coord, st_coord>> edges;
    for (const spatialobject* input : inputs) {
        for_each_curve(*input, [&](st_curve& curve) {
            const std::span<const st_coord> vertices = vertices_of(curve);
            for (size_t k = 0; k < vertices.size(); ++k) {
                const st_coord& p = vertices[k];
                const auto [at, added] = found.try_emplace({p.x, p.y}, p.z);
                if (!added && at->second != p.z) at->second = std::numeric_limits<double>::quiet_NaN();
                if (k > 0) edges.emplace_back(vertices[k - 1], p);
            }
            return true;
        });
    }
    for (auto& [at, z] : found) {
        const st_coord p = xy(at.first, at.second);
        if (std::ranges::any_of(edges,
                                [&](const auto& edge) { return lies_within_edge(p, edge.first, edge.second); })) {
            z = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return found;
}

// A vertex of the result that is a vertex of the inputs has its z, or none if they have none.
void expect_z_kept(const spatialobject& result, std::initializer_list<const spatialobject*> inputs) {
    const std::map<place, double> z_at = z_by_place(inputs);
    for_each_curve(result, [&](st_curve& curve) {
        for (const st_coord& p : vertices_of(curve)) {
            const auto known = z_at.find({p.x, p.y});
            if (known == z_at.end() || std::isnan(known->second)) continue;
            const bool kept = p.z == known->second;
            EXPECT_TRUE(kept) << coords_text(p) << " where the input has z " << known->second;
            if (!kept) return false;
        }
        return true;
    });
}

// How far snapping may move an edge: the working tolerance, or a few rounding steps of the coordinates where those
// are coarser.
double tolerance_at(const spatialobject& a, const spatialobject& b) {
    const double largest = std::max({std::fabs(a.llb.x), std::fabs(a.llb.y), std::fabs(a.urt.x), std::fabs(a.urt.y),
                                     std::fabs(b.llb.x), std::fabs(b.llb.y), std::fabs(b.urt.x), std::fabs(b.urt.y)});
    return std::max(slack, 4 * 3 * std::numeric_limits<double>::epsilon() * largest);
}

bool holds_polygons_only(const spatialobject& geometry) {
    const primitive_counts kinds = vxgeo_scan_geometry(geometry);
    return kinds.polygons == kinds.total;
}

// A polygon narrower than the tolerance is a line to the engine, and stays one in every overlay.
bool reads_as_polygons(owned_geometry& geometry) {
    return holds_polygons_only(*geometry) &&
           holds_polygons_only(*output_of(func_geometry_union, geometry.get(), geometry.get()));
}

// The overlays of two polygons are polygons, but for the lines and points where an intersection only touches; their
// rings do not cross, and their areas add up.
void check_overlays_of(const std::string& first, const std::string& second) {
    SCOPED_TRACE(first + "\n" + second);
    owned_geometry a = geometry_from(first), b = geometry_from(second);
    const double error = tolerance_at(*a, *b) * (total_length(*a) + total_length(*b));
    const auto overlay = [&](auto op, owned_geometry& one, owned_geometry& other) {
        owned_geometry out = output_of(op, one.get(), other.get());
        if (op != func_geometry_intersect && reads_as_polygons(one) && reads_as_polygons(other)) {
            EXPECT_TRUE(holds_polygons_only(*out)) << "lines or points in an overlay of polygons";
        }
        EXPECT_TRUE(has_closed_rings_that_do_not_cross(*out));
        EXPECT_TRUE(!has_primitives(out.get()) || is_valid_and_storable(*out));
        expect_z_kept(*out, {one.get(), other.get()});
        return out;
    };
    owned_geometry both = overlay(func_geometry_intersect, a, b), rest = overlay(func_geometry_difference, a, b);
    owned_geometry either = overlay(func_geometry_union, a, b);
    const double common = total_area(*both), all = total_area(*a) + total_area(*b) - common;
    EXPECT_NEAR(common + total_area(*rest), total_area(*a), error);
    EXPECT_NEAR(total_area(*either), all, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_symdifference, a, b)), all - common, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_intersect, b, a)), common, error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_union, b, a)), all, error);

    EXPECT_NEAR(total_area(*overlay(func_geometry_union, rest, both)), total_area(*a), error);
    if (!has_primitives(either.get())) return;
    EXPECT_NEAR(total_area(*overlay(func_geometry_intersect, either, a)), total_area(*a), error);
    EXPECT_NEAR(total_area(*overlay(func_geometry_difference, either, b)), total_area(*rest), error);
}

void check_overlays(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const std::string first = draw.polygon();
    check_overlays_of(first, draw.polygon());
}

// A polygon and a near copy of it, which differ by 1e-10 to 1e-6 whatever the frame's unit.
void check_near_copy(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const points ring = draw.star(xy(draw.between(0, 4), draw.between(0, 4)), 5 + draw.below(30), 1, 5);
    const double reach = std::pow(10.0, -10 + static_cast<int>(seed % 5));
    const auto [original, copy] = draw.ring_and_near_copy(ring, reach);
    // The vertex moved far may make the copy cross itself, and then it bounds no one area.
    if (has_closed_rings_that_do_not_cross(*geometry_from(copy))) check_overlays_of(original, copy);
}

// Whatever side of the edge the sliver keeps to, it takes nothing from the polygon and adds nothing to it.
void check_needle(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const points ring = draw.star(xy(draw.between(0, 4), draw.between(0, 4)), 5 + draw.below(20), 1, 5);
    const double narrower_than_the_tolerance = 0.9 * default_work_tolerance / where.unit;
    check_overlays_of("Polygon(" + draw.curve("Line", ring) + ")",
                      draw.needle_along(ring, narrower_than_the_tolerance));
}

// Where interiors, or an interior and the other's exterior, share an area, the overlay that keeps what they share has
// one, and the relate matrix says so.
void check_relate_areas(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const std::string first = draw.polygon(), second = seed % 5 == 0 ? first : draw.polygon();
    SCOPED_TRACE(first + "\n" + second);
    owned_geometry a = geometry_from(first), b = geometry_from(second);
    const auto has_area = [](const owned_geometry& out) { return vxgeo_scan_geometry(*out).polygons > 0; };
    const struct {
        const char* pattern;
        bool area;
    } cells[] = {
        {"2********", has_area(output_of(func_geometry_intersect, a.get(), b.get()))},
        {"**2******", has_area(output_of(func_geometry_difference, a.get(), b.get()))},
        {"******2**", has_area(output_of(func_geometry_difference, b.get(), a.get()))},
    };
    for (const auto& cell : cells) {
        int result = VXGEO_UNDETERMINED;
        EXPECT_EQ(pred_relate(a.get(), b.get(), cell.pattern, &result), 1) << cell.pattern;
        EXPECT_EQ(result, cell.area ? VXGEO_TRUE : VXGEO_FALSE) << cell.pattern;
    }
}

void check_divided_line(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const std::string line_text = draw.line(), polygon_text = draw.polygon();
    SCOPED_TRACE(line_text + "\n" + polygon_text);
    owned_geometry line = geometry_from(line_text), polygon = geometry_from(polygon_text);
    owned_geometry inside = output_of(func_geometry_intersect, line.get(), polygon.get());
    owned_geometry outside = output_of(func_geometry_difference, line.get(), polygon.get());
    for (const owned_geometry* piece : {&inside, &outside}) expect_z_kept(**piece, {line.get(), polygon.get()});
    const double error = 20 * slack;
    EXPECT_NEAR(total_length(*inside) + total_length(*outside), total_length(*line), error);
    EXPECT_NEAR(total_length(*output_of(func_geometry_intersect, polygon.get(), line.get())), total_length(*inside),
                error);
    EXPECT_NEAR(total_length(*output_of(func_geometry_union, inside.get(), outside.get())), total_length(*line), error);
}

// Parcels on a warped grid, whose borders are straight, bent, arcs or splines. A parcel between two straight borders is
// cut in two, which makes T-junctions; but not in rounded coordinates, where that would leave true gaps.
class coverage {
public:
    coverage(const frame& where, uint32_t seed, int side) : draw_(where, seed), t_junctions_(where.step == 0) {
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) add_parcel({{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}});
        }
    }

    std::string text() const { return "LIST{" + parcels_.substr(2) + "}"; }

private:
    using node = std::pair<int, int>;
    struct border {
        const char* kind;
        points vertices;
    };

    st_coord near(double x, double y, double reach) {
        const double dx = draw_.between(-reach, reach);
        return xy(x + dx, y + draw_.between(-reach, reach));
    }

    st_coord corner(node at) { return corners_.try_emplace(at, near(at.first, at.second, 0.2)).first->second; }

    border border_between(node from, node to) {
        const st_coord a = corner(std::min(from, to)), b = corner(std::max(from, to)), middle = a + 0.5 * (b - a);
        const st_coord bend = xy(middle.x + 0.06 * (b.y - a.y), middle.y - 0.06 * (b.x - a.x));
        const border kinds[] = {{"Line", {a, b}},
                                {"Line", {a, b}},
                                {"Line", {a, near(middle.x, middle.y, 0.06), b}},
                                {"CircularArc", {a, bend, b}},
                                {"Curve", {a, bend, b}}};
        border found = borders_.try_emplace(std::minmax(from, to), kinds[draw_.below(5)]).first->second;
        if (to < from) std::ranges::reverse(found.vertices);
        return found;
    }

    void add_ring(const std::vector<border>& sides, const std::string& hole = "") {
        std::string path;
        for (const border& each : sides) path += ", " + draw_.curve(each.kind, each.vertices);
        parcels_ += ", Polygon(Path(LIST{" + path.substr(2) + "})" + hole + ")";
    }

    // The first parcel that is not cut in two gets a hole bounded by a closed spline, and the hole is a parcel too,
    // which runs round the spline the other way.
    std::string hole_in(node cell) {
        if (std::exchange(has_island_, true)) return "";
        points ring = draw_.star(xy(cell.first + 0.5, cell.second + 0.5), 5 + draw_.below(3), 0.1, 0.18);
        const std::string hole = draw_.curve("Curve", ring);
        std::ranges::reverse(ring);
        parcels_ += ", Polygon(" + draw_.curve("Curve", ring) + ")";
        return ", " + hole;
    }

    void add_parcel(const std::array<node, 4>& nodes) {
        std::vector<border> sides;
        for (size_t k = 0; k < 4; ++k) sides.push_back(border_between(nodes[k], nodes[(k + 1) % 4]));
        const points &south = sides[0].vertices, &north = sides[2].vertices;
        if (!t_junctions_ || south.size() > 2 || north.size() > 2) return add_ring(sides, hole_in(nodes[0]));
        const st_coord low = south[0] + draw_.between(0.3, 0.7) * (south[1] - south[0]);
        const st_coord high = north[0] + draw_.between(0.3, 0.7) * (north[1] - north[0]);
        add_ring({{"Line", {south[0], low, high, north[1]}}, sides[3]});
        add_ring({{"Line", {north[0], high, low, south[1]}}, sides[1]});
    }

    sketch draw_;
    bool t_junctions_;
    bool has_island_ = false;
    std::map<node, st_coord> corners_;
    std::map<std::pair<node, node>, border> borders_;
    std::string parcels_;
};

void check_coverage(const frame& where, uint32_t seed) {
    owned_geometry parcels = geometry_from(coverage(where, seed, 15).text());
    owned_geometry outline = output_of(func_dissolve, parcels.get());
    EXPECT_EQ(count_of(outline->primitives), 1u);
    EXPECT_EQ(rings_of(*outline).size(), 1u);
    EXPECT_NEAR(total_area(*outline), total_area(*parcels), slack * total_length(*outline));
}

// The engine may also keep arcs and splines as curves while it nodes them.
void check_coverage_with_curves_kept(const frame& where, uint32_t seed) {
    const std::string text = coverage(where, seed, 15).text();
    engine_run run(GX_TE_DISSOLVE);
    run.rules.linearize = 0;
    run.add(text);
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(run.errors, std::vector<int32_t>{});
    ASSERT_EQ(run.results.size(), 1u);
    const spatialobject& outline = *run.results[0].geometry;
    EXPECT_EQ(rings_of(outline).size(), 1u);
    EXPECT_NEAR(total_area(outline), total_area(*geometry_from(text)), slack * total_length(outline));
}

void check_buffers_of(const std::string& text, double width) {
    SCOPED_TRACE(text);
    owned_geometry input = geometry_from(text), smaller = geometry_from(text);
    for (int round = 0; round < 3; ++round, width *= 3) {
        SCOPED_TRACE(width);
        owned_geometry zone = output_of(func_buffer, input.get(), width, 0.0);
        ASSERT_GT(total_area(*zone), total_area(*smaller));
        EXPECT_TRUE(has_closed_rings_that_do_not_cross(*zone));
        EXPECT_FALSE(has_primitives(output_of(func_geometry_difference, smaller.get(), zone.get()).get()));
        smaller = std::move(zone);
    }
}

void check_buffers(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    const std::string text = seed % 4 == 0 ? draw.jagged_line() : seed % 4 == 1 ? draw.line() : draw.polygon();
    check_buffers_of(text, where.unit * (draw.below(2) ? 0.5 : draw.between(0.01, 0.5)));
}

// Whichever of its loops count as surface, the zone about the ring itself is part of the buffer.
void check_tangle_buffer(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    points ring(5 + seed % 10);
    for (st_coord& p : ring) p = {draw.between(0, 10), draw.between(0, 10), VXGEO_ZNULL};
    ring.back() = ring.front();
    const std::string line = draw.curve("Line", ring);
    const double width = where.unit * draw.between(0.05, 1.5);
    SCOPED_TRACE(line);
    owned_geometry zone = output_of(func_buffer, geometry_from("Polygon(" + line + ")").get(), width, 0.0);
    owned_geometry band = output_of(func_buffer, geometry_from(line).get(), 0.99 * width, 0.0);
    EXPECT_EQ(total_area(*output_of(func_geometry_difference, band.get(), zone.get())), 0);
}

// A ring that runs out along a spike and back, or one that runs along a cut to its hole and back: what the rings
// enclose, less the hole.
std::pair<points, double> ring_with_retraced_stretch(sketch& draw, const frame& where) {
    const st_coord centre = xy(draw.between(0, 4), draw.between(0, 4));
    points ring = draw.star(centre, 8 + draw.below(12), 1, 5);
    const auto area = [&](const points& rim) {
        points placed;
        for (const st_coord& p : rim) placed.push_back(where.place(p));
        return std::fabs(shoelace_area(placed));
    };
    const double outline = area(ring);
    if (draw.below(2)) {
        // The star is seen whole from its centre, so a spike along a ray from there lies wholly in or out.
        const size_t at = 1 + static_cast<size_t>(draw.below(static_cast<int>(ring.size()) - 2));
        const st_coord base = ring[at];
        const double reach = draw.below(2) ? draw.between(0.2, 0.9) : draw.between(1.2, 3);
        const st_coord tip = xy(centre.x + reach * (base.x - centre.x), centre.y + reach * (base.y - centre.y));
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at) + 1, {tip, base});
        return {ring, outline};
    }
    points hole = draw.star(centre, 4 + draw.below(6), 0.1, 0.7);
    if (draw.below(2)) std::ranges::reverse(hole);
    const double hole_area = area(hole);
    ring.insert(ring.end(), hole.begin(), hole.end());
    ring.push_back(ring.front());
    return {ring, outline - hole_area};
}

// What clean hands out a host can store, whatever tangle it was given; and cleaning it again changes nothing.
// Whether every vertex lies on the line through the first two that differ.
bool encloses_nothing(const points& ring) {
    const auto other = std::ranges::find_if(ring, [&](const st_coord& p) { return !same_xy(p, ring.front()); });
    if (other == ring.end()) return true;
    return std::ranges::all_of(ring,
                               [&](const st_coord& p) { return cross(*other - ring.front(), p - ring.front()) == 0; });
}

void check_clean(const frame& where, uint32_t seed) {
    sketch draw(where, seed);
    double expected_area = -1;
    points ring;
    if (seed % 3 == 0) {
        ring.resize(5 + seed % 10);
        for (st_coord& p : ring) p = xy(draw.below(2) ? draw.below(8) : draw.between(0, 8), draw.between(0, 8));
        ring.back() = ring.front();
    } else {
        std::tie(ring, expected_area) = ring_with_retraced_stretch(draw, where);
    }
    const std::string text = "Polygon(" + draw.curve("Line", ring) + ")";
    SCOPED_TRACE(text);
    owned_geometry cleaned = output_of(func_clean, geometry_from(text).get());
    if (!has_primitives(cleaned.get())) {
        // Only a ring that encloses nothing may come to nothing.
        EXPECT_LE(expected_area, 0) << "a clean lost everything";
        if (expected_area < 0) {
            EXPECT_TRUE(encloses_nothing(ring)) << "a clean lost everything";
        }
        return;
    }
    ASSERT_TRUE(is_valid_and_storable(*cleaned));
    const double area = total_area(*cleaned);
    if (expected_area >= 0) {
        EXPECT_NEAR(area, expected_area, slack * total_length(*cleaned));
    }
    EXPECT_NEAR(total_area(*output_of(func_clean, cleaned.get())), area, slack * total_length(*cleaned));
}

void for_each_frame_and_seed(uint32_t seeds, void (*check)(const frame&, uint32_t)) {
    for (const std::span<const frame> frames : {std::span<const frame>(exact_frames), {rounded_frames}}) {
        for (const frame& where : frames) {
            for (uint32_t seed = 0; seed < seeds && !testing::Test::HasFailure(); ++seed) {
                SCOPED_TRACE(std::string(where.name) + ", seed " + std::to_string(seed));
                check(where, seed);
            }
        }
    }
}

TEST(Invariants, AreasAddUpInEitherOrderAndWhenResultsAreFedBack) { for_each_frame_and_seed(30, check_overlays); }
TEST(Invariants, AreasAddUpBesideANeedleAlongAnEdge) { for_each_frame_and_seed(60, check_needle); }
TEST(Invariants, AreasAddUpWithANearCopy) { for_each_frame_and_seed(60, check_near_copy); }
TEST(Invariants, RelateTellsTheSharedAreasThatTheOverlaysLeave) { for_each_frame_and_seed(30, check_relate_areas); }
TEST(Invariants, ThePiecesOfALineMakeUpTheLine) { for_each_frame_and_seed(30, check_divided_line); }
TEST(Invariants, ParcelsDissolveToTheirOutline) { for_each_frame_and_seed(1, check_coverage); }
TEST(Invariants, ParcelsDissolveToTheirOutlineWithCurvesKept) {
    for_each_frame_and_seed(1, check_coverage_with_curves_kept);
}
TEST(Invariants, ABufferHoldsItsInputAndEveryNarrowerBuffer) { for_each_frame_and_seed(4, check_buffers); }
TEST(Invariants, TheBufferOfATangledRingHoldsAllThatIsNearIt) { for_each_frame_and_seed(6, check_tangle_buffer); }
TEST(Invariants, CleanRingsAreValidAndStayClean) { for_each_frame_and_seed(30, check_clean); }

TEST(Invariants, HoldWhereAVertexAllButLiesOnAnEdge) {
    const frame &degrees = rounded_frames[2], &plain = rounded_frames[4];
    check_overlays(degrees, 73);              // noding leaves a tiny segment that runs out and back
    check_overlays(degrees, 127);             // the same on the edge of a hole
    check_overlays(degrees, 1353);            // an edge is bent further than the sliver beside it is wide
    check_overlays(rounded_frames[3], 6606);  // a loop without extent survives by its z values
    check_overlays(degrees, 13228);           // a chain leaves the ring between two vertices that lie on it
    check_overlays(plain, 257);               // a cut repeats the last vertex of a path
}

// Overlapping polygons of one operand, in a tangle below the tolerance.
TEST(Intersection, FailsRatherThanLoseItsArea) {
    owned_geometry overlapping = geometry_from(
        "LIST{Polygon(0.999999999517135 9.89925065120678e-10, 3.9999999996486104 2.9999999990428794, "
        "2.9999999995212794 3.9999999997826494, 0.999999999517135 9.89925065120678e-10), "
        "Polygon(-1.09e-10 7.6e-11, 4.000000000815931 -2.13e-10, 4.000000000728766 4.000000000657413, "
        "7.67e-10 3.999999999968841, -1.09e-10 7.6e-11)}");
    owned_geometry triangle = geometry_from(
        "Polygon(2.000000000675488 3.999999999879851, 4.000000000728766 4.000000000657413, "
        "0.9999999997431329 1.000000000358209, 2.000000000675488 3.999999999879851)");
    owned_geometry common;
    int result = VXGEO_FALSE;
    func_geometry_intersect(overlapping.get(), triangle.get(), common.get(), &result);
    EXPECT_TRUE(result == VXGEO_UNDETERMINED || std::fabs(total_area(*common) - 3) < 1e-6);
}

// The hole of the second operand shares an edge with a hole of the first, but for 4.5e-9 at one end; the faces of the
// intersection leave a sliver there, which merging them must not spread over the hole.
TEST(Intersection, FailsRatherThanFillAHoleWhenItMergesItsFaces) {
    owned_geometry overlapping = geometry_from(
        "LIST{Polygon(Line(0 3, 3 6, 6 3, 3 0, 0 3)), "
        "Polygon(Line(0 0, 0 4, 4 4, 4 0, 0 0), Line(3 2, 2 3, 1 2, 1.9999999955440706 1, 3 2))}");
    owned_geometry holed = geometry_from("Polygon(Line(-3 -3, -3 9, 9 9, 9 -3, -3 -3), Line(4 1, 3 2, 2 1, 3 0, 4 1))");
    owned_geometry common;
    int result = VXGEO_FALSE;
    func_geometry_intersect(overlapping.get(), holed.get(), common.get(), &result);
    const double square_and_diamond = 16 + 18 - 10.5, hole = 2;
    EXPECT_TRUE(result == VXGEO_UNDETERMINED || std::fabs(total_area(*common) - (square_and_diamond - hole)) < 1e-6);
}

// The first polygon of the list fills the hole of the second, and the edge that they share runs along the other
// operand's border, which lies wholly within the list.
TEST(Intersection, CoversAHoleThatAnotherPolygonOfItsOperandFillsInEitherOrder) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(2 0, 3 1, 3 3, 0 3, 0 0, 2 0)), "
        "Polygon(Line(-3 -3, -3 6, 6 6, 6 -3, -3 -3), Line(3 1, 2 2, 1 1, 2 0, 3 1))}");
    owned_geometry other = geometry_from("Polygon(Line(0 -2, 4 2, 0 5, -2 2, 0 -2))");
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, list.get(), other.get())), 21, 1e-9);
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, other.get(), list.get())), 21, 1e-9);
}

// The second polygon of the list fills the hole of the first, and one of its edges runs along the hole's edge from
// (2 3) to within 8.5e-9 of (1 2); the other operand has a hole with that same edge. The three edges become one chain,
// which must still have the list on both sides, or the other operand's hole is lost from the intersection.
TEST(Intersection, LeavesOutAHoleOfTheOtherOperandBesideAHoleThatTheListFills) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(8 5, 2 5, 0 2, 2 -1, 8 5), Line(3 2, 2 3, 0.999999994 2.000000006, 2 1, 3 2)), "
        "Polygon(Line(9 4, 3 4, 0 1, 3 -1, 9 4))}");
    owned_geometry holed = geometry_from("Polygon(Line(4 2, 2 6, -1 2, 2 -2, 4 2), Line(2 3, 1 2, 2 1, 2 3))");
    // The list covers 317/10, and 1101/80 of that lies within the other operand's exterior, as does its hole of 1.
    const double whole = 317.0 / 10, common = 1101.0 / 80 - 1, error = 1e-6;
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, list.get(), holed.get())), common, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, holed.get(), list.get())), common, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_difference, list.get(), holed.get())), whole - common, error);
}

// The second polygon of the list shares an edge with the hole of the first and covers part of that hole, so the edge
// bounds no area of the list; the face on either side of it must still end there, or it lies partly in the hole.
TEST(Overlays, KeepTheFacesApartAtAnEdgeWhereOnePolygonOfAnOperandFillsAHoleOfAnother) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(4 1, 7 4, 5 5, 1 4, -3 1, -3 -3, 1 -1, 4 1), Line(2 1, 1 2, 0 1, 1 0, 2 1)), "
        "Polygon(Line(4 1, 3 4, 0 1, 3 -1, 4 0, 4 1))}");
    owned_geometry west = geometry_from("Polygon(Line(-5 -5, 0.5 -5, 0.5 9, -5 9, -5 -5))");
    // The list covers 587/15, of which 1487/96 lies west of x = 0.5; the box covers 77.
    const double whole = 587.0 / 15, common = 1487.0 / 96, box = 77;
    const struct {
        const char* name;
        int (*op)(spatialobject*, spatialobject*, spatialobject*, int*);
        bool list_first;
        double area;
    } cases[] = {
        {"intersection", func_geometry_intersect, true, common},
        {"intersection, box first", func_geometry_intersect, false, common},
        {"difference", func_geometry_difference, true, whole - common},
        {"difference from the box", func_geometry_difference, false, box - common},
        {"union", func_geometry_union, true, whole + box - common},
        {"union, box first", func_geometry_union, false, whole + box - common},
        {"symmetric difference", func_geometry_symdifference, true, whole + box - 2 * common},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        spatialobject* first = row.list_first ? list.get() : west.get();
        spatialobject* second = row.list_first ? west.get() : list.get();
        EXPECT_NEAR(total_area(*output_of(row.op, first, second)), row.area, 1e-9);
    }
    EXPECT_NEAR(total_area(*output_of(func_dissolve, list.get())), whole, 1e-9);
}

// The arc of the second polygon passes through a corner of the first one's hole, and its stroke leaves an edge there
// that is all but a point. That edge must not lend its polygon's sides to the hole's edge, or the hole looks filled.
TEST(Overlays, LeaveAHoleOpenWhereAnotherPolygonOfItsOperandTouchesItWithAnArc) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(3.7212004190000001 5.1139678770000003 112, "
        "0.9313731850000001 5.5796544690000003 116, -1.277418889 5.2314626040000007 110, "
        "-5.1139678710274348 3.7212004254491817 88, -1.1620703207262901 1.6277569089213895 100, 0 0 100, "
        "1.5102621914671488 -3.8365489923766352 104, 2.2087920740000002 0.34819186400000002 98, "
        "4.650427444 2.0912973460000002 95, 3.7212004190000001 5.1139678770000003 112), "
        "Line(1.2795650517753672 3.3708623955824568 106, -0.11534856800000001 3.603705691 106, "
        "-0.34819186735497965 2.2087920727009616 102, 1.0467217530000001 1.975948778 102, "
        "1.2795650517753672 3.3708623955824568 106)), "
        "Polygon(Path(LIST{CircularArc(2.4416353700000002 1.743105482 100, "
        "1.0467217530000001 1.975948778 102, 0.81387845769390799 0.58103516172846814 100), "
        "Line(0.81387845769390799 0.58103516172846814 100, 2.2087920740000002 0.34819186400000002 98, "
        "2.4416353700000002 1.743105482 100)}))}");
    owned_geometry other = geometry_from(
        "Polygon(Line(2.4416353728898654 1.7431054829407644 100, "
        "2.9073219589685739 4.532932714416285 110, 0.23284329266853465 1.3949136147934487 101, "
        "-1.627756913 -1.1620703210000001 100, 2.5569839444117597 -1.860600203453147 97, "
        "3.6037056972675154 0.11534857095802356 94, 2.4416353728898654 1.7431054829407644 100))");
    // The first polygon covers 37 less its hole of 2, and the second lies within it; 119/12 of the list lies in the
    // other operand, which covers 15. The coordinates are rounded to 1e-9.
    const double list_area = 35, other_area = 15, common = 119.0 / 12, error = 1e-7;
    EXPECT_NEAR(total_area(*output_of(func_dissolve, list.get())), list_area, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, list.get(), other.get())), common, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_difference, list.get(), other.get())), list_area - common, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_union, list.get(), other.get())), list_area + other_area - common,
                error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_symdifference, list.get(), other.get())),
                list_area + other_area - 2 * common, error);
}

// The ray from the western piece meets the eastern one where an edge rises by one step of rounding.
TEST(Intersection, KeepsAPieceBesideAnEdgeThatIsAllButLevel) {
    check_overlays_of(
        "Polygon(Box(0.3 0.7, 0.9000000000000001 1.3), Triangle(0.5 1, 0.8 0.7, 0.4 1.2))",
        "Polygon(0.4 0.7999999999999999, 0.8 0.7999999999999999, 0.9000000000000001 0.7999999999999999, 0.8 1.2, "
        "0.4 0.7999999999999999)");
}

// Noding moves the second polygon's vertex near (0 1) onto the first one's, further than the tolerance of a point test;
// the first polygon's edge that ends there still lies outside the second.
TEST(SymmetricDifference, KeepsAnEdgeThatEndsWhereAVertexWasMovedTo) {
    check_overlays_of("Polygon(Line(-0.00000001 1, -2 3, 1 6, 4 3, 1 0, -0.00000001 1))",
                      "Polygon(Line(2 2, 0 3, -2 2, -1 0, 0.00000001 1, 1 1, 2 2))");
}

// The same, where that edge starts outside the second polygon's ring as it was given. The first operand is the box and,
// over it, a polygon that reaches below it to the vertex near (1 -2).
TEST(Intersection, KeepsAnEdgeThatStartsWhereAVertexWasMovedTo) {
    owned_geometry overlapping = geometry_from(
        "LIST{Box(0 -1, 6 5), Polygon(Line(5 2, 3 5, 0 2, 0.99999999131185102 -1.9999999958886447, 3 0, 5 2))}");
    owned_geometry other =
        geometry_from("Polygon(Line(6 2, 3 5, 0 -1, 1.0000000089894527 -1.9999999978792835, 3 1, 4 1, 6 2))");
    const double common_below_the_box = 11.0 / 24, other_below_the_box = 5.0 / 6, first_below_the_box = 5.0 / 8;
    const double common = 15 - other_below_the_box + common_below_the_box;
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, overlapping.get(), other.get())), common, 1e-6);
    EXPECT_NEAR(total_area(*output_of(func_geometry_difference, overlapping.get(), other.get())),
                36 + first_below_the_box - common, 1e-6);
}

// Copies of one polygon a few 1e-8 apart, the second with a vertex moved. An edge of one crosses the other's ring at a
// node just past a corner, on the edge after it, but within the point tolerance of the edge before it too; it lies
// inside the other polygon, on the side of the corner, all the same.
TEST(Intersection, KeepsTheEdgeOfANearCopyThatEndsJustPastACorner) {
    const struct {
        const char *first, *second;
    } cases[] = {
        {"Polygon(Line(60.04312539388059 46.40118360238965, 55.80526097601664 35.88084186032181, "
         "64.11530060211227 44.800824156208606, 60.04312539388059 46.40118360238965))",
         "Polygon(Line(60.04312538718376 46.40118360797123, 55.80526096901215 35.88084186810903, "
         "64.11530060924511 44.80082415552299, 60.04312538718376 46.40118360797123))"},
        // The node is also 1.4e-8 from a vertex of the second polygon, which noding has moved onto it.
        {"Polygon(Line(76.27571270967064 63.38582621982815, 81.77096077467091 58.14737624316825, "
         "83.22468187140753 62.67980235412329, 85.25335237642267 66.92704136091014, "
         "76.27571270967064 63.38582621982815))",
         "Polygon(Line(76.275712711162 63.385826219403306, 84.4164608561358 54.90514042809926, "
         "83.22468186179042 62.679802344390666, 85.25335237529738 66.92704136666755, "
         "76.275712711162 63.385826219403306))"},
    };
    for (const auto& c : cases) check_overlays_of(c.first, c.second);
}

// Near copies whose corners lie a few 1e-10 apart: closer than the tolerance, but too far to be one point. Each edge
// that ends at one corner meets edges that end at the other, and noding must settle them without cutting one edge back
// and forth between the two.
TEST(Overlays, SettleCornersOfNearCopiesThatLieApartWithinTheTolerance) {
    const struct {
        const char *first, *second;
    } cases[] = {
        {"Polygon(Line(46.41285464616578 71.12771386616646, 49.1253910677177 75.76521475531763, "
         "30.617552152168205 92.14133675066421, 16.991477549380512 64.76841032064183, "
         "42.82997784799452 58.13680399444705, 46.41285464616578 71.12771386616646))",
         "Polygon(Line(46.41285464567799 71.1277138659892, 50.941671744261946 74.73973436539535, "
         "30.61755215203125 92.14133675093015, 16.991477549381234 64.76841032065298, "
         "42.82997784872959 58.13680399430771, 46.41285464567799 71.1277138659892))"},
        // Here only the projection of one corner onto the other edge finds where the two meet.
        {"Polygon(Line(500348.9784992128 4000898.8894534037, 500382.2541503833 4000790.2805184117, "
         "500655.20548809925 4000571.8243170744, 500709.20351896144 4000643.1317198644, "
         "500348.9784992128 4000898.8894534037))",
         "Polygon(Line(500348.9784992092 4000898.8894534116, 500332.5750127999 4000788.428481008, "
         "500655.2054881069 4000571.8243170655, 500709.20351895463 4000643.131719858, "
         "500348.9784992092 4000898.8894534116))"},
    };
    for (const auto& c : cases) check_overlays_of(c.first, c.second);
}

// Far from the origin, near copies whose vertices at a sharp corner lie 1e-8 apart. There an edge of one runs closer to
// the other's ring than a point halfway along it can be placed, so the ring cannot tell which side its halves lie on.
TEST(Overlays, PlaceTheEdgesAtASharpCornerOfNearCopiesFarFromTheOrigin) {
    check_overlays_of(
        "Polygon(Line(500979.3565690868 4000755.0186549444, 500943.2325767566 4000751.779257864, "
        "501022.41102703277 4000772.965782399, 500508.58825363853 4000659.834621175, "
        "500979.3565690868 4000755.0186549444))",
        "Polygon(Line(500979.35656909127 4000755.018654945, 500943.2325767655 4000751.779257859, "
        "501022.4110270354 4000772.9657824044, 500508.5882536449 4000659.8346211794, "
        "500979.35656909127 4000755.018654945))");
}

// Near copies, the second with a vertex moved, whose corners lie a few 1e-10 to 1e-8 apart: too far to be one point.
// The second's edges at its corner are cut where they pass the first's, and what is left of them beyond it folds into
// one stub that bounds no area and hangs off the outside of both. The ring that runs round both polygons and out along
// the stub encloses the first, yet the stub lies outside it, and a difference must not keep it as a line.
TEST(Difference, LeavesOutAStubOfTheCutterThatHangsOffBothPolygons) {
    const struct {
        const char *first, *second;
    } cases[] = {
        {"Polygon(Line(52.58765109 58.052402406, 49.42164465176 56.441848044104, 46.443909748 54.4062283495, 42 72, "
         "15 63, 46.5412123 27.1618119, 52.58765109 58.052402406))",
         "Polygon(Line(52.587651089 58.05240240545, 49.4216446520233 56.44184804410178, 46.44390975 54.40622835, "
         "25 64, 46.5412123 27.1618119, 52.587651089 58.05240240545))"},
        // Far from the origin, where the corners lie 1.4e-8 apart.
        {"Polygon(Line(15001552 9007901, 14999630 9004335, 15001757 9003653, 15001893.1984251 9002826.442801988, "
         "15003242 9003976, 15001552 9007901))",
         "Polygon(Line(15001162 9006102, 15002135 9003540, 15001893.19842509 9002826.442801997, 15003241.8 9003976, "
         "15001162 9006102))"},
    };
    for (const auto& c : cases) check_overlays_of(c.first, c.second);
}

// Near copies in degrees whose edges lie 2e-8 to 8e-8 apart, a few tolerances, so that noding keeps them apart. The
// second lies inside the first but for a small triangle past a crossing, and the first's difference from it is the
// strip between their outlines, 4.9e-9 of area, every point of which lies within the regions' tolerance of the first.
TEST(Difference, KeepsAStripOfTheFirstAFewTolerancesWide) {
    const std::string first =
        "Polygon(Line(2.5943304061096204 48.97690189438022, 2.5782909497801927 48.97537724732914, "
        "2.565757289982239 48.97766158259099, 2.5543206455407357 48.960787240998535, "
        "2.5933596326431734 48.95208280097485, 2.5943304061096204 48.97690189438022))";
    const std::string second =
        "Polygon(Line(2.594330355781831 48.976901809075926, 2.5782909763201736 48.97537721801741, "
        "2.5657571940137514 48.97766153386664, 2.554320740799752 48.96078728195422, "
        "2.59335961377063 48.95208285816379, 2.594330355781831 48.976901809075926))";
    check_overlays_of(first, second);
    owned_geometry a = geometry_from(first), b = geometry_from(second);
    EXPECT_NEAR(total_area(*output_of(func_geometry_difference, a.get(), b.get())), 4.857e-9, 1e-12);
}

// A face beside an edge of the first operand, on the side its surface is not on, lies outside that operand where the
// operand is one polygon, but may lie in another of its polygons: here the cutter's hole reaches past the first box's
// edge into the second box.
TEST(Difference, TakesAFaceBeyondAnEdgeOfTheFirstAsOutsideItOnlyWhereNoOtherPolygonOfItCoversThat) {
    const struct {
        const char *first, *second;
        double area;
    } cases[] = {
        // 84 less the 25 that the cutter covers, but for the 4 of that in the hole.
        {"Polygon(Line(0 0, 0 10, 10 10, 10 0, 0 0), Line(3 3, 7 3, 7 7, 3 7, 3 3))",
         "Polygon(Line(5 -2, 5 5, 12 5, 12 -2, 5 -2))", 63},
        // The boxes cover 56 together, and the cutter 19 of that.
        {"LIST{Polygon(Line(0 0, 0 4, 4 4, 4 0, 0 0)), Polygon(Line(2 -2, 2 6, 8 6, 8 -2, 2 -2))}",
         "Polygon(Line(3 -1, 3 5, 7 5, 7 -1, 3 -1), Line(3.5 1, 6 1, 6 3, 3.5 3, 3.5 1))", 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        owned_geometry first = geometry_from(c.first), second = geometry_from(c.second);
        EXPECT_NEAR(total_area(*output_of(func_geometry_difference, first.get(), second.get())), c.area, 1e-9);
    }
}

// Cutters that lie inside the first operand, clear of its edges, make holes in it; a cutter's own hole stays.
TEST(Difference, CutsHolesWhereCuttersLieClearOfTheFirstsEdges) {
    const char* const box = "Polygon(Line(0 0, 0 10, 10 10, 10 0, 0 0))";
    const struct {
        const char* cutters;
        double area;
    } cases[] = {
        {"Polygon(Line(2 2, 2 4, 4 4, 4 2, 2 2))", 96},
        {"Polygon(Line(2 2, 2 8, 8 8, 8 2, 2 2), Line(4 4, 6 4, 6 6, 4 6, 4 4))", 68},
        {"LIST{Polygon(Line(1 1, 1 2, 2 2, 2 1, 1 1)), Polygon(Line(5 5, 5 7, 7 7, 7 5, 5 5))}", 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutters);
        owned_geometry first = geometry_from(box), second = geometry_from(c.cutters);
        EXPECT_NEAR(total_area(*output_of(func_geometry_difference, first.get(), second.get())), c.area, 1e-9);
    }
}

// Near copies, the second with a vertex moved, where a corner of one comes within the tolerance of an edge of the other
// a few 1e-8 from that one's corner, and an edge at it crosses the other's next edge as near. Noding puts the corner
// on the edge, which would make the polygons touch there apart from where they cross, though they never touch: their
// intersection is one area. Polygons that do touch apart from their common area keep the point.
TEST(Intersection, MakesNoTouchWhereACornerSnapsOntoAnEdgeNextToACrossing) {
    const struct {
        const char *first, *second;
        uint32_t points;
    } cases[] = {
        {"Polygon(Line(42.41199457629265 77.18268064838523, 47.312316165655986 74.72826372831956, "
         "36.30314130436521 68.53233885766156, 83.82902101386728 63.64230187195363, "
         "42.41199457629265 77.18268064838523))",
         "Polygon(Line(42.41199456436204 77.1826806259718, 43.06297851045465 79.4623405628835, "
         "36.30314123736929 68.53233895681883, 83.82902091953697 63.642301946100936, "
         "42.41199456436204 77.1826806259718))",
         0},
        // Here the moved vertex is the second's, and so is the corner that comes onto an edge.
        {"Polygon(Line(47.40648015557077 55.99201213305117, 73.5701791590443 50.10853853245449, "
         "72.76625676925624 51.84200029129468, 84.53098088885481 61.6414823329819, "
         "47.40648015557077 55.99201213305117))",
         "Polygon(Line(47.40648020276504 55.99201208276179, 72.84855164859628 54.63293617100947, "
         "72.76625680804145 51.84200021441036, 84.53098082877871 61.64148227277907, "
         "47.40648020276504 55.99201208276179))",
         0},
        // The first's corner lies within the tolerance of the second's edge, but both its edges cross that edge a
        // little further than the tolerance from it, so noding finds two crossings instead of a corner on the edge.
        {"Polygon(Line(32.660792933287034 51.617330141014776, 55.5480281092278 49.6403057106709, "
         "53.80726558429372 53.34485953391522, 50.643039695929915 55.87575516992973, "
         "64.05351058973272 55.812463228871295, 47.58042542994744 60.811221931514574, "
         "32.660792933287034 51.617330141014776))",
         "Polygon(Line(32.66079298867909 51.61733011038017, 55.54802801017029 49.6403057857687, "
         "53.80726552498551 53.34485960118126, 55.33991726624796 51.497323529431526, "
         "64.05351067357333 55.812463133568286, 47.58042544197268 60.81122187560568, "
         "32.66079298867909 51.61733011038017))",
         0},
        // The crossing lies 3.2e-7 from the corner, the corner 7.3e-8 from the vertex put on the edge.
        {"Polygon(Line(91.92580195738039 72.91784952379045, 54.84442291728352 49.245946203720514, "
         "71.93638004443879 35.33410397771389, 71.97500508319645 35.09158944014034, "
         "91.92580195738039 72.91784952379045))",
         "Polygon(Line(91.92580205347556 72.91784959248216, 54.844422968323194 49.24594629839154, "
         "71.93638005976075 35.334103906361754, 67.7065459713278 39.73110237432889, "
         "91.92580205347556 72.91784959248216))",
         0},
        {"Box(0 0, 2 2)", "LIST{Box(1 1, 3 3), Box(-1 -1, 0 0)}", 1},
    };
    for (const auto& c : cases) {
        check_overlays_of(c.first, c.second);
        owned_geometry a = geometry_from(c.first), b = geometry_from(c.second);
        for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const primitive_counts kinds =
                vxgeo_scan_geometry(*output_of(func_geometry_intersect, one->get(), other->get()));
            EXPECT_EQ(kinds.polygons, 1u) << c.first;
            EXPECT_EQ(kinds.points, c.points) << c.first;
            EXPECT_EQ(kinds.total, kinds.polygons + kinds.points) << c.first;
        }
    }
}

// Near copies, the second with a vertex moved, which narrows its corner to a tip a few degrees wide. The last 2e-7 of
// the tip, narrower than the tolerance, folds into one chain, and the first's edge beside it cuts it off from the rest
// of the second's surface, inside the first. The folded tip bounds no area, and is no line of the second either.
TEST(Intersection, MakesNoLineOfATipThatFoldsUpInsideTheOther) {
    const char* first =
        "Polygon(Line(88.93503327682839 34.67956081291389, 67.04804669609598 39.843244051811084, "
        "67.18267786444218 37.93404244207278, 58.22566375302616 36.8669327333752, "
        "88.93503327682839 34.67956081291389))";
    const char* second =
        "Polygon(Line(88.93503322933186 34.67956079929221, 64.23541282948328 37.38203549425644, "
        "67.18267789671536 37.934042473982814, 58.22566383497057 36.866932700845894, "
        "88.93503322933186 34.67956079929221))";
    check_overlays_of(first, second);
    owned_geometry a = geometry_from(first), b = geometry_from(second);
    const primitive_counts kinds = vxgeo_scan_geometry(*output_of(func_geometry_intersect, a.get(), b.get()));
    EXPECT_EQ(kinds.polygons, 1u);
    EXPECT_EQ(kinds.total, 1u);
}

// A pair of polygons with the areas of the first's intersection with the second and of its difference from it.
struct overlay_areas {
    const char* first;
    const char* second;
    double intersection;
    double difference;
};

void check_areas_of(const overlay_areas& pair) {
    check_overlays_of(pair.first, pair.second);
    SCOPED_TRACE(pair.first);
    owned_geometry a = geometry_from(pair.first), b = geometry_from(pair.second);
    const double error = 1e-6 * total_area(*a);
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, a.get(), b.get())), pair.intersection, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_difference, a.get(), b.get())), pair.difference, error);
}

// Pairs far from the origin whose overlays came out wrong in the operands' own coordinates, with the areas of their
// intersection and difference: a near copy that gave three polylines for its intersection, a copy with one vertex
// moved by 0.2, a polygon and its own hole, a pair sharing one edge exactly, and two triangles with whole-numbered
// vertices.
TEST(Overlays, AreRightFarFromTheOrigin) {
    const overlay_areas cases[] = {
        {"Polygon(Line(500480.2078188715 4000022.067596981, 499862.4247562457 3999605.005857166, "
         "500251.56824920134 3999751.7744525005, 500480.2078188715 4000022.067596981))",
         "Polygon(Line(500480.20781887963 4000022.0675969743, 499862.42475625384 3999605.0058571594, "
         "500251.5682492095 3999751.774452494, 500480.20781887963 4000022.0675969743))",
         35812.8549359, 0},
        {"Polygon(Line(13000555.179447543 27000878.44777032, 13000483.0 27000808.0, 13000510.0 27000616.0, "
         "13000555.179447543 27000878.44777032))",
         "Polygon(Line(13000555.179447506 27000878.44777034, 13000482.77597 27000808.0, 13000510.0 27000616.0, "
         "13000555.179447506 27000878.44777034))",
         7880.271858, 0},
        {"Polygon(Line(130000441.0 270000237.0, 130000723.0 270000257.0, 130000721.0 270000356.0, "
         "130000441.0 270000237.0), Line(130000723.0 270000257.0, 130000691.0 270000326.0, 130000661.0 270000301.2, "
         "130000723.0 270000257.0))",
         "Polygon(Line(130000661.0 270000301.2, 130000691.0 270000326.0, 130000723.0 270000257.0, "
         "130000661.0 270000301.2))",
         0, 12547.2},
        {"Polygon(Line(1300000573.0 2700000481.8, 1300000745.0 2700000438.97, 1300000772.0 2700000432.0, "
         "1300000573.0 2700000481.8))",
         "Polygon(Line(1300000772.0 2700000432.0, 1300000745.0 2700000438.97, 1300000628.0 2700000468.0, "
         "1300000772.0 2700000432.0))",
         13.54201038, 7.672950646},
        {"Polygon(Line(1000000008 1000000014, 1000000012 1000000001, 1000000000 1000000000, 1000000008 1000000014))",
         "Polygon(Line(1000000013 1000000002, 1000000007 1000000002, 1000000015 1000000015, 1000000013 1000000002))",
         11.92628205, 68.07371795},
    };
    for (const overlay_areas& c : cases) check_areas_of(c);
}

// Pairs near the origin where an edge of one polygon runs within the tolerance of the other's ring without being merged
// with it, and ends at a node of the other's noded edges. Its side of the other polygon is the sector that it leaves
// the node by; a probe of the ring, bent to pass through the node, read the wrong side.
TEST(Overlays, PlaceAnEdgeThatNearlyFollowsTheOtherRingBySectorAtItsNodes) {
    const overlay_areas cases[] = {
        // Vertices 1.2e-8 apart, each within the tolerance of both edges at the other; the intersection failed.
        {"Polygon(Line(35.4 36, 33.927560485 34.67326358, 33.7 34, 35.4 36))",
         "Polygon(Line(35 36, 33.927560491 34.67326357, 34.2 36, 21 15, 35 36))", 0.09359468277, 0.2511188752},
        // An edge 2e-9 from the other's edge at one end and 8e-9 at the other.
        {"Polygon(Line(67 22, 67.217933363 23.342551463, 67.50415894 23.287306154, 33 47, 67 22))",
         "Polygon(Line(67.5042 23.3, 67.38213532 23.310858319, 67.217933367 23.342551454, 67 23, 67.5042 23.3))",
         0.01972615959, 27.96830903},
        // The same, between the holes.
        {"Polygon(Line(35 55, 60 44, 84 56, 35 55), Line(54.7979629896 46.346368872, 58 50, 55.44 51, "
         "54.7979629896 46.346368872))",
         "Polygon(Line(35 55, 54.79796298205 46.34636888, 63 42, 85 58, 35 55), Line(54.797963 46.3463689, 58 50, "
         "55.4 51, 54.797963 46.3463689))",
         272.6244171, 3.097916548},
        // Differences whose rings must not run out to a vertex and back.
        {"Polygon(Line(69 45, 70.408980274 45.757205995, 70.5 45, 78 62, 69 45))",
         "Polygon(Line(80 47, 70.408980266 45.757205988, 38 40, 80 47))", 0.3744256928, 11.80766981},
        {"Polygon(Line(2.6 48.964999999999996, 2.5 49, 2.5 48.9, 2.6 48.96, 2.57595045 48.963732, "
         "2.6 48.964999999999996))",
         "Polygon(Line(2.6 48.9, 2.575 49, 2.5759505 48.9637319, 2.6 48.9))", 0.0001509784839, 0.005038897641},
        // A union with two holes that touch at a point, which stay two rings.
        {"Polygon(Line(21.44 47, 26 49, 26.6 48.3, 68 69, 21.44 47))",
         "Polygon(Line(41 56, 29 49, 26.6 48.3, 21 47, 24 42, 41 56))", 1.117201249, 23.18279875},
    };
    for (const overlay_areas& c : cases) check_areas_of(c);
}

// The first polygon's vertex at (28.99, 29.30) lies 4e-9 from an edge of the second, which crosses both its edges there
// within 1.7e-8 of it, so that noding folds the tip's two edges onto one chain with the second's edge. That chain keeps
// the second's border; taken for an edge running back, the note that the second borders its other side cancelled it.
TEST(Overlays, KeepTheBorderOfAnEdgeThatATipOfTheOtherOperandFoldsOnto) {
    check_overlays_of(
        "Polygon(Line(31.220195281208873 45.6515583250576, 22.14129282487285 24.68331713812549, "
        "28.990665261067253 29.303646216610332, 16.65722211712592 17.099793532050892, "
        "32.7317673072789 20.06584107109622, 31.220195281208873 45.6515583250576))",
        "Polygon(Line(31.220195273853438 45.65155835056079, 19.114673339205623 25.663333067458744, "
        "28.99066532346704 29.30364623526191, 16.657222084349307 17.099793583649085, "
        "32.73176732619196 20.06584107121938, 31.220195273853438 45.65155835056079))");
}

// Both edges of the first polygon at its vertex near the second's are cut at one node 1.75e-8 away, so that its ring
// runs out to the vertex and back: a hole that encloses nothing.
TEST(Union, LeavesNoHoleWhereARingRunsOutToAVertexAndBack) {
    check_overlays_of(
        "Polygon(Line(500039.67 4000026.31 106, 499987.27 4000052.51 96, 500013.47 4000000.11 100, "
        "500026.57 4000000.11 100, 500039.67 4000026.31 106))",
        "Polygon(Line(500013.47 4000065.61 105, 499987.2700000393 4000052.5100000394 96, "
        "499974.17 4000026.31 96, 500013.47 4000065.61 105))");
}

// Rounded to 8 decimals, the arc's given middle point lies off the circle, 7.9e-9 from a point of its stroke; the
// segment between them is a knot that is drawn into the middle point, which keeps its own z.
TEST(Difference, KeepsTheZOfAnArcsMiddlePointThatAStrokePointIsDrawnOnto) {
    check_overlays_of(
        "Polygon(Path(LIST{CircularArc(-122.39837224 37.70116207 100, -122.39976716 37.70139491 101, -122.4 37.7 100), "
        "Line(-122.4 37.7 100, -122.39860509 37.69976716 99, -122.39837224 37.70116207 100)}))",
        "Box(-122.3 37.8, -122.29 37.81)");
}

// Far from the origin the circle's stroke passes the triangle's corner an ulp away from it. Both become one node, which
// keeps the corner's z although the circle has none.
TEST(Union, KeepsTheZOfACornerThatACircleWithoutZTouches) {
    check_overlays_of(
        "Polygon(Line(500013.47 4000000.11 100, 500000.37 4000013.21 100, 500000.37 3999987.01 100, "
        "500013.47 4000000.11 100))",
        "Polygon(Circle(500026.57000000001, 4000000.1099999999, 13.1))");
}

// Far from the origin, the holes of the two triangles share an edge whose ends differ by about 1e-8. The edge of the
// first hole lies in the second, which only rounding of the point halfway along it could hide.
TEST(SymmetricDifference, LeavesOutTwoHolesThatShareAnEdgeFarFromTheOrigin) {
    owned_geometry first = geometry_from(
        "Polygon(Line(500009.151 4000054.82, 499981.727 4000003.05, 500025.885 3999986.288, 500009.151 4000054.82), "
        "Line(499995.4389999985 4000028.9349999968, 499992.38799999136 4000010.6620000028, 500011 4000008, "
        "499995.4389999985 4000028.9349999968))");
    owned_geometry second = geometry_from(
        "Polygon(Line(499954 4000064, 499963 4000006, 500021 4000015, 499954 4000064), "
        "Line(499995.43900000001 4000028.9350000001, 499974 4000014, 499992.38800000452 4000010.661999993, "
        "499995.43900000001 4000028.9350000001))");
    // The triangles less their holes cover 1198.760955 and 1549.405919; their common part, less the part of each hole
    // that lies in the other triangle, 184.2620355562.
    const double first_area = 1198.760955, second_area = 1549.405919, common = 184.2620355562, error = 1e-5;
    EXPECT_NEAR(total_area(*output_of(func_geometry_intersect, first.get(), second.get())), common, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_symdifference, first.get(), second.get())),
                first_area + second_area - 2 * common, error);
}

// In degrees: the second polygon of the list starts where the hole of the first does, and covers the hole, whose first
// edge keeps within 1.4e-8 of the second polygon's edge. The hole's edge lies in its own polygon's hole and on that
// edge, which tells nothing of the second polygon; a later edge of the hole shows that the second polygon covers it.
TEST(SymmetricDifference, KeepsAHoleThatAnotherPolygonOfItsOperandCovers) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(-122.39755836216132 37.701743108380093, -122.40034819638714 37.702208794264962, "
        "-122.40011749 37.695001380000001, -122.39755836216132 37.701743108380093), "
        "Line(-122.39837223095398 37.701162069182203, -122.39976715971935 37.701394903939665, "
        "-122.40000000000001 37.700000000000003, -122.39860509 37.69976716, "
        "-122.39837223095398 37.701162069182203)), "
        "Polygon(Line(-122.4024394982716 37.706859217823634, -122.39907077298059 37.696977326279423, "
        "-122.39837223095398 37.701162069182203, -122.4024394982716 37.706859217823634), "
        "Line(-122.40069638936708 37.704417579331022, -122.40092923 37.703022670000003, "
        "-122.3995343126827 37.702789822643517, -122.40069638936708 37.704417579331022))}");
    owned_geometry other = geometry_from(
        "Polygon(Line(-122.40398894508027 37.705029496293179, -122.39436364000001 37.703886019999999, "
        "-122.39492822 37.707300600000003, -122.40398894508027 37.705029496293179), "
        "Line(-122.39956393 37.70490032, -122.39906016970066 37.704656554974349, -122.39883652 37.704783290000002, "
        "-122.39956393 37.70490032))");
    // Every ring is convex, so the areas follow from clipping them in pairs. The hole of 2e-6 lies in the list.
    const double list_area = 1.37368007e-5, other_area = 1.60512142e-5, common = 5.585476e-7, error = 1e-10;
    EXPECT_NEAR(total_area(*output_of(func_dissolve, list.get())), list_area, error);
    EXPECT_NEAR(total_area(*output_of(func_geometry_symdifference, list.get(), other.get())),
                list_area + other_area - 2 * common, error);
}

// In degrees: the list is a square with a diamond hole and a quadrilateral that covers part of the diamond; the polygon
// is the same square with the rest of the diamond as its hole. Where the quadrilateral's edge leaves the diamond, the
// polygon has the crossing as another overlay computed it, 1.7e-10 from where this one does: one vertex by the
// tolerances, so the edges of both operands from there must become one, or the hole lies between copies of them.
TEST(Overlays, KeepAHoleOfBothOperandsWhoseCornerTheyPlaceApart) {
    owned_geometry list = geometry_from(
        "LIST{Polygon(Line(-122.40081388 37.69941896, -122.39941896 37.69918612, -122.39953431 37.70278983, "
        "-122.40174311 37.70244164, -122.40081388 37.69941896)), "
        "Polygon(Line(-122.40069853 37.69581526, -122.39500138 37.69988251, -122.39906863 37.705579650000004, "
        "-122.40476578 37.70151241, -122.40069853 37.69581526), "
        "Line(-122.39837224 37.70116207, -122.39976716 37.70139491, -122.4 37.7, -122.39860509 37.69976716, "
        "-122.39837224 37.70116207))}");
    owned_geometry holed = geometry_from(
        "Polygon(Line(-122.40069853 37.695815260000003, -122.40476578000001 37.701512409999999, "
        "-122.39906863 37.705579650000004, -122.39500138 37.699882510000002, -122.40069853 37.695815260000003), "
        "Line(-122.39837224 37.701162070000002, -122.39948816983367 37.70134834080379, "
        "-122.39944203003213 37.699906863003839, -122.39860509 37.69976716, -122.39837224 37.701162070000002))");
    // Both cover the square of 4.9e-5 less 1.4e-6 of the diamond; what lies between the two corners is below 1e-13.
    const double area = total_area(*holed), error = 1e-12;
    const struct {
        const char* name;
        int (*op)(spatialobject*, spatialobject*, spatialobject*, int*);
        double area;
    } cases[] = {
        {"intersection", func_geometry_intersect, area},
        {"union", func_geometry_union, area},
        {"difference", func_geometry_difference, 0},
        {"symmetric difference", func_geometry_symdifference, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(total_area(*output_of(row.op, list.get(), holed.get())), row.area, error);
        EXPECT_NEAR(total_area(*output_of(row.op, holed.get(), list.get())), row.area, error);
    }
}

TEST(Dissolve, KeepsAHoleThatPokesOutOfItsExterior) {
    owned_geometry polygon = geometry_from("Polygon(Line(0 0, 9 0, 9 9, 0 9, 0 0), Line(4 4, 9.0000001 5, 4 6, 4 4))");
    EXPECT_NEAR(total_area(*output_of(func_dissolve, polygon.get())), 81 - 5, 1e-6);
}

// Neighbours must step a shared spline alike, whichever way each runs round it, or slivers are left between them.
TEST(Dissolve, MergesParcelsAlongASharedSpline) {
    const struct {
        const char* parcels;
        double area;
    } cases[] = {
        // the island runs the other way round its closed spline from the hole
        {"LIST{Polygon(Line(500000 4000000, 500010 4000000, 500010 4000010, 500000 4000010, 500000 4000000), "
         "Curve(500003 4000003, 500007 4000003, 500007 4000007, 500003 4000007, 500003 4000003)), "
         "Polygon(Curve(500003 4000003, 500003 4000007, 500007 4000007, 500007 4000003, 500003 4000003))}",
         100},
        // each gives the tangents of the border the way it runs, the one as the mirror image of the other's
        {"LIST{Polygon(Path(LIST{Curve(Point(3 2), Points(0 0, 5 1.25, 10 0), Point(13 -2)), "
         "Line(10 0, 10 -10, 0 -10, 0 0)})), Polygon(Path(LIST{Curve(Point(7 2), Points(10 0, 5 1.25, 0 0), "
         "Point(-3 -2)), Line(0 0, 0 10, 10 10, 10 0)}))}",
         200},
    };
    for (const auto& c : cases) {
        owned_geometry parcels = geometry_from(c.parcels);
        owned_geometry outline = output_of(func_dissolve, parcels.get());
        EXPECT_EQ(rings_of(*outline).size(), 1u) << c.parcels;
        EXPECT_NEAR(total_area(*outline), c.area, 1e-6) << c.parcels;
    }
}

// The ring touches itself at (1 0), and the hole that it so encloses leaves by an edge 5e-9 from the ring's own.
TEST(Dissolve, KeepsAHoleThatARingEnclosesBesideItsOwnEdge) {
    owned_geometry polygon = geometry_from("Polygon(Line(0 1, 1 3, 3 3, 3 1, 1 0, 2 1, 1 2, 0.000000005 1, 1 0, 0 1))");
    EXPECT_NEAR(total_area(*output_of(func_dissolve, polygon.get())), 6.5 - 2, 1e-6);
}

// The line bends at (2 3), 4e-9 from the polygon's corner, and only touches the polygon there. Noding cuts it at the
// corner and leaves a piece from there to the bend that is all but a point; that piece must not lend the line's sides
// to the polygon's edge that ends at the corner. Without the line's z values no such piece arises.
TEST(Intersection, GivesNoLengthToALineThatOnlyTouchesACorner) {
    owned_geometry line = geometry_from("Line(1.9 3.001 1, 2 3 0, 2.1 2.996 1)");
    owned_geometry polygon = geometry_from("Polygon(Line(2 1, 1.999999996 2.99999999996, 0 3, -3 1, 2 1))");
    const double length = std::hypot(0.1, 0.001) + std::hypot(0.1, 0.004), error = 1e-8;
    EXPECT_NEAR(total_length(*output_of(func_geometry_intersect, line.get(), polygon.get())), 0, error);
    EXPECT_NEAR(total_length(*output_of(func_geometry_intersect, polygon.get(), line.get())), 0, error);
    EXPECT_NEAR(total_length(*output_of(func_geometry_difference, line.get(), polygon.get())), length, error);
}

// The line runs along the polygon's top edge, inside it by at most 1e-9, and ends 4e-9 short of its corner. Along the
// edge the crossing is placed on the corner, past the line's end, where it cuts nothing: the line must not be drawn
// out to the corner and back, which puts its stretch along the edge into both pieces or into the wrong one.
TEST(Intersection, CutsNothingOffALineThatEndsJustShortOfACornerOnItsEdge) {
    owned_geometry polygon = geometry_from("Polygon(Line(6 1, 7 3, 3 3, 1 1, 6 1))");
    const double along = std::hypot(1.999999996, 0.000000001), error = 1e-8;
    const struct {
        const char* line;
        double inside, outside;
    } cases[] = {
        {"Line(4 2, 5 3, 6.999999996 2.999999999)", std::sqrt(2) + along, 0},  // coming from inside
        {"Line(4 4, 5 3, 6.999999996 2.999999999)", along, std::sqrt(2)},      // coming from outside
    };
    for (const auto& c : cases) {
        owned_geometry line = geometry_from(c.line);
        EXPECT_NEAR(total_length(*output_of(func_geometry_intersect, line.get(), polygon.get())), c.inside, error)
            << c.line;
        EXPECT_NEAR(total_length(*output_of(func_geometry_intersect, polygon.get(), line.get())), c.inside, error)
            << c.line;
        EXPECT_NEAR(total_length(*output_of(func_geometry_difference, line.get(), polygon.get())), c.outside, error)
            << c.line;
    }
}

TEST(Buffer, TakesAStraightArcWithinAStringAsALine) {
    owned_geometry string = geometry_from("CircularArc(0 0, 2 0, 4 0, 7 3, 4 6)");
    EXPECT_NEAR(total_area(*output_of(func_buffer, string.get(), 1.0, 0.0)), 8 + 7 * std::numbers::pi, 0.05);
}

// A narrow zone about an arc or a circle must hold it as every other operation strokes it, between the stroke's
// points too.
TEST(Buffer, HoldsAnArcThatIsWiderThanItsZone) {
    const struct {
        const char* arc;
        double length;
    } cases[] = {
        {"CircularArc(-10 0, 0 10, 10 0)", 10 * std::numbers::pi},
        {"CircularArc(-10 0, 0 10, 10 0, 20 -10, 30 0)", 20 * std::numbers::pi},
        {"Circle(0, 0, 10)", 20 * std::numbers::pi},
    };
    const double width = 1e-3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arc);
        owned_geometry arc = geometry_from(c.arc);
        owned_geometry zone = output_of(func_buffer, arc.get(), width, 0.0);
        EXPECT_FALSE(has_primitives(output_of(func_geometry_difference, arc.get(), zone.get()).get()));
        const double band_and_caps = 2 * width * c.length + std::numbers::pi * width * width;
        EXPECT_NEAR(total_area(*zone), band_and_caps, 1e-3 * band_and_caps);
    }
}

}  // namespace
