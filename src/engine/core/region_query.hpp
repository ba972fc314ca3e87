// Which input polygons cover a point, a chain or a face?
//
// Besides its edges, each ring of an input polygon stays in the chain list whole, as a region (exterior) or an island
// (hole). Noding cuts the edges but never these rings, so whatever is asked about lies inside, outside or along each
// ring only to within the tolerance by which its edges moved: its first point that is clear of the ring by more than
// that decides. A chain that only nearly follows the ring has no such point; where it ends at a node of that input's
// noded edges, the sector between them that it leaves by decides, turned exactly, and otherwise it is looked at again
// nearer to the ring. The rings are visited from small to large, which meets a hole before its exterior; each hole
// that holds the query then cancels one exterior of the same input.
#pragma once

#include <compare>
#include <optional>

#include "cogo/box_index.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/ring_locator.hpp"

// Which rings a query looks at.
enum class region_mode : int32_t {
    all = 0,
    targets = 1,  // those of the first operand
    cutters = 2,  // those of the second operand
};

// Finds the rings of a compacted chain list by position. It notes at once which inputs have been folded into spikes,
// and prepares the rest as it is asked; keep one for a whole pass. It is good until the list is compacted again.
class region_index {
public:
    explicit region_index(nlst* chains) : chains_(chains), folded_listed_(list_folded_sources()) {}

    nlst* chains() const { return chains_; }
    bool has_rings(region_mode mode) const;

    // Replaces `rows` by those of the mode's rings whose mer meets the box, last row first. False without memory.
    [[nodiscard]] bool find(region_mode mode, const box2d& box, scratch_list<uint32_t>& rows);

    // Whether the input has a single exterior ring, whose edges' parents then show all that it covers; nothing
    // without memory.
    std::optional<bool> has_one_exterior(const gx_te_parent& source);

    // Whether the mode's rings hold a single exterior, so that all they cover is one polygon; nothing without memory.
    std::optional<bool> is_one_polygon(region_mode mode);

    // Whether an edge of that input ends at the point; nothing without memory.
    std::optional<bool> has_edge_ending_at(int32_t pid, const st_coord& point);
    // The rows of the straight chains that were live when first asked and have an end exactly at the point; nothing
    // without memory. Good until the next call.
    std::optional<std::span<const int32_t>> edges_ending_at(const st_coord& point);

    // The rings' point tests.
    ring_locator& locator() { return locator_; }

private:
    struct ring_set {
        ring_set() {}  // not defaulted: value-initialising would zero the lists' local room
        scratch_list<int32_t> rows;
        box_index boxes;
    };
    bool load(region_mode mode, ring_set& rings) const;
    // The mode's rings, loaded at the first call; null without memory.
    ring_set* loaded(region_mode mode);
    bool list_folded_sources();
    bool bounds_an_area(const gx_te_chain& ring) const;

    struct edge_end {
        double x, y;
        int32_t row;
        auto operator<=>(const edge_end&) const = default;
    };
    bool list_edge_ends();

    nlst* chains_;
    owned_list<edge_end> edge_ends_;  // sorted
    scratch_list<int32_t> found_ends_;
    owned_list<gx_te_parent> exterior_sources_;  // sorted
    // The sources that live edges have as spikes and never as a surface, sorted. Listed before any query has lent a
    // chain the parents of a ring, or a builder has cleared some.
    owned_list<gx_te_parent> folded_sources_;
    bool folded_listed_;  // false when memory ran out for the list
    std::optional<ring_set> sets_[3];
    ring_locator locator_;
};

// A region that a query lies in or on.
struct region_hit {
    int32_t id;
    region_relation relation;
};

struct gx_te_overlay_query {
    region_mode mode = region_mode::all;
    const gx_te_chain* chain = nullptr;  // what is asked about, unless there are coords
    std::span<const st_coord> coords;    // the ring of a face
    const mer* coords_box = nullptr;     // the extent of those points, where the caller has it at hand

    bool multi = false;  // the points are only part of a ring, even if their ends meet
    // The chain's own input is looked at too (as it always is for coords). A point on an exterior then counts as
    // inside, and whatever lies on a hole's boundary as outside that hole.
    bool own_feature = false;
    // Short of that: report a polygon of an edge's own input that lies over it. Only of use with `regions`.
    bool own_overlaps = false;
    bool line_boundary = false;  // report a query that runs along a region, open or closed, as along_boundary
    double threshold = 0;        // least tolerance of the point tests
    bool touch = false;          // a point outside a ring decides nothing, and contact is reported as on_edge

    // With either of these the query goes on after the first region and appends each one that it finds.
    nlst** cutters = nullptr;  // int32_t pids
    scratch_list<region_hit>* regions = nullptr;

    // The answer, and the last region found.
    region_relation relation = region_relation::outside;
    int32_t region_pid = -1;
    int32_t region_id = no_row;
};

// Runs a query and writes the answer into it. Without `touch` or `line_boundary`, a closed query that runs along a
// region is inside when the area it encloses is, and an open one is outside. 0 without memory.
int gx_te_walk_chain_overlay_reg(gx_te_overlay_query& query, region_index& regions);

// The same for a caller that wants only the relation; nothing without memory.
//
//     gx_te_walk_chain_overlay({.mode = region_mode::cutters, .chain = &chain}, regions)
std::optional<region_relation> gx_te_walk_chain_overlay(gx_te_overlay_query query, region_index& regions);

// The row of the mode's last ring before the chain; for the universe, of its last ring of all. Otherwise no_row.
int32_t gx_te_walk_overlay_get_next_region(region_mode mode, const gx_te_chain& chain);

// Whether the closed ring of points has just the region's vertices, from any start and in either direction.
bool gx_te_walk_chain_overlay_identical(const gx_te_chain& region, std::span<const st_coord> points);

// Whether a hole of that input is among those noted; it is then used up.
bool gx_te_walk_chain_overlay_hole_isl(scratch_list<int32_t>& hole_pids, int32_t pid);

// Exactly by x, then y. Answers -1, 0 or 1.
int gx_te_walk_point_compare(const st_coord& a, const st_coord& b);
