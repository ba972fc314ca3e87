// The fixed kit's self-crossing test.
//
// The path is cut into sections that run one way in x (or in y, if that takes fewer), since such a section cannot
// cross itself. Two sections cross where their segments meet, except at a point where one's stretch inside their
// common rectangle ends and the other's begins: there they merely join.
#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/tolerance.hpp"
#include "runtime/memory.hpp"
#include "vxgeo/cogo.h"

namespace {

using path_points = std::span<const st_coord>;
using coordinate = double st_coord::*;

// Appends the vertices at which the path turns back along one axis, or along the other while the first stands still.
bool find_cuts(path_points path, coordinate along, coordinate across, scratch_list<uint32_t>& cuts) {
    const auto rises = [&](uint32_t edge, coordinate axis) { return path[edge].*axis <= path[edge + 1].*axis; };
    const auto is_level = [&](uint32_t edge, coordinate axis) { return path[edge].*axis == path[edge + 1].*axis; };
    bool rising = rises(0, along), level_run_rising = false;
    for (uint32_t edge = 0; edge + 1 < path.size(); ++edge) {
        bool turns_back = false;
        if (!is_level(edge, along)) {
            turns_back = rises(edge, along) != rising;
            rising = rises(edge, along);
        } else if (edge > 0 && is_level(edge - 1, along)) {
            turns_back = !is_level(edge, across) && rises(edge, across) != level_run_rising;
        } else {
            level_run_rising = rises(edge, across);
        }
        if (turns_back && !cuts.append(edge)) return false;
    }
    return true;
}

// The stretches of one section inside a window.
class window_runs {
public:
    bool find(const mer& window, path_points section) {
        section_ = section;
        uint32_t* entries = nullptr;
        if (!gx_cogo_set_polysegs(&window, section.data(), static_cast<uint32_t>(section.size()), &entries, &count_)) {
            return false;
        }
        entries_.reset(entries);
        return true;
    }

    // The run that holds the segment starting at that vertex; empty when none does.
    path_points run_from(const st_coord* vertex) const {
        for (uint32_t k = 0; k + 1 < count_; k += 2) {
            const path_points run = section_.subspan(entries_[k], entries_[k + 1] - entries_[k] + 1);
            if (vertex >= &run.front() && vertex < &run.back()) return run;
        }
        return {};
    }

private:
    path_points section_;
    owned<uint32_t[]> entries_;
    uint32_t count_ = 0;
};

// Whether two runs that meet at the point cross there.
bool gx_cogo_polysegs_cross(path_points first, path_points second, const st_coord& point) {
    const auto join = [&](path_points ending, path_points beginning) {
        return points_coincide(point, ending.back()) && points_coincide(point, beginning.front());
    };
    return !first.empty() && !second.empty() && !join(first, second) && !join(second, first);
}

class section_search {
public:
    explicit section_search(path_points path) : path_(path) {}

    // False without memory.
    bool run(int& crosses) {
        scratch_list<uint32_t> cuts_in_y;
        if (!find_cuts(path_, &st_coord::x, &st_coord::y, cuts_) ||
            !find_cuts(path_, &st_coord::y, &st_coord::x, cuts_in_y)) {
            return false;
        }
        if (cuts_in_y.size() < cuts_.size()) cuts_ = std::move(cuts_in_y);
        if (cuts_.empty()) return true;

        box_index segments;
        if (!index_segments(segments, path_)) return false;
        bool enough_memory = true;
        segments.for_each_meeting_pair([&](uint32_t low, uint32_t high) {
            enough_memory = test_segments(low, high, crosses);
            return enough_memory && !crosses;
        });
        return enough_memory;
    }

private:
    path_points section_of(uint32_t segment) const {
        const uint32_t* next_cut = std::upper_bound(cuts_.begin(), cuts_.end(), segment);
        const size_t first = next_cut == cuts_.begin() ? 0 : next_cut[-1];
        const size_t last = next_cut == cuts_.end() ? path_.size() - 1 : *next_cut;
        return path_.subspan(first, last - first + 1);
    }

    bool test_segments(uint32_t low, uint32_t high, int& crosses) const {
        const path_points first = section_of(low), second = section_of(high);
        st_coord point;
        if (first.data() == second.data() ||
            !gx_cogo_int_vec_vec(&path_[low], &path_[low + 1], &path_[high], &path_[high + 1], &point)) {
            return true;
        }

        const mer first_box = envelope_of_points(first), second_box = envelope_of_points(second);
        mer window;
        if (!gx_cogo_envelope_overlap(&first_box, &second_box, &window)) return true;
        window_runs first_runs, second_runs;
        if (!first_runs.find(window, first) || !second_runs.find(window, second)) return false;
        crosses = gx_cogo_polysegs_cross(first_runs.run_from(&path_[low]), second_runs.run_from(&path_[high]), point);
        return true;
    }

    path_points path_;
    scratch_list<uint32_t> cuts_;  // the vertices between sections
};

}  // namespace

int gx_cogo_poly_cross(const nlst* list, int* crosses) {
    if (!model_kit_report.given({{"list", list}, {"crosses", crosses}})) return 0;
    *crosses = 0;
    const path_points path = required_points(list);
    return path.size() >= 3 && section_search(path).run(*crosses);
}
