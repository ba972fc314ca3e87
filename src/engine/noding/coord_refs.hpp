// Coordinate references: flat lists that point at vertices and split points, to find those that lie at one place.
//
// A reference borrows its point, so the chains or split records must outlive the list and stay unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "vxgeo/coord.h"
#include "vxgeo/nlst.h"

struct gx_te_chain;

inline constexpr int32_t ref_unlinked = -1;
inline constexpr int32_t ref_no_vertex = -1;

struct gx_te_coord_ref {
    const st_coord* coord;
    int32_t index;   // whose point it is: a row of the chain list, or any number by which the caller tells chains apart
    double tol;      // matching tolerance
    int32_t vertex;  // position in the chain; ref_no_vertex for a split point
    int32_t link;    // ref_unlinked until a matching writes a partner or a count
};

// Orders, as "a before b" for sort_stably.
bool gx_te_duplicates_coord_compare(const gx_te_coord_ref& a, const gx_te_coord_ref& b);         // x, y, tol, index
bool gx_te_duplicates_coord_compare_index(const gx_te_coord_ref& a, const gx_te_coord_ref& b);   // x, y, index, vertex
bool gx_te_duplicates_coord_compare_link(const gx_te_coord_ref& a, const gx_te_coord_ref& b);    // link, index
bool gx_te_duplicates_coord_compare_vertex(const gx_te_coord_ref& a, const gx_te_coord_ref& b);  // index, vertex

enum class vertex_choice {
    all = 1,
    distinct = 2,  // all but the closing vertex of a closed chain
    ends = 3,      // the first and, unless the chain is closed, the last
    touches = 4,   // those that coincide with another vertex of the chain, and twice the tip of each spike
};

// Appends to `refs` (created on demand) references to the chosen vertices of an OK chain, tagged with `index` and
// carrying `tol` or else their own tolerance. With a window, vertices farther from it than their tolerance are left
// out. With `all_in`, such a vertex ends the walk, and *all_in tells whether every vertex was listed.
// Answers 0 without memory.
int gx_te_duplicates_path_clip(const gx_te_chain& chain, nlst*& refs, int32_t index, const double* tol,
                               const mer* window, vertex_choice choice, bool* all_in = nullptr);

// The same for the points of a list of gx_te_split_record, each tagged with its chain's row in `chains`.
// Answers 0 without memory or for a chain that is not in the list.
int gx_te_duplicates_intr_nodes_clip(const nlst* records, const nlst* chains, nlst*& refs, const mer* window,
                                     const double* tol);

// The tags of the two chains in gx_te_duplicates_coord_match_list.
inline constexpr int32_t ref_side_a = 1;
inline constexpr int32_t ref_side_b = 2;
inline constexpr int32_t ref_side_none = -1;

// Sets `same` when the references tagged ref_side_a and ref_side_b describe one line: shared vertices come in the
// same or in reversed order, and every other vertex lies on the other side's segments. `which` names a side that has
// such extra vertices, or ref_side_none. Leaves the references in disorder. Answers 1.
int gx_te_duplicates_coord_match_list(std::span<gx_te_coord_ref> refs, int32_t& which, bool& same);

// Counts in each link the coinciding vertices of other chains: ref_unlinked for none, 0 for exactly one, more for
// several or when a chain starts there. Leaves the references ordered by index and vertex. Answers 0 without memory.
int gx_te_duplicates_coord_count_matches(std::span<gx_te_coord_ref> refs);

// Whether a chain of `count` vertices has a vertex k next to both vertex i and vertex j; if not, k is ref_no_vertex.
bool gx_te_duplicates_spike_neighbour(int32_t i, int32_t j, int32_t count, bool closed, int32_t& k);
