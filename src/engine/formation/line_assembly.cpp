// The chains of a group are linked by sorting their ends. Each unused piece is then followed back and forth along the
// links, which puts a line that noding cut apart together again.
#include "engine/formation/line_assembly.hpp"

#include "cogo/tolerance.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/chain_curves.hpp"
#include "engine/formation/line_joining.hpp"
#include "engine/noding/chain_views.hpp"
#include "runtime/sort.hpp"

namespace {

// Lives only while links are made. `link` points into the caller's pieces, so those must not move
// until the ends have been paired.
struct gx_te_linear_end {
    uint32_t piece;
    const st_coord* point;
    uint32_t* link;  // the piece's link at this end
};

// Being near is not transitive: of three ends in a row, the outer two may fail to meet though both
// meet the middle one.
bool ends_meet(const gx_te_linear_end& a, const gx_te_linear_end& b) {
    return same_fuzzy_point(*a.point, *b.point, engine_tolerance);
}

// By x, then y; ends that meet keep their order.
bool gx_te_linear_end_compare(const gx_te_linear_end& a, const gx_te_linear_end& b) {
    return (a.point->x != b.point->x ? a.point->x < b.point->x : a.point->y < b.point->y) && !ends_meet(a, b);
}

// Appends the curves of the line that runs through an unused piece.
bool assemble_through(uint32_t row, std::span<gx_te_linear_piece> pieces, nlst* chains, output_feature& feature,
                      curve_list& line) {
    // A piece is marked before its curve is formed, so one with a dead chain is used up too,
    // adding nothing.
    const auto use = [&](uint32_t piece, bool join) {
        pieces[piece].used = true;
        return gx_te_linear_curve_form(chain_at(chains, pieces[piece].chain), feature, line.slot(), join);
    };
    pieces[row].used = true;
    // Walks back from the start, nearest piece first. In a ring 0, 1, 2 entered at 0 it takes 2
    // and stops at 1, whose start links to 0; the forward walk then adds 1, giving 2, 0, 1.
    for (uint32_t k = pieces[row].start_link; !pieces[k].used && pieces[k].start_link != row;
         k = pieces[k].start_link) {
        if (!use(k, false)) return false;
    }
    // The pieces before this one were gathered backwards, hence unjoined. They are reversed and
    // joined here, before the piece itself goes on the end.
    if (!gx_te_linear_curves_join(line.get()) || !use(row, true)) return false;
    // A link to the own row ends the walk at once, since the piece is already marked; the same
    // test stops a ring.
    for (uint32_t k = pieces[row].end_link; !pieces[k].used; k = pieces[k].end_link) {
        if (!use(k, true)) return false;
    }
    return true;
}

// These operators gather the curves of all groups first, so that lines can be joined across
// groups.
bool merges_groups(const gx_te_rules& rules) {
    return is_one_of(rules.primary, GX_TE_DISSOLVE, GX_TE_INTERSECT, GX_TE_RELATE);
}

bool assembles_paths(const gx_te_rules& rules) {
    if (rules.primary == GX_TE_JOIN) return rules.join_dissolve == 1;
    return is_cutting(rules.primary) || merges_groups(rules) ||
           is_one_of(rules.primary, GX_TE_ADJACENT, GX_TE_PRESERVE, GX_TE_OVERLAY_NODES, GX_TE_SYMMETRIC_DIFFERENCE,
                     GX_TE_SHARED);
}

// Assembled lines wait in `curves`; chains taken one by one go straight into the feature.
bool add_group(std::span<const gx_te_node_group> group, nlst* chains, output_feature& feature, curve_list& curves) {
    if (!assembles_paths(feature.rules())) {
        return std::ranges::all_of(group, [&](const gx_te_node_group& record) {
            return gx_te_linear_chain_output(chain_at(chains, record.index), feature);
        });
    }
    // Links are rows of this list, not of the chain list, so a walk cannot leave the group.
    piece_list pieces;
    for (const gx_te_node_group& record : group) {
        if (!gx_te_linear_piece_add(pieces, record.index)) return false;
    }
    return gx_te_linear_path_assembly(pieces.span(), chains, feature, curves.slot());
}

}  // namespace

int gx_te_line_build_preserve(nlst* chains, gx_te_rules& rules, std::span<gx_te_node_group> groups) {
    if (groups.empty()) return 1;
    if (!is_cutting(rules.primary)) {
        sort_stably(groups, gx_te_node_group_compare);
    } else if (!gx_te_node_group_number(groups)) {
        return 0;
    }

    output_feature feature(rules);
    curve_list curves;
    const bool all_added = for_each_group(groups, [&](std::span<const gx_te_node_group> group) {
        if (!announce_progress(rules) || !add_group(group, chains, feature, curves)) return false;
        // Without merging, the feature is handed over after each group; otherwise the curves wait
        // for the last one.
        return merges_groups(rules) || (move_curves_into(feature.geometry(), curves.get()) && hand_over_lines(feature));
    });
    // Either a step failed, or each group has already been handed over.
    if (!all_added || !merges_groups(rules)) return all_added;
    return gx_te_linear_path_connect(curves.get(), feature.geometry(), rules.keep_line_direction != 0) &&
           hand_over_lines(feature);
}

bool hand_over_lines(output_feature& feature) {
    const gx_te_rules& rules = feature.rules();
    // Connecting ties a new line to one earlier line at most, so a line that bridges two leaves
    // them apart until this step.
    if (rules.reconnect_lines == 1 &&
        !gx_te_linear_path_reconnect(feature.geometry(), rules.keep_line_direction != 0)) {
        return false;
    }
    return feature.hand_over();
}

int gx_te_linear_piece_add(piece_list& pieces, int32_t chain) {
    // The size before appending is the new piece's own row, which marks both ends as unlinked.
    return pieces.append({chain, false, pieces.size(), pieces.size()});
}

int gx_te_linear_path_links(std::span<gx_te_linear_piece> pieces, nlst* chains) {
    scratch_list<gx_te_linear_end> ends;
    for (uint32_t row = 0; row < pieces.size(); ++row) {
        gx_te_linear_piece& piece = pieces[row];
        gx_te_chain& chain = chain_at(chains, piece.chain);
        // Nodes and circles keep their own row as links and so come out as lines of their own.
        if (is_node(chain) || chain.type == chain_type::circle) continue;
        const std::optional<chain_ends> view = gx_te_form_start_end(chain);
        if (!view) continue;
        if (!ends.append({row, view->first, &piece.start_link}) || !ends.append({row, view->last, &piece.end_link})) {
            return 0;
        }
    }
    sort_stably(ends, gx_te_linear_end_compare);
    // Only neighbours are compared, and a later pair overwrites an earlier link. If ends of pieces
    // 4, 7 and 9 meet in that order, 4 links to 7, 7 to 9 and 9 back to 7. A closed chain whose
    // two ends are neighbours links to itself, as if unlinked.
    for (uint32_t i = 1; i < ends.size(); ++i) {
        if (!ends_meet(ends[i - 1], ends[i])) continue;
        *ends[i - 1].link = ends[i].piece;
        *ends[i].link = ends[i - 1].piece;
    }
    return 1;
}

int gx_te_linear_path_assembly(std::span<gx_te_linear_piece> pieces, nlst* chains, output_feature& feature,
                               nlst*& curves) {
    if (!gx_te_linear_path_links(pieces, chains)) return 0;
    curve_list line;
    for (uint32_t row = 0; row < pieces.size(); ++row) {
        if (pieces[row].used) continue;
        if (!assemble_through(row, pieces, chains, feature, line) || !append_all<st_curve>(curves, line.span())) {
            return 0;
        }
        // The next line must start empty, or its first join would reverse these curves again and
        // could extend the last of them.
        line.clear();
    }
    return 1;
}

int gx_te_linear_curve_form(const gx_te_chain& chain, output_feature& feature, nlst*& curves, bool join) {
    if (!is_live(chain)) return 1;
    return feature.add_parents_of(chain) && gx_te_add_new_curve_to_list(chain, curves, false, feature.rules(), join);
}
