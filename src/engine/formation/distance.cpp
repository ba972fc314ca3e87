// Distances, segment against segment. The search (distance_search.hpp) finds the deciding pair; this file says how a
// pair is measured and where its boxes are.
//
// For the sphere, the boxes are taken in a view from above the middle of the data. No chord is shorter than it looks
// there, and none is longer than it looks by more than the depth of the data along the line of sight.
#include "engine/formation/distance.hpp"

#include <cstdlib>

#include "engine/core/parents.hpp"
#include "engine/formation/distance_search.hpp"
#include "engine/formation/output_feature.hpp"
#include "engine/formation/sphere.hpp"
#include "geometry/latlong.hpp"
#include "runtime/report.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_node_ff"};

// Keeps rounding from ruling out a pair that ties with the farthest.
constexpr double reach_slack = 1 - 1e-12;

struct distance_inputs {
    scratch_list<const gx_te_chain*> chains;  // by input; the runs point into it
    scratch_list<gx_te_distance_input> inputs;
    scratch_list<measured_run> runs;
    uint32_t segment_count = 0;
};

// Two points that realise a distance.
struct witnesses {
    st_coord a, b;
    double distance;
};

// ---- The inputs

bool is_measured(const gx_te_chain& chain) { return is_live(chain) && !is_region(chain) && !coords_of(chain).empty(); }

// Adds a chain to the last input, whose last run it fills up before it starts another.
bool add_runs(const gx_te_chain* const* chain, distance_inputs& all) {
    const std::span<const gx_te_coord> vertices = coords_of(**chain);
    const auto segments = static_cast<uint32_t>(vertices.size() - (vertices.size() > 1 ? 1 : 0));
    gx_te_distance_input& input = all.inputs.back();
    for (uint32_t vertex = 0; vertex < segments;) {
        const bool has_room = input.end_run > input.first_run && all.runs.back().count < measured_run::most_segments;
        if (!has_room && !all.runs.append({chain, vertex, all.segment_count, 0, all.inputs.size() - 1})) return false;
        measured_run& run = all.runs.back();
        const uint32_t taken = std::min(segments - vertex, measured_run::most_segments - run.count);
        run.count += taken;
        vertex += taken;
        all.segment_count += taken;
        input.end_run = all.runs.size();
    }
    input.chain = *chain;
    ++input.chain_count;
    input.segment_count += segments;
    return true;
}

// Whether parents of two inputs lie on the chain: the verdict of counting its sources, without gathering them.
bool has_two_sources(const gx_te_chain& chain) {
    const std::span<const gx_te_parent> left = parents_in(chain.left), right = parents_in(chain.right);
    if (left.empty() && right.empty()) return false;
    const gx_te_parent& first = left.empty() ? right.front() : left.front();
    const auto other = [&](const gx_te_parent& parent) { return !same_source(parent, first); };
    return std::ranges::any_of(left, other) || std::ranges::any_of(right, other);
}

// Collects the measured chains by input. For the least distance it stops at the first chain that two inputs share.
bool gather_inputs(nlst* chains, bool least, distance_inputs& all, const gx_te_chain*& shared) {
    for (const gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!is_measured(chain)) continue;
        if (least && has_two_sources(chain)) {
            shared = &chain;
            return true;
        }
        if (!all.chains.append(&chain)) return false;
    }
    const auto input_of = [](const gx_te_chain* chain) { return std::abs(chain->pid); };
    sort_stably(all.chains, [&](const gx_te_chain* a, const gx_te_chain* b) { return input_of(a) < input_of(b); });
    for (const gx_te_chain* const& chain : all.chains) {
        const bool starts_input = all.inputs.empty() || input_of(all.inputs.back().chain) != input_of(chain);
        if (starts_input && !all.inputs.append({chain, 0, all.runs.size(), all.runs.size(), 0})) return false;
        if (!add_runs(&chain, all)) return false;
    }
    return true;
}

// ---- One pair of segments

double point_distance(const st_coord& p, const st_coord& q, bool spherical) {
    return spherical ? gx_te_gc_dist_2pts(p, q) : distance_2d(p, q);
}

segment_foot foot_on(const input_segment& s, const st_coord& p, bool spherical) {
    if (spherical) return gx_te_gc_dist_pt_seg(*s.start, *s.end, p);
    // For so short a segment the kit would name p itself as the foot.
    if (squared_distance(*s.start, *s.end) < te_cogo_epsilon) return {*s.start, distance_2d(*s.start, p)};
    return foot_on_segment(*s.start, *s.end, p);
}

witnesses farthest_ends(const input_segment& a, const input_segment& b, bool spherical) {
    witnesses best{*a.start, *b.start, -infinity};
    for (const st_coord* p : {a.start, a.end}) {
        for (const st_coord* q : {b.start, b.end}) {
            const double distance = point_distance(*p, *q, spherical);
            if (distance > best.distance) best = {*p, *q, distance};
        }
    }
    return best;
}

witnesses nearest_points(const input_segment& a, const input_segment& b, bool spherical) {
    const auto from_a = [&](const st_coord& p) {
        const segment_foot foot = foot_on(b, p, spherical);
        return witnesses{p, foot.point, foot.distance};
    };
    const auto from_b = [&](const st_coord& p) {
        const segment_foot foot = foot_on(a, p, spherical);
        return witnesses{foot.point, p, foot.distance};
    };
    const bool a_is_point = same_xy(*a.start, *a.end), b_is_point = same_xy(*b.start, *b.end);
    if (a_is_point && b_is_point) return {*a.end, *b.end, point_distance(*a.end, *b.end, spherical)};
    if (a_is_point) return from_a(*a.end);
    if (b_is_point) return from_b(*b.end);

    st_coord crossing{};
    if (boxes_meet(box_of(*a.start, *a.end), box_of(*b.start, *b.end)) &&
        segments_meet(*a.start, *a.end, *b.start, *b.end, crossing, default_work_tolerance)) {
        return {crossing, crossing, 0};
    }
    const witnesses from_ends[] = {from_b(*b.start), from_b(*b.end), from_a(*a.start), from_a(*a.end)};
    return std::ranges::min(from_ends, {}, &witnesses::distance);
}

witnesses gx_te_output_distance_compute(const input_segment& a, const input_segment& b, const gx_te_rules& rules) {
    const bool spherical = rules.primary == GX_TE_DISTANCE_SPHERICAL;
    return rules.secondary == GX_TE_SECONDARY_MAX ? farthest_ends(a, b, spherical) : nearest_points(a, b, spherical);
}

// ---- Where the segments are

struct plane_space {
    box2d box(const input_segment& segment) const {
        // Great-circle measures mixed with crossings in the plane fit no box, so then every pair is tried.
        return rules.primary == GX_TE_DISTANCE ? box_of(*segment.start, *segment.end) : box2d{};
    }
    witnesses witness(const input_segment& a, const input_segment& b) const {
        return gx_te_output_distance_compute(a, b, rules);
    }
    double measure(const input_segment& a, const input_segment& b) const { return witness(a, b).distance; }
    static double reach(double distance) { return distance * reach_slack; }

    const gx_te_rules& rules;
};

// Measures in chords of the unit sphere for the nearest pair, in metres for the farthest.
class sphere_space {
public:
    explicit sphere_space(bool farthest) : farthest_(farthest) {}

    [[nodiscard]] bool prepare(const distance_inputs& all) {
        if (!arcs_.reserve(all.segment_count)) return false;
        vector_3d middle{};
        for (const measured_run& run : all.runs.span()) {
            const double weight = 1.0 / all.inputs[run.input].segment_count;
            bool appended = true;
            for_each_segment(run, [&](const input_segment& segment) {
                appended = appended && arcs_.append({*segment.start, *segment.end});
                if (appended) middle = middle + weight * arcs_.back().u;
            });
            if (!appended) return false;
        }
        look_along(norm(middle) > engine_tolerance ? normalised(middle) : vector_3d{0, 0, 1});
        return true;
    }

    box2d box(const input_segment& segment) const {
        const gx_te_sph_segment& arc = arcs_[segment.row];
        const axis_range x = gx_te_sph_box_axis(right_, arc), y = gx_te_sph_box_axis(up_, arc);
        constexpr double rounding = 1e-15;
        return widened({x.low, y.low, x.high, y.high}, rounding);
    }

    double measure(const input_segment& a, const input_segment& b) const {
        return farthest_ ? witness(a, b).distance
                         : std::sqrt(gx_te_sph_seg_seg_dist(arcs_[a.row], arcs_[b.row]).squared_chord);
    }

    double reach(double metres) const {
        const double chord = 2 * std::sin(std::max(metres, 0.0) / (2 * earth_radius)) * reach_slack;
        return std::sqrt(std::max(0.0, square(chord) - square(depth_)));
    }

    witnesses witness(const input_segment& a, const input_segment& b) const {
        if (farthest_) return farthest_ends(a, b, true);
        const gx_te_sph_segment &arc_a = arcs_[a.row], &arc_b = arcs_[b.row];
        const arc_approach nearest = gx_te_sph_seg_seg_dist(arc_a, arc_b);
        const st_coord p = nearest.place;
        const bool are_points = arc_a.is_point() && arc_b.is_point();
        const st_coord q = nearest.squared_chord == 0 ? p : are_points ? *arc_b.start : place_of(nearest.foot);
        return {p, q, vxgeo_greatcircle_dist(p.x, p.y, q.x, q.y, nullptr)};
    }

private:
    void look_along(vector_3d sight) {
        const bool is_polar = std::fabs(sight.z) > std::fabs(sight.x);
        right_ = normalised(cross(sight, is_polar ? vector_3d{1, 0, 0} : vector_3d{0, 0, 1}));
        up_ = cross(sight, right_);
        double nearest = -infinity, deepest = infinity;
        for (const gx_te_sph_segment& arc : arcs_) {
            nearest = std::max({nearest, dot(sight, arc.u), dot(sight, arc.v)});
            deepest = std::min({deepest, dot(sight, arc.u), dot(sight, arc.v)});
        }
        depth_ = nearest - deepest;
    }

    const bool farthest_;
    scratch_list<gx_te_sph_segment> arcs_;
    vector_3d right_{}, up_{};
    double depth_ = 0;
};

// ---- Output

// Records the distance and outputs its two points with the parents of the chains that stand for their inputs.
int gx_te_output_distance_nodes(const witnesses& found, std::initializer_list<const gx_te_chain*> sources,
                                gx_te_rules& rules) {
    rules.stats.min_distance = rules.stats.max_distance = found.distance;
    output_feature feature(rules);
    return std::ranges::all_of(sources, [&](const gx_te_chain* chain) { return feature.add_parents_of(*chain); }) &&
           feature.add_point(found.a) && feature.add_point(found.b) && feature.hand_over();
}

// A chain that two inputs share puts them at no distance.
int gx_te_output_distance_chain(const gx_te_chain& chain, gx_te_rules& rules) {
    const st_coord& start = coords_of(chain).front();
    return gx_te_output_distance_nodes({start, start, 0}, {&chain}, rules);
}

template <class Space>
bool output_extreme_pair(const distance_inputs& all, const Space& space, gx_te_rules& rules) {
    pair_search search(all.runs.span(), space, rules.secondary == GX_TE_SECONDARY_MAX);
    if (!search.search(all.inputs.span())) return report.engine_memory();
    if (!search.best()) return true;
    const segment_pair best = *search.best();
    const auto source = [&](const input_segment& segment) { return all.inputs[segment.input].chain; };
    return gx_te_output_distance_nodes(space.witness(best.a, best.b), {source(best.a), source(best.b)}, rules);
}

int gx_te_output_distance_planar(const distance_inputs& all, gx_te_rules& rules) {
    return output_extreme_pair(all, plane_space{rules}, rules);
}

int gx_te_output_sph_distance(const distance_inputs& all, gx_te_rules& rules) {
    sphere_space space(rules.secondary == GX_TE_SECONDARY_MAX);
    if (!space.prepare(all)) return report.engine_memory();
    return output_extreme_pair(all, space, rules);
}

}  // namespace

int gx_te_output_distance(nlst* chains, gx_te_rules& rules) {
    if (rules.stats.parent_ids < 2) return 1;
    distance_inputs all;
    const gx_te_chain* shared = nullptr;
    if (!gather_inputs(chains, rules.secondary == GX_TE_SECONDARY_MIN, all, shared)) return report.engine_memory();
    if (shared) return gx_te_output_distance_chain(*shared, rules);
    const bool along_arcs = rules.primary == GX_TE_DISTANCE_SPHERICAL &&
                            is_one_of(rules.secondary, GX_TE_SECONDARY_MIN, GX_TE_SECONDARY_MAX);
    return along_arcs ? gx_te_output_sph_distance(all, rules) : gx_te_output_distance_planar(all, rules);
}
