#include "engine/formation/ray_grid.hpp"

#include <numeric>

#include "engine/core/chain_shape.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr uint64_t most_entries_per_segment = 8;
// So few rays are served as quickly by a single cell.
constexpr size_t least_stride = 8;

// How many of the ascending edges lie at or below the value.
size_t edges_up_to(const scratch_list<double>& edges, double value) {
    return static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), value) - edges.begin());
}

bool some_ray_between(const gx_te_adgvec2_grid& grid, double low, double high) {
    const double* const lowest = std::lower_bound(grid.ray_ys.begin(), grid.ray_ys.end(), low);
    return lowest != grid.ray_ys.end() && *lowest <= high;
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
    const size_t columns[] = {grid.column_of(segment.p0.x), grid.column_of(segment.p1.x)};
    const size_t rows[] = {grid.row_of(segment.p0.y), grid.row_of(segment.p1.y)};
    return {std::min(columns[0], columns[1]), std::max(columns[0], columns[1]), std::min(rows[0], rows[1]),
            std::max(rows[0], rows[1])};
}

// Calls visit(cell, row of the segment) for every entry.
template <class Visit>
void for_each_entry(const gx_te_adgvec2_grid& grid, Visit visit) {
    for (uint32_t segment = 0; segment < grid.segments.size(); ++segment) {
        const cell_range cells = cells_of(grid.segments[segment], grid);
        for (size_t row = cells.first_row; row <= cells.last_row; ++row) {
            for (size_t column = cells.first_column; column <= cells.last_column; ++column) {
                visit(row * grid.columns() + column, segment);
            }
        }
    }
}

bool draw_edges(const scratch_list<double>& origins, size_t stride, scratch_list<double>& edges) {
    edges.clear();
    for (size_t i = stride; i < origins.size(); i += stride) {
        if ((edges.empty() || origins[i] > edges.back()) && !edges.append(origins[i])) return false;
    }
    return true;
}

}  // namespace

size_t gx_te_adgvec2_grid::column_of(double x) const { return edges_up_to(column_edges, x); }
size_t gx_te_adgvec2_grid::row_of(double y) const { return edges_up_to(row_edges, y); }

int gx_te_gen_adgvec2_fill(nlst* chains, gx_te_adgvec2_grid& grid) {
    sort_stably(grid.ray_xs);
    sort_stably(grid.ray_ys);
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
    if (from.y == to.y || !some_ray_between(grid, std::min(from.y, to.y), std::max(from.y, to.y))) return 1;
    return grid.segments.append({{from.x, from.y}, {to.x, to.y}, chain.polyl, chain.polyr});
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
    uint64_t entries = 0;
    size_t stride = std::max<size_t>(least_stride, saturated<uint32_t>(std::sqrt(grid.ray_ys.size())));
    do {
        if (!draw_edges(grid.ray_xs, stride, grid.column_edges) || !draw_edges(grid.ray_ys, stride, grid.row_edges)) {
            return 0;
        }
        entries = gx_te_gen_adgvec2_count(grid);
        stride *= 2;
    } while (entries > most_entries_per_segment * grid.segments.size());

    // A counting sort: each cell's slot first holds where the cell ends, and is counted down as the cell fills.
    const uint64_t cells = uint64_t{grid.columns()} * (uint64_t{grid.row_edges.size()} + 1);
    if (!grid.cell_starts.resize(cells + 1) || !grid.entries.resize_uninitialised(entries)) return 0;
    for_each_entry(grid, [&](size_t cell, uint32_t) { ++grid.cell_starts[cell]; });
    std::partial_sum(grid.cell_starts.begin(), grid.cell_starts.end(), grid.cell_starts.begin());
    for_each_entry(grid, [&](size_t cell, uint32_t segment) { grid.entries[--grid.cell_starts[cell]] = segment; });
    return 1;
}

std::span<const uint32_t> gx_te_gen_adgvec2_grid_pos(const gx_te_adgvec2_grid& grid, size_t row, size_t column) {
    const size_t cell = row * grid.columns() + column;
    return grid.entries.span().subspan(grid.cell_starts[cell], grid.cell_starts[cell + 1] - grid.cell_starts[cell]);
}
