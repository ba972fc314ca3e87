// From group records to line features. An `int` result is 1, or 0 after a report or when a callback stops the run.
#pragma once

#include "engine/formation/node_group.hpp"
#include "engine/formation/output_feature.hpp"

// Sorts the records, whose indexes are rows of the chain list, and outputs their chains: one feature for each group or,
// for DISSOLVE, INTERSECT and RELATE, one for all. Most operators have a group's chains put end to end.
int gx_te_line_build_preserve(nlst* chains, gx_te_rules& rules, std::span<gx_te_node_group> groups);

// Joins the feature's polylines if the rules ask for that, and hands it over.
[[nodiscard]] bool hand_over_lines(output_feature& feature);

// A chain of a group. A link is the row of a piece that meets it at that end, or its own row when there is none.
struct gx_te_linear_piece {
    int32_t chain;
    bool used;
    uint32_t start_link;
    uint32_t end_link;
};
using piece_list = scratch_list<gx_te_linear_piece>;

// Appends an unused, unlinked piece.
int gx_te_linear_piece_add(piece_list& pieces, int32_t chain);

// Links the pieces whose ends meet. Where more than two do, each is linked with the next in order.
int gx_te_linear_path_links(std::span<gx_te_linear_piece> pieces, nlst* chains);

// Links the pieces and appends their curves, joined where one ends as the next starts, to a list (created on demand).
// No piece is turned round. Their parents go to the feature.
int gx_te_linear_path_assembly(std::span<gx_te_linear_piece> pieces, nlst* chains, output_feature& feature,
                               nlst*& curves);

// Appends a live chain's curve to such a list, with `join` to its last curve if it fits, and its parents to the
// feature.
int gx_te_linear_curve_form(const gx_te_chain& chain, output_feature& feature, nlst*& curves, bool join);
