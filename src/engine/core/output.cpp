// The way of a result from a formation stage to the host: the hand-over, and the two standard receivers.
#include "engine/core/output.hpp"

#include "engine/core/parents.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/fail.hpp"
#include "runtime/report.hpp"
#include "runtime/scope_guard.hpp"
#include "runtime/sort.hpp"

namespace {

// Prepares a finished geometry, splits it if the mixture mode asks for that, and passes it to the
// run's callback. Of the two receivers, one gathers results in a single geometry and the other
// appends each as a pack with a parent for its key. Both take over the primitives they keep, so
// the sender frees only what is left. A caller first describes target and filter in a
// gx_te_func_output, then sets the rules with the matching list mode; descriptor and target must
// outlive the run.
constexpr reporter report{"gx_te_func_assembly"};
constexpr reporter report_assembly{"gx_te_util"};

// A point counts as a mixture even on its own.
bool is_mixed(const primitive_counts& counts) {
    return counts.points > 0 || (counts.polygons > 0 && counts.curves + counts.paths > 0);
}

// How many of the first primitives go into one geometry.
size_t part_size(std::span<const st_geometric_primitive> sorted, uint32_t mode) {
    // Counts on equal types lying together: three curves ahead of two polygons give 3.
    const int32_t type = sorted.front().type;
    if (mode == GX_TE_MIXTURE_BY_PRIMITIVE || type == VXGEO_POINT) return 1;
    return std::ranges::find_if(sorted, [&](const auto& other) { return other.type != type; }) - sorted.begin();
}

// Appends a geometry like `whole` that takes over just these primitives, and leaves blanks in their place.
bool split_off(const spatialobject& whole, std::span<st_geometric_primitive> primitives,
               owned_list<spatialobject>& split) {
    spatialobject part = whole;
    part.primitives = nullptr;
    part.centroid = unset_coord;
    if (!append_all<st_geometric_primitive>(part.primitives, primitives) || !split.append(part)) {
        // Only the list goes; what its records own still belongs to the whole, which is not
        // blanked yet.
        discard_list(part.primitives);
        return false;
    }
    // The part owns the contents from here on. Blanks keep the whole from freeing them a second
    // time, even when the preparation below fails.
    std::ranges::fill(primitives, primitive_of(blank_point));
    return try_prepare_geometry(split.back());
}

bool has_envelope(const st_geometric_primitive& primitive) { return !is_unset(primitive.llb); }

void widen_envelope(spatialobject& geometry, const st_geometric_primitive& primitive) {
    st_coord &low = geometry.llb, &high = geometry.urt;
    low.x = std::min(low.x, primitive.llb.x);
    low.y = std::min(low.y, primitive.llb.y);
    high.x = std::max(high.x, primitive.urt.x);
    high.y = std::max(high.y, primitive.urt.y);
    if (!has_z(primitive.urt)) return;
    // Must come before high.z changes, for has_z(high) asks whether the geometry had heights so
    // far. If not, low.z holds nothing to compare with.
    low.z = has_z(high) ? std::min(low.z, primitive.llb.z) : primitive.llb.z;
    high.z = std::max(high.z, primitive.urt.z);
}

// The default argument is evaluated where the call stands, so a fault is reported under the
// caller's name. The filter is copied, the target only pointed to.
bool describe_output(gx_te_func_output* output, void* target, const gx_te_filter* filter,
                     const char* function = __builtin_FUNCTION()) {
    if (!output || !target) return report.engine_fault(function);
    *output = {target, filter ? *filter : gx_te_filter{}};
    return true;
}

}  // namespace

int gx_te_assembly_check_mixture(bool& skipped, spatialobject& geometry, uint32_t mode,
                                 owned_list<spatialobject>& split) {
    skipped = false;
    if (mode == GX_TE_MIXTURE_KEEP || !has_primitives(&geometry)) return 1;
    if (mode != GX_TE_MIXTURE_BY_PRIMITIVE && !is_mixed(vxgeo_scan_geometry(geometry))) return 1;
    if (mode == GX_TE_MIXTURE_SKIP) {
        skipped = true;
        report_assembly.engine_fault("<Mixture of types not allowed - Output object skipped>");
        return 1;
    }

    std::span<st_geometric_primitive> rest = primitives_of(geometry);
    // Brings equal types together for part_size and keeps their order. Two points and three
    // polygons then give three geometries, or five by primitive.
    sort_stably(rest, [](const auto& a, const auto& b) { return a.type < b.type; });
    while (!rest.empty()) {
        const size_t size = part_size(rest, mode);
        if (!split_off(geometry, rest.first(size), split)) return 0;
        rest = rest.subspan(size);
    }
    discard_list(geometry.primitives);
    return 1;
}

int gx_te_assembly_method(spatialobject& geometry, nlst* parents, const gx_te_rules& rules,
                          const gx_te_callback& output, simple_exteriors simple) {
    if (!output.fn) return 1;
    if (!try_prepare_geometry(geometry, centroid_choice::derive, simple)) return 0;
    gx_te_parent_most_common(parents);

    owned_list<spatialobject> split;
    // Set up before the split, so that parts made ahead of a failure are freed too. A receiver
    // that keeps a part's primitives must take them out during the call.
    const scope_guard free_parts([&] {
        for (spatialobject& part : split) vxgeo_free_geometry(&part);
    });
    bool skipped;
    if (!gx_te_assembly_check_mixture(skipped, geometry, rules.mixture, split)) return 0;
    if (skipped) return 1;

    const auto accepted = [&](spatialobject& result) {
        return call_back<gx_te_output_function>(output, &result, parents) == 1;
    };
    // The parts go out in turn with the same parents, and the first one refused ends the delivery.
    return split.empty() ? accepted(geometry) : std::ranges::all_of(split, accepted);
}

bool move_primitives(spatialobject& target, spatialobject& source) {
    // Taking over the whole list needs no new memory and leaves the source null, so the append is
    // passed over.
    if (!target.primitives) std::swap(target.primitives, source.primitives);
    if (source.primitives && !append_all<st_geometric_primitive>(target.primitives, primitives_of(source))) {
        return false;
    }
    discard_list(source.primitives);
    return true;
}

// The centroid that preparing the target would give it once it holds all of the prepared result, found without
// reading a vertex; its envelope would be the result's. Empty when the vertices are needed after all.
std::optional<st_coord> centroid_on_taking_over(const spatialobject& target, const spatialobject& result) {
    if (has_primitives(&target) || target.ogc_type != VXGEO_OGC_NONE) return std::nullopt;
    return is_unset(target.centroid) ? derived_centroid(result) : target.centroid;
}

bool absorb_output(spatialobject& target, spatialobject& result, bool altered) {
    if (!has_primitives(&result)) return true;
    // Has to be asked before the move, since a target that holds primitives gets no answer.
    if (const auto centroid = altered ? std::nullopt : centroid_on_taking_over(target, result)) {
        if (!move_primitives(target, result)) return false;
        target.llb = result.llb;
        target.urt = result.urt;
        target.centroid = *centroid;
        return true;
    }
    const size_t old_count = primitives_of(target).size();
    if (!move_primitives(target, result)) return false;

    // The first arrival fixes the centroid, and an OGC type depends on all the content.
    const auto arrivals = primitives_of(target).subspan(old_count);
    // In the remaining case only the arrivals are looked at: three primitives added to a thousand
    // cost three envelopes. An x range of 2 to 5 that receives 4 to 9 becomes 2 to 9.
    if (old_count == 0 || is_unset(target.llb) || target.ogc_type != VXGEO_OGC_NONE ||
        !std::ranges::all_of(arrivals, has_envelope)) {
        return try_prepare_geometry(target);
    }
    for (const st_geometric_primitive& primitive : arrivals) widen_envelope(target, primitive);
    return true;
}

int gx_te_func_abstract_output_geom_method(spatialobject* geometry, nlst*, void* output) {
    const auto* described = static_cast<const gx_te_func_output*>(output);
    if (!geometry || !described || !described->target) return report.engine_fault();
    // A filter that drops or repairs anything changes the result after its preparation.
    return gx_te_filter_geom_out(*geometry, described->filter) &&
           absorb_output(*static_cast<spatialobject*>(described->target), *geometry,
                         gx_te_validate_filter(described->filter));
}

int gx_te_func_abstract_output_list_method(spatialobject* geometry, nlst* parents, void* output) {
    const auto* described = static_cast<const gx_te_func_output*>(output);
    if (!geometry || !described || !described->target) return report.engine_fault();
    if (!gx_te_filter_geom_out(*geometry, described->filter)) return 0;
    if (!has_primitives(geometry)) return 1;

    // Shares the primitives until the geometry is reset below. Resetting only after the append
    // leaves them with the sender if it fails, and with the pack alone if it succeeds.
    gx_te_pack pack{.keys = make_keys(), .geometry = *geometry};
    if (count_of(parents) > 0) pack.keys.key = parents_in(parents).front();
    if (!append(*static_cast<nlst**>(described->target), pack)) return 0;
    gx_te_spatialobject_init(*geometry, geometry->csid);
    return 1;
}

// The receiver reads the target back as a list pointer, so this descriptor needs list mode 1, and
// the one for a geometry any other value.
int gx_te_func_abstract_set_output_list(gx_te_func_output* output, nlst** target, const gx_te_filter* filter) {
    return describe_output(output, target, filter);
}

int gx_te_func_abstract_set_output_geom(gx_te_func_output* output, spatialobject* target, const gx_te_filter* filter) {
    return describe_output(output, target, filter);
}

// Other values for the fields set here must be assigned afterwards. A null descriptor passes and
// is reported only when a result arrives.
int gx_te_func_abstract_set_rules(gx_te_rules* rules, uint32_t primary, gx_te_func_output* output, int list_mode,
                                  int events) {
    if (!rules) return report.engine_fault();
    rules->primary = primary;
    rules->output = make_callback(
        list_mode == 1 ? gx_te_func_abstract_output_list_method : gx_te_func_abstract_output_geom_method, output);
    rules->eafs = {};
    // Points into these very rules, so a copy of them still traces into this record, which has to
    // stay in place.
    rules->event = make_callback(events == 1 ? gx_te_func_abstract_event_method : nullptr, &rules->trace);
    rules->error = make_callback(gx_te_func_abstract_error_method, nullptr);
    rules->postprocess = GX_TE_DISSOLVE_INPUT_HOLES;
    rules->linearize = 1;
    return 1;
}
