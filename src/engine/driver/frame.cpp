#include "engine/driver/frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "cogo/box_index.hpp"
#include "cogo/orientation.hpp"
#include "cogo/tolerance.hpp"
#include "engine/core/landing.hpp"
#include "engine/core/parents.hpp"
#include "engine/core/rules.hpp"
#include "geometry/records.hpp"
#include "geometry/translate.hpp"
#include "geometry/views.hpp"
#include "runtime/fail.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_func_abstract"};

// A frame buys nothing for inputs that lie within this many of its steps of the origin.
constexpr double least_frame_distance_in_steps = 16;

// The origin on one axis for coordinates from low to high, or 0 where the frame would buy nothing.
double origin_along(double low, double high) {
    if (!(low > 0 || high < 0) || !std::isfinite(high - low)) return 0;
    const double nearest = low > 0 ? low : high;
    int far_exponent, width_exponent;
    std::frexp(std::max(std::fabs(low), std::fabs(high)), &far_exponent);
    std::frexp(high - low, &width_exponent);
    // No finer than the rounding step of the farthest coordinate, so that every coordinate is a multiple of it.
    const int least_exponent = far_exponent - std::numeric_limits<double>::digits;
    const double step = std::ldexp(1.0, high > low ? std::max(width_exponent, least_exponent) : least_exponent);
    const double origin = std::trunc(nearest / step) * step;
    return std::fabs(origin) >= least_frame_distance_in_steps * step ? origin : 0;
}

bool is_zero(const vector_2d& v) { return v.x == 0 && v.y == 0; }

// The spacing of doubles at a coordinate as far from zero as this one, or 0 for a zero coordinate.
double rounding_step(double coordinate) {
    if (coordinate == 0) return 0;
    int exponent;
    std::frexp(coordinate, &exponent);
    return std::ldexp(1.0, exponent - std::numeric_limits<double>::digits);
}

// The box of the inputs, found by each geometry's box(geometry): its stored envelope or its vertices. An envelope that
// is not set gives no box.
template <class GeometryBox>
std::optional<box2d> box_of_inputs(std::span<gx_te_pack> packs, GeometryBox box_of_geometry) {
    box2d box = empty_box;
    for (gx_te_pack& pack : packs) {
        const spatialobject* const inputs[] = {geometry_of(pack), pack.clip.geometry};
        for (const spatialobject* geometry : inputs) {
            if (!geometry) continue;
            const std::optional<box2d> found = box_of_geometry(*geometry);
            if (!found) return std::nullopt;
            box = united(box, *found);
        }
        for (const gx_te_adjust_pair& pair : elements<gx_te_adjust_pair>(pack.extra)) {
            box = united(united(box, box_of(pair.source)), box_of(pair.target));
        }
    }
    return box;
}

std::optional<box2d> stored_envelope(const spatialobject& geometry) {
    if (is_unset(geometry.llb) || is_unset(geometry.urt)) return std::nullopt;
    return box_of(geometry.llb, geometry.urt);
}

// A frame near the inputs.
struct frame {
    vector_2d origin;  // zero on an axis where a frame would buy nothing
    box2d box;         // of the inputs, where the origin is not zero
};

frame frame_of(const box2d& box) { return {{origin_along(box.xmin, box.xmax), origin_along(box.ymin, box.ymax)}, box}; }

// The frame where the inputs need one; a zero origin where they do not. The stored envelopes tell that for most runs
// without a pass over the vertices, which the frame itself needs, since its origin must be exact for every one of them.
frame frame_for(std::span<gx_te_pack> packs) {
    const std::optional<box2d> envelopes = box_of_inputs(packs, stored_envelope);
    if (envelopes && is_zero(frame_of(*envelopes).origin)) return {};
    const auto vertices = [](const spatialobject& geometry) { return std::optional(vertex_box(geometry)); };
    return frame_of(*box_of_inputs(packs, vertices));
}

// Putting a computed point on the doubles where it lands moves it by up to half their spacing, which noding takes up
// as long as it stays well within the working tolerance. Where the spacing is coarser (from about 3.4e7 on), no run
// puts its points there.
constexpr double coarsest_landing_step = default_work_tolerance / 2;

double landing_along(double origin, double low, double high) {
    return rounding_step(std::max(std::fabs(low), std::fabs(high))) <= coarsest_landing_step ? origin : 0;
}

// The offset by which a run in the frame puts the points it computes where they land: the origin on each axis whose
// doubles there are fine enough for it, else zero.
vector_2d landing_of(const frame& where) {
    return {landing_along(where.origin.x, where.box.xmin, where.box.xmax),
            landing_along(where.origin.y, where.box.ymin, where.box.ymax)};
}

void translate_box(mer& box, const vector_2d& offset) {
    box.xmin += offset.x;
    box.xmax += offset.x;
    box.ymin += offset.y;
    box.ymax += offset.y;
}

// Copies of the packs in the frame, owning their geometries, clip geometries and adjustment lists.
class framed_packs {
public:
    explicit framed_packs(const vector_2d& origin) : into_frame_{-origin.x, -origin.y} {}
    framed_packs(const framed_packs&) = delete;
    framed_packs& operator=(const framed_packs&) = delete;
    ~framed_packs() {
        for (gx_te_pack& pack : packs_) {
            discard_list(pack.extra);
            gx_te_pack_free(&pack);
        }
        for (spatialobject& clip : clips_) vxgeo_free_geometry(&clip);
    }

    [[nodiscard]] bool copy(std::span<gx_te_pack> packs) {
        // Clip copies are pointed at, so their list must never move.
        if (!packs_.reserve(packs.size()) || !clips_.reserve(packs.size())) return false;
        return std::ranges::all_of(packs, [&](gx_te_pack& pack) { return copy(pack); });
    }

    nlst* get() const { return packs_.get(); }

private:
    [[nodiscard]] bool copy(gx_te_pack& pack) {
        gx_te_pack copied = pack;
        copied.by_pointer = 0;
        copied.geometry_pointer = nullptr;
        copied.geometry = blank_geometry;
        copied.extra = nullptr;
        copied.clip.geometry = nullptr;
        if (!packs_.append(copied)) return false;
        gx_te_pack& framed = packs_.span().back();
        if (spatialobject* geometry = geometry_of(pack)) {
            if (!copy_geometry(*geometry, framed.geometry)) return false;
            if (pack.free_after == 1) vxgeo_free_geometry(geometry);
        }
        if (pack.clip.geometry) {
            if (!clips_.append(blank_geometry) || !copy_geometry(*pack.clip.geometry, clips_.span().back()))
                return false;
            framed.clip.geometry = &clips_.span().back();
        }
        return !pack.extra || copy_adjustments(pack.extra, framed.extra);
    }

    // The copy's arcs and splines are stroked before they move, and the run keeps those strokes: what it makes of them
    // then lies where the host's own stroke does, so that a later run reads its results back onto the curve.
    bool copy_geometry(const spatialobject& geometry, spatialobject& copy) const {
        if (!vxgeo_util_copy_geometry(geometry, copy)) return false;
        stroke_where_it_lies(copy);
        translate_geometry(copy, into_frame_);
        return true;
    }

    // A curve that cannot be stroked is left for the run's own check to refuse.
    static void stroke_where_it_lies(spatialobject& geometry) {
        for_each_curve(geometry, [](st_curve& curve) {
            if (can_densify(curve) && !curve.expanded) std::ignore = vxgeo_curve(&curve);
            return true;
        });
    }

    bool copy_adjustments(const nlst* pairs, nlst*& copy) const {
        for (gx_te_adjust_pair pair : elements<gx_te_adjust_pair>(pairs)) {
            pair.source = pair.source + into_frame_;
            pair.target = pair.target + into_frame_;
            if (!append(copy, pair)) return false;
        }
        return true;
    }

    vector_2d into_frame_;
    owned_list<gx_te_pack> packs_;
    owned_list<spatialobject> clips_;
};

// How two segments meet, as far as the validity of the rings they belong to goes.
enum class meeting { apart, at_a_shared_end, at_an_end, crossing, overlapping };

bool precedes(const st_coord& p, const st_coord& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

bool is_end_of(const st_coord& p, const st_coord& b0, const st_coord& b1) { return same_xy(p, b0) || same_xy(p, b1); }

// Two segments on one line: the stretch they share, compared in the order of the points along the line.
meeting meeting_along_a_line(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1) {
    const auto [a_low, a_high] = std::minmax(a0, a1, precedes);
    const auto [b_low, b_high] = std::minmax(b0, b1, precedes);
    const st_coord& low = precedes(a_low, b_low) ? b_low : a_low;
    const st_coord& high = precedes(a_high, b_high) ? a_high : b_high;
    if (precedes(high, low)) return meeting::apart;
    if (precedes(low, high)) return meeting::overlapping;
    return is_end_of(low, a0, a1) && is_end_of(low, b0, b1) ? meeting::at_a_shared_end : meeting::at_an_end;
}

// Two segments from one end: they meet there alone unless they leave it the same way along one line. Exact, as the
// signs of the offsets of points on one line from one of them are.
meeting meeting_from(const st_coord& shared, const st_coord& a_far, const st_coord& b_far) {
    if (exact_turn(shared, a_far, b_far) != 0) return meeting::at_a_shared_end;
    return dot(a_far - shared, b_far - shared) > 0 ? meeting::overlapping : meeting::at_a_shared_end;
}

// Exact: decided by the turns of each segment's ends about the other. Neighbours along a ring share an end, which
// settles most pairs with one turn.
meeting meeting_of(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1) {
    if (same_xy(a0, b0)) return meeting_from(a0, a1, b1);
    if (same_xy(a0, b1)) return meeting_from(a0, a1, b0);
    if (same_xy(a1, b0)) return meeting_from(a1, a0, b1);
    if (same_xy(a1, b1)) return meeting_from(a1, a0, b0);
    const int b0_about_a = exact_turn(a0, a1, b0), b1_about_a = exact_turn(a0, a1, b1);
    const int a0_about_b = exact_turn(b0, b1, a0), a1_about_b = exact_turn(b0, b1, a1);
    if (b0_about_a * b1_about_a > 0 || a0_about_b * a1_about_b > 0) return meeting::apart;
    if (b0_about_a == 0 && b1_about_a == 0 && a0_about_b == 0 && a1_about_b == 0) {
        return meeting_along_a_line(a0, a1, b0, b1);
    }
    if (b0_about_a != 0 && b1_about_a != 0 && a0_about_b != 0 && a1_about_b != 0) return meeting::crossing;
    const bool shares_an_end = is_end_of(a0, b0, b1) || is_end_of(a1, b0, b1);
    return shares_an_end ? meeting::at_a_shared_end : meeting::at_an_end;
}

// A segment of a result as the run made it, in the frame.
struct framed_segment {
    st_coord from, to;
};

// A result moved back out of the frame, held until all of them are known to survive the way out.
struct held_output {
    spatialobject geometry;
    nlst* parents;
    bool is_eafs;
};

// What the output callbacks of a framed run hand each result to, the results held so far and their segments.
struct frame_exit {
    frame_exit(const vector_2d& at, const gx_te_rules& rules) : origin(at), output(rules.output), eafs(rules.eafs) {}
    frame_exit(const frame_exit&) = delete;
    frame_exit& operator=(const frame_exit&) = delete;
    ~frame_exit() {
        for (held_output& held : outputs) {
            vxgeo_free_geometry(&held.geometry);
            discard_list(held.parents);
        }
    }

    vector_2d origin;
    gx_te_callback output, eafs;
    scratch_list<framed_segment> segments;
    scratch_list<held_output> outputs;
};

bool keep_segments(const spatialobject& geometry, frame_exit& exit) {
    return for_each_curve(geometry, [&](const st_curve& curve) {
        const std::span<const st_coord> vertices = ready_vertices(curve);
        for (size_t i = 1; i < vertices.size(); ++i) {
            if (!exit.segments.append({vertices[i - 1], vertices[i]})) return false;
        }
        return true;
    });
}

// Moves a result back by the origin and takes it over, keeping its segments for keeps_its_meetings.
bool leave_frame(spatialobject* geometry, nlst* parents, bool is_eafs, frame_exit& exit) {
    held_output held{blank_geometry, nullptr, is_eafs};
    if (geometry) {
        if (!keep_segments(*geometry, exit)) return false;
        translate_geometry(*geometry, exit.origin);
        held.geometry = *geometry;
    }
    if (parents && !gx_te_merge_parents_lists(held.parents, parents)) return false;
    if (!exit.outputs.append(held)) {
        discard_list(held.parents);
        return false;
    }
    if (geometry) geometry->primitives = nullptr;
    return true;
}

int output_from_frame(spatialobject* geometry, nlst* parents, void* data) {
    return leave_frame(geometry, parents, false, *static_cast<frame_exit*>(data));
}

int eafs_from_frame(spatialobject* geometry, void* data) {
    return leave_frame(geometry, nullptr, true, *static_cast<frame_exit*>(data));
}

// Hands the held results to the host's callbacks in the order in which they came.
bool hand_on(frame_exit& exit) {
    for (held_output& held : exit.outputs) {
        const bool handed = held.is_eafs
                                ? call_back<gx_te_eafs_function>(exit.eafs, &held.geometry) == 1
                                : call_back<gx_te_output_function>(exit.output, &held.geometry, held.parents) == 1;
        if (!handed) return false;
    }
    return true;
}

// The kinds of primitive among the held results, one bit for each.
uint32_t kinds_made(const frame_exit& exit) {
    uint32_t kinds = 0;
    for (const held_output& held : exit.outputs) {
        for (const st_geometric_primitive& primitive : primitives_of(held.geometry)) kinds |= 1u << primitive.type;
    }
    return kinds;
}

// Whether a run made again gave a kind of result that the first run did not, as a line or point beside polygons.
bool makes_a_new_kind(const frame_exit& again, const frame_exit& first) {
    return (kinds_made(again) & ~kinds_made(first)) != 0;
}

// Whether moving the results back out of the frame kept the way each two of their segments meet. The run's own
// vertices move exactly, but a vertex it computed may have more precision than the coordinates it lands among, and
// rounding it there can bring two edges together that lay apart in the frame: a thin sliver becomes a spike, two
// slivers share an edge, or a ring comes to cross itself. Only segments with a rounded end can change, and only with
// segments whose boxes come within a rounding step of theirs.
bool keeps_its_meetings(const frame_exit& exit, bool& kept) {
    kept = true;
    const vector_2d origin = exit.origin;
    const auto landed = [&](const st_coord& framed) { return st_coord{framed.x + origin.x, framed.y + origin.y, 0}; };
    const auto is_rounded = [&](const st_coord& framed) {
        const st_coord there = landed(framed);
        return there.x - origin.x != framed.x || there.y - origin.y != framed.y;
    };
    const auto has_a_rounded_end = [&](const framed_segment& s) { return is_rounded(s.from) || is_rounded(s.to); };
    const std::span<const framed_segment> segments = exit.segments.span();
    if (std::ranges::none_of(segments, has_a_rounded_end)) return true;

    const double step = std::max(rounding_step(origin.x), rounding_step(origin.y));
    box_index index;
    const auto box_at = [&](uint32_t row) {
        return widened(box_of(landed(segments[row].from), landed(segments[row].to)), step);
    };
    if (!index.build(segments.size(), box_layout::sequential, box_at)) return false;
    for (uint32_t row = 0; row < segments.size() && kept; ++row) {
        const framed_segment& a = segments[row];
        if (!has_a_rounded_end(a)) continue;
        index.for_each_meeting(box_at(row), [&](uint32_t other) {
            const framed_segment& b = segments[other];
            // Two segments that both have a rounded end are compared once, from the first of them.
            if (other == row || (other < row && has_a_rounded_end(b))) return true;
            kept = meeting_of(a.from, a.to, b.from, b.to) ==
                   meeting_of(landed(a.from), landed(a.to), landed(b.from), landed(b.to));
            return kept;
        });
    }
    return true;
}

// Runs the stages with the host's output callbacks turned to `exit`, which holds the results, and gives them back.
bool run_holding_results(nlst* packs, gx_te_rules& rules, run_stages stages, frame_exit& exit) {
    if (exit.output.fn) rules.output = make_callback(output_from_frame, &exit);
    if (exit.eafs.fn) rules.eafs = make_callback(eafs_from_frame, &exit);
    const bool ran = stages(packs, rules);
    rules.output = exit.output;
    rules.eafs = exit.eafs;
    return ran;
}

// Runs the stages over copies of the packs moved into the frame, the points that the run computes put on the doubles
// where they land by `landing`, and holds the results in `exit`, moved back.
bool run_framed(nlst* packs, gx_te_rules& rules, run_stages stages, const frame& where, const vector_2d& landing,
                frame_exit& exit) {
    framed_packs framed(where.origin);
    if (!framed.copy(elements<gx_te_pack>(packs))) return report.engine_fault("run_in_frame");
    const mer extent = rules.extent;
    translate_box(rules.extent, -1 * where.origin);
    bool ran = false;
    {
        const scoped_landing landed(landing);
        ran = run_holding_results(framed.get(), rules, stages, exit);
    }
    rules.extent = extent;
    translate_box(rules.stats.accumulated, where.origin);
    return ran;
}

}  // namespace

bool run_in_frame(nlst* packs, gx_te_rules& rules, run_stages stages) {
    const frame where = frame_for(elements<gx_te_pack>(packs));
    if (is_zero(where.origin)) return stages(packs, rules);

    // A run that frees its inputs cannot be run again from them.
    const bool keeps_inputs =
        std::ranges::none_of(elements<gx_te_pack>(packs), [](const gx_te_pack& pack) { return pack.free_after == 1; });
    const gx_te_statistics stats = rules.stats;
    frame_exit exit(where.origin, rules);
    bool kept = false;
    if (!run_framed(packs, rules, stages, where, {0, 0}, exit) || !keeps_its_meetings(exit, kept)) return false;
    if (kept) return hand_on(exit);
    if (!keeps_inputs) return report.engine_fault("run_in_frame");

    // Results that rounding would break where they land are made there instead, from the inputs as they are, whose
    // coordinates need no rounding on the way out. That run resolves less, and is handed on only where it makes no
    // kind of result that the framed run did not.
    rules.stats = stats;
    frame_exit again(vector_2d{0, 0}, rules);
    if (!run_holding_results(packs, rules, stages, again)) return false;
    if (!makes_a_new_kind(again, exit)) return hand_on(again);

    // Where it leaves a line or point beside polygons, the run is made once more in the frame, with every point that
    // it computes put on the doubles where it lands as soon as it is made, so that the run sees the points as they
    // will be handed out. That resolves less than the frame can too: noding takes up the moves, but where a crossing
    // of two edges at a small angle moves, they may cross again further along. Where that run also breaks or leaves a
    // new kind of result, or where those doubles are too coarse for it, the call fails.
    const vector_2d landing = landing_of(where);
    if (is_zero(landing)) return report.engine_fault("run_in_frame");
    rules.stats = stats;
    frame_exit gridded(where.origin, rules);
    if (!run_framed(packs, rules, stages, where, landing, gridded) || !keeps_its_meetings(gridded, kept)) {
        return false;
    }
    if (!kept || makes_a_new_kind(gridded, exit)) return report.engine_fault("run_in_frame");
    return hand_on(gridded);
}
