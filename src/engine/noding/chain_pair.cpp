// The tables of kernels, and what follows from a kernel's hits.
#include "engine/noding/chain_pair.hpp"

#include "cogo/orientation.hpp"
#include "cogo/segment.hpp"
#include "engine/core/parents.hpp"
#include "engine/noding/crossing.hpp"
#include "engine/noding/projection.hpp"
#include "engine/noding/split.hpp"
#include "runtime/sort.hpp"

kernel_choice kernel_row::choice_for(chain_type second) const {
    switch (second) {
        case chain_type::node: return node;
        case chain_type::path: return path;
        case chain_type::line: return line;
        case chain_type::arc: return arc;
        case chain_type::circle: return circle;
        case chain_type::curve: return curve;
        default: return {};
    }
}

namespace {

// ---- Crossing. A node crosses nothing.

constexpr kernel_row gx_te_fuzzy_int_path_any{
    .path = {gx_te_fuzzy_int_path_path},
    .line = swapped(gx_te_fuzzy_int_vect_path),
    .arc = {gx_te_fuzzy_int_path_arc},
    .circle = {gx_te_fuzzy_int_path_circle},
    .curve = swapped(gx_te_fuzzy_int_curve_path),
};
constexpr kernel_row gx_te_fuzzy_int_line_any{
    .path = {gx_te_fuzzy_int_vect_path},
    .line = {gx_te_fuzzy_int_vect_vect},
    .arc = {gx_te_fuzzy_int_vect_arc},
    .circle = {gx_te_fuzzy_int_vect_circle},
    .curve = swapped(gx_te_fuzzy_int_curve_vect),
};
constexpr kernel_row gx_te_fuzzy_int_arc_any{
    .path = swapped(gx_te_fuzzy_int_path_arc),
    .line = swapped(gx_te_fuzzy_int_vect_arc),
    .arc = {gx_te_fuzzy_int_arc_arc},
    .circle = swapped(gx_te_fuzzy_int_cir_arc),
    .curve = swapped(gx_te_fuzzy_int_curve_arc),
};
constexpr kernel_row gx_te_fuzzy_int_circle_any{
    .path = swapped(gx_te_fuzzy_int_path_circle),
    .line = swapped(gx_te_fuzzy_int_vect_circle),
    .arc = {gx_te_fuzzy_int_cir_arc},
    .circle = {gx_te_fuzzy_int_cir_cir},
    .curve = swapped(gx_te_fuzzy_int_curve_circle),
};
constexpr kernel_row gx_te_fuzzy_int_curve_any{
    .path = {gx_te_fuzzy_int_curve_path},
    .line = {gx_te_fuzzy_int_curve_vect},
    .arc = {gx_te_fuzzy_int_curve_arc},
    .circle = {gx_te_fuzzy_int_curve_circle},
    .curve = {gx_te_fuzzy_int_curve_curve},
};

// ---- Projection

constexpr kernel_row gx_te_fuzzy_proj_node_any{
    .node = {gx_te_fuzzy_proj_node_on_node},
    .path = {gx_te_fuzzy_proj_node_on_path},
    .line = {gx_te_fuzzy_proj_node_on_line},
    .arc = {gx_te_fuzzy_proj_node_on_arc},
    .circle = {gx_te_fuzzy_proj_node_on_circle},
    .curve = {gx_te_fuzzy_proj_node_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_path_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_path),
    .path = {gx_te_fuzzy_proj_path_on_path},
    .line = {gx_te_fuzzy_proj_path_on_line},
    .arc = {gx_te_fuzzy_proj_path_on_arc},
    .circle = {gx_te_fuzzy_proj_path_on_circle},
    .curve = {gx_te_fuzzy_proj_path_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_line_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_line),
    .path = swapped(gx_te_fuzzy_proj_path_on_line),
    .line = {gx_te_fuzzy_proj_line_on_line},
    .arc = {gx_te_fuzzy_proj_line_on_arc},
    .circle = {gx_te_fuzzy_proj_line_on_circle},
    .curve = {gx_te_fuzzy_proj_line_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_arc_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_arc),
    .path = swapped(gx_te_fuzzy_proj_path_on_arc),
    .line = swapped(gx_te_fuzzy_proj_line_on_arc),
    .arc = {gx_te_fuzzy_proj_arc_on_arc},
    .circle = {gx_te_fuzzy_proj_arc_on_circle},
    .curve = {gx_te_fuzzy_proj_arc_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_circle_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_circle),
    .path = swapped(gx_te_fuzzy_proj_path_on_circle),
    .line = swapped(gx_te_fuzzy_proj_line_on_circle),
    .arc = swapped(gx_te_fuzzy_proj_arc_on_circle),
    .circle = {gx_te_fuzzy_proj_circle_on_circle},
    .curve = {gx_te_fuzzy_proj_circle_on_curve},
};
constexpr kernel_row gx_te_fuzzy_proj_curve_any{
    .node = swapped(gx_te_fuzzy_proj_node_on_curve),
    .path = swapped(gx_te_fuzzy_proj_path_on_curve),
    .line = swapped(gx_te_fuzzy_proj_line_on_curve),
    .arc = swapped(gx_te_fuzzy_proj_arc_on_curve),
    .circle = swapped(gx_te_fuzzy_proj_circle_on_curve),
    .curve = {gx_te_fuzzy_proj_curve_on_curve},
};

// ---- From hits to pieces

int gx_te_intersect_chains_at_points(gx_te_chain& chain, operand_side side, const hit_list& hits, nlst*& pieces,
                                     piece_copies& copies, double tol, end_tolerance mode) {
    split_points points;
    return gx_te_intersect_check_intr(chain, hits, side, points, tol, mode) &&
           gx_te_split_chains(chain, points, pieces, tol, &copies);
}

// A long chain is mostly cut into long pieces, whose runs of segments are mostly its own.
bool index_pieces(chain_sweep& sweep, int32_t row, const nlst* pieces, const piece_copies& copies) {
    return std::ranges::all_of(copies, [&](const piece_copy& each) {
        return sweep.index_piece(row, chain_at(pieces, each.place), each.copied);
    });
}

// Deletes and empties the chain when any of the pieces was cut from it.
void gx_te_intersect_identify_split_chain(gx_te_chain& chain, const owned_chain_list& pieces) {
    const auto is_its_piece = [&](const gx_te_chain& piece) { return piece.id == chain.id; };
    if (std::none_of(pieces.begin(), pieces.end(), is_its_piece)) return;
    chain.status = chain_status::deleted;
    gx_te_geo_free_chain(chain);
}

int gx_te_intersect_replace_chains(chain_pair& pair, owned_chain_list& pieces) {
    if (pieces.empty()) return 1;
    gx_te_intersect_identify_split_chain(pair.sweep.chain(pair.a), pieces);
    gx_te_intersect_identify_split_chain(pair.sweep.chain(pair.b), pieces);
    return gx_te_split_chain_by_list(pieces.get(), pair.sweep, pair.rules, pair.pieces);
}

int gx_te_intersect_process(chain_pair& pair, const hit_list& hits, operand_side side_of_a, end_tolerance mode) {
    owned_chain_list pieces;
    const auto cut = [&](int32_t row, operand_side side) {
        piece_copies copies;
        return gx_te_intersect_chains_at_points(pair.sweep.chain(row), side, hits, pieces.slot(), copies, pair.tol,
                                                mode) &&
               index_pieces(pair.sweep, row, pieces.get(), copies);
    };
    const bool done =
        cut(pair.a, side_of_a) && cut(pair.b, opposite(side_of_a)) && gx_te_intersect_replace_chains(pair, pieces);
    pair.sweep.forget_pieces();
    return done;
}

// The end of the chain nearest to the point, if that lies within the tolerance.
const gx_te_coord* end_near(const gx_te_chain& chain, const st_coord& point, double tol) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    if (vertices.empty()) return nullptr;
    const bool first_is_nearer = squared_distance(point, vertices.front()) <= squared_distance(point, vertices.back());
    const gx_te_coord& end = first_is_nearer ? vertices.front() : vertices.back();
    return same_fuzzy_point(point, end, tol) ? &end : nullptr;
}

// The place of a point on the segment at one end of a straight chain: a new vertex there.
void place_by_end(const gx_te_chain& chain, const gx_te_coord& end, const st_coord& point, int32_t& segment,
                  double& distance) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    segment = &end == &vertices.front() ? 0 : static_cast<int32_t>(vertices.size()) - 2;
    distance = distance_2d(vertices[static_cast<size_t>(segment)], point);
}

bool has_segments(const gx_te_chain& chain) { return is_straight(chain) && count_of(chain.coords) >= 2; }

// Where the ends of two chains lie apart but within the tolerance of each other, the chain whose end is the higher one
// is cut back to the lower, and the piece left between the two places is drawn into one by the knot pass. Were the
// point taken as a kernel found it, at either end or between them, two such places could take turns, each cut moving
// an end back to where the last one had taken it from. Ends only ever move down, so that noding comes to an end.
void meet_at_lower_end(hit_list& hits, const gx_te_chain& a, const gx_te_chain& b, bool swapped, double tol) {
    if (!has_segments(a) || !has_segments(b)) return;
    const gx_te_chain &first = swapped ? b : a, &second = swapped ? a : b;  // as the kernel saw them
    for (gx_te_cogo_intr_item& hit : hits) {
        const gx_te_coord* end_of_first = end_near(first, hit.point, tol);
        const gx_te_coord* end_of_second = end_near(second, hit.point, tol);
        if (!end_of_first || !end_of_second || same_xy(*end_of_first, *end_of_second)) continue;
        const bool first_is_lower = end_of_first->x != end_of_second->x ? end_of_first->x < end_of_second->x
                                                                        : end_of_first->y < end_of_second->y;
        hit.point = first_is_lower ? *end_of_first : *end_of_second;
        if (first_is_lower) {
            hit.index_a = -1;
            place_by_end(second, *end_of_second, hit.point, hit.index_b, hit.distance_b);
        } else {
            hit.index_b = -1;
            place_by_end(first, *end_of_first, hit.point, hit.index_a, hit.distance_a);
        }
    }
}

// ---- A corner cut off by a snapped end

// Whether a hit lies at a vertex of the chain, or strictly inside one of its segments.
bool is_at_vertex(std::span<const gx_te_coord> vertices, line_position at, const st_coord& point) {
    return at.index >= 0 && static_cast<size_t>(at.index) < vertices.size() && at.distance == 0 &&
           same_xy(vertices[static_cast<size_t>(at.index)], point);
}

bool is_inside_segment(std::span<const gx_te_coord> vertices, line_position at, const st_coord& point) {
    const size_t k = static_cast<size_t>(at.index);
    return at.index >= 0 && k + 1 < vertices.size() && at.distance > 0 && !same_xy(vertices[k], point) &&
           !same_xy(vertices[k + 1], point);
}

// The vertex that two segments of a chain have in common, if any.
std::optional<size_t> common_vertex(std::span<const gx_te_coord> vertices, size_t s, size_t t) {
    for (const size_t k : {t, t + 1}) {
        if (same_xy(vertices[k], vertices[s]) || same_xy(vertices[k], vertices[s + 1])) return k;
    }
    return std::nullopt;
}

// The way a path along the chain turns towards the surfaces that it bounds: 1 to the left, -1 to the right, and 0 when
// they lie on both sides or on neither.
int turn_towards_surface(const gx_te_chain& chain) {
    const auto covers = [](const nlst* side) { return std::ranges::any_of(parents_in(side), covers_its_side); };
    const bool left = covers(chain.left), right = covers(chain.right);
    return left == right ? 0 : left ? 1 : -1;
}

// The hits of a pair seen from one of its chains, `own`, whose vertices may have been put on the other chain.
class corner_cut {
public:
    corner_cut(hit_list& hits, operand_side own_side, const gx_te_chain& own, const gx_te_chain& other, double tol)
        : hits_(hits),
          side_(own_side),
          own_(coords_of(own)),
          other_(coords_of(other)),
          own_inside_(turn_towards_surface(own)),
          other_inside_(turn_towards_surface(other)),
          tol_(tol) {}

    // Notes the vertices put on the other chain and the crossings; false without memory.
    [[nodiscard]] bool gather() {
        if (own_inside_ == 0 || other_inside_ == 0) return true;
        for (uint32_t k = 0; k < hits_.size(); ++k) {
            const gx_te_cogo_intr_item& hit = hits_[k];
            if (!is_inside_segment(other_, on_other(hit), hit.point)) continue;
            if (is_at_vertex(own_, on_own(hit), hit.point) &&
                !snaps_.append({own_segment(k), static_cast<size_t>(on_other(hit).index)})) {
                return false;
            }
            if (is_inside_segment(own_, on_own(hit), hit.point) && !crossings_.append(k)) return false;
        }
        // A vertex between crossings takes two of them.
        if (crossings_.empty() || (snaps_.empty() && crossings_.size() < 2)) return true;
        sort_stably(crossings_, [&](uint32_t k, uint32_t m) { return own_segment(k) < own_segment(m); });
        return gather_vertices_between_crossings();
    }

    void take_crossings_onto_corners() {
        const size_t last_segment = own_.size() - 2;
        const bool closed = same_xy(own_.front(), own_.back());
        for (const auto [vertex, f1] : snaps_) {
            // The snapped vertex must have a segment on either side; an end of a piece is left alone.
            if (!closed && (vertex == 0 || vertex > last_segment)) continue;
            const size_t before = vertex > 0 ? vertex - 1 : last_segment, after = vertex <= last_segment ? vertex : 0;
            // A corner that its own surface fills beyond half a turn reaches across f1, and does not only touch it.
            if (exact_turn(own_[before], own_[vertex], own_[after + 1]) != own_inside_) continue;
            const snapped_corner p{own_[vertex], f1};
            take_crossings_of(before, own_[after + 1], p);
            take_crossings_of(after, own_[before], p);
        }
    }

private:
    // How far the corner may lie from the crossing that moves onto it, and from the snapped vertex. Further off, a
    // crossing at a small angle would move along an edge that the other nearly follows, and change which side of it
    // the other lies on for all that way.
    static constexpr double farthest_corner_move = 50 * default_work_tolerance;

    line_position on_own(const gx_te_cogo_intr_item& hit) const { return position_on(side_, hit); }
    line_position on_other(const gx_te_cogo_intr_item& hit) const { return position_on(opposite(side_), hit); }
    size_t own_segment(uint32_t k) const { return static_cast<size_t>(on_own(hits_[k]).index); }

    // A vertex of `own`, by its index, that lies on segment f1 of the other chain.
    struct snap {
        size_t vertex;
        size_t f1;
    };

    // A vertex within the tolerance of a segment f1 of the other chain whose segments on both sides cross f1 near it,
    // each a little more than the tolerance away, is found as two crossings rather than put on f1. Its pieces between
    // the crossings lie within the tolerance of f1 all along, as their distance from it falls from the vertex's to
    // none, so noding goes on to lay them onto f1 and the vertex ends on it all the same: it counts as snapped.
    [[nodiscard]] bool gather_vertices_between_crossings() {
        const bool closed = same_xy(own_.front(), own_.back());
        const size_t last_segment = own_.size() - 2;
        for (size_t i = 0; i < crossings_.size(); ++i) {
            const size_t e = own_segment(crossings_[i]);
            if (e == last_segment && !closed) break;
            const size_t after = e == last_segment ? 0 : e + 1;
            for (size_t j = after == 0 ? 0 : i + 1; j < crossings_.size() && own_segment(crossings_[j]) <= after; ++j) {
                if (own_segment(crossings_[j]) != after || !crosses_near_vertex(crossings_[i], crossings_[j], after)) {
                    continue;
                }
                if (!snaps_.append({after, static_cast<size_t>(on_other(hits_[crossings_[i]]).index)})) return false;
            }
        }
        return true;
    }

    // Whether crossings k and m, of the segments that end and start at vertex v, lie on one segment of the other chain
    // near v, and v lies within the tolerance of that segment.
    bool crosses_near_vertex(uint32_t k, uint32_t m, size_t v) const {
        const auto f1 = static_cast<size_t>(on_other(hits_[k]).index);
        const st_coord& vertex = own_[v];
        return f1 == static_cast<size_t>(on_other(hits_[m]).index) &&
               distance_2d(vertex, hits_[k].point) <= farthest_corner_move &&
               distance_2d(vertex, hits_[m].point) <= farthest_corner_move &&
               foot_on_segment(other_[f1], other_[f1 + 1], vertex).distance <= tol_;
    }

    // A vertex of `own` that lies on segment f1 of the other chain.
    struct snapped_corner {
        const st_coord& point;
        size_t f1;
    };

    // The crossings of segment e of `own`, which ends at p, with an edge f2 that meets f1 in a corner q. Only where
    // e and the other segment at p, which runs to `beyond`, leave p on the outer side of f1 does p merely touch f1.
    void take_crossings_of(size_t e, const st_coord& beyond, const snapped_corner& p) {
        const st_coord &f1_start = other_[p.f1], &f1_end = other_[p.f1 + 1];
        const auto outside = [&](const st_coord& point) {
            return exact_turn(f1_start, f1_end, point) == -other_inside_;
        };
        const auto cut_off = [&](const gx_te_cogo_intr_item& crossing, size_t q) {
            return outside(beyond) && outside(crossing.point) &&
                   distance_2d(other_[q], crossing.point) <= farthest_corner_move &&
                   distance_2d(other_[q], p.point) <= farthest_corner_move;
        };
        const auto before = [&](uint32_t k, size_t segment) { return own_segment(k) < segment; };
        for (auto k = std::lower_bound(crossings_.begin(), crossings_.end(), e, before);
             k != crossings_.end() && own_segment(*k) == e; ++k) {
            gx_te_cogo_intr_item& crossing = hits_[*k];
            // A crossing taken onto a corner from the other chain's side no longer lies inside its segment.
            if (!is_inside_segment(other_, on_other(crossing), crossing.point)) continue;
            const auto f2 = static_cast<size_t>(on_other(crossing).index);
            const std::optional<size_t> q = f2 == p.f1 ? std::nullopt : common_vertex(other_, p.f1, f2);
            if (!q || !cut_off(crossing, *q)) continue;
            const gx_te_coord& corner = other_[*q];
            const line_position through{static_cast<int32_t>(e), distance_2d(own_[e], corner)},
                at_corner{static_cast<int32_t>(*q), 0};
            crossing = side_ == operand_side::a ? make_intr_item(corner, through, at_corner)
                                                : make_intr_item(corner, at_corner, through);
        }
    }

    hit_list& hits_;
    operand_side side_;
    std::span<const gx_te_coord> own_, other_;
    int own_inside_, other_inside_;        // the turn towards each chain's surface, or 0
    double tol_;                           // the run's tolerance
    scratch_list<snap, 8> snaps_;          // vertices of `own` on a segment of the other, by the hits or between two
    scratch_list<uint32_t, 8> crossings_;  // rows of hits inside a segment of each, by the segment of `own`
};

// A vertex p that the tolerance has put on an edge f1 of the other chain cuts off that chain's corner q, where a
// segment e at p also crosses the edge f2 beyond q:
//
//        f1 |
//           p              e ends at p and crosses f2 at x, and p's corner lies outside the other chain's surface.
//           |\ e           The small triangle p q x would be a face of its own, and the chains would touch at p
//         q +-x------ f2   apart from where they cross, though before the snap they did not touch at all. Where q
//              \ ...       lies near p and x, the crossing is taken onto q instead: e runs through the corner, its
//                          piece from q to p is the piece of f1 from q to p, and the chains meet along it.
//
// The corner is not within the tolerance of e, or the kernel would have put it there itself. False without memory.
bool cross_at_cut_off_corners(hit_list& hits, const gx_te_chain& a, const gx_te_chain& b, bool swapped, double tol) {
    // It takes a snapped vertex and a crossing.
    if (hits.size() < 2 || !has_segments(a) || !has_segments(b)) return true;
    const gx_te_chain &first = swapped ? b : a, &second = swapped ? a : b;  // as the kernel saw them
    corner_cut from_first(hits, operand_side::a, first, second, tol);
    corner_cut from_second(hits, operand_side::b, second, first, tol);
    if (!from_first.gather() || !from_second.gather()) return false;
    from_first.take_crossings_onto_corners();
    from_second.take_crossings_onto_corners();
    return true;
}

int node_with(const kernel_row& kernels, chain_pair& pair, end_tolerance mode) {
    chain_sweep& sweep = pair.sweep;
    if (!is_live(sweep.chain(pair.a)) || !is_live(sweep.chain(pair.b))) return 1;
    const kernel_choice kernel = kernels.choice_for(sweep.chain(pair.b).type);
    hit_list hits;
    if (!sweep.index_segments_of(pair.a) || !sweep.index_segments_of(pair.b) ||
        !kernel(sweep.indexed(pair.a), sweep.indexed(pair.b), hits)) {
        return 0;
    }
    const double run_tol = std::max(pair.tol, default_work_tolerance);
    meet_at_lower_end(hits, sweep.chain(pair.a), sweep.chain(pair.b), kernel.swapped, run_tol);
    if (mode == end_tolerance::of_run &&
        !cross_at_cut_off_corners(hits, sweep.chain(pair.a), sweep.chain(pair.b), kernel.swapped, run_tol)) {
        return 0;
    }
    return hits.empty() || gx_te_intersect_process(pair, hits, kernel.side_of_a(), mode);
}

}  // namespace

int gx_te_fuzzy_int_prim(chain_pair& pair) {
    const auto cross_with = [&](const kernel_row& kernels) { return node_with(kernels, pair, end_tolerance::of_run); };
    switch (pair.sweep.chain(pair.a).type) {
        case chain_type::path: return cross_with(gx_te_fuzzy_int_path_any);
        case chain_type::line: return cross_with(gx_te_fuzzy_int_line_any);
        case chain_type::arc: return cross_with(gx_te_fuzzy_int_arc_any);
        case chain_type::circle: return cross_with(gx_te_fuzzy_int_circle_any);
        case chain_type::curve: return cross_with(gx_te_fuzzy_int_curve_any);
        default: return 1;
    }
}

int gx_te_fuzzy_proj_prim(chain_pair& pair) {
    const auto project_with = [&](const kernel_row& kernels) {
        return node_with(kernels, pair, end_tolerance::of_vertex);
    };
    switch (pair.sweep.chain(pair.a).type) {
        case chain_type::node: return project_with(gx_te_fuzzy_proj_node_any);
        case chain_type::path: return project_with(gx_te_fuzzy_proj_path_any);
        case chain_type::line: return project_with(gx_te_fuzzy_proj_line_any);
        case chain_type::arc: return project_with(gx_te_fuzzy_proj_arc_any);
        case chain_type::circle: return project_with(gx_te_fuzzy_proj_circle_any);
        case chain_type::curve: return project_with(gx_te_fuzzy_proj_curve_any);
        default: return 1;
    }
}
