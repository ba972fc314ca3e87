// The working record of one primitive's encoding, and the steps that every encoder shares.
//
//     feature -> primitive encoder -> chain encoder -> pending -> the run's chain list
//
// An encoder answers 0 only when memory ran out or the host cancelled. Input that it cannot use is no failure: it
// leaves an engine number in the record's status and answers 1, and the primitive's pending chains are dropped.
#pragma once

#include "engine/core/parents.hpp"
#include "engine/noding/noding.hpp"
#include "geometry/views.hpp"
#include "runtime/report.hpp"

inline constexpr reporter encode_report{"gx_te_form_chains"};

// An encoder's own copy of some vertices, which it may reverse and thin.
using point_buffer = scratch_list<st_coord, 64>;

// The most vertices that one chain may have.
inline constexpr size_t max_chain_points = 0xffffff;

enum class ring_kind { exterior, hole, lines };

struct gx_te_encode {
    gx_te_rules* rules = nullptr;
    gx_te_keys keys{};
    int32_t status = GX_TE_STATUS_OK;

    chain_side side = chain_side::both;              // where the key goes on new chains
    loop_role cross_role = loop_role_drop_reversed;  // for chains that cross themselves
    int32_t pid = 0;
    ring_kind ring_role = ring_kind::lines;  // what a path stands for

    // While the curves of a ring are encoded: for each, the end at which the clockwise ring enters it.
    scratch_list<st_coord, 4> sbnd;
    uint32_t curve_row = 0;
    bool known_simple = false;  // the chains being made cannot cross themselves
    // The row in `pending` of a REGION that was encoded from the very points of the chain being made, which may then
    // copy its vertices instead of locating the points again.
    int32_t located_row = no_row;
    // A REGION loaded meanwhile leaves its length out of the statistics, for gx_te_encode_region_length to settle.
    bool defers_region_length = false;

    nlst* pending = nullptr;  // the chains made so far; owned until gx_te_encode_free
};

void gx_te_encode_init(gx_te_encode& encode, gx_te_rules& rules, const gx_te_keys& keys);
void gx_te_encode_free(gx_te_encode& encode);

inline bool is_refused(const gx_te_encode& encode) { return encode.status != GX_TE_STATUS_OK; }

// Gives up on the primitive with an engine number. Answers 1: the run goes on.
inline int refuse(gx_te_encode& encode, int32_t status) {
    encode.status = status;
    return 1;
}

// Calls encode_one for each item until one fails (0) or is refused (1).
template <class Items, class EncodeOne>
int encode_each(gx_te_encode& encode, Items&& items, EncodeOne encode_one) {
    for (auto&& item : items) {
        if (is_refused(encode)) break;
        if (!encode_one(item)) return 0;
    }
    return 1;
}

inline void count_input(gx_te_encode& encode, int counter) { ++encode.rules->stats.counts[counter]; }
inline void raise_dimension(uint32_t& dimension, uint32_t least) { dimension = std::max(dimension, least); }

// The chains that follow get a parent id of their own, or the one given out last.
inline void take_new_pid(gx_te_encode& encode) { encode.pid = static_cast<int32_t>(++encode.rules->stats.parent_ids); }
inline void take_last_pid(gx_te_encode& encode) { encode.pid = static_cast<int32_t>(encode.rules->stats.parent_ids); }

// GX_TE_TOPOLOGY_NODE, _LINEAR or _SURFACE; _ANY for an unknown type.
uint32_t dimension_of(const st_geometric_primitive& primitive);

// Whether the points end where they began, within the input's same-point tolerance.
bool is_closed_run(const gx_te_encode& encode, std::span<const st_coord> points);

// ---- Reading the input

constexpr bool is_usable_curve(const st_curve& curve) {
    return !curve.invalid && is_one_of(curve.kind, VXGEO_POLYLINE, VXGEO_ARC, VXGEO_BEZIER, VXGEO_SPLINE);
}

// Replaces `points` by a copy of the coordinates, reversed unless `keep_direction`.
int gx_te_chains_from_coords(std::span<const st_coord> coords, bool keep_direction, point_buffer& points);
// The stored coordinates, in the curve's direction.
int copy_control_points(const st_curve& curve, point_buffer& points);
// The curve as a polyline; empty for an unknown kind or a curve that cannot be densified.
int copy_curve_vertices(st_curve& curve, point_buffer& points);
// Whether the path is a single polyline, whose control points are then its joined vertices.
bool is_one_polyline(const st_path& path);
// The path's curves joined; empty when they cannot be.
int copy_path_vertices(st_path& path, point_buffer& points);

// ---- Handing chains over

// Counts a live chain and moves it into `pending`.
int gx_te_encode_chain_load(gx_te_encode& encode, gx_te_chain& chain);
// Counts a live chain's vertices, length and dimension, and widens the accumulated envelope by it.
int gx_te_encode_statistics(gx_te_statistics& stats, const gx_te_chain& chain, double tol);
// Adds to the statistics the length of the REGION at `row` of `pending`, loaded while its length was deferred, unless
// the one chain loaded after it has the same vertices in the plane and so measured the same length already: as it has
// when it was encoded from the region's own points, `from_same_points`, and kept as many vertices. Does nothing when
// no chain was loaded at `row`. 0 without memory.
int gx_te_encode_region_length(gx_te_encode& encode, int32_t row, bool from_same_points);
// Moves the live chains of `pending` to the end of the target.
int gx_te_encode_load_chains(nlst* pending, nlst* target);
