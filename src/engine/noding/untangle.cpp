// Untangling a chain that crosses itself. The crossings are inserted as vertices; then, walking along the chain,
// each return to a vertex closes a loop, which is lifted out:
//
//      .-.   .-.            .-.     .-.
//      |  \ /  |            |  \   /  |      What is left at the end is one more piece. Loops are turned
//      |   x   |     ->     |   x x   |      clockwise, and those without area or wholly inside another
//      '--' '--'            '--'   '--'      are treated as the caller asks.
#include "cogo/tolerance.hpp"
#include "engine/core/links.hpp"
#include "engine/core/parents.hpp"
#include "engine/core/ring_locator.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/crossing.hpp"
#include "engine/noding/noding.hpp"
#include "engine/noding/split.hpp"
#include "runtime/sort.hpp"

namespace {

// ---- Finding the loops

constexpr int32_t no_link = -1;

// `x` and `y` are copied from the vertex, so that sorting a long ring by place does not jump about its vertices.
struct gx_te_split_vertex {
    double x, y;
    int32_t index;
    int32_t link;  // first the vertex that stands for all at this place, then the previous one there
};
using split_vertices = scratch_list<gx_te_split_vertex>;

bool gx_te_split_vertex_compare_xy(const gx_te_split_vertex& a, const gx_te_split_vertex& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}
bool gx_te_split_vertex_compare_link(const gx_te_split_vertex& a, const gx_te_split_vertex& b) {
    return a.link != b.link ? a.link < b.link : a.index < b.index;
}
bool gx_te_split_vertex_compare_index(const gx_te_split_vertex& a, const gx_te_split_vertex& b) {
    return a.index < b.index;
}

// Links to `leader` the unlinked vertices after it, in xy order, that are the same point.
void link_coinciding(std::span<const gx_te_coord> vertices, gx_te_split_vertex* leader, gx_te_split_vertex* end) {
    for (gx_te_split_vertex* next = leader + 1; next != end && next->x - leader->x <= engine_tolerance;) {
        if (is_fuzzy_zero(std::fabs(next->y - leader->y), engine_tolerance)) {
            if (next->link == no_link &&
                same_fuzzy_point(vertices[next->index], vertices[leader->index], engine_tolerance)) {
                next->link = leader->link = leader->index;
            }
            ++next;
            continue;
        }
        // Many vertices may stand on one vertical line: skip to the right height on it, or past it.
        const double column = next->x;
        const bool above = next->y > leader->y;
        next = std::partition_point(next + 1, end, [&](const gx_te_split_vertex& later) {
            const bool too_low = !is_fuzzy_zero(leader->y - later.y, engine_tolerance);
            return later.x == column && (above || too_low);
        });
    }
}

// The vertices at which the chain returns to a place, in its order, each linked to the previous vertex there.
bool gx_te_split_poly_cross_vertices(std::span<const gx_te_coord> vertices, split_vertices& returns) {
    // All vertices by place; few of them are returns, which alone are kept once they are found.
    split_vertices places;
    if (!places.reserve(vertices.size())) return false;
    for (int32_t index = 0; const gx_te_coord& vertex : vertices) {
        if (!places.append({vertex.x, vertex.y, index++, no_link})) return false;
    }
    // Through a lambda, so that the comparison is inlined.
    sort_stably(places, [](const auto& a, const auto& b) { return gx_te_split_vertex_compare_xy(a, b); });
    for (gx_te_split_vertex& each : places) {
        if (each.link == no_link) link_coinciding(vertices, &each, places.end());
    }
    const auto is_unlinked = [](const gx_te_split_vertex& each) { return each.link == no_link; };
    places.remove_where(is_unlinked);
    if (!returns.append_all(places.span())) return false;

    sort_stably(returns, gx_te_split_vertex_compare_link);
    for (size_t k = returns.size(); k-- > 0;) {
        returns[k].link = k > 0 && returns[k - 1].link == returns[k].link ? returns[k - 1].index : no_link;
    }
    returns.remove_where(is_unlinked);
    sort_stably(returns, gx_te_split_vertex_compare_index);
    return true;
}

// Calls load(vertices) for each loop as it closes, and for what is left unless that is a single vertex. The vertices
// that no loop has taken so far are moved to the front of `vertices`, which is used up.
template <class Load>
int gx_te_split_set_poly_cross(std::span<gx_te_coord> vertices, const split_vertices& returns, Load load) {
    size_t open = 0;
    scratch_list<int32_t> open_indexes;  // ascending
    // A ring that crosses itself seldom closes more than a few loops, so most of it stays open to the end.
    if (!open_indexes.reserve(vertices.size())) return 0;
    const gx_te_split_vertex* next_return = returns.begin();
    for (int32_t index = 0; std::cmp_less(index, vertices.size()); ++index) {
        // No more vertices are open than have been read, so the one read is never overwritten before.
        const gx_te_coord vertex = vertices[index];
        if (next_return != returns.end() && next_return->index == index) {
            const int32_t* const start = std::lower_bound(open_indexes.begin(), open_indexes.end(), next_return->link);
            if (start != open_indexes.end() && *start == next_return->link) {
                const auto before_loop = static_cast<size_t>(start - open_indexes.begin());
                vertices[open] = vertex;
                if (!load(vertices.subspan(before_loop, open + 1 - before_loop))) return 0;
                open = before_loop;
                open_indexes.keep_first(before_loop);
            }
            ++next_return;
        }
        vertices[open++] = vertex;
        if (!open_indexes.append(index)) return 0;
    }
    return open < 2 || load(vertices.first(open));
}

// ---- Making pieces of them

int gx_te_split_keep_poly_cross_chain(const gx_te_chain& ring, std::span<const gx_te_coord> vertices, nlst*& pieces) {
    owned_chain piece;
    return gx_te_geo_copy_chain(ring, piece, false) && append_all(piece.coords, vertices) &&
           move_chain_to(pieces, piece);
}

// An open piece bounds nothing, so its parents go onto both sides.
int gx_te_split_load_poly_cross_chain(const gx_te_chain& ring, std::span<const gx_te_coord> vertices,
                                      owned_chain_list& pieces, loop_role role, double tol) {
    const uint32_t row = pieces.size();
    if (!append_piece(ring, vertices, pieces.slot(), tol)) return 0;
    if (pieces.size() == row) return 1;

    gx_te_chain& piece = pieces[row];
    if (!gx_te_fuzzy_chain_closed(piece, tol)) {
        return gx_te_parents_list_transfer(piece, chain_side::both, chain_side::both);
    }
    if (gx_te_geo_chain_clockwise(piece)) return 1;
    if (role == loop_role_drop_reversed) return gx_te_geo_free_chain_list(pieces.get(), static_cast<int32_t>(row));
    gx_te_geo_chain_reverse(piece);
    set_tangents(piece, reversed_tangents(tangents_of(piece)));
    if (role == loop_role_keep_sides) std::swap(piece.left, piece.right);
    return 1;
}

// ---- Flat and nested loops

// Moves the parents, which lie on `side`, to the opposite side and updates it; both and none stay what they are.
// A piece of a spike keeps its parents as they are.
int gx_te_split_chain_flip_parents(gx_te_chain& piece, chain_side& side) {
    if (gx_te_parents_count_flagged(piece.left, GX_TE_PARENT_SPIKE) ||
        gx_te_parents_count_flagged(piece.right, GX_TE_PARENT_SPIKE)) {
        return 1;
    }
    if (side == chain_side::right || side == chain_side::left) {
        side = side == chain_side::right ? chain_side::left : chain_side::right;
    }
    return gx_te_parents_list_transfer(piece, chain_side::both, side);
}

// Deletes a flat PATH and appends its segments instead.
int gx_te_split_set_poly_spikes(gx_te_chain& piece, nlst*& segments, double tol) {
    const auto vertices = coords_of(piece);
    if (piece.type != chain_type::path || vertices.size() < 3) return 1;
    for (size_t k = 0; k + 1 < vertices.size(); ++k) {
        if (!append_piece(piece, vertices.subspan(k, 2), segments, tol)) return 0;
    }
    piece.status = chain_status::deleted;
    return 1;
}

int treat_flat_loop(gx_te_chain& piece, loop_treatment loops, nlst*& segments, double tol) {
    if (loops.role == loop_role_drop_reversed || loops.role == loop_role_keep_sides) {
        piece.status = chain_status::invalid;
        return 1;
    }
    chain_side side = loops.role == loop_role_keep_spikes ? chain_side::both : chain_side::none;
    const bool stays = side == chain_side::none && loops.side == chain_side::both;
    return (stays || gx_te_split_chain_flip_parents(piece, side)) && gx_te_split_set_poly_spikes(piece, segments, tol);
}

// Settles which pieces lie inside which. A piece whose side is `none` takes no part.
class nesting {
public:
    nesting(std::span<gx_te_chain> pieces, std::span<chain_side> sides, bool drop_inner)
        : pieces_(pieces), sides_(sides), drop_inner_(drop_inner) {}

    [[nodiscard]] bool settle() {
        box_index boxes;
        const auto box_at = [&](uint32_t row) { return box_of(pieces_[row].mer); };
        if (!boxes.build(pieces_.size(), box_layout::scattered, box_at)) return false;
        for (uint32_t outer = 0; outer < pieces_.size(); ++outer) {
            const auto visit = [&](uint32_t inner) { return inner <= outer || settle_pair(outer, inner); };
            if (sides_[outer] != chain_side::none && !boxes.for_each_meeting(box_at(outer), visit)) return false;
        }
        return true;
    }

private:
    // A piece lies in another when none of its vertices is outside it and one is inside. Two loops may cross where
    // the ring crossed itself, with a vertex on either side: neither is then a hole in the other, since the part of
    // the one that lies outside the other would be lost.
    bool settle_pair(uint32_t outer, uint32_t inner) {
        if (sides_[inner] == chain_side::none || segment_count(pieces_[outer]) < 2) return true;
        gx_te_chain ring = pieces_[outer];
        ring.id = static_cast<int32_t>(outer);  // the pieces share one id, but the locator tells rings apart by it
        bool is_within = false;
        for (const gx_te_coord& vertex : coords_of(pieces_[inner])) {
            if (!boxes_meet(box_of(vertex), box_of(ring.mer))) return true;
            const std::optional<region_relation> relation = locator_.locate(ring, vertex, default_work_tolerance);
            if (!relation) return false;
            if (relation == region_relation::inside) {
                is_within = true;
            } else if (relation != region_relation::on_edge && relation != region_relation::on_vertex) {
                return true;
            }
        }
        return !is_within || nest(outer, inner);
    }

    // A loop inside another is a hole in it, or an island in a hole. Its parents say which, so that where noding lays
    // it on another loop of the ring the sliver between them closes instead of spreading the input over both sides.
    bool nest(uint32_t outer, uint32_t inner) {
        sides_[inner] = drop_inner_ ? chain_side::none : sides_[outer];
        if (drop_inner_) {
            pieces_[inner].status = chain_status::invalid;
            return true;
        }
        gx_te_chain& piece = pieces_[inner];
        const bool in_a_hole = has_parent_flagged(pieces_[outer], GX_TE_PARENT_HOLE);
        const bool has_one_side = sides_[inner] == chain_side::left || sides_[inner] == chain_side::right;
        if (!gx_te_split_chain_flip_parents(piece, sides_[inner])) return false;
        if (has_one_side && !has_parent_flagged(piece, GX_TE_PARENT_SPIKE)) mark_as_hole(piece, !in_a_hole);
        return true;
    }

    static void mark_as_hole(gx_te_chain& piece, bool hole) {
        for (nlst* list : {piece.left, piece.right}) {
            for (gx_te_parent& parent : parents_in(list)) {
                hole ? gx_te_parent_flag_set(parent, GX_TE_PARENT_HOLE)
                     : gx_te_parent_flag_clear(parent, GX_TE_PARENT_HOLE);
            }
        }
    }

    std::span<gx_te_chain> pieces_;
    std::span<chain_side> sides_;
    bool drop_inner_;
    ring_locator locator_;
};

// Flat loops may leave segments behind, which go to a list of their own.
int gx_te_split_poly_cross_nesting(owned_chain_list& pieces, loop_treatment loops, nlst*& segments, double tol) {
    sort_chains(pieces.get());
    scratch_list<chain_side> sides;
    for (gx_te_chain& piece : pieces) {
        const bool is_flat =
            gx_te_fuzzy_chain_closed(piece, tol) && std::fabs(gx_te_geo_chain_area(piece)) <= negligible_area;
        if (!sides.append(is_flat ? chain_side::none : loops.side)) return 0;
        if (is_flat && !treat_flat_loop(piece, loops, segments, tol)) return 0;
    }
    return loops.role == loop_role_keep_sides ||
           nesting(pieces.span(), sides.span(), loops.role == loop_role_drop_reversed).settle();
}

bool move_live_chains(nlst* source, nlst*& target) {
    for (gx_te_chain& chain : chains_of(source)) {
        if (is_live(chain) && !move_chain_to(target, chain)) return false;
    }
    return true;
}

// ---- The whole

int find_self_crossings(gx_te_chain& chain, hit_list& hits) {
    if (chain.type == chain_type::path) return gx_te_fuzzy_int_self_sweep(chain, hits);
    if (chain.type != chain_type::curve) return 1;
    curve_view curve;
    if (!gx_te_form_curve(chain, curve, false)) return 0;
    return curve.skip ||
           append_hits_of([&](gx_te_cogo_intr* out) { return gx_te_cogo_curve_cross(&curve.shape, out, nullptr); },
                          hits);
}

int gx_te_intersect_process_cross(gx_te_chain& chain, split_points& points, nlst*& out, loop_treatment loops,
                                  double tol, const gx_te_rules& rules) {
    if (!gx_te_split_chain_cross(chain, points, tol)) return 0;
    // Cleaning may have folded a chain that only runs out and back into one line, which has no loops left.
    if (chain.type == chain_type::line) return append_piece(chain, coords_of(chain), out, tol);

    owned_chain_list pieces;
    if (!gx_te_split_form_poly_cross(chain, pieces.slot(), &loops, tol)) return 0;
    sort_chains(pieces.get());
    return gx_te_split_remove_duplicate_chains(pieces.get(), rules) && move_live_chains(pieces.get(), out);
}

}  // namespace

int gx_te_split_form_poly_cross(gx_te_chain& ring, nlst*& pieces, const loop_treatment* loops, double tol) {
    gx_te_geo_chain_rotate_start(ring);
    owned_list<gx_te_coord> vertices(std::exchange(ring.coords, nullptr));
    if (!is_live(ring) || (ring.type != chain_type::path && ring.type != chain_type::curve)) return 1;

    split_vertices returns;
    owned_chain_list loaded, segments;
    const auto load = [&](std::span<const gx_te_coord> piece) {
        return loops ? gx_te_split_load_poly_cross_chain(ring, piece, loaded, loops->role, tol)
                     : gx_te_split_keep_poly_cross_chain(ring, piece, pieces);
    };
    if (!gx_te_split_poly_cross_vertices(vertices.span(), returns) ||
        !gx_te_split_set_poly_cross(vertices.span(), returns, load)) {
        return 0;
    }
    return !loops || (gx_te_split_poly_cross_nesting(loaded, *loops, segments.slot(), tol) &&
                      move_live_chains(loaded.get(), pieces) && move_live_chains(segments.get(), pieces));
}

int gx_te_intersect_chain_self_cross(gx_te_chain& chain, nlst*& out, double tol, loop_treatment loops,
                                     const gx_te_rules& rules, bool& replaced) {
    replaced = false;
    if (!is_live(chain)) return 1;
    hit_list hits;
    split_points points;
    if (!find_self_crossings(chain, hits) ||
        !gx_te_intersect_check_intr(chain, hits, operand_side::both, points, tol, end_tolerance::of_run)) {
        return 0;
    }
    replaced = !points.empty();
    if (replaced) return gx_te_intersect_process_cross(chain, points, out, loops, tol, rules);

    owned_chain whole;
    if (!gx_te_geo_copy_chain(chain, whole, false)) return 0;
    whole.coords = std::exchange(chain.coords, nullptr);
    return move_chain_to(out, whole);
}
