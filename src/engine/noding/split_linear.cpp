// Splitting lines, paths and splines. The points are first settled on the chain: sorted, snapped to the vertices
// they coincide with, and given their z and, on a spline, their tangent. A point is then either an old vertex (x) or
// a new one (+), and a piece runs from one point to the next:
//
//     o----o--+---o-----x----o      ->      o----o--+   +---o-----x   x----o
#include "cogo/segment.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/clean_points.hpp"
#include "engine/noding/split.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_split"};

// Expects a settled point, whose distance runs from the vertex that starts its segment. Zero means
// that it is that vertex, and up to `tol` it is still treated as such.
bool adds_vertex(const gx_te_intersection& point, double tol) { return point.distance > tol; }

// ---- Tangents

// `angle` stays empty when the spline has no direction there. False without memory.
bool find_tangent(const gx_te_chain& curve, std::span<st_coord> points, size_t vertex, std::optional<double>& angle) {
    // The spline only borrows the points, so they must stay in place during the call. `vertex` is
    // an index into them.
    gx_te_cogo_curve spline{points.data(), static_cast<int32_t>(points.size()), curve.tan_start, curve.tan_end,
                            static_cast<int32_t>(curve.tan_type)};
    double found = 0;
    const int status = gx_te_cogo_curve_tan(&spline, static_cast<int32_t>(vertex), &found, nullptr);
    angle = status == GX_TE_COGO_OK ? std::optional(found) : std::nullopt;
    // Any other failure is not an error here; it shows only in the empty angle.
    return status != GX_TE_COGO_NO_MEMORY;
}

// An estimated end tangent would be estimated differently in a piece, so it is fixed before the cut.
bool complete_end_tangents(gx_te_chain& curve, std::span<st_coord> points) {
    // Expects a chain with at least one given end tangent: whatever is neither BOTH nor START is
    // taken to lack its start. The chain itself is changed, not a copy.
    if (curve.tan_type == VXGEO_TANGENT_BOTH) return true;
    const bool lacks_end = curve.tan_type == VXGEO_TANGENT_START;
    std::optional<double> angle;
    if (!find_tangent(curve, points, lacks_end ? points.size() - 1 : 0, angle)) return false;
    // Without a direction the type stays one-sided, and tangents_of_piece then passes on only the
    // tangent that was given.
    if (!angle) return true;
    (lacks_end ? curve.tan_end : curve.tan_start) = static_cast<float>(*angle);
    curve.tan_type = VXGEO_TANGENT_BOTH;
    return true;
}

// The tangent at a new point is that of the spline which has the point as one more vertex.
bool set_point_tangents(gx_te_chain& curve, split_points& points) {
    // The end tangents are completed first, so that every angle below comes from a spline with the
    // same ends.
    owned_list<st_coord> vertices;
    if (!gx_te_geo_get_coords(curve, vertices, false) || !complete_end_tangents(curve, vertices.span())) return false;
    for (gx_te_intersection& point : points) {
        const bool is_new = point.distance != 0;
        // The row of the point in the extended list. A new point on segment 2 goes to row 3,
        // between vertices 2 and 3, while a point at vertex 2 stays in row 2 and adds nothing.
        const size_t place = static_cast<size_t>(point.segment) + is_new;
        scratch_list<st_coord> through;
        std::optional<double> angle;
        // The list is built afresh for each point from the old vertices, so that the other new
        // points do not bend the spline.
        if (!through.append_all(vertices.span().first(place)) || (is_new && !through.append(point.vertex)) ||
            !through.append_all(vertices.span().subspan(place)) || !find_tangent(curve, through.span(), place, angle)) {
            return false;
        }
        // A point where the spline has no direction gets the angle 0.
        point.tangent = angle.value_or(0);
    }
    return true;
}

// A null point stands for that end of the whole spline.
gx_te_tangent tangents_of_piece(const gx_te_chain& chain, const gx_te_intersection* from,
                                const gx_te_intersection* to) {
    if (chain.type != chain_type::curve) return {};
    // With both ends fixed, a piece takes the tangent of the split point at a cut end and the
    // chain's own at an outer end. Two neighbouring pieces thus share one angle where they meet.
    if (chain.tan_type == VXGEO_TANGENT_BOTH) {
        return {from ? static_cast<float>(from->tangent) : chain.tan_start,
                to ? static_cast<float>(to->tangent) : chain.tan_end, VXGEO_TANGENT_BOTH};
    }
    // With only one tangent given, just the piece that holds that end of the chain keeps it. All
    // other pieces go without tangents.
    const bool has_given_end =
        (chain.tan_type == VXGEO_TANGENT_START && !from) || (chain.tan_type == VXGEO_TANGENT_END && !to);
    return has_given_end ? tangents_of(chain) : gx_te_tangent{};
}

// ---- Settling the points

// False for a point at an end of the chain, which cuts nothing.
bool settle_on_segment(const gx_te_chain& chain, gx_te_intersection& point, double tol) {
    const auto vertices = coords_of(chain);
    const int32_t start = point.segment, last = static_cast<int32_t>(vertices.size()) - 1;
    // Both ends of the segment are tried, since a point can be close to the next vertex too. With
    // vertices at x = 0, 10 and 20 and a tolerance of 0.01, a point at 9.995 on segment 0 becomes
    // vertex 1 with distance 0, and one at 0.005 is dropped as an end.
    for (int32_t k = start; k <= std::min(start + 1, last); ++k) {
        if (!same_fuzzy_point(point.vertex, vertices[k], std::max(tol, rounding_at(point.vertex)))) continue;
        if (k == 0 || k == last) return false;
        point.segment = k;
        point.distance = 0;
        return true;
    }
    // Only a point that stays between vertices needs a height. One filed under the last vertex has
    // no segment after it, so the one before serves instead.
    gx_te_cogo_interp_z_seg(&vertices[start], &vertices[start < last ? start + 1 : start - 1], &point.vertex);
    return true;
}

int gx_te_split_linear_intr_components(gx_te_chain& chain, split_points& points, double tol) {
    size_t kept = 0;
    for (gx_te_intersection& point : points) {
        // The list is packed in place. `kept` never runs ahead of the point being read, so no
        // unread point is overwritten.
        if (settle_on_segment(chain, point, tol)) points[kept++] = point;
    }
    points.keep_first(kept);
    const bool has_tangents = chain.type == chain_type::curve && chain.tan_type != VXGEO_TANGENT_NONE;
    // Tangents come last because they depend on the final segment and distance of each point. With
    // no points left this is skipped, and a chain that is not cut keeps its end tangents as they
    // were.
    return !has_tangents || points.empty() || set_point_tangents(chain, points);
}

// Leaves no points for a chain that cannot be split.
bool settle(gx_te_chain& chain, split_points& points, double tol) {
    // Clearing the points is enough to protect the steps below, which then have no reason to look
    // at the vertices.
    if (!gx_te_form_start_end(chain)) points.clear();
    gx_te_split_intr_sort(points, tol);
    return gx_te_split_linear_intr_components(chain, points, tol);
}

// ---- Inserting

int gx_te_split_intr_insert(nlst*& coords, const split_points& points, double tol) {
    // The points must be sorted and settled. The result is built in a new list, so that `coords`
    // is unchanged when memory runs out.
    const auto old = elements<gx_te_coord>(coords);
    owned_list<gx_te_coord> merged;
    if (!merged.reserve(uint64_t{old.size()} + points.size())) return 0;
    size_t copied = 0;
    for (const gx_te_intersection& point : points) {
        if (!adds_vertex(point, tol)) continue;
        // Vertices are copied up to the start of the point's segment. With two points on segment 1
        // of four vertices, the first copies vertices 0 and 1, the second copies none and follows
        // directly, and the tail adds 2 and 3.
        const size_t before = std::max(copied, static_cast<size_t>(point.segment) + 1);
        if (!merged.append_all(old.subspan(copied, before - copied)) || !merged.append(point.vertex)) return 0;
        copied = before;
    }
    if (!merged.append_all(old.subspan(copied))) return 0;
    // After the swap `merged` owns the old list, so `old` must not be used beyond this point.
    std::swap(coords, merged.slot());
    return 1;
}

int gx_te_split_linear_cross(gx_te_chain& chain, split_points& points, double tol) {
    if (!settle(chain, points, tol)) return 0;
    // Points at the ends are gone by now, so a LINE that gains no vertex leaves here with its type
    // unchanged.
    if (points.empty()) return 1;
    if (chain.type == chain_type::line) chain.type = chain_type::path;
    return gx_te_split_intr_insert(chain.coords, points, tol) && gx_te_cluster_clean_points(chain, true, tol);
}

// ---- Cutting

int append_cleaned(owned_chain& piece, nlst*& pieces, double tol) {
    // A piece that collapses in cleaning counts as success and is simply not appended.
    return gx_te_cluster_clean_points(piece, true, tol) && (!is_live(piece) || move_chain_to(pieces, piece));
}

// A null point stands for that end of the chain.
int append_piece_between(const gx_te_chain& chain, const gx_te_intersection* from, const gx_te_intersection* to,
                         nlst*& pieces, piece_copies* copies, double tol) {
    const auto vertices = coords_of(chain);
    const bool new_start = from && adds_vertex(*from, tol), new_end = to && adds_vertex(*to, tol);
    // For six vertices cut by a new point on segment 1 and at vertex 3, the pieces copy vertices
    // 0-1, 2-3 and 3-5. The new point is added to both pieces that it separates, and vertex 3 is
    // copied into both of its own.
    const size_t first = from ? static_cast<size_t>(from->segment) + new_start : 0;
    // Two new points on one segment have no vertex between them, so the range is empty. The
    // maximum keeps the unsigned count from wrapping below zero.
    const size_t end = std::max(first, to ? static_cast<size_t>(to->segment) + 1 : vertices.size());

    owned_chain piece;
    // The copy leaves the vertices out, since they are appended here in order. The 2 makes room
    // for a new point at either end.
    if (!gx_te_geo_copy_chain(chain, piece, false) || !make_room(piece.coords, sizeof(gx_te_coord), end - first + 2) ||
        (new_start && !append(piece.coords, from->vertex)) ||
        !append_all(piece.coords, vertices.subspan(first, end - first)) ||
        (new_end && !append(piece.coords, to->vertex))) {
        return 0;
    }
    set_tangents(piece, tangents_of_piece(chain, from, to));
    // Rows are noted only for straight chains, and only when the caller asked for them.
    if (!copies || !is_straight(chain)) return append_cleaned(piece, pieces, tol);

    const auto copied_first = static_cast<uint32_t>(new_start);
    const auto copied_end = copied_first + static_cast<uint32_t>(end - first);
    const uint32_t given = copied_end + new_end;
    if (!gx_te_cluster_clean_points(piece, true, tol)) return 0;
    if (!is_live(piece)) return 1;
    // The noted rows hold only if cleaning removed nothing, hence the comparison with the number
    // given. It has to be made before the piece is moved into the list.
    const bool worth_indexing = count_of(piece.coords) == given && is_worth_indexing(piece);
    if (!move_chain_to(pieces, piece)) return 0;
    // The first value is how far a row of the piece lies behind its row in the chain. With new
    // points on segments 1 and 4, vertices 2 to 4 become rows 1 to 3, so the values are 1, 1 and
    // 4.
    const copied_vertices copied{static_cast<uint32_t>(first) - copied_first, copied_first, copied_end};
    return !worth_indexing || copies->append({row_count(pieces) - 1, copied});
}

int gx_te_split_linear(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol, piece_copies* copies) {
    if (!settle(chain, points, tol)) return 0;
    if (points.empty()) return 1;

    // Both lists may already hold entries from other chains, so their sizes are kept for taking
    // back just what this call adds.
    const int32_t count_before = row_count(pieces);
    const uint32_t copies_before = copies ? copies->size() : 0;
    const gx_te_intersection* from = nullptr;
    for (const gx_te_intersection& to : points) {
        if (!append_piece_between(chain, from, &to, pieces, copies, tol)) return 0;
        from = &to;
    }
    // The loop ends each piece at a point; the stretch from the last point to the end of the chain
    // is still to come.
    if (!append_piece_between(chain, from, nullptr, pieces, copies, tol)) return 0;

    // When all pieces but one have collapsed, the chain was not cut.
    if (row_count(pieces) != count_before + 1) return 1;
    // The notes refer to rows of `pieces`, so they have to go together with the piece that is
    // freed.
    if (copies) copies->keep_first(copies_before);
    return gx_te_geo_free_chain_list(pieces, count_before);
}

constexpr auto gx_te_split_chain_line = gx_te_split_linear;
constexpr auto gx_te_split_chain_poly = gx_te_split_linear;
constexpr auto gx_te_split_chain_curve = gx_te_split_linear;

}  // namespace

int gx_te_split_chains(gx_te_chain& chain, split_points& points, nlst*& pieces, double tol, piece_copies* copies) {
    if (!is_live(chain) || points.empty()) return 1;
    switch (chain.type) {
        case chain_type::path: return gx_te_split_chain_poly(chain, points, pieces, tol, copies);
        case chain_type::line: return gx_te_split_chain_line(chain, points, pieces, tol, copies);
        // Splines get no list of copies, as only straight pieces are noted.
        case chain_type::curve: return gx_te_split_chain_curve(chain, points, pieces, tol, nullptr);
        case chain_type::arc: return gx_te_split_chain_arc(chain, points, pieces, tol);
        case chain_type::circle: return gx_te_split_chain_circle(chain, points, pieces, tol);
        default: return report.engine_fault();
    }
}

int gx_te_split_chain_cross(gx_te_chain& chain, split_points& points, double tol) {
    // This test comes first, so an arc without points is passed over quietly. The fault is
    // reported only when there is something to insert into a chain that has no straight or spline
    // segments.
    if (!is_live(chain) || points.empty()) return 1;
    if (chain.type == chain_type::arc || chain.type == chain_type::circle || is_node(chain)) {
        return report.engine_fault();
    }
    return gx_te_split_linear_cross(chain, points, tol);
}

int gx_te_split_linear_record_intr(gx_te_chain& chain, split_points& points, nlst*& records, bool at_vertices,
                                   double tol) {
    // The chain gets no new vertices here, though settling may complete the end tangents of a
    // spline. A chain that is not live loses its points and yields no records.
    if (!settle(chain, points, tol)) return 0;
    int32_t new_vertices = 0;
    for (const gx_te_intersection& point : points) {
        const bool is_new = point.distance > 0;
        new_vertices += is_new;
        if (!is_new && !at_vertices) continue;
        // The row counts the new vertices so far, as if they had been inserted. Two new points on
        // segment 0 and one at vertex 2 give rows 1, 2 and 4. The record keeps a pointer to the
        // chain, which must therefore outlive it.
        if (!append(records, gx_te_split_record{&chain, point.segment + new_vertices, point})) return 0;
    }
    return 1;
}

// The chain lends everything but its vertices. A failure to copy or append answers 0 before
// anything is added to `pieces`.
int append_piece(const gx_te_chain& chain, std::span<const gx_te_coord> vertices, nlst*& pieces, double tol) {
    owned_chain piece;
    return gx_te_geo_copy_chain(chain, piece, false) && append_all(piece.coords, vertices) &&
           append_cleaned(piece, pieces, tol);
}
