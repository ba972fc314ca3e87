// The segments that a set of rays towards +x can meet, sorted into the cells of a grid.
//
// The grid's lines run through the rays' own origins, so cells are small where rays are many, however unevenly they
// are spread; and a segment that spans no ray's height is not kept at all. Cells are as flat or as tall as the
// segments tend to be, so that long strips above or beside each other still fall into different ones.
#pragma once

#include "cogo/vector_2d.hpp"
#include "engine/core/chain.hpp"

// The places of a segment's lower and upper end on an axis.
struct axis_span {
    uint32_t low, high;
};

// One direction of the grid. A value's place is the number of origins at or below it, and 2^shift places make a band:
// a column or a row.
struct grid_axis {
    scratch_list<double> origins;  // the caller's to fill; later ascending and without repeats
    uint32_t shift = 0;
    uint32_t last_place = 0;  // of the vertex loaded last

    uint32_t place_of(double value) const;
    size_t band_at(uint32_t place) const { return static_cast<size_t>(uint64_t{place} >> shift); }
    size_t band_of(double value) const { return band_at(place_of(value)); }
    size_t bands() const { return band_at(origins.size()) + 1; }
    // The least value beyond a band; infinite for the last.
    double end_of(size_t band) const;
};

// One segment of a chain, with the rings on its two sides.
struct adgvec2 {
    vector_2d p0, p1;
    int32_t polyl, polyr;
    axis_span in_x, in_y;
};

struct gx_te_adgvec2_grid {
    grid_axis x, y;
    scratch_list<adgvec2> segments;

    scratch_list<uint32_t> cell_starts;  // where each cell's entries begin, and where the last cell's end
    scratch_list<uint32_t> entries;      // rows of `segments`, cell by cell
};

// Loads the segments of every live chain that is no region, stroking curved ones. 0 without memory.
int gx_te_gen_adgvec2_fill(nlst* chains, gx_te_adgvec2_grid& grid);

// Keeps one segment of a chain if a ray can meet it. The origins must be sorted. 0 without memory.
int gx_te_gen_adgvec2_load(const gx_te_chain& chain, const st_coord& from, const st_coord& to,
                           gx_te_adgvec2_grid& grid);

// How many entries the present cells would need: a segment has one in each cell that its box touches.
uint64_t gx_te_gen_adgvec2_count(const gx_te_adgvec2_grid& grid);

// Chooses the cells, so that the entries stay proportional to the segments, and fills them. 0 without memory.
int gx_te_gen_adgvec2_index(gx_te_adgvec2_grid& grid);

// The entries of one cell.
std::span<const uint32_t> gx_te_gen_adgvec2_grid_pos(const gx_te_adgvec2_grid& grid, size_t row, size_t column);
