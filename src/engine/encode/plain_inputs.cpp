/*
 * Two passes over the same walk of the packs' geometries: the first decides whether every input
 * can be used unchanged, the second builds one chain per point, line or ring.
 * are_plain_distance_inputs must have answered true before plain_chains::make runs, because make
 * dereferences each pack's geometry and ignores refusals while counting. make sizes the vertex
 * store, the views and the chain list first, then fills them in walk order, so each chain refers
 * to a view and each view to its stretch of the store. Tolerances are worked out per pack in both
 * passes from the same keys and rules.
 */
#include "engine/encode/plain_inputs.hpp"

#include <optional>

#include "cogo/tolerance.hpp"
#include "engine/core/chain_shape.hpp"
#include "engine/core/output.hpp"
#include "engine/encode/clipping.hpp"
#include "engine/encode/encoding.hpp"
#include "engine/encode/feature.hpp"
#include "engine/encode/hole_dissolve.hpp"
#include "engine/noding/clean_points.hpp"

namespace {

// The vertices of a point, a line or a ring, and the type of chain that encoding starts it as.
struct vertex_list {
    std::span<const st_coord> points;
    chain_type type;
};

// Vertices are taken in stored order, so a curve flagged as reversed is turned down rather than
// read backwards.
std::optional<std::span<const st_coord>> polyline_of(const st_curve& curve) {
    if (curve.kind != VXGEO_POLYLINE || curve.direction == VXGEO_REVERSE) return std::nullopt;
    return coords_of(curve);
}

std::optional<std::span<const st_coord>> polyline_of(const st_path& path) {
    if (!is_one_polyline(path)) return std::nullopt;
    return polyline_of(curves_of(path).front());
}

// Calls visit(list) for each vertex list of the geometry in the order encoding takes them. False when one of them is
// not a plain point or polyline, or visit answers false.
template <class Visit>
bool for_each_vertex_list(const spatialobject& geometry, Visit visit) {
    // An empty optional ends the walk before visit is called, so visit can dereference nothing
    // that is missing.
    const auto visit_line = [&](const std::optional<std::span<const st_coord>>& line) {
        return line && visit(vertex_list{*line, chain_type::path});
    };
    // The walk stops at the first refusal, and visit may by then have seen earlier lists. A
    // polygon gives its exterior before its holes.
    return std::ranges::all_of(primitives_of(geometry), [&](const st_geometric_primitive& primitive) {
        const auto& body = primitive.body;
        switch (primitive.type) {
            case VXGEO_POINT: return visit(vertex_list{{&body.point.coord, 1}, chain_type::node});
            case VXGEO_CURVE: return visit_line(polyline_of(body.curve));
            case VXGEO_PATH: return visit_line(polyline_of(body.path));
            case VXGEO_POLYGON:
                return visit_line(polyline_of(body.polygon.exterior)) &&
                       std::ranges::all_of(holes_of(body.polygon),
                                           [&](const st_path& hole) { return visit_line(polyline_of(hole)); });
            default: return false;
        }
    });
}

// The input's tolerances as its encoding would see them.
gx_te_tol verified_tolerances(const gx_te_keys& keys, const gx_te_rules& rules) {
    // Verification gets a copy of the rules, so nothing it does to them reaches the run.
    gx_te_rules scratch = rules;
    gx_te_tol tol = keys.tol;
    gx_te_tol_vect_verify(tol, scratch, true);
    return tol;
}

// Encoding closes a line that ends within the same-point tolerance of its start by moving its last vertex there.
bool stays_as_it_is(const vertex_list& list, double same_tol) {
    // A node has a single vertex and would fail the size test below.
    if (list.type == chain_type::node) return true;
    const std::span<const st_coord> points = list.points;
    if (points.size() < 2 || points.size() > max_chain_points) return false;
    const st_coord &first = points.front(), &last = points.back();
    // With a tolerance of 0.01, a line of five vertices ending 0.004 from its start is not plain,
    // but one ending exactly there is. A line of two vertices is exempt, however short.
    const bool closes_nearly = points.size() > 2 && same_fuzzy_point(first, last, same_tol);
    // Height counts too: a ring whose ends agree in x and y but differ in z is not plain.
    return !closes_nearly || (same_xy(first, last) && first.z == last.z);
}

// Encoding would first dissolve the holes of a polygon that overlap.
bool keeps_its_holes(const spatialobject& geometry, const gx_te_rules& rules) {
    if (!(rules.postprocess & GX_TE_DISSOLVE_INPUT_HOLES)) return true;
    return std::ranges::none_of(primitives_of(geometry), [&](const st_geometric_primitive& primitive) {
        bool needed = false;
        // A failed check counts like a needed dissolve, so doubt sends the polygon to the full
        // encoding.
        return primitive.type == VXGEO_POLYGON &&
               (!holes_need_dissolving(primitive.body.polygon, rules, needed) || needed);
    });
}

bool is_plain_geometry(const spatialobject& geometry, const gx_te_rules& rules, double same_tol) {
    if (!has_primitives(&geometry) || is_unset(geometry.llb)) return false;
    if (!mers_meet(envelope_of(geometry), rules.extent) || !is_within_reach(geometry)) return false;
    if (!keeps_its_holes(geometry, rules)) return false;
    return for_each_vertex_list(geometry, [&](const vertex_list& list) { return stays_as_it_is(list, same_tol); });
}

bool is_plain_pack(gx_te_pack& pack, const gx_te_rules& rules) {
    const spatialobject* geometry = geometry_of(pack);
    const gx_te_keys& keys = pack.keys;
    if (!geometry || pack.free_after == 1 || pack.extra || is_active_clip(&pack.clip)) return false;
    if (gx_te_validate_filter(keys.filter) || keys.filter.drop[GX_TE_DROP_OPEN_HOLES]) return false;
    const gx_te_tol tol = verified_tolerances(keys, rules);
    // The verified tolerances are used here, not those in the keys, so that the decision matches
    // what make later applies.
    return !thins_vertices(tol) && is_plain_geometry(*geometry, rules, tol.same_tol);
}

// A list that borrows its elements.
nlst view_of(std::span<gx_te_coord> vertices) {
    const auto count = static_cast<uint32_t>(vertices.size());
    return {sizeof(gx_te_coord), count, 1, count, vertices.data(), nullptr};
}

}  // namespace

bool are_plain_distance_inputs(nlst* packs, const gx_te_rules& rules) {
    const bool sets_z = is_one_of(rules.zcrd.mode, GX_TE_Z_SET_ALL, GX_TE_Z_SET_MATCHING);
    if (rules.primary != GX_TE_DISTANCE || sets_z) return false;
    const std::span<gx_te_pack> all = elements<gx_te_pack>(packs);
    // all_of is true for no elements, so an empty list of packs is refused separately.
    return !all.empty() && std::ranges::all_of(all, [&](gx_te_pack& pack) { return is_plain_pack(pack, rules); });
}

plain_chains::~plain_chains() {
    // Cleaning a ring that folds back on itself leaves it parent lists, even empty ones.
    for (gx_te_chain& chain : chains_after_sentinel(chains_.get())) {
        discard_list(chain.right);
        discard_list(chain.left);
    }
}

bool plain_chains::make(nlst* packs, gx_te_rules& rules) {
    const std::span<gx_te_pack> all = elements<gx_te_pack>(packs);
    uint64_t vertices = 0, lists = 0;
    for (gx_te_pack& pack : all) {
        // The visitor never refuses and the inputs are plain, so the answer carries nothing.
        std::ignore = for_each_vertex_list(*geometry_of(pack), [&](const vertex_list& list) {
            vertices += list.points.size();
            ++lists;
            return true;
        });
    }
    // The views point into the store, and the chains at the views: neither may move once filled.
    if (!store_.resize_uninitialised(vertices) || !views_.resize_uninitialised(lists) ||
        !chains_.reserve(lists + first_chain_row) || !gx_te_geo_chain_universal_init(chains_.get())) {
        return encode_report.engine_memory();
    }

    // Both positions advance just as the first pass counted: lists of 1, 5 and 4 vertices take
    // places 0, 1 to 5 and 6 to 9.
    size_t next_vertex = 0, next_view = 0;
    int32_t feature = 0;
    for (gx_te_pack& pack : all) {
        const gx_te_tol tol = verified_tolerances(pack.keys, rules);
        const bool fixed = tol.mode == GX_TE_TOL_EXACT || rules.no_tolerance == 1;
        const int32_t side_id = pack.keys.side_id;
        // Ids count packs from 1 and are negative for the second operand: packs of the first,
        // second and first operand get 1, -2 and 3. All chains of one pack share its id.
        const int32_t pid = is_second_operand(side_id) ? -(++feature) : ++feature;
        const bool made = for_each_vertex_list(*geometry_of(pack), [&](const vertex_list& list) {
            const std::span<gx_te_coord> own = store_.span().subspan(next_vertex, list.points.size());
            next_vertex += own.size();
            gx_te_geo_locate_vertices(list.type, list.points, own, fixed ? 0 : tol.end_tol, fixed ? 0 : tol.vertex_tol);
            nlst& view = views_[next_view++] = view_of(own);

            gx_te_chain chain;
            chain.type = list.type;
            chain.pid = pid;
            chain.lookup = chain.lookup_max = side_id;
            chain.adjuster = tol.mode;
            chain.coords = &view;
            if (!gx_te_cluster_clean_points(chain, true, engine_tolerance)) return false;
            // A chain that cleaning leaves dead is not appended, though its view and vertices keep
            // their places.
            return !is_live(chain) || chains_.append(chain);
        });
        if (!made) return encode_report.engine_memory();
    }
    // The magnitude of the last id, which equals the number of packs, whatever the signs.
    rules.stats.parent_ids = static_cast<uint32_t>(feature);
    return true;
}
