// Envelopes and centroids, in one pass over a geometry.
//
// A centroid here is a representative point: the predicates rely on its lying on the line, or in the polygon. So the
// mean of a line's vertices is moved sideways onto the line, and a polygon's centre of area, when it falls outside,
// is moved sideways until it is inside:
//
//     +---+     +---+
//     | o<|- x  |   |      x  the centre of area
//     |   +-----+   |      o  the first place at that height found inside
//     +-------------+
#include "cogo/crossing_verdicts.hpp"
#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "cogo/segment_runs.hpp"
#include "geometry/check.hpp"
#include "geometry/point_tests.hpp"
#include "geometry/views.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"vxgeo_envelop"};

// How far a horizontal search line reaches beyond the envelope.
constexpr double search_margin = 1e-9;

// How much nearer to a height than its length in y a segment may come and still count as clear of it.
constexpr double relative_gap = 1e-12;

// The box and the sums of some points. While no point has a z, the z bounds hold some point's missing z.
struct extent {
    mer box{};
    st_coord sum{};
    size_t count = 0;
    size_t z_count = 0;

    void merge(const extent& other) {
        if (other.count == 0) return;
        if (count == 0) {
            *this = other;
            return;
        }
        widen_xy(other.box.xmin, other.box.ymin, other.box.xmax, other.box.ymax);
        sum.x += other.sum.x;
        sum.y += other.sum.y;
        count += other.count;
        if (z_count == 0 || other.z_count > 0) add_z(other.box.zmin, other.box.zmax, other.sum.z, other.z_count);
    }

    void widen_xy(double xmin, double ymin, double xmax, double ymax) {
        box.xmin = std::min(box.xmin, xmin);
        box.ymin = std::min(box.ymin, ymin);
        box.xmax = std::max(box.xmax, xmax);
        box.ymax = std::max(box.ymax, ymax);
    }

    void add_z(double zmin, double zmax, double z_sum, size_t n) {
        box.zmin = z_count ? std::min(box.zmin, zmin) : zmin;
        box.zmax = z_count ? std::max(box.zmax, zmax) : zmax;
        sum.z = z_count ? sum.z + z_sum : z_sum;
        z_count += n;
    }

    double mean_z() const { return z_count ? sum.z / static_cast<double>(z_count) : VXGEO_ZNULL; }

    st_coord mean() const {
        const double n = static_cast<double>(count);
        return count ? st_coord{sum.x / n, sum.y / n, mean_z()} : unset_coord;
    }

    template <class Enveloped>
    void store_envelope(Enveloped& record) const {
        record.llb = count ? st_coord{box.xmin, box.ymin, box.zmin} : unset_coord;
        record.urt = count ? st_coord{box.xmax, box.ymax, box.zmax} : unset_coord;
    }
};

// x and y go side by side, compared as widen_xy compares them and summed in the same order, which halves the work
// along a long line. `bounds` has the first point, and takes the others in turn.
template <class Bounds>
extent extent_of(std::span<const st_coord> points, Bounds& bounds) {
    if (points.empty()) return {};
    const st_coord& first = points.front();
    extent all{{first.x, first.y, first.z, first.x, first.y, first.z}, first, points.size(), has_z(first)};
    plane_pair sum = {first.x, first.y};
    for (const st_coord& p : points.subspan(1)) {
        bounds.add(p);
        sum += plane_pair{p.x, p.y};
        if (has_z(p)) all.add_z(p.z, p.z, p.z, 1);
    }
    const box2d box = bounds.box();
    all.box.xmin = box.xmin;
    all.box.ymin = box.ymin;
    all.box.xmax = box.xmax;
    all.box.ymax = box.ymax;
    all.sum = {sum[0], sum[1], all.sum.z};
    return all;
}

extent extent_of(std::span<const st_coord> points) {
    if (points.empty()) return {};
    growing_box bounds(points.front());
    return extent_of(points, bounds);
}

// Whether a segment keeps to one side of a height by more than an intersection could get wrong through rounding.
bool stays_clear_of(double y, const st_coord& a, const st_coord& b) {
    return (a.y - y) * (b.y - y) > relative_gap * square(a.y - b.y);
}

// Whether every segment between points of the box stays_clear_of the height. Rounding keeps the order of exact
// results, so the end nearest to the height bounds the product of a segment's distances from below, and the box's
// height bounds its length in y from above, each as computed.
bool run_stays_clear_of(double y, const box2d& run) {
    const double above = run.ymin - y, below = run.ymax - y;
    if (above <= 0 && below >= 0) return false;
    const double nearest = above > 0 ? above : below;
    return nearest * nearest > relative_gap * square(run.ymax - run.ymin);
}

// Whether p lies beyond the touching span of every segment between points of the box.
bool beyond_touching_span(const st_coord& p, const box2d& run) {
    return p.x < run.xmin - model_tolerance || p.x > run.xmax + model_tolerance;
}

// The nearest point of the line at p's height, with p's z; the line's first vertex when there is none. `runs` are those
// of the line as far as they are known.
st_coord snapped_onto(std::span<const st_coord> line, const segment_runs& runs, const mer& box, const st_coord& p) {
    if (line.empty()) return p;
    const st_coord left{box.xmin - search_margin, p.y, box.zmin};
    const st_coord right{box.xmax + search_margin, p.y, box.zmax};
    st_coord nearest = line.front();
    bool found = false;
    // Most segments are too far off in x to touch p and keep to one side of its height: they are passed over before
    // either test proper, most of them a run at a time.
    const auto passed_over = [&](const box2d& run) {
        return run_stays_clear_of(p.y, run) && beyond_touching_span(p, run);
    };
    const auto misses = [&](size_t k) {
        const st_coord &a = line[k], &b = line[k + 1];
        const bool clear = stays_clear_of(p.y, a, b);
        if (clear && !within_touching_span(p, a, b)) return true;
        // A point already on the line stays; asking each segment on the way saves a pass over a long line.
        if (vxgeo_touch_coord_segment(p, a, b)) return false;
        if (clear) return true;
        const std::optional<st_coord> hit = crossing_of_segments(left, right, a, b);
        if (!hit) return true;
        if (!found || squared_distance(p, *hit) < squared_distance(p, nearest)) nearest = {hit->x, hit->y, p.z};
        found = true;
        return true;
    };
    const size_t segments = line.size() - 1;
    return runs.visit(segments, segments, passed_over, misses) ? nearest : p;
}

// `rings` are the runs of the polygon's rings as far as they are known.
bool lies_inside(const st_coord& p, st_polygon& polygon, std::span<const segment_runs> rings) {
    int where = VXGEO_OUTSIDE;
    return inside_coord_polygon(p, polygon, rings, where) && where == VXGEO_INSIDE;
}

// Tries ever finer divisions of the box's width at p's height, and leaves p at the last place tried.
bool move_inside(st_coord& p, st_polygon& polygon, std::span<const segment_runs> rings, const mer& box) {
    constexpr int coarsest = 8, finest = 64;
    if (p.y < box.ymin || p.y > box.ymax) p.y = (box.ymin + box.ymax) / 2;
    const double left = box.xmin - search_margin;
    const double width = box.xmax + search_margin - left;
    for (int parts = coarsest; parts <= finest; parts *= 2) {
        const int stride = parts == coarsest ? 1 : 2;  // the even places belong to a coarser division
        for (int k = 1; k < parts; k += stride) {
            p.x = left + k * (width / parts);
            if (lies_inside(p, polygon, rings)) return true;
        }
    }
    return false;
}

// The centroid of the first primitive of the highest dimension that has one, which stands for the geometry; unset
// when none has.
st_coord stand_in_centroid(std::span<const st_geometric_primitive> primitives) {
    st_coord polygon = unset_coord, line = unset_coord, point = unset_coord;
    const auto offer = [](st_coord& candidate, const st_coord& centroid) {
        if (is_unset(candidate)) candidate = centroid;
    };
    for (const st_geometric_primitive& primitive : primitives) {
        if (!is_unset(polygon)) break;
        switch (primitive.type) {
            case VXGEO_POINT: offer(point, primitive.body.point.coord); break;
            case VXGEO_CURVE: offer(line, primitive.body.curve.centroid); break;
            case VXGEO_PATH: offer(line, primitive.body.path.centroid); break;
            case VXGEO_POLYGON: offer(polygon, primitive.body.polygon.centroid); break;
            default: break;
        }
    }
    for (const st_coord& candidate : {polygon, line, point}) {
        if (!is_unset(candidate)) return candidate;
    }
    return unset_coord;
}

st_coord geometry_centroid(std::span<const st_geometric_primitive> primitives, const extent& all) {
    if (all.count == 0) return unset_coord;
    const st_coord stand_in = stand_in_centroid(primitives);
    return is_unset(stand_in) ? all.mean() : st_coord{stand_in.x, stand_in.y, all.mean_z()};
}

// Each measure() returns the extent of the record's vertices and, when centroids are derived, sets its record's.
class envelope_pass {
public:
    explicit envelope_pass(centroid_choice centroids) : with_centroids_(centroids == centroid_choice::derive) {}

    bool ran_out_of_memory() const { return out_of_memory_; }

    // `known_simple`: a polygon's exterior is known not to cross or touch itself.
    extent measure(st_geometric_primitive& primitive, bool known_simple) {
        run_boxes_.clear();
        switch (primitive.type) {
            case VXGEO_POINT: return extent_of({&primitive.body.point.coord, 1});
            case VXGEO_CURVE: return measure(primitive.body.curve);
            case VXGEO_PATH: return measure(primitive.body.path);
            case VXGEO_POLYGON: return measure(primitive.body.polygon, known_simple);
            default: return {};
        }
    }

private:
    // The boxes of a line's runs, among those kept for the primitive being measured.
    struct run_range {
        uint32_t first = 0, count = 0;
    };

    segment_runs runs_of(run_range range) const { return {{run_boxes_.data() + range.first, range.count}}; }

    run_range gather_runs(std::span<const st_coord> line) {
        if (line.empty()) return {};
        const uint32_t start = run_boxes_.size();
        segment_run_gatherer gatherer(run_boxes_, line.front());
        for (const st_coord& p : line.subspan(1)) gatherer.add(p);
        return {start, gatherer.finish(all_finite(line))};
    }

    extent measure(st_curve& curve) {
        const nlst* vertices = vertex_list_if_any(curve);
        out_of_memory_ |= !vertices && can_densify(curve);
        const std::span<const st_coord> line = elements<st_coord>(vertices ? vertices : curve.coords);
        const std::span<const st_coord> counted = curve.closed && !line.empty() ? line.first(line.size() - 1) : line;
        if (!with_centroids_ || line.empty()) {
            latest_ = {};
            if (with_centroids_) curve.centroid = unset_coord;
            return extent_of(counted);
        }
        // The runs are gathered as the extent is taken. A finite sum is one of finite coordinates, and for those the
        // runs' boxes make up the extent's box exactly.
        const uint32_t start = run_boxes_.size();
        segment_run_gatherer gatherer(run_boxes_, line.front());
        extent all = extent_of(counted, gatherer);
        if (counted.size() < line.size()) gatherer.add(line.back());
        const bool finite = std::isfinite(all.sum.x) && std::isfinite(all.sum.y) && is_finite(line.back());
        latest_ = {start, gatherer.finish(finite)};
        if (!finite) all = extent_of(counted);
        curve.centroid = all.count ? snapped_onto(line, runs_of(latest_), all.box, all.mean()) : unset_coord;
        return all;
    }

    extent measure(st_path& path) {
        extent all;
        const std::span<st_curve> curves = curves_of(path);
        const uint32_t start = run_boxes_.size();
        latest_ = {};
        for (st_curve& curve : curves) all.merge(measure(curve));
        if (with_centroids_) path.centroid = all.mean();
        if (all.count == 0) {
            latest_ = {};
            return all;
        }

        const bool joined_here = !path.vertices;
        out_of_memory_ |= !join_if_possible(path);
        if (!with_centroids_) return all;
        // Most rings are a single curve, whose centroid is then the ring's too. Joined here from one curve that runs
        // forwards, the ring is a copy of it, and comparing the two would only read both once more.
        const std::span<const st_coord> line = elements<st_coord>(path.vertices);
        const bool copied = joined_here && curves.size() == 1 && curves.front().direction != VXGEO_REVERSE;
        const bool as_curve =
            curves.size() == 1 && !line.empty() && (copied || same_bytes(line, ready_vertices(curves.front())));
        // The ring of a single curve has that curve's runs; others are gathered from the joined ring.
        if (!as_curve) {
            run_boxes_.keep_first(start);
            latest_ = gather_runs(line);
        }
        path.centroid =
            as_curve ? curves.front().centroid : snapped_onto(line, runs_of(latest_), all.box, path.centroid);
        return all;
    }

    extent measure(st_polygon& polygon, bool known_simple) {
        scratch_list<run_range, 8> ring_ranges;
        bool known = true;
        extent all = measure(polygon.exterior);
        known &= ring_ranges.append(latest_);
        for (st_path& hole : holes_of(polygon)) {
            all.merge(measure(hole));
            known &= ring_ranges.append(latest_);
        }
        if (!with_centroids_) return all;
        // Without the runs of every ring, none is used: each ring's runs must be its own.
        scratch_list<segment_runs, 8> rings;
        for (const run_range& range : ring_ranges.span()) known = known && rings.append(runs_of(range));
        const std::span<const segment_runs> runs = known ? rings.span() : std::span<const segment_runs>{};
        if (all.count == 0) {
            polygon.centroid = unset_coord;
        } else if (!polygon.valid || is_unset(polygon.centroid) || !lies_inside(polygon.centroid, polygon, runs)) {
            polygon.centroid = representative_point(polygon, runs, all, known_simple);
            polygon.centroid.z = all.mean_z();
        }
        return all;
    }

    st_coord representative_point(st_polygon& polygon, std::span<const segment_runs> rings, const extent& all,
                                  bool known_simple) {
        const std::span<const st_coord> ring = elements<st_coord>(polygon.exterior.vertices);
        const segment_runs exterior = rings.empty() ? segment_runs{} : rings.front();
        st_coord centre;
        if (!polygon.valid || !find_centre_of_area(ring, known_simple, centre)) {
            return snapped_onto(ring, exterior, all.box, all.mean());
        }
        if (lies_inside(centre, polygon, rings) || move_inside(centre, polygon, rings, all.box)) return centre;
        return snapped_onto(ring, exterior, all.box, centre);
    }

    // A ring that crosses itself or has no area has no centre worth using. Only a ring not known to be simple is
    // swept for crossings.
    bool find_centre_of_area(std::span<const st_coord> ring, bool simple, st_coord& centre) {
        const gx_te_cogo_polyline line{ring.data(), static_cast<int32_t>(ring.size())};
        if (gx_te_cogo_poly_centroid(&line, &centre, nullptr) != GX_TE_COGO_OK) return false;
        if (simple) return true;
        const int crossing = find_self_crossing_once(ring);
        out_of_memory_ |= crossing == GX_TE_COGO_NO_MEMORY;
        return crossing == GX_TE_COGO_NONE;
    }

    bool with_centroids_;
    bool out_of_memory_ = false;
    scratch_list<box2d> run_boxes_;
    run_range latest_;  // of the line or ring measured last
};

}  // namespace

int vxgeo_envelop_geometry(spatialobject& geometry) { return envelop_geometry(geometry, centroid_choice::derive); }

int vxgeo_envelop_geometry(spatialobject* geometry) {
    return geometry ? vxgeo_envelop_geometry(*geometry) : report.bad_argument("geometry");
}

bool envelop_geometry(spatialobject& geometry, centroid_choice centroids, simple_exteriors simple) {
    envelope_pass pass(centroids);
    extent all;
    const std::span<st_geometric_primitive> primitives = primitives_of(geometry);
    for (uint32_t row = 0; row < primitives.size(); ++row) {
        st_geometric_primitive& primitive = primitives[row];
        const bool named = !simple.empty() && simple.front().row == row;
        const bool known_simple =
            named && primitive.type == VXGEO_POLYGON && primitive.body.polygon.exterior.curves == simple.front().curves;
        if (named) simple = simple.subspan(1);
        const extent own = pass.measure(primitive, known_simple);
        own.store_envelope(primitive);
        all.merge(own);
    }
    all.store_envelope(geometry);
    if (centroids == centroid_choice::derive && is_unset(geometry.centroid)) {
        geometry.centroid = geometry_centroid(primitives_of(geometry), all);
    }
    return !pass.ran_out_of_memory();
}

std::optional<st_coord> derived_centroid(const spatialobject& geometry) {
    const std::span<const st_geometric_primitive> primitives = primitives_of(geometry);
    // Without a z anywhere the mean z is the null one, and so no vertex need be read.
    const auto lacks_z = [](const st_geometric_primitive& primitive) {
        return !is_unset(primitive.llb) && !has_z(primitive.llb);
    };
    if (primitives.empty() || !std::ranges::all_of(primitives, lacks_z)) return std::nullopt;
    const st_coord stand_in = stand_in_centroid(primitives);
    if (is_unset(stand_in)) return std::nullopt;
    return st_coord{stand_in.x, stand_in.y, VXGEO_ZNULL};
}
