#include "engine/encode/feature.hpp"

#include "engine/core/chain_shape.hpp"
#include "engine/core/events.hpp"
#include "engine/core/output.hpp"
#include "engine/encode/adjust.hpp"
#include "engine/encode/buffer_encoders.hpp"
#include "engine/encode/clipping.hpp"
#include "engine/encode/hole_dissolve.hpp"
#include "engine/encode/primitive_encoders.hpp"
#include "engine/noding/noding.hpp"
#include "geometry/check.hpp"
#include "runtime/scope_guard.hpp"
#include "vxgeo/encode.h"

namespace {

constexpr int32_t temporary_list_size = 10;

// BUFFER_ALL is not among them: it buffers the union of its inputs in a later phase.
constexpr bool buffers_each_primitive(uint32_t primary) {
    return is_one_of(primary, GX_TE_BUFFER, GX_TE_BUFFER_SPLIT, GX_TE_BUFFER_OVERLAP);
}

// These hand each feature straight to the output callback.
constexpr bool passes_features_on(uint32_t primary) { return is_one_of(primary, GX_TE_LOADER, GX_TE_ADJUST); }

constexpr bool accepts_every_dimension(uint32_t primary) {
    return is_cutting(primary) || is_distance(primary) || needs_two_features(primary) || passes_features_on(primary) ||
           is_one_of(primary, GX_TE_INTERSECT_NODES, GX_TE_SYMMETRIC_DIFFERENCE, GX_TE_BREAK, GX_TE_CONVEX_HULL,
                     GX_TE_BOUNDARY);
}

constexpr bool relates_boundary(const gx_te_rules& rules, const gx_te_keys& keys) {
    return rules.primary == GX_TE_RELATE && is_second_operand(keys.side_id);
}

// What holds for all primitives of the feature in hand.
struct feature_context {
    gx_te_rules& rules;
    const gx_te_keys& keys;
    nlst* chains;
    adjust_table pairs{};
    bool dissolve_holes = false;
    // Where each primitive's chains wait until it is accepted; emptied after each, so that a feature of many small
    // primitives allocates one list, not one for each. Null: each primitive has a list of its own.
    owned_chain_list* pending = nullptr;
};

// ---- Checks. Each answers GX_TE_STATUS_OK or the reason to skip.

// The geometry is prepared. Also gives a feature with polygons its parent id.
int32_t gx_te_encode_check_geom(gx_te_rules& rules, const spatialobject* geometry, primitive_counts& counts) {
    if (!geometry) return GX_TE_ERROR_MISSING_GEOMETRY;
    counts = vxgeo_scan_geometry(*geometry);
    if (counts.total == 0) return GX_TE_ERROR_EMPTY_GEOMETRY;
    if (is_unset(geometry->llb)) return GX_TE_ERROR_NO_ENVELOPE;
    if (!mers_meet(envelope_of(*geometry), rules.extent)) return GX_TE_ERROR_OUTSIDE_EXTENT;
    if (counts.polygons > 0 && gx_te_geo_topology_accepts(GX_TE_TOPOLOGY_SURFACE, rules.topology)) {
        ++rules.stats.parent_ids;
    }
    return GX_TE_STATUS_OK;
}

// Also raises the dimension of the primitive's operand.
int32_t gx_te_encode_check_topology(gx_te_rules& rules, const st_geometric_primitive& primitive, int32_t side_id) {
    const uint32_t dimension = dimension_of(primitive);
    if (dimension == GX_TE_TOPOLOGY_ANY) return GX_TE_ERROR_UNKNOWN_TYPE;
    if (!gx_te_geo_topology_accepts(dimension, rules.topology) && !accepts_every_dimension(rules.primary)) {
        return GX_TE_ERROR_WRONG_DIMENSION;
    }
    raise_dimension(is_second_operand(side_id) ? rules.stats.dim_second : rules.stats.dim_first, dimension);
    return GX_TE_STATUS_OK;
}

int32_t gx_te_encode_check_cutter(const gx_te_rules& rules, const st_geometric_primitive& primitive, int32_t side_id) {
    const bool encloses = primitive.type == VXGEO_POLYGON && primitive.body.polygon.valid;
    if (is_cutting(rules.primary) && is_second_operand(side_id) && !encloses) return GX_TE_ERROR_OPEN_CUTTER;
    return GX_TE_STATUS_OK;
}

// ---- One primitive

int run_encoder(gx_te_encode& encode, st_geometric_primitive& primitive, const adjust_table& pairs) {
    const uint32_t primary = encode.rules->primary;
    if (buffers_each_primitive(primary)) return gx_te_encode_feature_buffer(encode, primitive);
    if (is_distance(primary) || is_one_of(primary, GX_TE_INTERSECT_NODES, GX_TE_CONVEX_HULL)) {
        return gx_te_encode_feature_expended(encode, primitive);
    }
    if (primary == GX_TE_BOUNDARY) take_last_pid(encode);
    if (primary == GX_TE_BOUNDARY || relates_boundary(*encode.rules, encode.keys)) {
        return gx_te_encode_feature_boundary(encode, primitive);
    }
    if (primary == GX_TE_LOADER) gx_te_encode_feature_loader(encode, primitive);
    if (primary == GX_TE_ADJUST) gx_te_encode_feature_adjust(encode, primitive, pairs);
    if (passes_features_on(primary)) return 1;

    if (is_cutting(primary) && !is_second_operand(encode.keys.side_id)) encode.cross_role = loop_role_keep_spikes;
    return gx_te_encode_feature_primitive(encode, primitive);
}

// The primitive's chains reach the target all together or, when it is refused, not at all.
int gx_te_encode_feature(const feature_context& context, st_geometric_primitive& primitive, nlst* target,
                         int32_t& status) {
    gx_te_rules& rules = context.rules;
    status = gx_te_encode_check_cutter(rules, primitive, context.keys.side_id);
    if (status != GX_TE_STATUS_OK) return 1;

    gx_te_encode encode;
    gx_te_encode_init(encode, rules, context.keys);
    if (context.pending) encode.pending = context.pending->release();
    const scope_guard release([&] {
        if (!context.pending) {
            gx_te_encode_free(encode);
            return;
        }
        // The list, which encoding may have created, goes back without the chains that were refused.
        context.pending->slot() = std::exchange(encode.pending, nullptr);
        context.pending->clear();
    });
    if (!run_encoder(encode, primitive, context.pairs)) return 0;
    status = encode.status;
    if (is_refused(encode) || (count_of(encode.pending) == 0 && !passes_features_on(rules.primary))) return 1;

    count_input(encode, GX_TE_COUNT_PRIMITIVES);
    gx_te_geo_mer_union(rules.stats.accumulated, envelope_of(primitive));
    return gx_te_encode_load_chains(encode.pending, target);
}

// RELATE must know where a line stops, which its pieces no longer show once they are cut and merged. So each end of
// each curve becomes a NODE with a linear parent.
int mark_line_ends(const feature_context& context, st_geometric_primitive& line) {
    gx_te_keys keys = context.keys;
    gx_te_parent_flag_set(keys.key, GX_TE_PARENT_LINEAR);
    const auto mark = [&](const st_coord& end) {
        st_geometric_primitive point{VXGEO_POINT, {.point = {end, nullptr}}, end, end};
        int32_t status = GX_TE_STATUS_OK;
        return gx_te_encode_feature({context.rules, keys, context.chains}, point, context.chains, status) != 0;
    };
    return for_each_curve(line, [&](const st_curve& curve) {
        return curve.closed || coords_of(curve).empty() ||
               (mark(coords_of(curve).front()) && mark(coords_of(curve).back()));
    });
}

// Buffer outlines are first formed into a geometry by a nested run, and that joins the main list.
int encode_through_nested_run(const feature_context& context, st_geometric_primitive& primitive, int32_t& status) {
    owned_chain_list temporary;
    const uint32_t crossings = context.rules.stats.self_crossings;
    if (!gx_te_geo_chain_list_init(&temporary.slot(), temporary_list_size) ||
        !gx_te_encode_feature(context, primitive, temporary.get(), status)) {
        return 0;
    }
    const bool searched_clean = context.rules.self_cross_check == 1 && context.rules.stats.self_crossings == crossings;
    return gx_te_buffer_output_geom(context.rules, context.keys, temporary.get(), context.chains, searched_clean);
}

int encode_primitive(const feature_context& context, st_geometric_primitive& primitive, int32_t& status) {
    gx_te_rules& rules = context.rules;
    status = gx_te_encode_check_topology(rules, primitive, context.keys.side_id);
    if (status == GX_TE_STATUS_OK && context.dissolve_holes && primitive.type == VXGEO_POLYGON &&
        !gx_te_islands_dissolve(primitive.body.polygon, rules, status)) {
        return 0;
    }
    if (status != GX_TE_STATUS_OK) return 1;
    if (buffers_each_primitive(rules.primary)) return encode_through_nested_run(context, primitive, status);
    if (!gx_te_encode_feature(context, primitive, context.chains, status)) return 0;
    const bool relates_line_interior = rules.primary == GX_TE_RELATE && !relates_boundary(rules, context.keys) &&
                                       dimension_of(primitive) == GX_TE_TOPOLOGY_LINEAR;
    return !relates_line_interior || status != GX_TE_STATUS_OK || mark_line_ends(context, primitive);
}

// ---- One feature

// Stops with a status when the host gives up on the feature; chains loaded before that stay.
int encode_primitives(const feature_context& context, spatialobject& geometry, bool& any_encoded, int32_t& status) {
    const bool filtering =
        gx_te_validate_filter(context.keys.filter) || context.keys.filter.drop[GX_TE_DROP_OPEN_HOLES];
    for (st_geometric_primitive& primitive : primitives_of(geometry)) {
        bool keep = true;
        if (filtering && !gx_te_filter_geom_check(primitive, context.keys.filter, keep)) return 0;
        if (!keep) {
            ++context.rules.stats.counts[GX_TE_COUNT_FILTERED];
            continue;
        }
        int32_t primitive_status = GX_TE_STATUS_OK;
        if (!encode_primitive(context, primitive, primitive_status)) return 0;
        if (primitive_status == GX_TE_STATUS_OK) {
            any_encoded = true;
        } else if (!host_tolerates(context.rules, primitive_status)) {
            status = primitive_status;
            break;
        }
    }
    return 1;
}

// The boundary is formed from all primitives together, because two lines that end at one point have none there.
int encode_related_boundary(const feature_context& context, spatialobject& geometry, bool& any_encoded,
                            int32_t& status) {
    owned_chain_list boundary;
    if (!gx_te_geo_chain_list_init(&boundary.slot(), temporary_list_size)) return 0;
    feature_context aside = context;
    aside.chains = boundary.get();
    return encode_primitives(aside, geometry, any_encoded, status) &&
           gx_te_boundary_output_geom(context.rules, context.keys, boundary.get(), context.chains);
}

int conclude_feature(const feature_context& context, spatialobject& geometry) {
    gx_te_rules& rules = context.rules;
    const bool second = is_second_operand(context.keys.side_id);
    ++rules.stats.features;
    ++rules.stats.counts[second ? GX_TE_COUNT_SECOND_FEATURES : GX_TE_COUNT_FIRST_FEATURES];

    if (rules.primary == GX_TE_BUFFER_SPLIT) return gx_te_buffer_output(rules, context.chains);
    if (!passes_features_on(rules.primary)) return 1;
    parent_list parents;
    return parents.append(context.keys.key) && gx_te_assembly_method(geometry, parents.get(), rules, rules.output);
}

bool find_holes_to_dissolve(const spatialobject& geometry, const gx_te_rules& rules, bool& found) {
    if (!(rules.postprocess & GX_TE_DISSOLVE_INPUT_HOLES)) return true;
    for (const st_geometric_primitive& primitive : primitives_of(geometry)) {
        if (found || primitive.type != VXGEO_POLYGON) continue;
        if (!holes_need_dissolving(primitive.body.polygon, rules, found)) return false;
    }
    return true;
}

// Points `working` at the input itself or, where encoding would change it or give it away, at a copy.
bool choose_working_geometry(const input_feature& feature, feature_context& context, owned_geometry& copy,
                             spatialobject*& working) {
    const gx_te_rules& rules = context.rules;
    const auto make_copy = [&] {
        if (working == copy.get()) return true;
        copy = geometry_like(*feature.geometry);
        working = copy.get();
        return std::ranges::all_of(primitives_of(*feature.geometry),
                                   [&](const auto& primitive) { return append_prepared_copy(primitive, *copy); });
    };
    working = feature.geometry;
    if (is_active_clip(feature.clip) && !(make_copy() && gx_te_encode_clipping(rules, *copy, *feature.clip))) {
        return false;
    }
    if (feature.window) {
        owned_geometry within;
        bool changed = false;
        if (!copy_within_window(*working, *feature.window, within, changed)) return false;
        if (changed) {
            copy = std::move(within);
            working = copy.get();
        }
    }
    if (!find_holes_to_dissolve(*working, rules, context.dissolve_holes)) return false;
    const bool repairs = feature.keys.filter.drop[GX_TE_DROP_OPEN_HOLES] != 0;
    return !(context.dissolve_holes || repairs || passes_features_on(rules.primary)) || make_copy();
}

// The centroid that preparing a geometry with derived centroids gives the primitive; a point has none of its own.
const st_coord* centroid_of(const st_geometric_primitive& primitive) {
    switch (primitive.type) {
        case VXGEO_CURVE: return &primitive.body.curve.centroid;
        case VXGEO_PATH: return &primitive.body.path.centroid;
        case VXGEO_POLYGON: return &primitive.body.polygon.centroid;
        default: return nullptr;
    }
}

// Whether the geometry carries what preparing it would give: its envelopes and, where they are derived, its
// centroids. Preparing is idempotent, and every geometry that is read, built or formed is prepared before use, so such
// a geometry is prepared already, and a large ring is not measured and checked again on each call. A primitive
// appended since has no envelope, and is caught.
bool is_prepared(const spatialobject& geometry, centroid_choice centroids) {
    const bool derives = centroids == centroid_choice::derive;
    if (is_unset(geometry.llb) || (derives && is_unset(geometry.centroid))) return false;
    return std::ranges::none_of(primitives_of(geometry), [&](const st_geometric_primitive& primitive) {
        const st_coord* centroid = centroid_of(primitive);
        return is_unset(primitive.llb) || (derives && centroid && is_unset(*centroid));
    });
}

// Puts the input's own width, if it has one, into the rules, and checks whichever holds.
bool install_buffer_width(gx_te_rules& rules, const gx_te_keys& keys) {
    if (rules.per_feature_buffer == 1 && keys.buffer.mode == GX_TE_WIDTH_OF_INPUT) rules.buffer.widths = keys.buffer;
    return gx_te_buffer_verify(rules.buffer, rules.tol.same_tol) || abort_run(rules, GX_TE_ERROR_BAD_BUFFER_WIDTH);
}

// Whether every point lies within reach. The test takes x and y at once and has no early way out, which costs less
// along a long line than the branches that would take it.
bool all_within_reach(std::span<const st_coord> points) {
    using pair_bits = int64_t __attribute__((vector_size(2 * sizeof(int64_t))));
    constexpr plane_pair reach = {far_away, far_away};
    pair_bits near = {-1, -1};
    for (const st_coord& point : points) {
        const plane_pair at = {std::fabs(point.x), std::fabs(point.y)};
        near &= at <= reach;  // false for a coordinate that is no number
    }
    return near[0] != 0 && near[1] != 0;
}

}  // namespace

bool is_within_reach(const spatialobject& geometry) {
    return std::ranges::all_of(primitives_of(geometry), [&](st_geometric_primitive& primitive) {
        if (primitive.type == VXGEO_POINT) {
            return is_unset(primitive.llb) || all_within_reach({&primitive.body.point.coord, 1});
        }
        return for_each_curve(primitive,
                              [&](const st_curve& curve) { return all_within_reach(ready_vertices(curve)); });
    });
}

bool append_prepared_copy(const st_geometric_primitive& primitive, spatialobject& geometry) {
    if (!vxgeo_util_append_primitive_to_list(primitive, geometry.primitives)) return false;
    st_geometric_primitive& copy = primitives_of(geometry).back();
    copy.llb = primitive.llb;
    copy.urt = primitive.urt;
    return true;
}

int encode_input_feature(const input_feature& feature, gx_te_rules& rules, nlst* chains,
                         point_buffer_batch& point_buffers, int32_t& status) {
    if (!announce_progress(rules)) return 0;
    if (has_primitives(feature.geometry)) {
        // An input keeps its stroke: a run in a frame near its inputs moved it there exactly.
        if (!is_prepared(*feature.geometry, feature.centroids) &&
            !try_prepare_geometry(*feature.geometry, feature.centroids, {}, stroke_choice::keep)) {
            return 0;
        }
        // Skipping such an input would pass off the overlay of the others as the answer.
        if (!is_within_reach(*feature.geometry)) return encode_report.engine_fault();
    }
    primitive_counts counts{};
    status = gx_te_encode_check_geom(rules, feature.geometry, counts);
    if (status != GX_TE_STATUS_OK) return 1;
    feature.keys.key.word = 0;
    gx_te_tol_vect_verify(feature.keys.tol, rules, true);

    owned_chain_list pending;
    feature_context context{rules, feature.keys, chains};
    context.pending = &pending;
    owned_geometry copy;
    spatialobject* working;
    if (!choose_working_geometry(feature, context, copy, working)) return 0;

    const scope_guard restore_width([&, widths = rules.buffer.widths] { rules.buffer.widths = widths; });
    if (buffers_each_primitive(rules.primary) && !install_buffer_width(rules, feature.keys)) return 0;
    if (rules.primary == GX_TE_BUFFER && !point_buffers.admit(counts.points == counts.total, rules, chains)) return 0;
    if (rules.primary == GX_TE_ADJUST) context.pairs = make_adjust_table(feature.adjust_pairs);
    if (is_distance(rules.primary) || rules.primary == GX_TE_BOUNDARY) ++rules.stats.parent_ids;

    bool any_encoded = false;
    const auto encode = relates_boundary(rules, feature.keys) ? encode_related_boundary : encode_primitives;
    if (!encode(context, *working, any_encoded, status)) return 0;
    return status != GX_TE_STATUS_OK || !any_encoded || conclude_feature(context, *working);
}

int encode_lone_feature(const input_feature& feature, gx_te_rules& rules, nlst* chains, int32_t& status) {
    point_buffer_batch point_buffers;
    return encode_input_feature(feature, rules, chains, point_buffers, status) && point_buffers.settle(rules, chains);
}

int gx_te_chains_from_geometry(spatialobject* geometry, gx_te_rules* rules, gx_te_keys* keys, gx_te_chain_list* chains,
                               nlst* extra, const gx_te_clip* clip, int32_t* status) {
    if (!rules || !chains || !status || !keys) return encode_report.engine_fault();
    return encode_lone_feature({geometry, *keys, extra, clip}, *rules, chains, *status);
}
