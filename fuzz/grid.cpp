// Functions, predicates and engine runs on small geometries whose vertices lie on, or just beside, an 8 by 8 grid.
// Nearly every input is a valid pair of operands, and nearly every pair shares vertices, edges or directions.
//
//     input      choices, frame, nudge, a byte for curves, a byte for damage, {primitive}
//     primitive  a byte for its shape and operand, then a point or curves
//     curve      a byte for its kind and length, then a byte for each vertex
#include <cmath>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "exercise.hpp"
#include "runtime/numeric.hpp"
#include "vxgeo/storage.h"

namespace {

// Where the grid lies: its origin, and one step along its first axis.
struct frame {
    double x, y, dx, dy;
};
constexpr frame frames[] = {{0, 0, 1, 0},          {-4, -4, 1, 0},       {0, 0, 0.1, 0},         {0, 0, 0.6, 0.8},
                            {5e5, 6e6, 0.1, 0},    {5e5, 6e6, 7.1, 0.3}, {-73.9, 40.7, 1e-5, 0}, {-180, -90, 30, 0},
                            {0, 0, 1e-10, 0},      {1, 1, 4e-11, 3e-11}, {0, 0, 1e-8, 0},        {0, 0, 1e-6, 1e-7},
                            {1e15, 1e15, 0.25, 0}, {0, 0, 1e15, 1},      {0, 0, 1e75, 0},        {0, 0, 1e160, 0}};
constexpr double nudges[] = {0.5,   1e-3,  1e-6, 1e-8, 1e-9,  2e-10, 1e-10,    5e-11,
                             1e-13, 1e-15, 1e9,  1e30, 1e154, 1e308, infinity, NAN};

class grid_reader {
public:
    explicit grid_reader(std::string_view bytes)
        : bytes_(bytes), frame_(bytes_.pick(frames)), nudge_(bytes_.pick(nudges)), curved_(bytes_.byte() % 8 == 1) {}

    operands read() {
        operands both{.unit = frame_.dx};
        const uint8_t damage = bytes_.byte();
        while (!bytes_.exhausted()) {
            const uint8_t head = bytes_.byte();
            add_primitive(head >> 1 & 7, head >> 4, head & 1 ? *both.b : *both.a);
        }
        vxgeo_prepare_geometry(both.a.get());
        vxgeo_prepare_geometry(both.b.get());
        if (damage % 8 == 1) (damage & 8 ? both.a : both.b) = damaged(damage & 8 ? *both.a : *both.b, damage >> 4);
        return both;
    }

private:
    // As read from a blob whose flags, centroids and envelopes no longer fit its coordinates.
    owned_geometry damaged(spatialobject& geometry, int how) const {
        for (st_geometric_primitive& primitive : primitives_of(geometry)) {
            if (primitive.type == VXGEO_POLYGON) primitive.body.polygon.valid = 1;
            for_each_path(primitive, [](st_path& path) { return path.closed = path.contiguous = 1; });
        }
        for_each_curve(geometry, [&](st_curve& curve) {
            curve.invalid = 0;
            if (how & 1) coords_of(curve).back().y += nudge_;
            if (how & 2) curve.centroid.x += nudge_;
            if (how & 4) keep_first(curve.coords, count_of(curve.coords) / 2 - (how & 1));
            return true;
        });
        if (how & 8) geometry.llb.x = geometry.centroid.y = nudge_;
        geometry.orientation = geometry.centroid;  // rules out the compact forms, which are prepared when read
        owned_geometry copy;
        vxgeo_copy_geometry(&geometry, copy.get());
        return copy;
    }

    st_coord read_vertex() {
        enum { plain, with_z, nudged_in_x, nudged_in_y };
        const uint8_t code = bytes_.byte();
        const int i = code & 7, j = code >> 3 & 7, variant = code >> 6;
        return {frame_.x + i * frame_.dx - j * frame_.dy + (variant == nudged_in_x ? nudge_ : 0),
                frame_.y + i * frame_.dy + j * frame_.dx - (variant == nudged_in_y ? nudge_ : 0),
                variant == with_z ? i - j : VXGEO_ZNULL};
    }

    owned_curve read_curve(std::optional<st_coord> start, std::optional<st_coord> end) {
        constexpr int32_t kinds[] = {VXGEO_POLYLINE, VXGEO_POLYLINE, VXGEO_POLYLINE, VXGEO_ARC,
                                     VXGEO_ARC,      VXGEO_ARC,      VXGEO_BEZIER,   VXGEO_SPLINE};
        const uint8_t head = bytes_.byte();
        owned_curve curve;
        curve->kind = curved_ ? kinds[head >> 3 & 7] : VXGEO_POLYLINE;
        curve->direction = (head >> 6) % (VXGEO_NO_DIRECTION + 1);
        const int pieces = 1 + (head & 7);
        const int inner = curve->kind == VXGEO_ARC ? pieces % 3 * 2 + 1 : curve->kind == VXGEO_BEZIER ? 2 : pieces - 1;
        std::vector<st_coord> vertices{start ? *start : read_vertex()};
        for (int i = 0; i < inner; ++i) vertices.push_back(read_vertex());
        vertices.push_back(end ? *end : read_vertex());
        curve->coords = coord_list_of(vertices);
        return curve;
    }

    owned_path read_path(int curves, bool closed) {
        owned_path path;
        const st_coord first = read_vertex();
        st_coord reached = first;
        for (int i = 1; i <= curves; ++i) {
            owned_curve curve = read_curve(reached, closed && i == curves ? std::optional(first) : std::nullopt);
            reached = coords_of(*curve).back();
            std::ignore = move_into(path->curves, curve);
        }
        return path;
    }

    owned_polygon read_polygon(int curves, int holes) {
        owned_polygon polygon;
        polygon->exterior = read_path(curves, true).release();
        for (int i = 0; i < holes; ++i) {
            owned_path hole = read_path(1, true);
            std::ignore = move_into(polygon->interiors, hole);
        }
        return polygon;
    }

    void add_primitive(int shape, int counts, spatialobject& geometry) {
        const auto add = [&](auto body) { std::ignore = move_into(geometry, body); };
        switch (shape) {
            case 0: return add(owned_point({read_vertex()}));
            case 1:
            case 2: return add(read_curve({}, {}));
            case 3: return add(read_path(1 + counts % 4, counts & 4));
            default: return add(read_polygon(counts % 4 == 3 ? 2 : 1, counts / 4));
        }
    }

    choices bytes_;
    frame frame_;
    double nudge_;
    bool curved_;  // rarely: densified curves make a run a hundred times longer
};

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t room);

// Half of all inputs are drawn afresh: a coincidence of vertices that breaks the engine seldom shows as new coverage
// on the way there.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t room, unsigned seed) {
    if (seed % 2) return LLVMFuzzerMutate(data, size, room);
    std::mt19937 random(seed);
    size = std::min<size_t>(room, operator_choices + 8 + random() % 40);
    for (size_t i = 0; i < size; ++i) {
        const bool usual_choice = i > 2 && i < operator_choices && random() % 2;
        data[i] = usual_choice ? 0 : static_cast<uint8_t>(random());
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size <= operator_choices) return 0;
    const std::string input = text_of(data, size);
    const std::string_view shapes = std::string_view(input).substr(operator_choices);
    exercise_operator(choices(input), [&] { return grid_reader(shapes).read(); });
    return 0;
}
