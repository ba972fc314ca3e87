// From points to chains: one encoder per chain type. Each stamps its chains with the input's key, applies the z rule,
// the filters and the tolerances, and adds them to the record's `pending` list. The points are changed in the process.
//
// Too few or too many points are refused with GX_TE_ERROR_BAD_VERTICES, a chain that the filters or the tolerances
// leave nothing of with GX_TE_ERROR_FILTERED_AWAY or GX_TE_ERROR_COLLAPSED.
#pragma once

#include "engine/core/chain_shape.hpp"
#include "engine/encode/encoding.hpp"

// `dynamic` may be null.
int gx_te_encode_chain_node(gx_te_encode& encode, st_coord point, const st_point_dynamic* dynamic);
// One node per point.
int gx_te_encode_chain_as_nodes(gx_te_encode& encode, std::span<const st_coord> points);

// Exactly three points, which must not be collinear.
int gx_te_encode_chain_arc(gx_te_encode& encode, std::span<st_coord> points);
int gx_te_encode_chain_circle(gx_te_encode& encode, st_coord centre, double radius);
// A spline, cut at its own crossings. One with a coordinate beyond about 6e8 fails the run.
int gx_te_encode_chain_curve(gx_te_encode& encode, std::span<st_coord> points, gx_te_tangent tangents);

// One LINE per segment that has a length.
int gx_te_encode_chain_line(gx_te_encode& encode, std::span<st_coord> points);
// One PATH, just as the points run.
int gx_te_encode_chain_ring(gx_te_encode& encode, std::span<st_coord> points);
// A PATH as the points run, cut at its own crossings.
int gx_te_encode_chain_path_cross(gx_te_encode& encode, std::span<st_coord> points);
// Orients a polyline and takes whichever of those three suits its length and the rules.
int gx_te_encode_chain_path(gx_te_encode& encode, std::span<st_coord> points);
// The same for points that already run the way the ring they belong to is turned.
int gx_te_encode_chain_oriented_path(gx_te_encode& encode, std::span<st_coord> points);

// A whole ring, turned clockwise, as a REGION or an ISLAND.
int gx_te_encode_chain_region(gx_te_encode& encode, std::span<st_coord> points, chain_type type);
// The same for a ring that runs clockwise already.
int gx_te_encode_chain_clockwise_region(gx_te_encode& encode, std::span<st_coord> points, chain_type type);

// Notes how the clockwise ring runs through each curve of a path whose joined vertices are `ring`, so that the chains
// of curve `encode.curve_row` are turned that way. The caller clears `encode.sbnd` when the ring is done.
int gx_te_keep_sbnd(gx_te_encode& encode, const st_path& path, std::span<const st_coord> ring);

// Whether the rule gives vertices a z of its own, which the encoders then write into their points.
constexpr bool sets_z(const gx_te_zcrd& rule) { return is_one_of(rule.mode, GX_TE_Z_SET_ALL, GX_TE_Z_SET_MATCHING); }

// Reverses a ring that runs counter-clockwise; tells whether it did.
bool turn_clockwise(std::span<st_coord> ring);
// The same for a ring whose clockwise_doubled_area is known.
bool turn_clockwise(std::span<st_coord> ring, double doubled_area);
