/*
 * Sorts segments into grid cells, so that a ray need only look at those near its path. The caller
 * first puts the rays' origins into both axes; filling then sorts them, turns the segments' ends
 * into places and appends the segments that pass the height test. Indexing afterwards picks the
 * band widths and writes the cell lists. Only then can a cell be asked for, since its number
 * depends on the shifts.
 */
#include "engine/formation/ray_grid.hpp"

#include <numeric>

#include "engine/core/chain_shape.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr uint64_t most_entries_per_segment = 8;

void sort_origins(grid_axis& axis) {
    sort_stably(axis.origins);
    axis.origins.keep_first(
        static_cast<size_t>(std::unique(axis.origins.begin(), axis.origins.end()) - axis.origins.begin()));
}

// The place of a value that lies at or beyond the origin at `known`, or before it: found by steps that double from
// there, and then by halving, so that a value near the known place costs a few comparisons however many origins
// there are.
uint32_t place_near(const grid_axis& axis, uint32_t known, double value) {
    const double* const origins = axis.origins.begin();
    const size_t count = axis.origins.size();
    size_t low = 0, high = 0;  // the place lies in [low, high]
    // With origins 0 to 9, known 0 and value 5.5, low moves over 1, 2 and 4; origins[7] is too
    // large, so high becomes 7, and halving gives place 6.
    if (origins[known] <= value) {
        low = known + 1;
        size_t step = 1;
        while (low + step <= count && origins[low + step - 1] <= value) {
            low += step;
            step *= 2;
        }
        high = std::min(low + step - 1, count);
    } else {
        high = known;
        size_t step = 1;
        while (high >= step && origins[high - step] > value) {
            high -= step;
            step *= 2;
        }
        low = high >= step ? high - step + 1 : 0;
    }
    return static_cast<uint32_t>(std::upper_bound(origins + low, origins + high, value) - origins);
}

// A line's next vertex mostly lies at the same place as the one before it, or near it.
uint32_t place_of_next_vertex(grid_axis& axis, double value) {
    // The place stands if the value still lies between its two neighbouring origins. It must not
    // exceed the number of origins, so these may not shrink once a vertex is loaded.
    const uint32_t last = axis.last_place;
    if (last < axis.origins.size() && axis.origins[last] <= value) {
        axis.last_place = place_near(axis, last, value);
    } else if (last > 0 && value < axis.origins[last - 1]) {
        axis.last_place = place_near(axis, last - 1, value);
    }
    return axis.last_place;
}

// Taking b second leaves the cached place at the segment's end, where the next segment of the line
// begins.
axis_span span_on(grid_axis& axis, double a, double b) {
    const uint32_t first = place_of_next_vertex(axis, a), second = place_of_next_vertex(axis, b);
    return {std::min(first, second), std::max(first, second)};
}

template <class Point>
bool load_course(const gx_te_chain& chain, std::span<Point> course, gx_te_adgvec2_grid& grid) {
    for (size_t i = 1; i < course.size(); ++i) {
        if (!gx_te_gen_adgvec2_load(chain, course[i - 1], course[i], grid)) return false;
    }
    return true;
}

// The columns and rows that a segment's box touches, both ends included.
struct cell_range {
    size_t first_column, last_column, first_row, last_row;
};

cell_range cells_of(const adgvec2& segment, const gx_te_adgvec2_grid& grid) {
    return {grid.x.band_at(segment.in_x.low), grid.x.band_at(segment.in_x.high), grid.y.band_at(segment.in_y.low),
            grid.y.band_at(segment.in_y.high)};
}

// Calls visit(cell, row of the segment) for every entry.
template <class Visit>
void for_each_entry(const gx_te_adgvec2_grid& grid, Visit visit) {
    for (uint32_t segment = 0; segment < grid.segments.size(); ++segment) {
        const cell_range cells = cells_of(grid.segments[segment], grid);
        for (size_t row = cells.first_row; row <= cells.last_row; ++row) {
            for (size_t column = cells.first_column; column <= cells.last_column; ++column) {
                visit(row * grid.x.bands() + column, segment);
            }
        }
    }
}

// Makes the bands at least as wide as the mean segment is.
void fit_bands(grid_axis& axis, const scratch_list<adgvec2>& segments, axis_span adgvec2::*span) {
    uint64_t places = 0;
    for (const adgvec2& segment : segments) places += (segment.*span).high - (segment.*span).low;
    // Four segments that span 40 places together: 40, 20, 10 and 5 are more than 4, but 2 is not,
    // so the shift is 4 and a band holds 16 places.
    for (axis.shift = 0; places >> axis.shift > segments.size();) ++axis.shift;
}

uint64_t cell_count(const gx_te_adgvec2_grid& grid) { return uint64_t{grid.x.bands()} * grid.y.bands(); }

void halve_cell_count(gx_te_adgvec2_grid& grid) { ++(grid.x.bands() >= grid.y.bands() ? grid.x : grid.y).shift; }

}  // namespace

uint32_t grid_axis::place_of(double value) const {
    return static_cast<uint32_t>(std::upper_bound(origins.begin(), origins.end(), value) - origins.begin());
}

// A band ends at the origin that lifts the place into the next one: at shift 1, band 0 holds
// places 0 and 1, and origins[1] is the least value with place 2.
double grid_axis::end_of(size_t band) const {
    if (band + 1 >= bands()) return infinity;
    return origins[((band + 1) << shift) - 1];
}

int gx_te_gen_adgvec2_fill(nlst* chains, gx_te_adgvec2_grid& grid) {
    sort_origins(grid.x);
    sort_origins(grid.y);
    owned_list<st_coord> stroke;
    for (const gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (!is_live(chain) || !is_linear(chain)) continue;
        const bool loaded = is_curved(chain)
                                ? gx_te_geo_get_coords(chain, stroke, true) && load_course(chain, stroke.span(), grid)
                                : load_course(chain, coords_of(chain), grid);
        if (!loaded) return 0;
    }
    return 1;
}

int gx_te_gen_adgvec2_load(const gx_te_chain& chain, const st_coord& from, const st_coord& to,
                           gx_te_adgvec2_grid& grid) {
    if (from.y == to.y) return 1;
    const axis_span in_y = span_on(grid.y, from.y, to.y);
    // A place counts an origin equal to the value, so a segment whose lower end lies exactly at a
    // ray's height can have equal places and still be met. With origins 1, 2 and 3, heights 2 to
    // 2.5 give places 2 and 2 and are kept; 2.1 to 2.5 are dropped.
    const bool starts_on_ray = in_y.low > 0 && grid.y.origins[in_y.low - 1] == std::min(from.y, to.y);
    if (in_y.low == in_y.high && !starts_on_ray) return 1;
    return grid.segments.append(
        {{from.x, from.y}, {to.x, to.y}, chain.polyl, chain.polyr, span_on(grid.x, from.x, to.x), in_y});
}

uint64_t gx_te_gen_adgvec2_count(const gx_te_adgvec2_grid& grid) {
    uint64_t entries = 0;
    for (const adgvec2& segment : grid.segments) {
        const cell_range cells = cells_of(segment, grid);
        entries += uint64_t{cells.last_column - cells.first_column + 1} * (cells.last_row - cells.first_row + 1);
    }
    return entries;
}

int gx_te_gen_adgvec2_index(gx_te_adgvec2_grid& grid) {
    fit_bands(grid.x, grid.segments, &adgvec2::in_x);
    fit_bands(grid.y, grid.segments, &adgvec2::in_y);
    while (cell_count(grid) > std::max(grid.segments.size(), 1u)) halve_cell_count(grid);
    uint64_t entries = 0;
    // Ends with a single cell at the latest, where each segment has just one entry.
    while ((entries = gx_te_gen_adgvec2_count(grid)) > most_entries_per_segment * grid.segments.size()) {
        halve_cell_count(grid);
    }

    // A counting sort: each cell's slot first holds where the cell ends, and is counted down as the cell fills.
    if (!grid.cell_starts.resize(cell_count(grid) + 1) || !grid.entries.resize_uninitialised(entries)) return 0;
    for_each_entry(grid, [&](size_t cell, uint32_t) { ++grid.cell_starts[cell]; });
    std::partial_sum(grid.cell_starts.begin(), grid.cell_starts.end(), grid.cell_starts.begin());
    // Counts 2, 0, 1 and the spare 0 add up to 2, 2, 3, 3, and filling turns them into 0, 2, 2, 3:
    // each slot begins its cell and the next one ends it. The shifts may not change between the
    // two passes.
    for_each_entry(grid, [&](size_t cell, uint32_t segment) { grid.entries[--grid.cell_starts[cell]] = segment; });
    return 1;
}

// Row and column must be below the band counts. A caller that reads several cells can meet the
// same segment more than once.
std::span<const uint32_t> gx_te_gen_adgvec2_grid_pos(const gx_te_adgvec2_grid& grid, size_t row, size_t column) {
    const size_t cell = row * grid.x.bands() + column;
    return grid.entries.span().subspan(grid.cell_starts[cell], grid.cell_starts[cell + 1] - grid.cell_starts[cell]);
}
