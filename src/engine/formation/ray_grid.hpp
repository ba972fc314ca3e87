// The segments that a set of rays towards +x can meet, sorted into the cells of a grid.
//
// The grid's lines run through the rays' own origins, so cells are small where rays are many, however unevenly they
// are spread; and a segment that spans no ray's height is not kept at all.
#pragma once

#include "cogo/vector_2d.hpp"
#include "engine/core/chain.hpp"

// One segment of a chain, with the rings on its two sides.
struct adgvec2 {
    vector_2d p0, p1;
    int32_t polyl, polyr;
};

struct gx_te_adgvec2_grid {
    scratch_list<double> ray_xs, ray_ys;  // of the origins; the caller's to fill
    scratch_list<adgvec2> segments;

    scratch_list<double> column_edges, row_edges;  // ascending; n edges make n + 1 columns or rows
    scratch_list<uint32_t> cell_starts;            // where each cell's entries begin, and where the last cell's end
    scratch_list<uint32_t> entries;                // rows of `segments`, cell by cell

    size_t columns() const { return size_t{column_edges.size()} + 1; }
    size_t column_of(double x) const;
    size_t row_of(double y) const;
};

// Loads the segments of every live chain that is no region, stroking curved ones. 0 without memory.
int gx_te_gen_adgvec2_fill(nlst* chains, gx_te_adgvec2_grid& grid);

// Keeps one segment of a chain if a ray can meet it. The rays' heights must be sorted. 0 without memory.
int gx_te_gen_adgvec2_load(const gx_te_chain& chain, const st_coord& from, const st_coord& to,
                           gx_te_adgvec2_grid& grid);

// How many entries the present cells would need: a segment has one in each cell that its box touches.
uint64_t gx_te_gen_adgvec2_count(const gx_te_adgvec2_grid& grid);

// Chooses the cells, so that the entries stay proportional to the segments, and fills them. 0 without memory.
int gx_te_gen_adgvec2_index(gx_te_adgvec2_grid& grid);

// The entries of one cell.
std::span<const uint32_t> gx_te_gen_adgvec2_grid_pos(const gx_te_adgvec2_grid& grid, size_t row, size_t column);
