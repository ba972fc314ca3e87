// What may happen to a result between formation and the host: re-forming its polygons, dissolving their holes, or
// dissolving all of it.
#include "engine/driver/postprocess.hpp"

#include "engine/core/chain_shape.hpp"
#include "engine/core/nested_run.hpp"
#include "engine/core/output.hpp"
#include "engine/encode/hole_dissolve.hpp"
#include "engine/noding/noding.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/fail.hpp"
#include "runtime/report.hpp"
#include "runtime/scope_guard.hpp"

namespace {

constexpr reporter report{"gx_te_func_assembly"};

// Gathers the vertices into a single chain and has gx_te_split_form_poly_cross cut it into
// `loops`. An exterior without vertices, a failed append and a failed cut all answer false.
bool cut_into_loops(st_path& exterior, owned_chain_list& loops) {
    const std::span<const st_coord> vertices = vertices_of(exterior);
    owned_chain ring(chain_type::path);
    for (const st_coord& vertex : vertices) {
        if (!append(ring.coords, gx_te_coord{vertex, 0})) return false;
    }
    return !vertices.empty() && gx_te_split_form_poly_cross(ring, loops.slot(), nullptr, engine_tolerance);
}

// Wraps the loop as a curve within a path, the form in which a polygon holds its rings. Each level
// is owned here until move_into hands it on, so a failure halfway frees what was built. Fewer than
// two coordinates count as a failure.
bool append_as_ring(const gx_te_chain& loop, nlst*& rings) {
    owned_curve curve;
    owned_path ring;
    return gx_te_geo_get_coords_list(loop, curve->coords, false) && count_of(curve->coords) >= 2 &&
           move_into(ring->curves, curve) && move_into(rings, ring);
}

// `keep` is cleared for a polygon whose holes cannot be dissolved.
bool tidy_polygon(st_polygon& polygon, uint32_t wanted, const gx_te_rules& rules, bool& keep) {
    // Re-forming goes first, so that the holes it cuts from the exterior are there when holes are
    // dissolved.
    if ((wanted & GX_TE_REFORM_OUTPUT_POLYGONS) && !gx_te_reform_polygon(polygon)) return false;
    int32_t status = GX_TE_STATUS_OK;
    if ((wanted & GX_TE_DISSOLVE_OUTPUT_HOLES) && !gx_te_islands_dissolve(polygon, rules, status, nullptr)) {
        return false;
    }
    // A status other than OK after a nonzero answer concerns this polygon alone: it is dropped and
    // the others go on.
    keep = status == GX_TE_STATUS_OK;
    return true;
}

bool tidy_polygons(spatialobject& geometry, gx_te_rules& rules) {
    // The runs nested in this one must not tidy their own results.
    const uint32_t wanted = std::exchange(rules.postprocess, 0);
    bool ok = try_prepare_geometry(geometry);
    remove_where<st_geometric_primitive>(geometry.primitives, [&](st_geometric_primitive& primitive) {
        bool keep = true;
        // After a first failure the remaining primitives are passed over and kept, as `keep`
        // starts out true.
        if (ok && primitive.type == VXGEO_POLYGON) ok = tidy_polygon(primitive.body.polygon, wanted, rules, keep);
        if (!keep) vxgeo_free_geometric_primitive(primitive);
        return !keep;
    });
    // Put back after a failure too, or a later call with these rules would find nothing to tidy.
    rules.postprocess = wanted;
    return ok && try_prepare_geometry(geometry);
}

}  // namespace

int gx_te_reform_polygon(st_polygon& polygon) {
    owned_chain_list loops;
    if (!cut_into_loops(polygon.exterior, loops)) return 0;
    if (loops.size() < 2) return 1;

    nlst* rings = nullptr;
    scope_guard free_rings([&] { vxgeo_free_path_list(rings); });
    size_t largest = 0;
    double largest_area = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        const double area = gx_te_geo_chain_area(loops[i]);
        if (area < 0) gx_te_geo_chain_reverse(loops[i]);
        // With areas 4, -9 and 9, `largest` goes 0, 1, 2: a tie goes to the later loop, and a
        // first loop without area still counts. Ring i is made from loop i, so the index holds for
        // `rings` as well.
        if (std::fabs(area) >= largest_area) {
            largest = i;
            largest_area = std::fabs(area);
        }
        if (!append_as_ring(loops[i], rings)) return 0;
    }

    // With the largest loop last, all before it are the new holes.
    const std::span<st_path> paths = elements<st_path>(rings);
    const std::span<st_path> from_largest = paths.subspan(largest);
    // With four loops and `largest` 1, the order 0 1 2 3 becomes 0 2 3 1.
    std::rotate(from_largest.begin(), from_largest.begin() + 1, from_largest.end());
    const std::span<st_path> holes = paths.first(paths.size() - 1);
    if (!append_all<st_path>(polygon.interiors, holes)) return 0;
    // The interiors hold these paths now, so the guard must not find them in `rings`. The swap
    // below leaves the old exterior there, to be freed with the list.
    std::ranges::fill(holes, blank_path);
    std::swap(polygon.exterior, paths.back());
    return 1;
}

int gx_te_func_abstract_output_wrapper(spatialobject* geometry, nlst* parents, void* host_rules) {
    if (!geometry || !host_rules) return report.engine_fault();
    gx_te_rules& rules = *static_cast<gx_te_rules*>(host_rules);
    if (postprocesses_output(rules) && !tidy_polygons(*geometry, rules)) return 0;
    return call_back<gx_te_output_function>(rules.output, geometry, parents);
}

// Dissolves the geometry in a nested run that writes into `dissolved`, then hands that on with the
// parents of the original. A geometry without primitives goes to the assembly as it is.
int gx_te_assembly_by_dissolve_method(spatialobject& geometry, nlst* parents, gx_te_rules& rules) {
    if (!has_primitives(&geometry)) return gx_te_assembly_method(geometry, parents, rules, rules.output);

    owned_geometry dissolved;
    dissolved->csid = geometry.csid;
    gx_te_func_output target{dissolved.get()};
    gx_te_rules nested;
    gx_te_rules_init(&nested);
    gx_te_func_abstract_set_rules(&nested, GX_TE_DISSOLVE, &target, 0, 0);
    // The nested rules start afresh: of the outer run's settings only `secondary` and `nested` are
    // carried over, and the csid is the geometry's.
    nested.csid = geometry.csid;
    nested.secondary = rules.secondary;
    nested.nested = rules.nested;

    owned_list<gx_te_pack> packs;
    if (!packs.append(make_pack(&geometry, 1, 1)) || !gx_te_func_abstract(packs.get(), &nested)) return 0;
    if (!gx_te_assembly_method(*dissolved, parents, rules, rules.output)) return 0;
    ++rules.stats.outputs[GX_TE_COUNT_GEOMETRIES];
    return 1;
}
