#include "engine/encode/outline_loops.hpp"

#include <tuple>

#include "cogo/close_segments.hpp"
#include "cogo/orientation.hpp"
#include "cogo/polyline.hpp"
#include "cogo/ring.hpp"
#include "cogo/segment.hpp"
#include "cogo/vector_2d.hpp"
#include "runtime/sort.hpp"

namespace {

using line_span = std::span<const st_coord>;

// 1 when vertices i, j, k turn left, else -1. Collinear ones are judged as if each vertex had moved up and, by far
// less, to the right, and each by far less than the one before it.
int nudged_turn(line_span line, uint32_t i, uint32_t j, uint32_t k) {
    if (const int turn = exact_turn(line[i], line[j], line[k])) return turn;
    int sign = 1;
    const auto put_in_order = [&](uint32_t& lower, uint32_t& higher) {
        if (lower < higher) return;
        std::swap(lower, higher);
        sign = -sign;
    };
    put_in_order(i, j);
    put_in_order(j, k);
    put_in_order(i, j);
    for (const double effect : {line[k].x - line[j].x, line[j].y - line[k].y, line[i].x - line[k].x}) {
        if (effect != 0) return effect > 0 ? sign : -sign;
    }
    return sign;
}

// A point of both segments, which cross. When they are nearly parallel any point of their overlap will do.
st_coord crossing_point(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1) {
    const double along = cross(b1 - b0, b0 - a0) / cross(b1 - b0, a1 - a0);
    const st_coord point = a0 + (along > 0 ? std::min(along, 1.0) : 0) * (a1 - a0);
    const box2d b = box_of(b0, b1);
    return {std::clamp(point.x, b.xmin, b.xmax), std::clamp(point.y, b.ymin, b.ymax), VXGEO_ZNULL};
}

constexpr uint32_t no_passage = UINT32_MAX;

// How near a point may come to a segment of the line, away from the vertex that neighbours share, while the line
// still passes for clear of itself: the tolerance at which encoding searches a chain for meetings of its own, and the
// rounding of coordinates as far out as the line reaches on top, so that the two searches cannot disagree.
double clearance_within(const box2d& bounds) {
    const double reach =
        std::max({std::fabs(bounds.xmin), std::fabs(bounds.ymin), std::fabs(bounds.xmax), std::fabs(bounds.ymax)});
    return default_work_tolerance + circle_rounding_error({reach, 0, 0}, 0);
}

// The line going through a crossing, which it does twice, and the stretch from there to the next passage.
struct passage {
    uint32_t segment;
    uint32_t crossing;
    double along;                // orders the passages of one segment
    int32_t winding;             // on the stretch's left; at first only the change that the crossing makes
    uint32_t next = no_passage;  // of a stretch of boundary: the one that continues it
};

class loop_tracer {
public:
    explicit loop_tracer(line_span line) : line_(line), segments_(static_cast<uint32_t>(line.size()) - 1) {}

    // Leaves `points` empty where the line itself is the one loop.
    bool trace(point_buffer& points, scratch_list<uint32_t>& ends) {
        if (!find_passages()) return false;
        const int32_t winding_at_start = count_windings();
        if (passages_.empty()) return winding_at_start != 0 || ends.append(static_cast<uint32_t>(line_.size()));
        if (!link_stretches()) return false;
        for (uint32_t row = 0; row < passages_.size(); ++row) {
            if (passages_[row].next != no_passage && !(follow_loop(row, points) && ends.append(points.size()))) {
                return false;
            }
        }
        return true;
    }

    // After tracing: the line is exactly closed, and no two of its segments cross or come within the clearance of
    // each other, but neighbours at their common vertex.
    bool keeps_clear() const {
        if (!clear_ || !same_xy(line_.front(), line_.back())) return false;
        // Most corners carry on, which rules out a fold-back without a division: past the corner each far end lies
        // beyond the other segment, as far from it as from the corner.
        const double shortest = square(2 * clearance_);
        vector_2d in = line_[segments_] - line_[segments_ - 1];
        double in_length = squared_norm(in);
        for (uint32_t segment = 0; segment < segments_; ++segment) {
            const vector_2d out = line_[segment + 1] - line_[segment];
            const double out_length = squared_norm(out);
            const bool carries_on = dot(in, out) >= 0 && std::min(in_length, out_length) > shortest;
            if (!carries_on && folds_back(segment == 0 ? segments_ - 1 : segment - 1)) return false;
            in = out;
            in_length = out_length;
        }
        return true;
    }

private:
    uint32_t vertex_after(uint32_t vertex) const { return vertex + 1 < segments_ ? vertex + 1 : 0; }
    uint32_t passage_after(uint32_t row) const { return row + 1 < passages_.size() ? row + 1 : 0; }
    const st_coord& point_of(uint32_t row) const { return crossings_[passages_[row].crossing]; }
    bool is_boundary(uint32_t row) const { return passages_[row].winding == 0; }

    bool add_passage(uint32_t segment, int32_t change) {
        const double along = dot(crossings_.back() - line_[segment], line_[segment + 1] - line_[segment]);
        return passages_.append({segment, crossings_.size() - 1, along, change});
    }

    bool add_if_crossing(uint32_t a, uint32_t b) {
        const uint32_t a_end = vertex_after(a), b_end = vertex_after(b);
        if (a_end == b || b_end == a) return true;
        const int side_of_a = nudged_turn(line_, b, b_end, a);
        if (side_of_a == nudged_turn(line_, b, b_end, a_end) ||
            nudged_turn(line_, a, a_end, b) == nudged_turn(line_, a, a_end, b_end)) {
            if (clear_) clear_ = !come_near(a, b);
            return true;
        }
        // Going from the other segment's left to its right enters what that winds round.
        clear_ = false;
        return crossings_.append(crossing_point(line_[a], line_[a_end], line_[b], line_[b_end])) &&
               add_passage(a, side_of_a) && add_passage(b, -side_of_a);
    }

    bool is_near(const st_coord& a, const st_coord& b, const st_coord& p) const {
        const vector_2d along = b - a, from_a = p - a;
        const double projected = dot(from_a, along), length = squared_norm(along);
        if (projected <= 0) return squared_norm(from_a) < square(clearance_);
        if (projected >= length) return squared_distance(p, b) < square(clearance_);
        return square(cross(along, from_a)) < square(clearance_) * length;
    }

    // Whether the far end of either of the segment and the next comes back onto the other.
    bool folds_back(uint32_t segment) const {
        const st_coord &from = line_[segment], &corner = line_[segment + 1], &to = line_[vertex_after(segment) + 1];
        return is_near(from, corner, to) || is_near(corner, to, from);
    }

    // The nearest points of two segments that do not cross include an end of one.
    bool come_near(uint32_t a, uint32_t b) const {
        const st_coord &a0 = line_[a], &a1 = line_[a + 1], &b0 = line_[b], &b1 = line_[b + 1];
        return is_near(a0, a1, b0) || is_near(a0, a1, b1) || is_near(b0, b1, a0) || is_near(b0, b1, a1);
    }

    // The pairs are those that encoding's own search of the line would try, at its tolerance, and more; neighbours
    // along the line are left to keeps_clear().
    bool find_passages() {
        growing_box bounds;
        for (const st_coord& p : line_) bounds.add(p);
        clearance_ = clearance_within(bounds.box());
        const auto note_crossing = [&](uint32_t a, uint32_t b) { return add_if_crossing(a, b); };
        if (for_each_close_segment_pair(line_, default_work_tolerance, note_crossing) != pair_search::finished) {
            return false;
        }
        sort_stably(passages_, [](const passage& p, const passage& q) {
            return std::tie(p.segment, p.along) < std::tie(q.segment, q.along);
        });
        return true;
    }

    // Turns the changes into winding numbers, and answers the one at the line's start.
    int32_t count_windings() {
        // Beside the westernmost vertex (of equals, the one nudged least) lies the outside, where it is 0.
        uint32_t west = 0;
        for (uint32_t vertex = 1; vertex < segments_; ++vertex) {
            if (line_[vertex].x <= line_[west].x) west = vertex;
        }
        const bool outside_is_left =
            nudged_turn(line_, (west + segments_ - 1) % segments_, west, vertex_after(west)) < 0;
        int32_t winding = outside_is_left ? 0 : -1;
        for (const passage& each : passages_) winding -= each.segment < west ? each.winding : 0;

        const int32_t at_start = winding;
        for (passage& each : passages_) each.winding = winding += each.winding;
        return at_start;
    }

    // Where one stretch of boundary ends, another begins on the crossing segment.
    bool link_stretches() {
        scratch_list<uint32_t> starting_at, loose_ends;
        if (!starting_at.resize(crossings_.size(), no_passage)) return false;
        scratch_list<uint32_t> loose_starts;
        for (uint32_t row = 0; row < passages_.size(); ++row) {
            if (!is_boundary(row)) continue;
            uint32_t& start = starting_at[passages_[row].crossing];
            if (start != no_passage && !loose_starts.append(start)) return false;
            start = row;
        }
        for (uint32_t row = 0; row < passages_.size(); ++row) {
            if (!is_boundary(row)) continue;
            passages_[row].next = std::exchange(starting_at[passages_[passage_after(row)].crossing], no_passage);
            if (passages_[row].next == no_passage && !loose_ends.append(row)) return false;
        }
        for (const uint32_t start : starting_at) {
            if (start != no_passage && !loose_starts.append(start)) return false;
        }
        for (const uint32_t row : loose_ends) link_to_nearest(row, loose_starts);
        return true;
    }

    // Crossings at nearly one point may be rounded into an impossible order, and the boundary then resumes at a
    // neighbouring one. There are as many such starts as ends.
    void link_to_nearest(uint32_t row, scratch_list<uint32_t>& starts) {
        const st_coord& end = point_of(passage_after(row));
        uint32_t& nearest = *std::ranges::min_element(
            starts, {}, [&](uint32_t start) { return squared_distance(end, point_of(start)); });
        passages_[row].next = nearest;
        nearest = starts.back();
        starts.pop_back();
    }

    // Appends the loop that begins with this stretch, and unlinks its stretches.
    bool follow_loop(uint32_t first, point_buffer& points) {
        if (!points.append(point_of(first))) return false;
        const auto go_to = [&](const st_coord& p) { return same_xy(p, points.back()) || points.append(p); };
        uint32_t row = first;
        do {
            const uint32_t end = passage_after(row);
            const uint32_t last_segment = passages_[end].segment + (end == 0 ? segments_ : 0);
            for (uint32_t vertex = passages_[row].segment + 1; vertex <= last_segment; ++vertex) {
                if (!go_to(line_[vertex % segments_])) return false;
            }
            row = std::exchange(passages_[row].next, no_passage);
            if (!go_to(point_of(end)) || !go_to(point_of(row))) return false;
        } while (row != first);
        return true;
    }

    line_span line_;
    uint32_t segments_;
    scratch_list<st_coord> crossings_;
    scratch_list<passage> passages_;  // in the order of the line
    double clearance_ = default_work_tolerance;
    bool clear_ = true;
};

}  // namespace

bool outline_loops::trace(point_buffer& line) {
    if (line.size() < min_ring_points) return true;
    loop_tracer tracer(line.span());
    if (!tracer.trace(points_, ends_)) return false;
    if (points_.empty() && !ends_.empty()) {
        points_ = std::move(line);
        keeps_clear_ = tracer.keeps_clear();
    }
    return true;
}
