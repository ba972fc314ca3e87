// The rules that make a curve usable, a path contiguous and a ring closed, and the preparation that applies them.
#include "geometry/check.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "geometry/path.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/storage.h"

namespace {

constexpr reporter report{"vxgeo_check"};
constexpr reporter quick_report{"vxgeo_quick"};

// A curve needs two distinct coordinates to be of any use.
constexpr size_t least_usable = 2;

// A curve of a kind is made of whole pieces: n * coords_per_piece + 1 coordinates, for an n of at least 1.
struct kind_rule {
    const char* name;
    size_t coords_per_piece;
    size_t least_to_close;
    bool repeats_allowed;  // if so, a repeated coordinate counts for nothing
};

const kind_rule* rule_of(int32_t kind) {
    static constexpr kind_rule rules[] = {
        {"ST_Polyline", 1, 3, true},
        {"ST_CircularArc", 2, 2, false},
        {"ST_PiecewiseBezier", 3, 4, false},
        {"VX_Curve", 1, 3, false},
    };
    return kind >= VXGEO_POLYLINE && kind <= VXGEO_SPLINE ? &rules[kind - VXGEO_POLYLINE] : nullptr;
}

// The coordinates that differ from the one before, the first included, counted up to `enough`: the rules ask only
// whether a long curve reaches a count, and stopping there spares a pass over every vertex.
size_t count_distinct(std::span<const st_coord> coords, size_t enough) {
    size_t n = coords.empty() ? 0 : 1;
    for (size_t i = 1; i < coords.size() && n < enough; ++i) n += !same_model_point(coords[i - 1], coords[i]);
    return n;
}

bool has_repeat(std::span<const st_coord> coords) {
    return std::ranges::adjacent_find(coords, same_model_point) != coords.end();
}

// The coordinates that count for a rule, or as many as tell whether the curve can close.
size_t counted_coords(std::span<const st_coord> coords, const kind_rule& rule) {
    if (!rule.repeats_allowed) return coords.size();
    const size_t enough = std::max(rule.least_to_close, least_usable);
    return count_distinct(coords, rule.coords_per_piece == 1 ? enough : coords.size());
}

// Moves a free end of a path to the far end of a curve, if the curve begins or ends there.
bool extend_end(st_coord& free_end, const st_coord& start, const st_coord& end) {
    const bool at_start = same_model_point(free_end, start);
    if (!at_start && !same_model_point(free_end, end)) return false;
    free_end = at_start ? end : start;
    return true;
}

// Sets the flags of a path of two or more curves. Each curve may attach to either end of those before it.
void follow_curves(st_path& path) {
    constexpr size_t least_ring_segments = 3;
    path.contiguous = path.closed = 0;
    st_coord head{}, tail{};
    size_t segments = 0;
    for (const st_curve& curve : curves_of(path)) {
        const std::span<const st_coord> coords = coords_of(curve);
        if (coords.empty()) return;
        st_coord start = coords.front(), end = coords.back();
        if (curve.direction == VXGEO_REVERSE) std::swap(start, end);
        if (&curve == curves_of(path).data()) {
            head = start;
            tail = end;
        } else if (!extend_end(tail, start, end) && !extend_end(head, start, end)) {
            return;
        }
        segments += coords.size() - 1;
    }
    path.contiguous = 1;
    path.closed = segments >= least_ring_segments && same_model_point(head, tail);
}

// One run of the rules. Each check answers whether its record is valid.
class checker {
public:
    explicit checker(bool silent, stroke_choice strokes = stroke_choice::derive) : silent_(silent), strokes_(strokes) {}

    bool ran_out_of_memory() const { return out_of_memory_; }

    bool check(st_curve& curve) {
        curve.closed = 0;
        curve.invalid = 1;
        if (!curve.coords) return broken(error_code::no_coordinates, "ST_Curve");
        const std::span<const st_coord> coords = coords_of(curve);
        bool may_close = !coords.empty();
        if (const kind_rule* rule = rule_of(curve.kind)) {
            const size_t n = counted_coords(coords, *rule);
            if (n < least_usable || (n - 1) % rule->coords_per_piece != 0) {
                return broken(error_code::wrong_point_count, rule->name);
            }
            if (!rule->repeats_allowed && has_repeat(coords)) return broken(error_code::repeated_point, rule->name);
            may_close = n >= rule->least_to_close;
        }
        curve.invalid = 0;
        curve.closed = may_close && same_model_point(coords.front(), coords.back());
        if (!is_densified_kind(curve) || (strokes_ == stroke_choice::keep && curve.expanded) || vxgeo_curve(&curve)) {
            return true;
        }
        // Want of memory breaks no rule: the flags of the path or polygon round the curve must not suffer from it.
        out_of_memory_ = true;
        return silent_;
    }

    // The flags stay as they are when there is no curve list or a curve is unusable.
    bool check(st_path& path) {
        if (!path.curves) return true;
        const std::span<st_curve> curves = curves_of(path);
        if (!all_pass(curves, [&](st_curve& curve) { return check(curve); })) return false;
        if (curves.size() > 1) {
            follow_curves(path);
        } else {
            path.contiguous = !curves.empty();
            path.closed = path.contiguous && curves.front().closed;
        }
        return true;
    }

    bool check(st_polygon& polygon) {
        bool has_empty_ring = false;
        const auto check_ring = [&](st_path& ring) {
            has_empty_ring |= ring.curves && curves_of(ring).empty();
            return check(ring) && require_closed(ring);
        };
        bool rings_pass = check_ring(polygon.exterior);
        if (rings_pass || silent_) rings_pass &= all_pass(holes_of(polygon), check_ring);
        if (!rings_pass && !silent_) return false;
        polygon.valid = rings_pass && !has_empty_ring;
        return polygon.valid || broken(error_code::not_closed, "ST_Polygon");
    }

    bool check(spatialobject& geometry) {
        if (!has_primitives(&geometry)) discard_list(geometry.primitives);
        return all_pass(primitives_of(geometry), [&](st_geometric_primitive& primitive) {
            switch (primitive.type) {
                case VXGEO_CURVE: return check(primitive.body.curve);
                case VXGEO_PATH: return check(primitive.body.path);
                case VXGEO_POLYGON: return check(primitive.body.polygon);
                default: return true;
            }
        });
    }

private:
    bool broken(raised_code code, const char* what) const { return !silent_ && report(code, "what%s", what); }

    // A silent run goes on past a failure, so that every flag gets set.
    template <class Record, class Check>
    bool all_pass(std::span<Record> records, Check check_record) const {
        bool passed = true;
        for (Record& record : records) {
            passed &= check_record(record);
            if (!passed && !silent_) break;
        }
        return passed;
    }

    // A ring without curves is left to the polygon to judge.
    bool require_closed(const st_path& ring) const {
        const size_t curves = curves_of(ring).size();
        if (curves == 0 || ring.closed) return true;
        if (!ring.contiguous) return broken(error_code::not_contiguous, "ST_Path");
        return broken(error_code::not_closed, curves == 1 ? "ST_Curve" : "ST_Path");
    }

    bool silent_;
    stroke_choice strokes_;
    bool out_of_memory_ = false;
};

template <class Record>
int run_check(Record& record, int* valid) {
    const bool passed = checker(valid != nullptr).check(record);
    if (!valid) return passed;
    *valid = passed;
    return 1;
}

bool flags_allow(const st_curve& curve) { return curve.invalid != 1 || quick_report(warning_code::invalid_curve); }

bool flags_allow(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_CURVE: return flags_allow(primitive.body.curve);
        case VXGEO_PATH:
            if (!primitive.body.path.contiguous) quick_report(warning_code::path_not_contiguous, "what%s", "ST_Path");
            return for_each_curve(primitive.body.path, [](const st_curve& curve) { return flags_allow(curve); });
        case VXGEO_POLYGON: return primitive.body.polygon.valid || quick_report(warning_code::invalid_polygon);
        default: return true;
    }
}

// A collection stays one whatever it holds; any other type only says whether a lone primitive counts as a multi.
void rederive_ogc_type(spatialobject& geometry) {
    const int32_t type = geometry.ogc_type;
    if (type < VXGEO_OGC_POINT || type > VXGEO_OGC_MULTIPOLYGON || type == VXGEO_OGC_COLLECTION) return;
    geometry.ogc_type = VXGEO_OGC_NONE;
    vxgeo_ogc_derive_type(&geometry, type > VXGEO_OGC_COLLECTION);
}

}  // namespace

int vxgeo_check_point(const st_point&, int* valid) {
    if (valid) *valid = 1;
    return 1;
}

int vxgeo_check_curve(st_curve& curve, int* valid) { return run_check(curve, valid); }
int vxgeo_check_path(st_path& path, int* valid) { return run_check(path, valid); }
int vxgeo_check_polygon(st_polygon& polygon, int* valid) { return run_check(polygon, valid); }
int vxgeo_check_geometry(spatialobject& geometry, int* valid) { return run_check(geometry, valid); }

// The host's forms, which may be handed null.
int vxgeo_check_point(const st_point* point, int* valid) {
    return point ? vxgeo_check_point(*point, valid) : report.bad_argument("point");
}
int vxgeo_check_curve(st_curve* curve, int* valid) {
    return curve ? vxgeo_check_curve(*curve, valid) : report.bad_argument("curve");
}
int vxgeo_check_path(st_path* path, int* valid) {
    return path ? vxgeo_check_path(*path, valid) : report.bad_argument("path");
}
int vxgeo_check_polygon(st_polygon* polygon, int* valid) {
    return polygon ? vxgeo_check_polygon(*polygon, valid) : report.bad_argument("polygon");
}
int vxgeo_check_geometry(spatialobject* geometry, int* valid) {
    return geometry ? vxgeo_check_geometry(*geometry, valid) : report.bad_argument("geometry");
}

bool is_finite(const st_coord& coord, measured_in space) {
    return std::isfinite(coord.x) && std::isfinite(coord.y) && (space == measured_in::plane || std::isfinite(coord.z));
}

// A difference v - v is 0 for a finite v and not a number otherwise, and a sum of them stays 0 only while every one
// is: so the loop asks nothing of each coordinate, and takes x and y together.
bool all_finite(std::span<const st_coord> coords, measured_in space) {
    double x = 0, y = 0, z = 0;
    for (const st_coord& coord : coords) {
        x += coord.x - coord.x;
        y += coord.y - coord.y;
    }
    if (space == measured_in::space) {
        for (const st_coord& coord : coords) z += coord.z - coord.z;
    }
    return x + y + z == 0;
}

namespace {

bool has_finite_tangents(const st_curve& curve, measured_in space) {
    return curve.kind != VXGEO_SPLINE ||
           ((!has_tangent(curve, VXGEO_TANGENT_START) || is_finite(curve.tangents.start, space)) &&
            (!has_tangent(curve, VXGEO_TANGENT_END) || is_finite(curve.tangents.end, space)));
}

bool has_finite_coordinates(const st_curve& curve, measured_in space) {
    return all_finite(coords_of(curve), space) && has_finite_tangents(curve, space);
}

}  // namespace

bool has_finite_coordinates(const st_geometric_primitive& primitive, measured_in space) {
    const auto finite_curve = [space](const st_curve& curve) { return has_finite_coordinates(curve, space); };
    const auto& body = primitive.body;
    switch (primitive.type) {
        case VXGEO_POINT:
            return is_finite(body.point.coord, space) &&
                   (!body.point.dynamic || is_finite(body.point.dynamic->orientation, space));
        case VXGEO_CURVE: return finite_curve(body.curve);
        case VXGEO_PATH: return for_each_curve(body.path, finite_curve);
        case VXGEO_POLYGON: return for_each_curve(body.polygon, finite_curve);
        default: return true;
    }
}

bool has_finite_coordinates(const spatialobject& geometry, measured_in space) {
    return std::ranges::all_of(primitives_of(geometry), [space](const st_geometric_primitive& primitive) {
        return has_finite_coordinates(primitive, space);
    });
}

int vxgeo_quick_check_geometry(const spatialobject& geometry) {
    if (geometry.primitives && !has_primitives(&geometry)) return quick_report(warning_code::empty_geometry);
    return std::ranges::all_of(primitives_of(geometry),
                               [](const st_geometric_primitive& primitive) { return flags_allow(primitive); });
}

int vxgeo_quick_check_geometry(const spatialobject* geometry) {
    return geometry ? vxgeo_quick_check_geometry(*geometry) : quick_report.bad_argument("geometry");
}

int vxgeo_util_check_expanded_path(st_path& path) {
    if (!path.closed || !path.contiguous || !path.vertices) {
        if (!vxgeo_check_path(path) || (!path.vertices && !vxgeo_path(&path))) return 0;
    }
    orient_vertices(path, true);
    return 1;
}

int vxgeo_util_check_expanded_polygon(st_polygon& polygon) {
    return (polygon.valid || vxgeo_check_polygon(polygon)) && vxgeo_util_check_expanded_path(polygon.exterior);
}

bool try_prepare_geometry(spatialobject& geometry, centroid_choice centroids, simple_exteriors simple,
                          stroke_choice strokes) {
    checker silent_checker(true, strokes);
    silent_checker.check(geometry);
    const bool enveloped = envelop_geometry(geometry, centroids, simple);
    if (has_primitives(&geometry)) rederive_ogc_type(geometry);
    return enveloped && !silent_checker.ran_out_of_memory();
}

void vxgeo_prepare_geometry(spatialobject* geometry) {
    if (geometry) std::ignore = try_prepare_geometry(*geometry);
}
