// The rules of a run as the stages see them: defaults, verification, and questions about the operator.
#pragma once

#include <concepts>

#include "vxgeo/engine.h"

// The least tolerance: the default of every tolerance record, and the floor of point equality.
inline constexpr double engine_tolerance = 1e-10;
// A ring of at most this area encloses nothing.
inline constexpr double negligible_area = 1e-12;
// Stands for "no bound" in extents.
inline constexpr double far_away = 1e100;

inline constexpr mer whole_plane{-far_away, -far_away, VXGEO_ZNULL, far_away, far_away, VXGEO_ZNULL};

// Side ids for the two operands. Any id below 0 is a first operand, any other a second one.
inline constexpr int32_t first_operand = -1;
inline constexpr int32_t second_operand = 1;
constexpr bool is_second_operand(int32_t side_id) { return side_id >= 0; }

// is_one_of(rules.primary, GX_TE_SPLIT, GX_TE_ERASE_IN)
template <std::integral Code, class... Codes>
constexpr bool is_one_of(Code code, Codes... codes) {
    return ((code == static_cast<Code>(codes)) || ...);
}

// The operators whose second operand only cuts the first.
constexpr bool is_cutting(uint32_t primary) { return is_one_of(primary, GX_TE_SPLIT, GX_TE_ERASE_IN, GX_TE_ERASE_OUT); }
// The operators that leave out inputs lying far from everything else.
constexpr bool is_pruning(uint32_t primary) { return is_cutting(primary) || primary == GX_TE_OVERLAY_NODES; }
constexpr bool is_buffering(uint32_t primary) {
    return is_one_of(primary, GX_TE_BUFFER, GX_TE_BUFFER_ALL, GX_TE_BUFFER_SPLIT, GX_TE_BUFFER_OVERLAP);
}
constexpr bool is_distance(uint32_t primary) { return is_one_of(primary, GX_TE_DISTANCE, GX_TE_DISTANCE_SPHERICAL); }
// The operators that have no result for fewer than two features.
constexpr bool needs_two_features(uint32_t primary) {
    return is_one_of(primary, GX_TE_ADJACENT, GX_TE_INTERSECT, GX_TE_DIFFERENCE, GX_TE_RELATE, GX_TE_SHARED);
}

// Whether a topology takes inputs of that dimension (GX_TE_TOPOLOGY_NODE to _SURFACE; 0 goes with all).
constexpr bool gx_te_geo_topology_accepts(uint32_t dimension, int32_t topology) {
    const bool forms_lines = is_one_of(topology, GX_TE_TOPOLOGY_LINEAR, GX_TE_TOPOLOGY_SURFACE);
    switch (dimension) {
        case GX_TE_TOPOLOGY_ANY: return true;
        case GX_TE_TOPOLOGY_NODE: return !forms_lines;
        case GX_TE_TOPOLOGY_LINEAR:
        case GX_TE_TOPOLOGY_SURFACE: return forms_lines || topology == GX_TE_TOPOLOGY_ANY;
        default: return false;
    }
}

// Default keys for the input (id, subid).
gx_te_keys make_keys(int32_t id = 0, int32_t subid = 0, int32_t side_id = first_operand);
// A default pack that refers to the geometry and owns nothing.
gx_te_pack make_pack(spatialobject* geometry, int32_t id, int32_t subid, int32_t side_id = first_operand);
// The pack's input, which may be null.
inline spatialobject* geometry_of(gx_te_pack& pack) {
    return pack.by_pointer == 1 ? pack.geometry_pointer : &pack.geometry;
}

void gx_te_statistics_counter_init(uint32_t (&counters)[GX_TE_COUNTERS]);

// Orders the corners of the work extent.
void gx_te_extent_verify(gx_te_rules& rules);
// Clamps and orders the tolerances; those that let vertices move are zeroed for an exact input or with no_tolerance.
void gx_te_tol_verify(gx_te_tol& tol, bool no_tolerance);
// Whether the distance or the bend filter drops vertices, which may make the edges of a simple ring cross.
constexpr bool thins_vertices(const gx_te_tol& tol) { return tol.dist_filter > 0 || tol.bend_filter > 0; }
// Gives an input the run's tolerances, or with per_feature the larger of both, and verifies both records.
void gx_te_tol_vect_verify(gx_te_tol& feature, gx_te_rules& rules, bool per_feature);
// Makes width, left and right agree; 0 when a width is below the tolerance or no number.
int gx_te_buffer_verify(gx_te_buffer& buffer, double tol);

// 0 for pairs whose sources are the same point within the larger tolerance, else by source x, y, z. Being fuzzy,
// this is no ordering: sort with adjust_source_before.
int gx_te_adjust_pair_compare(const gx_te_adjust_pair& a, const gx_te_adjust_pair& b);
// Exactly by source x, y, z.
bool adjust_source_before(const gx_te_adjust_pair& a, const gx_te_adjust_pair& b);

// Turns a text to upper case in place and returns it.
char* gx_te_string_upper(char* text);
