// Building the box index. Scattered boxes are halved again and again across their longer spread, always at a
// multiple of a subtree's size, so that each subtree gets a compact group however unevenly the boxes lie.
#include "cogo/box_index.hpp"

#include "runtime/sort.hpp"

namespace {

// Below this, grouping costs more than it saves.
constexpr uint32_t least_count_to_group = 33;

struct placed_row {
    double x, y;
    uint32_t row;
};

// Always finite, so that comparing centres is a true order.
double centre_of(double low, double high) {
    const double centre = low / 2 + high / 2;
    return std::isfinite(centre) ? centre : 0;
}

// Half the perimeter.
double girth(const box2d& box) { return (box.xmax - box.xmin) + (box.ymax - box.ymin); }

// Arranges the items so that each run of `group` of them, and of its eighths in turn, lies close together.
void arrange(std::span<placed_row> items, size_t group, size_t fan_out) {
    while (group >= items.size()) group /= fan_out;
    if (group < fan_out) return;

    box2d spread = empty_box;
    for (const placed_row& item : items) spread = united(spread, {item.x, item.y, item.x, item.y});
    const auto axis = spread.xmax - spread.xmin >= spread.ymax - spread.ymin ? &placed_row::x : &placed_row::y;

    const size_t group_count = (items.size() + group - 1) / group;
    const size_t cut = group_count / 2 * group;
    std::nth_element(items.data(), items.data() + cut, items.data() + items.size(),
                     [axis](const placed_row& a, const placed_row& b) { return a.*axis < b.*axis; });
    arrange(items.first(cut), group, fan_out);
    arrange(items.subspan(cut), group, fan_out);
}

}  // namespace

bool box_index::allocate(size_t count) {
    rows_.clear();
    level_start_[1] = top_level_ = 0;
    uint64_t total = count;
    for (uint64_t n = count; n > 1; total += n) n = (n + fan_out - 1) / fan_out;
    if (!boxes_.resize_uninitialised(total)) return false;
    level_start_[1] = static_cast<uint32_t>(count);
    return true;
}

bool box_index::group_by_position() {
    const uint32_t count = size();
    scratch_list<placed_row> items;
    scratch_list<box2d> given;
    if (!items.resize_uninitialised(count) || !given.append_all(boxes_.span().first(count)) ||
        !rows_.resize_uninitialised(count)) {
        return false;
    }
    for (uint32_t row = 0; row < count; ++row) {
        items[row] = {centre_of(given[row].xmin, given[row].xmax), centre_of(given[row].ymin, given[row].ymax), row};
    }
    size_t group = 1;
    while (group <= count / fan_out) group *= fan_out;
    arrange(items.span(), group, fan_out);
    for (uint32_t place = 0; place < count; ++place) {
        rows_[place] = items[place].row;
        boxes_[place] = given[rows_[place]];
    }
    return true;
}

// Grouping by position gives g groups in a square of side s a girth of about 2 s / sqrt(g) each; rows that lie in order
// come within a small multiple of that.
bool box_index::lies_in_order() const {
    const uint32_t count = size(), groups = (count + fan_out - 1) / fan_out;
    box2d all = empty_box;
    double girths = 0;
    for (uint32_t first = 0; first < count; first += fan_out) {
        box2d group = empty_box;
        for (uint32_t row = first; row < std::min(first + fan_out, count); ++row) group = united(group, boxes_[row]);
        girths += girth(group);
        all = united(all, group);
    }
    constexpr double girth_allowance = 4;
    return girths <= girth_allowance * girth(all) * std::sqrt(groups);
}

bool box_index::pack(box_layout layout) {
    const bool groups =
        layout == box_layout::scattered || (layout == box_layout::scattered_unless_in_order && !lies_in_order());
    if (groups && size() >= least_count_to_group && !group_by_position()) {
        level_start_[1] = 0;
        return false;
    }
    while (width(top_level_) > 1) {
        const uint32_t parents = (width(top_level_) + fan_out - 1) / fan_out;
        ++top_level_;
        level_start_[top_level_ + 1] = level_start_[top_level_] + parents;
        for (node parent{top_level_, 0}; parent.place < parents; ++parent.place) {
            box2d all = empty_box;
            const uint32_t end = children_end(parent);
            for (node child = first_child(parent); child.place < end; ++child.place) all = united(all, box(child));
            boxes_[level_start_[top_level_] + parent.place] = all;
        }
    }
    return true;
}

bool box_index::rows_meeting(const box2d& query, scratch_list<uint32_t>& rows) const {
    rows.clear();
    if (!for_each_meeting(query, [&](uint32_t row) { return rows.append(row); })) return false;
    if (!rows_.empty()) sort_stably(rows);
    return true;
}

box_index::ranked_children box_index::rank_children(node parent, const box2d& target) const {
    ranked_children children;
    const uint32_t end = children_end(parent);
    for (node child = first_child(parent); child.place < end; ++child.place) {
        static_cast<void>(children.append({std::sqrt(squared_gap(box(child), target)), child}));  // fits locally
    }
    sort_stably(children, [](const ranked_child& a, const ranked_child& b) { return a.gap < b.gap; });
    return children;
}
