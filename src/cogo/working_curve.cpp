// Merging a curve's repeated vertices and expanding a curve of two.
#include "cogo/working_curve.hpp"

#include <algorithm>

#include "cogo/kit_report.hpp"
#include "cogo/polyline.hpp"
#include "cogo/two_point_curve.hpp"

namespace {

// Fills the map beyond the last distinct vertex; no vertex has this index.
constexpr int32_t unused_map_entry = -1;

bool has_repeated_vertex(const gx_te_cogo_curve& curve, const double* tol) {
    const std::span<const st_coord> points = counted_span(curve.points, curve.count);
    const auto repeats = [&](const st_coord& a, const st_coord& b) {
        return same_fuzzy_point(a, b, work_tolerance_of(tol));
    };
    // Only neighbours are compared, so a ring of three or more vertices that ends where it starts
    // does not count as repeating.
    return std::ranges::adjacent_find(points, repeats) != points.end();
}

void close_curve_with_equal_ends(gx_te_cogo_curve& curve) {
    // Given tangents take precedence: a curve that has them stays open even when its ends meet.
    if (curve.tangent_mode == GX_TE_COGO_TAN_NONE && same_xy(curve.points[0], curve.points[curve.count - 1])) {
        curve.tangent_mode = GX_TE_COGO_TAN_CLOSED;
    }
}

// The engine kit's points along a trial spline.
bool gx_te_cogo_curve_densify(gx_te_cogo_curve trial, owned_list<st_coord>& points) {
    // The trial is passed by value, so closing it leaves the caller's record as it was.
    close_curve_with_equal_ends(trial);
    tension_spline spline;
    // A trial has three vertices, so the step is the spline's length / (7 - 3), a quarter of it.
    return solve_spline(trial, spline) &&
           gx_cogo_curve_emit(spline, spline.length / (trial_spline_setting - trial.count), points);
}

// Nothing without memory.
std::optional<st_coord> gx_te_cogo_curve_two_point_mid(const gx_te_cogo_curve& curve) {
    if (gives_start_tangent(curve.tangent_mode) || gives_end_tangent(curve.tangent_mode)) {
        return middle_vertex_from_tangents(curve, gx_te_cogo_curve_densify);
    }
    // Without a tangent there is nothing to bend towards, so the middle of the straight piece
    // serves. Unlike the tangent case, this vertex can carry a z.
    const st_coord &a = curve.points[0], &b = curve.points[1];
    return st_coord{(a.x + b.x) / 2, (a.y + b.y) / 2, mean_z(a, b)};
}

}  // namespace

// Returns 1 only when vertices were merged, and the caller then owns both copy->points and the
// map. A 0 means bad arguments, no repeats or no memory; in each case the copy is untouched.
int gx_te_cogo_check_curve(const gx_te_cogo_curve* curve, gx_te_cogo_curve* copy, int32_t** map, const double* tol) {
    if (!engine_kit_report.given({{"curve", curve}, {"copy", copy}, {"map", map}})) return 0;
    *map = nullptr;
    if (!has_repeated_vertex(*curve, tol)) return 0;
    const std::span<const st_coord> given = counted_span(curve->points, curve->count);
    owned<int32_t[]> last_merged = allocate_array<int32_t>(given.size());
    owned<st_coord[]> distinct = allocate_array<st_coord>(given.size());
    if (!last_merged || !distinct) return 0;

    std::fill_n(last_merged.get(), given.size(), unused_map_entry);
    size_t count = 0;
    for (size_t k = 0; k < given.size(); ++k) {
        // Against the given predecessor, so a run of near vertices merges however far it drifts.
        if (k == 0 || !same_fuzzy_point(given[k], given[k - 1], work_tolerance_of(tol))) distinct[count++] = given[k];
        // Each repeat overwrites the entry of the vertex it merged into, so the last one stands.
        // Given A, A, B, the distinct vertices are A, B and the map is 1, 2, -1.
        last_merged[count - 1] = static_cast<int32_t>(k);
    }
    *copy = *curve;
    copy->points = distinct.release();
    copy->count = static_cast<int32_t>(count);
    *map = last_merged.release();
    return 1;
}

bool working_curve::load(const gx_te_cogo_curve& curve, const double* tol) {
    record = curve;
    map_.reset();
    if (has_repeated_vertex(curve, tol)) {
        int32_t* map = nullptr;
        // Repeats are already known to exist here, so a 0 can only mean that memory ran out.
        if (!gx_te_cogo_check_curve(&curve, &record, &map, tol)) return false;
        distinct_.reset(record.points);
        map_.reset(map);
    }
    // Kept apart from record.count, which an expansion raises to 3 while the map still has its old
    // number of entries.
    distinct_count_ = record.count;
    return true;
}

int working_curve::gx_te_cogo_curve_expand(const double* tol) {
    if (record.count != 2 || has_repeated_vertex(record, tol)) return GX_TE_COGO_BAD_ARG;
    const auto middle = gx_te_cogo_curve_two_point_mid(record);
    if (!middle) return GX_TE_COGO_NO_MEMORY;
    expanded_[0] = record.points[0];
    expanded_[1] = *middle;
    expanded_[2] = record.points[1];
    // The record now points into this object itself, which is how is_expanded recognises it and
    // why the class cannot be copied.
    record.points = expanded_;
    record.count = min_spline_vertices;
    return GX_TE_COGO_OK;
}

void working_curve::close_if_ends_equal() { close_curve_with_equal_ends(record); }

line_position working_curve::joined(line_position position, double first_piece_length) const {
    if (!is_expanded() || position.index == 0) return position;
    // With a first piece of length 4, position {1, 1.5} becomes {0, 5.5}. Index 2 is the far end,
    // which is vertex 1 of the caller's curve.
    return position.index == 1 ? line_position{0, first_piece_length + position.distance} : line_position{1, 0};
}

int32_t working_curve::distinct_vertex(int32_t vertex) const {
    if (!map_) return vertex;
    // The first entry not below the vertex is its group: with the map 1, 2, -1, vertices 0 and 1
    // give 0 and vertex 2 gives 1. The search must stop at the distinct count, since the -1
    // entries after it would break the ascending order.
    return static_cast<int32_t>(std::lower_bound(map_.get(), map_.get() + distinct_count_, vertex) - map_.get());
}
