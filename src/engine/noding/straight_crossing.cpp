// Where straight chains cross each other or themselves.
//
// The segment test snaps to the ends of its first segment before those of its second. So that the result does not
// depend on how a pair was found, the segment whose box starts further left always goes first.
#include "cogo/close_segments.hpp"
#include "cogo/segment.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/crossing.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr double tol = default_work_tolerance;

// By the lower left corner of the box, then along the operands.
bool sweeps_before(const gx_te_segment& s, const gx_te_segment& t) {
    const int order = gx_te_cogo_seg_box_compare(s, t);
    return (order != 0 ? order : gx_te_cogo_seg_index_compare(s, t)) < 0;
}

gx_te_segment segment_of(std::span<const gx_te_coord> vertices, uint32_t k, int32_t side) {
    return make_segment(vertices[k], vertices[k + 1], static_cast<int32_t>(k), side);
}

// Gathers hits in any order and hands them out in that of a sweep from left to right.
class ordered_hits {
public:
    // meet(earlier segment, later segment) answers the point, if any.
    template <class Meet>
    [[nodiscard]] bool try_pair(const gx_te_segment& one, const gx_te_segment& other, Meet meet) {
        const bool in_order = sweeps_before(one, other);
        const gx_te_segment &s = in_order ? one : other, &t = in_order ? other : one;
        const std::optional<st_coord> point = meet(s, t);
        return !point || found_.append({s, t, *point});
    }

    [[nodiscard]] bool append_to(hit_list& hits) {
        sort_stably(found_, [](const meeting& a, const meeting& b) {
            return sweeps_before(a.s, b.s) || (!sweeps_before(b.s, a.s) && sweeps_before(a.t, b.t));
        });
        for (const meeting& each : found_) {
            gx_te_cogo_intr_item hit{each.point};
            gx_te_cogo_intr_item_indexes(&each.s, &each.t, &hit, nullptr);
            if (!hits.append(hit)) return false;
        }
        return true;
    }

private:
    struct meeting {
        gx_te_segment s, t;
        st_coord point;
    };
    scratch_list<meeting, 8> found_;
};

// Whether p and q lie on the line through a and b, for all that their coordinates can tell.
bool run_along(const st_coord& a, const st_coord& b, const st_coord& p, const st_coord& q) {
    const double offset = std::max(std::fabs(cross(b - a, p - a)), std::fabs(cross(b - a, q - a)));
    return square(offset) <= square(std::max(fuzzy_floor, rounding_at(p))) * squared_norm(b - a);
}

bool are_in_line(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1) {
    return run_along(a0, a1, b0, b1) || run_along(b0, b1, a0, a1);
}

// Segments that overlap along one line are seldom exactly parallel once they have been cut, and their "crossing" is
// then an arbitrary point, not even sure to lie on both. Projection deals with them.
std::optional<st_coord> crossing_point(const st_coord& a0, const st_coord& a1, const st_coord& b0, const st_coord& b1) {
    // A common end is the answer as it stands; on a very short segment the kit might snap to the other end.
    for (const st_coord* end : {&a0, &a1}) {
        if (same_xy(*end, b0) || same_xy(*end, b1)) {
            return are_in_line(a0, a1, b0, b1) ? std::nullopt : std::optional(*end);
        }
    }
    st_coord point;
    if (!segments_meet(a0, a1, b0, b1, point, tol) || are_in_line(a0, a1, b0, b1)) {
        return std::nullopt;
    }
    return point;
}

std::optional<st_coord> crossing_of(const gx_te_segment& s, const gx_te_segment& t) {
    return mers_meet(s.box, t.box) ? crossing_point(*s.start, *s.end, *t.start, *t.end) : std::nullopt;
}

std::optional<st_coord> foot_within_tolerance(const gx_te_segment& s, const st_coord& p) {
    const segment_foot foot = foot_on_segment(*s.start, *s.end, p);
    return foot.distance < tol ? std::optional(foot.point) : std::nullopt;
}

// Neighbours cannot cross, but the far end of one may lie on the other.
std::optional<st_coord> fold_back_of(const gx_te_segment& s, const gx_te_segment& t, bool s_leads) {
    const st_coord &far_s = s_leads ? *s.start : *s.end, &far_t = s_leads ? *t.end : *t.start;
    if (s_leads && same_fuzzy_point(far_s, far_t, tol)) return *s.end;
    if (foot_within_tolerance(s, far_t)) return far_t;
    if (foot_within_tolerance(t, far_s)) return far_s;
    return std::nullopt;
}

// Parallel segments have no crossing, but t may leave an end of s and run along it.
std::optional<st_coord> overlap_of(const gx_te_segment& s, const gx_te_segment& t) {
    if (is_at_either_end(*t.start, *s.start, *s.end, tol)) {
        if (const auto foot = foot_within_tolerance(s, *t.end)) return foot;
    }
    return is_at_either_end(*t.end, *s.start, *s.end, tol) ? foot_within_tolerance(s, *t.start) : std::nullopt;
}

}  // namespace

int gx_te_fuzzy_int_vect_vect(indexed_chain a, indexed_chain b, hit_list& hits) {
    const auto s = gx_te_form_vect(a.chain), t = gx_te_form_vect(b.chain);
    const auto point = s && t ? crossing_point(*s->first, *s->last, *t->first, *t->last) : std::nullopt;
    return !point || hits.append(make_intr_item(*point, {0, distance_2d(*s->first, *point)},
                                                {0, distance_2d(*t->first, *point)}));
}

int gx_te_fuzzy_int_seg_sweep(indexed_chain a, indexed_chain b, hit_list& hits) {
    if (!is_live(a.chain) || !is_live(b.chain)) return 1;
    ordered_hits found;
    const auto try_pair = [&](uint32_t i, uint32_t j) {
        return found.try_pair(segment_of(coords_of(a.chain), i, segment_side_a),
                              segment_of(coords_of(b.chain), j, segment_side_b), crossing_of);
    };
    return for_each_near_segments(a, b, try_pair) && found.append_to(hits);
}

int gx_te_fuzzy_int_self_sweep(gx_te_chain& chain, hit_list& hits) {
    const auto vertices = coords_of(chain);
    const uint32_t count = segment_count(chain);
    if (!is_live(chain) || count < 2) return 1;
    const bool closed = gx_te_fuzzy_chain_closed(chain, tol);

    const auto leads_to = [&](const gx_te_segment& s, const gx_te_segment& t) {
        return s.index + 1 == t.index || (closed && t.index == 0 && s.end == &vertices.back());
    };
    const auto meet = [&](const gx_te_segment& s, const gx_te_segment& t) {
        if (leads_to(s, t) || leads_to(t, s)) return fold_back_of(s, t, leads_to(s, t));
        const auto crossing = crossing_of(s, t);
        return crossing ? crossing : overlap_of(s, t);
    };
    ordered_hits found;
    const auto try_pair = [&](uint32_t i, uint32_t j) {
        return found.try_pair(segment_of(vertices, i, segment_side_a), segment_of(vertices, j, segment_side_a), meet);
    };
    return for_each_close_segment_pair<gx_te_coord>(vertices, tol, try_pair) == pair_search::finished &&
           found.append_to(hits);
}
