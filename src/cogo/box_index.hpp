// The one spatial index: a packed tree over a fixed set of boxes, which names the items ("rows") worth a closer look.
//
//     level 2   [           root           ]      each box encloses eight of the level below,
//     level 1   [   0..7   ][  8..15  ][16.]      so the tree is plain arithmetic on one array
//     level 0   the items' own boxes
//
// A visitor answers true to go on; a search returns false when a visitor stopped it. Searches recurse only as deep
// as the tree is high. A box with a NaN meets nothing. Up to 32 boxes need no allocation.
#pragma once

#include <bit>

#include "cogo/coord.hpp"
#include "runtime/list.hpp"

struct box2d {
    double xmin, ymin, xmax, ymax;
};

// Encloses nothing and meets nothing finite: the start of a union.
inline constexpr box2d empty_box{infinity, infinity, -infinity, -infinity};

constexpr box2d box_of(const mer& m) { return {m.xmin, m.ymin, m.xmax, m.ymax}; }
constexpr box2d box_of(const st_coord& p) { return {p.x, p.y, p.x, p.y}; }
constexpr box2d box_of(const st_coord& a, const st_coord& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
constexpr box2d widened(const box2d& b, double margin) {
    return {b.xmin - margin, b.ymin - margin, b.xmax + margin, b.ymax + margin};
}
// A NaN in b is ignored.
constexpr box2d united(const box2d& a, const box2d& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}
// What two boxes share; its sides cross where they share nothing.
constexpr box2d common_part(const box2d& a, const box2d& b) {
    return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax)};
}
// The box of points taken one at a time, exactly as uniting their boxes in turn would give it, with x and y compared
// side by side. Long chains are measured this way again and again.
class growing_box {
public:
    growing_box() : low_{infinity, infinity}, high_{-infinity, -infinity} {}
    explicit growing_box(const st_coord& first) : low_(xy_of(first)), high_(low_) {}

    void add(const st_coord& point) {
        const plane_pair xy = xy_of(point);
        low_ = xy < low_ ? xy : low_;     // std::min, NaN and all
        high_ = high_ < xy ? xy : high_;  // std::max
    }

    // Takes in a box grown from the same first point, as add() would have taken its points.
    void merge(const growing_box& other) {
        low_ = other.low_ < low_ ? other.low_ : low_;
        high_ = high_ < other.high_ ? other.high_ : high_;
    }

    box2d box() const { return {low_[0], low_[1], high_[0], high_[1]}; }

private:
    static plane_pair xy_of(const st_coord& point) { return plane_pair{point.x, point.y}; }

    plane_pair low_, high_;
};

// Touching counts.
constexpr bool boxes_meet(const box2d& a, const box2d& b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}
// The same as 1 or 0, without a branch: for loops in which the answer cannot be foreseen.
constexpr uint32_t meeting_bit(const box2d& a, const box2d& b) {
    return uint32_t{a.xmin <= b.xmax} & uint32_t{b.xmin <= a.xmax} & uint32_t{a.ymin <= b.ymax} &
           uint32_t{b.ymin <= a.ymax};
}
// The squared distance between the nearest points of two boxes.
constexpr double squared_gap(const box2d& a, const box2d& b) {
    return square(std::max({0.0, a.xmin - b.xmax, b.xmin - a.xmax})) +
           square(std::max({0.0, a.ymin - b.ymax, b.ymin - a.ymax}));
}

enum class box_layout {
    // Neighbouring rows lie near each other already, as a line's segments do. Building takes linear time, and
    // searches for one box visit rows in ascending order.
    sequential,
    // Rows lie anywhere and are grouped by position. Visits come in no particular order.
    scattered,
    // Rows may lie in order already, and are grouped by position unless they do. Visits come in no particular order.
    scattered_unless_in_order,
};

class box_index {
public:
    // Indexes rows 0 to count - 1 under box_at(row), in place of what it held. False (and empty) without memory.
    template <class BoxAt>
    [[nodiscard]] bool build(size_t count, box_layout layout, BoxAt box_at) {
        if (!allocate(count)) return false;
        for (uint32_t row = 0; row < count; ++row) boxes_[row] = box_at(row);
        return pack(layout);
    }

    // Puts the caller's items, one for each row, in the order in which the index keeps their boxes, and numbers the
    // rows afresh to match. Searches then name rows that lie near each other, so that reading the items they name
    // stays within a few cache lines. False (and nothing changed) without memory.
    template <class T, uint32_t Local>
    [[nodiscard]] bool renumber_by_place(scratch_list<T, Local>& items) {
        if (rows_.empty()) return true;
        scratch_list<T, Local> placed;
        if (!placed.resize_uninitialised(rows_.size())) return false;
        for (uint32_t place = 0; place < rows_.size(); ++place) placed[place] = items[rows_[place]];
        items = std::move(placed);
        rows_.clear();
        return true;
    }

    uint32_t size() const { return width(0); }
    // The box that a sequential index keeps for the row.
    const box2d& row_box(uint32_t row) const { return boxes_[row]; }
    box2d bounds() const { return size() ? box(root()) : empty_box; }

    // The rows under one box of a sequential index. Ids are below run_count().
    struct row_run {
        uint32_t id, first, count;
    };
    uint32_t run_count() const { return level_start_[top_level_ + 1]; }

    // Visits the rows whose box passes the test. The test must also pass for any box that encloses such a box.
    template <class Test, class Visit>
    bool for_each_passing(Test test, Visit visit) const {
        return size() == 0 || !test(box(root())) || search(root(), test, visit);
    }

    template <class Visit>
    bool for_each_meeting(const box2d& query, Visit visit) const {
        return size() == 0 || !boxes_meet(box(root()), query) || search_meeting(root(), query, visit);
    }

    // Among rows `first` to `end` - 1 of a sequential index, visit(first row, last row) for runs that cover those which
    // meet the query. A run of more than one row comes only from a box that keeps clear of `detail`.
    template <class Visit>
    bool for_each_run_meeting(uint32_t first, uint32_t end, const box2d& query, const box2d& detail,
                              Visit visit) const {
        if (first >= end) return true;
        const uint32_t level =
            (static_cast<uint32_t>(std::bit_width(first ^ (end - 1))) + fan_out_bits - 1) / fan_out_bits;
        const node above_all{level, static_cast<uint32_t>(uint64_t{first} >> fan_out_bits * level)};
        return !boxes_meet(box(above_all), query) || search_runs(above_all, {first, end, query, detail}, visit);
    }

    // Replaces `rows` by those that meet the query, in ascending order. False without memory.
    [[nodiscard]] bool rows_meeting(const box2d& query, scratch_list<uint32_t>& rows) const;

    // visit(row here, row in the other index) for all boxes that meet, in no particular order.
    template <class Visit>
    bool for_each_meeting_pair(const box_index& other, Visit visit) const {
        return size() == 0 || !boxes_meet(bounds(), other.bounds()) || other.size() == 0 ||
               join(root(), other, other.root(), never_apart, visit);
    }

    // visit(lower row, higher row) for all boxes of this index that meet each other, in no particular order.
    template <class Visit>
    bool for_each_meeting_pair(Visit visit) const {
        return for_each_meeting_pair_unless(never_apart, visit);
    }

    // The same for a caller that knows more than the boxes tell: no pair comes from two runs that are apart(run, run),
    // nor from within one that is apart from itself.
    template <class Apart, class Visit>
    bool for_each_meeting_pair_unless(Apart apart, Visit visit) const {
        auto ordered = [&](uint32_t a, uint32_t b) { return visit(std::min(a, b), std::max(a, b)); };
        return size() == 0 || join_within(root(), apart, ordered);
    }

    // The least measure(row here, row in the other index), or `limit` when none is less. The measure is a distance
    // and never below the gap between the two boxes. Every pair that could equal the least is measured, so the caller
    // can break ties as it likes; only a distance of 0 ends the search at once.
    template <class Measure>
    double least_distance(const box_index& other, double limit, Measure measure) const {
        if (size() > 0 && other.size() > 0) approach(root(), other, other.root(), limit, measure);
        return limit;
    }

    // The same against one box, with measure(row here): the search that an index of that box alone would make.
    template <class Measure>
    double least_distance(const box2d& target, double limit, Measure measure) const {
        if (size() > 0) approach(root(), target, limit, measure);
        return limit;
    }

private:
    static constexpr uint32_t fan_out_bits = 3, fan_out = 1 << fan_out_bits;
    static constexpr uint32_t max_levels = 12;  // 8^11 exceeds any count

    struct node {
        uint32_t level, place;
    };

    bool allocate(size_t count);
    bool pack(box_layout layout);
    bool group_by_position();
    bool lies_in_order() const;

    uint32_t width(uint32_t level) const { return level_start_[level + 1] - level_start_[level]; }
    node root() const { return {top_level_, 0}; }
    const box2d& box(node n) const { return boxes_[level_start_[n.level] + n.place]; }
    uint32_t row_of(node leaf) const { return rows_.empty() ? leaf.place : rows_[leaf.place]; }
    static node first_child(node n) { return {n.level - 1, n.place * fan_out}; }
    uint32_t children_end(node n) const { return std::min((n.place + 1) * fan_out, width(n.level - 1)); }

    row_run run_of(node n) const {
        const uint64_t rows = uint64_t{1} << fan_out_bits * n.level, first = n.place * rows;
        return {level_start_[n.level] + n.place, static_cast<uint32_t>(first),
                static_cast<uint32_t>(std::min(rows, size() - first))};
    }
    static constexpr auto never_apart = [](row_run, row_run) { return false; };

    // The node's own box has passed.
    template <class Test, class Visit>
    bool search(node n, Test& test, Visit& visit) const {
        if (n.level == 0) return visit(row_of(n));
        const uint32_t end = children_end(n);
        for (node child = first_child(n); child.place < end; ++child.place) {
            if (test(box(child)) && !search(child, test, visit)) return false;
        }
        return true;
    }

    // visit(child), in ascending order, for the children from `first` up to place `end` whose boxes meet the query.
    template <class Visit>
    bool for_each_child_meeting(node first, uint32_t end, const box2d query, Visit visit) const {
        const box2d* const level = boxes_.data() + level_start_[first.level];
        uint32_t meeting = 0;
        for (uint32_t place = end; place-- > first.place;) meeting = 2 * meeting + meeting_bit(level[place], query);
        for (; meeting != 0; meeting &= meeting - 1) {
            if (!visit(node{first.level, first.place + static_cast<uint32_t>(std::countr_zero(meeting))})) return false;
        }
        return true;
    }

    template <class Visit>
    bool for_each_child_meeting(node parent, const box2d& query, Visit visit) const {
        return for_each_child_meeting(first_child(parent), children_end(parent), query, visit);
    }

    // The node's own box meets the query.
    template <class Visit>
    bool search_meeting(node n, const box2d& query, Visit& visit) const {
        if (n.level == 0) return visit(row_of(n));
        return for_each_child_meeting(n, query, [&](node child) {
            return child.level == 0 ? visit(row_of(child)) : search_meeting(child, query, visit);
        });
    }

    struct run_search {
        uint32_t first, end;
        const box2d &query, &detail;
    };

    // The node's own box meets the query.
    template <class Visit>
    bool search_runs(node n, const run_search& wanted, Visit& visit) const {
        const row_run run = run_of(n);
        const uint32_t first = std::max(run.first, wanted.first), end = std::min(run.first + run.count, wanted.end);
        if (first >= end) return true;
        if (n.level == 0 || !boxes_meet(box(n), wanted.detail)) return visit(first, end - 1);
        const uint32_t places_end = children_end(n);
        for (node child = first_child(n); child.place < places_end; ++child.place) {
            if (boxes_meet(box(child), wanted.query) && !search_runs(child, wanted, visit)) return false;
        }
        return true;
    }

    // The two nodes' boxes meet. The higher node is opened.
    template <class Apart, class Visit>
    bool join(node a, const box_index& other, node b, Apart& apart, Visit& visit) const {
        if (apart(run_of(a), other.run_of(b))) return true;
        if (a.level == 0 && b.level == 0) return visit(row_of(a), other.row_of(b));
        if (a.level >= b.level) {
            return for_each_child_meeting(a, other.box(b),
                                          [&](node child) { return join(child, other, b, apart, visit); });
        }
        return other.for_each_child_meeting(b, box(a), [&](node child) { return join(a, other, child, apart, visit); });
    }

    template <class Apart, class Visit>
    bool join_within(node n, Apart& apart, Visit& visit) const {
        if (n.level == 0 || apart(run_of(n), run_of(n))) return true;
        const uint32_t end = children_end(n);
        for (node a = first_child(n); a.place < end; ++a.place) {
            if (a.level > 0 && !join_within(a, apart, visit)) return false;
            const auto join_with = [&](node b) { return join(a, *this, b, apart, visit); };
            if (!for_each_child_meeting({a.level, a.place + 1}, end, box(a), join_with)) return false;
        }
        return true;
    }

    // Opens the higher node and follows its children nearest first, as long as they can still matter.
    template <class Measure>
    void approach(node a, const box_index& other, node b, double& least, Measure& measure) const {
        if (a.level == 0 && b.level == 0) {
            least = std::min(least, measure(row_of(a), other.row_of(b)));
            return;
        }
        const bool open_a = a.level >= b.level;
        const ranked_children children = open_a ? rank_children(a, other.box(b)) : other.rank_children(b, box(a));
        for (const ranked_child& next : children) {
            if (least == 0 || !(next.gap <= least)) return;
            approach(open_a ? next.child : a, other, open_a ? b : next.child, least, measure);
        }
    }

    // The same towards one box, which has nothing to open.
    template <class Measure>
    void approach(node a, const box2d& target, double& least, Measure& measure) const {
        if (a.level == 0) {
            least = std::min(least, measure(row_of(a)));
            return;
        }
        for (const ranked_child& next : rank_children(a, target)) {
            if (least == 0 || !(next.gap <= least)) return;
            approach(next.child, target, least, measure);
        }
    }

    struct ranked_child {
        double gap;
        node child;
    };
    using ranked_children = scratch_list<ranked_child, fan_out>;
    ranked_children rank_children(node parent, const box2d& target) const;

    scratch_list<box2d, 40> boxes_;   // level by level, the items first
    scratch_list<uint32_t, 1> rows_;  // the row of each item box; empty while they are in row order
    uint32_t level_start_[max_levels + 1] = {};
    uint32_t top_level_ = 0;
};
