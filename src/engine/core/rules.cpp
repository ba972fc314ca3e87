// The defaults of the records that describe a run, and the verification that makes a host's settings consistent.
#include "engine/core/rules.hpp"

#include <tuple>

#include "cogo/tolerance.hpp"
#include "engine/core/events.hpp"
#include "engine/core/nested_run.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "vxgeo/te_cogo.h"

namespace {

// Fills records with defaults and later corrects them in place. An init function overwrites the
// whole record, so it comes before the host sets its own fields, and gx_te_rules_verify then makes
// the result consistent. Within it same_tol is settled first, since the other tolerances and the
// buffer widths are measured against it. set_up verifies once more when the inputs are known, so
// each step has to accept its own result.
constexpr reporter report{"gx_te_util"};

constexpr uint32_t least_arc_points = 3;
// A length or distance cannot be negative, so -1 stays distinct from a measured 0.
constexpr double not_measured = -1;

// All four sit on the floor that gx_te_tol_verify enforces, so only an exact or no_tolerance run
// changes them.
constexpr gx_te_tol default_tol{.end_tol = engine_tolerance,
                                .vertex_tol = engine_tolerance,
                                .third_tol = engine_tolerance,
                                .same_tol = engine_tolerance};

constexpr gx_te_buffer_width default_widths{.ellipse_mode = GX_TE_COGO_STROKE_BY_SWEEP};

constexpr gx_te_buffer default_buffer{
    .widths = default_widths, .negative_allowed = 1, .arc_points = vxgeo_arc_densify() / 2, .buffer_option = 1};

constexpr gx_te_zcrd default_zcrd{GX_TE_Z_KEEP, VXGEO_ZNULL, VXGEO_ZNULL};

// The box starts inside out, its minimum at 1e100 and its maximum at -1e100, so taking the min and
// max with a first extent yields just that extent.
constexpr gx_te_statistics default_statistics{
    .accumulated = {far_away, far_away, VXGEO_ZNULL, -far_away, -far_away, VXGEO_ZNULL},
    .max_tol = engine_tolerance,
    .min_segment = not_measured,
    .max_chain_length = not_measured,
    .min_distance = not_measured,
    .max_distance = not_measured,
};

constexpr gx_te_rules default_rules{
    .extent = whole_plane,
    .secondary = GX_TE_SECONDARY_LINEAR,
    .self_cross_check = 1,
    .path_mode = 1,
    .per_feature_buffer = 1,
    .keep_line_direction = 1,
    .reconnect_lines = 1,
    .buffer = default_buffer,
    .zcrd = default_zcrd,
    .tol = default_tol,
    .stats = default_statistics,
    .chain_list_size = 100,
};

constexpr gx_te_keys default_keys{.side_id = first_operand, .tol = default_tol, .buffer = default_widths};

// Assigns the whole record, so whatever an old one owned is lost, not freed. The default argument
// is evaluated at the call, so a null pointer is reported under the name of the init function that
// was called.
template <class Record>
bool initialise(Record* record, const Record& defaults, const char* function = __builtin_FUNCTION()) {
    if (!record) return report.engine_fault(function);
    *record = defaults;
    return true;
}

// A NaN becomes the floor.
void raise_to(double& value, double floor) { value = std::max(floor, value); }

// The switches and the secondary code that an operator implies.
void complete_for_operator(gx_te_rules& rules) {
    switch (rules.primary) {
        case GX_TE_DISSOLVE:
            // The default GX_TE_SECONDARY_LINEAR is neither of these two, so a dissolve with an
            // untouched secondary code becomes an incursion.
            if (!is_one_of(rules.secondary, GX_TE_SECONDARY_DISCARD, GX_TE_SECONDARY_EXCURSION)) {
                rules.secondary = GX_TE_SECONDARY_INCURSION;
            }
            rules.dissolve = 1;
            break;
        case GX_TE_ERASE_IN:
        case GX_TE_DIFFERENCE: rules.intersect_mode = 0; break;
        case GX_TE_INTERSECT: rules.intersect_mode = 1; break;
        case GX_TE_BUFFER:
        case GX_TE_BUFFER_SPLIT:
            rules.secondary = GX_TE_SECONDARY_EXCURSION;
            raise_to(rules.tol.min_area, negligible_area);
            break;
        case GX_TE_BUFFER_ALL:
            rules.per_feature_buffer = 0;
            raise_to(rules.tol.min_area, negligible_area);
            break;
        case GX_TE_UNCLOSED: rules.topology = GX_TE_TOPOLOGY_SURFACE; break;
        case GX_TE_CONVEX_HULL: rules.convex_hull = 1; break;
        case GX_TE_ADJUST: rules.postprocess = 0; [[fallthrough]];
        case GX_TE_LOADER: rules.no_tolerance = rules.no_touch = 1; break;
        default: break;
    }
}

}  // namespace

int gx_te_rules_init(gx_te_rules* rules) {
    if (!initialise(rules, default_rules)) return 0;
    // Points into the record itself: a copy of the rules still carries the address of the first
    // record's trace, which must then outlive the copy's use of it.
    rules->event.data = &rules->trace;
    return 1;
}

int gx_te_extent_init(mer* extent) { return initialise(extent, whole_plane, "gx_te_work_extent_init"); }
int gx_te_tol_init(gx_te_tol* tol) { return initialise(tol, default_tol); }
int gx_te_buffer_width_init(gx_te_buffer_width* widths) { return initialise(widths, default_widths); }
int gx_te_buffer_init(gx_te_buffer* buffer) { return initialise(buffer, default_buffer); }
int gx_te_zcrd_init(gx_te_zcrd* zcrd) { return initialise(zcrd, default_zcrd); }
int gx_te_statistics_init(gx_te_statistics* stats) { return initialise(stats, default_statistics); }
int gx_te_callback_init(gx_te_callback* callback) { return initialise(callback, gx_te_callback{}); }
int gx_te_keys_init(gx_te_keys* keys) { return initialise(keys, default_keys); }

int gx_te_filter_geom_init(gx_te_filter* filter, uint32_t value) {
    if (!filter) return report.engine_fault();
    std::ranges::fill(filter->drop, value);
    return 1;
}

void gx_te_statistics_counter_init(uint32_t (&counters)[GX_TE_COUNTERS]) { std::ranges::fill(counters, 0); }

int gx_te_pack_init(gx_te_pack* pack) {
    if (!initialise(pack, gx_te_pack{.keys = default_keys})) return 0;
    gx_te_spatialobject_init(pack->geometry, 0);
    return 1;
}

// Frees only the embedded geometry. The geometry referred to and the extra data are not freed
// here, only forgotten; with by_pointer still 1, geometry_of then gives null.
int gx_te_pack_free(gx_te_pack* pack) {
    if (!pack) return report.engine_fault();
    vxgeo_free_geometry(&pack->geometry);
    pack->geometry_pointer = nullptr;
    pack->extra = nullptr;
    return 1;
}

gx_te_keys make_keys(int32_t id, int32_t subid, int32_t side_id) {
    gx_te_keys keys = default_keys;
    keys.key = {id, subid, 0};
    keys.side_id = side_id;
    return keys;
}

gx_te_pack make_pack(spatialobject* geometry, int32_t id, int32_t subid, int32_t side_id) {
    gx_te_pack pack{.keys = make_keys(id, subid, side_id), .by_pointer = 1, .geometry_pointer = geometry};
    gx_te_spatialobject_init(pack.geometry, 0);
    return pack;
}

// Tolerances, output callback and statistics come over from the outer run as they stand. The
// extent and the event are reset, so the nested run is not bound to the outer window and does not
// carry the outer event callback.
gx_te_rules nested_rules(const gx_te_rules& outer, uint32_t primary, int32_t secondary) {
    gx_te_rules nested = outer;
    nested.primary = primary;
    nested.secondary = secondary;
    nested.extent = whole_plane;
    nested.event = {};
    return nested;
}

void gx_te_extent_verify(gx_te_rules& rules) {
    mer& extent = rules.extent;
    if (extent.xmin > extent.xmax) std::swap(extent.xmin, extent.xmax);
    if (extent.ymin > extent.ymax) std::swap(extent.ymin, extent.ymax);
}

void gx_te_tol_verify(gx_te_tol& tol, bool no_tolerance) {
    const bool exact = tol.mode == GX_TE_TOL_EXACT;
    raise_to(tol.same_tol, engine_tolerance);
    raise_to(tol.bend_filter, 0);
    raise_to(tol.dist_filter, 0);
    // An exact input loses its filters as well, while no_tolerance alone keeps them.
    if (exact) tol.bend_filter = tol.dist_filter = 0;
    if (exact || no_tolerance) {
        tol.end_tol = tol.vertex_tol = tol.third_tol = 0;
        return;
    }
    raise_to(tol.end_tol, tol.same_tol);
    raise_to(tol.vertex_tol, tol.same_tol);
    raise_to(tol.third_tol, tol.same_tol);
    // Keeps end_tol at least as large as vertex_tol without losing either value. With same_tol
    // 1e-6, end_tol 0 and vertex_tol 1e-3, the end is first raised to 1e-6, and the swap then
    // gives 1e-3 and 1e-6.
    if (tol.end_tol < tol.vertex_tol) std::swap(tol.end_tol, tol.vertex_tol);
}

void gx_te_tol_vect_verify(gx_te_tol& feature, gx_te_rules& rules, bool per_feature) {
    gx_te_tol_verify(rules.tol, rules.no_tolerance == 1);
    for (auto field : {&gx_te_tol::same_tol, &gx_te_tol::end_tol, &gx_te_tol::vertex_tol, &gx_te_tol::third_tol}) {
        feature.*field = per_feature ? std::max(rules.tol.*field, feature.*field) : rules.tol.*field;
    }
    // The feature keeps its own mode and filters, so an exact feature ends with zero end, vertex
    // and third tolerances even in a run that has some.
    gx_te_tol_verify(feature, rules.no_tolerance == 1);
}

int gx_te_buffer_verify(gx_te_buffer& buffer, double tol) {
    buffer.arc_points = std::max(buffer.arc_points, least_arc_points);
    const auto usable = [tol](double width) { return std::isfinite(width) && std::fabs(width) >= tol; };

    gx_te_buffer_width& widths = buffer.widths;
    if (!widths.sided) {
        if (!usable(widths.width)) return 0;
        widths.left = widths.right = widths.width;
        return 1;
    }
    if (!usable(widths.left) || !usable(widths.right)) return 0;
    // A buffer cannot grow on one side and shrink on the other.
    if (widths.left < 0 || widths.right < 0) {
        widths.left = -std::fabs(widths.left);
        widths.right = -std::fabs(widths.right);
    }
    // The narrower side for growth, the deeper one for shrinkage: 5 and 3 give 3, while 5 and -3
    // have become -5 and -3 and give -5.
    widths.width = std::min(widths.left, widths.right);
    return 1;
}

int gx_te_rules_verify(gx_te_rules* rules) {
    if (!rules) return report.engine_fault();
    gx_te_tol_verify(rules->tol, rules->no_tolerance == 1);
    gx_te_extent_verify(*rules);
    // Runs before complete_for_operator, so on the first pass the host's own secondary code is
    // judged and not the implied one.
    if (!gx_te_check_aggregation(rules->topology, rules->primary, rules->secondary)) {
        return abort_run(*rules, GX_TE_ERROR_BAD_COMBINATION);
    }
    if (!rules->output.fn) return abort_run(*rules, GX_TE_ERROR_NO_OUTPUT);

    complete_for_operator(*rules);
    // same_tol is at least 1e-10 by now, so a zero width is refused.
    if (rules->primary == GX_TE_BUFFER_ALL && !gx_te_buffer_verify(rules->buffer, rules->tol.same_tol)) {
        return abort_run(*rules, GX_TE_ERROR_BAD_BUFFER_WIDTH);
    }
    return 1;
}

int gx_te_add_distance_item(const st_coord* source, const st_coord* target, double tol, nlst** list) {
    if (!source || !target) return 1;
    if (!list) return report.engine_fault();
    return append(*list, gx_te_adjust_pair{*source, *target, std::max(engine_tolerance, std::fabs(tol))});
}

bool adjust_source_before(const gx_te_adjust_pair& a, const gx_te_adjust_pair& b) {
    return std::tie(a.source.x, a.source.y, a.source.z) < std::tie(b.source.x, b.source.y, b.source.z);
}

int gx_te_adjust_pair_compare(const gx_te_adjust_pair& a, const gx_te_adjust_pair& b) {
    // Equality does not carry over: with tolerance 1, sources at x 0 and 0.6 match, 0.6 and 1.2
    // match, but 0 and 1.2 give -1.
    if (same_fuzzy_point_3d(a.source, b.source, std::max(a.tol, b.tol))) return 0;
    return adjust_source_before(b, a) - adjust_source_before(a, b);
}
