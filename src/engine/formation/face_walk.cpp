/*
 * Turns linked chains into polygon records by following each unclaimed side of the live linear
 * chains round to its start. gx_te_walk_form adds the frame and the sentinel records, then
 * collects the steps of one ring at a time, writes the ring's id on the sides passed, and has the
 * record formed and appended. The id on a side keeps later starts from walking it again, while a
 * separate bit array catches links that run into a side already passed. Loose ends found while
 * forming a ring go to the second output callback.
 */
#include "engine/formation/face_walk.hpp"

#include <cfloat>

#include "cogo/tolerance.hpp"
#include "engine/core/events.hpp"
#include "engine/formation/face_attributes.hpp"
#include "engine/formation/face_sets.hpp"
#include "engine/formation/lone_nodes.hpp"
#include "geometry/records.hpp"
#include "runtime/report.hpp"
#include "runtime/scope_guard.hpp"
#include "runtime/sort.hpp"

namespace {

constexpr reporter report{"gx_te_walk_form"};

bool removes_spikes(const gx_te_rules& rules) {
    return is_one_of(rules.secondary, GX_TE_SECONDARY_INCURSION, GX_TE_SECONDARY_EXCURSION);
}

bool report_loose_ends(const gx_te_chain& chain, gx_te_rules& rules) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    return removes_spikes(rules) || vertices.empty() || gx_te_output_eafs(vertices.front(), vertices.back(), rules);
}

bool check_single_chain(const gx_te_chain& chain, gx_te_poly& ring, gx_te_rules& rules) {
    const std::span<const gx_te_coord> vertices = coords_of(chain);
    // A single chain closes a ring only if its ends meet within the tolerance; without vertices it
    // counts as open.
    if (!vertices.empty() && same_fuzzy_point(vertices.front(), vertices.back(), engine_tolerance)) return true;
    ring.status = ring_status::open;
    return report_loose_ends(chain, rules);
}

bool check_for_dangles(face_walk& walk, gx_te_poly& ring) {
    scratch_list<int32_t> rows;
    for (const gx_te_walk_item& step : walk.steps) {
        // A chain passed both ways has one reversed step, so taking only those lists it once.
        if (step.reversed() && is_two_sided(*step.chain) && !rows.append(step.chain->id)) return false;
    }
    sort_stably(rows);
    for (const int32_t row : rows) {
        // The count began as the number of steps, so a ring of 6 steps with one dangle ends at 5
        // and open.
        --ring.count;
        ring.status = ring_status::open;
        if (!report_loose_ends(chain_at(walk.chains(), row), walk.rules)) return false;
    }
    return true;
}

// The second output always gets a geometry, an empty one when there is no point.
bool output_loose_end(const st_coord* point, gx_te_rules& rules) {
    // Points are counted even when no callback is set; the empty geometry is not.
    if (point) ++rules.stats.eafs_outputs;
    if (!rules.eafs.fn) return true;
    owned_geometry geometry;
    gx_te_spatialobject_init(*geometry, rules.csid);
    return (!point || vxgeo_util_add_new_point(*geometry, *point)) && gx_te_eafs_method(geometry.get(), &rules.eafs);
}

}  // namespace

void polygon_list::discard() {
    // The cutter lists hang on the records, so they must be freed before the records themselves.
    gx_te_surface_free_cutter_lists(get());
    discard_list(slot());
}

int gx_te_walk_form(face_walk& walk) {
    nlst* const chains = walk.chains();
    if (!has_chains(chains)) return 1;
    gx_te_ba sides;
    const scope_guard release([&] { gx_te_ba_free(sides); });
    // The frame must be appended before the bits are sized: with 10 rows it becomes row 10, and
    // the 11 chains need 22 bits.
    if (!gx_te_init_walk_form(chains, walk.polygons) || !gx_te_chain_bit_alloc(row_count(chains), sides)) return 0;

    for (gx_te_chain& chain : chains_after_sentinel(chains)) {
        if (is_node(chain) && !gx_te_walk_nodes(chain, walk.regions, walk.rules)) return 0;
        if (!is_live(chain) || !is_linear(chain)) continue;
        for (const walk_direction direction : {walk_direction::against, walk_direction::along}) {
            const gx_te_walk_item start{direction, &chain};
            // The frame is skipped here because its sides are already filled in, and so is the
            // second side of a chain whose first walk came back along it.
            if (start.face() != no_face) continue;
            if (!gx_te_walk_all_faces(start, chains, walk.steps, sides) || !gx_te_generate_poly(walk)) return 0;
        }
    }
    return 1;
}

int gx_te_init_walk_form(nlst* chains, polygon_list& polygons) {
    owned_chain frame;
    if (!gx_te_geo_copy_chain(chain_at(chains, universe_row), frame, true)) return 0;
    const int32_t frame_row = row_count(chains);
    frame.id = frame_row;
    frame.polyl = beyond_poly;
    frame.polyr = outside_poly;
    // Both links lead back to the frame's own row, so it is a ring by itself.
    frame.el = -frame_row;
    frame.lr = frame_row;
    frame.status = chain_status::ok;
    const double frame_area = std::fabs((frame.mer.xmax - frame.mer.xmin) * (frame.mer.ymax - frame.mer.ymin));

    constexpr uint32_t usual_rings = 8;
    if (!move_chain_to(chains, frame) || !polygons.reserve(usual_rings)) return 0;
    // The order decides which row gets which area. In a list that starts empty these are rows 0 to
    // 2, and the first walked ring gets id 3.
    for (const double area : {frame_area, DBL_MAX, -DBL_MAX}) {
        gx_te_poly sentinel = gx_te_poly_reset(polygons);
        sentinel.start_chain = frame_row;
        sentinel.mer = {};
        sentinel.area = area;
        sentinel.status = ring_status::open;
        sentinel.discard = true;
        if (!polygons.append(sentinel)) return 0;
    }
    return 1;
}

int gx_te_chain_bit_alloc(int32_t chain_count, gx_te_ba& sides) {
    if (chain_count < 1) return report.engine_fault();
    return gx_te_ba_alloc(sides, 2 * static_cast<uint32_t>(chain_count));
}

int gx_te_chain_bit_check(gx_te_ba& sides, const gx_te_walk_item& step, bool& was_walked) {
    // Reversed steps use the lower half: with 22 bits, chain 4 has bit 4 against its direction and
    // bit 15 along it.
    const uint32_t first_bit = step.reversed() ? 0 : sides.nbits / 2;
    return gx_te_ba_test_and_set(sides, first_bit + static_cast<uint32_t>(step.chain->id), was_walked);
}

int gx_te_walk_all_faces(gx_te_walk_item start, nlst* chains, scratch_list<gx_te_walk_item>& steps, gx_te_ba& sides) {
    steps.clear();
    return walk_from(start, chains, [&](const gx_te_walk_item& step) {
        bool was_walked = false;
        if (!gx_te_chain_bit_check(sides, step, was_walked)) return false;
        // Without this stop, a bad link into a loop that misses the start would repeat forever.
        return was_walked ? report.engine_fault("gx_te_walk_all_faces") : steps.append(step);
    });
}

int gx_te_generate_poly(face_walk& walk) {
    if (walk.steps.empty()) return report.engine_fault();
    // The id is the row that gx_te_form_poly fills next, so each successful call must append
    // exactly one record, even for a discarded ring.
    for (const gx_te_walk_item& step : walk.steps) step.face() = static_cast<int32_t>(walk.polygons.size());
    return removes_spikes(walk.rules) ? gx_te_remove_spikes(walk) : gx_te_form_poly(walk, false);
}

int gx_te_remove_spikes(face_walk& walk) {
    if (walk.rules.topology == GX_TE_TOPOLOGY_LINEAR) return gx_te_form_poly(walk, false);
    // In a plane graph the ways out and back nest like brackets.
    scratch_list<int32_t> outward;
    size_t two_sided_steps = 0;
    for (const gx_te_walk_item& step : walk.steps) {
        if (!is_two_sided(*step.chain)) continue;
        ++two_sided_steps;
        // Steps 5, 7, 7, 5 empty the stack; 5, 7, 5, 7 leave all four on it, and the host decides
        // whether to go on.
        if (!outward.empty() && outward.back() == step.chain->id) {
            outward.pop_back();
        } else if (!outward.append(step.chain->id)) {
            return 0;
        }
    }
    if (!outward.empty() && !host_tolerates(walk.rules, GX_TE_ERROR_SPIKES)) return 0;
    // With 4 two-sided steps of 10 there is a ring left once the spikes are ignored; with 4 of 4
    // there are only lines, which are formed as usual.
    return gx_te_form_poly(walk, two_sided_steps > 0 && two_sided_steps < walk.steps.size());
}

int gx_te_form_poly(face_walk& walk, bool spike_mode) {
    gx_te_rules& rules = walk.rules;
    gx_te_poly ring = gx_te_poly_reset(walk.polygons);
    // Until the append succeeds this function owns the cutter list, so every early return must
    // free it; afterwards the polygon list does.
    scope_guard abandon([&] { discard_list(ring.cutter_list); });
    ring.Spike = spike_mode;
    ring.count = static_cast<int32_t>(walk.steps.size());
    ring.start_chain = walk.steps.front().chain->id;
    // The lowest id makes the start independent of where the walk began.
    for (const gx_te_walk_item& step : walk.steps) ring.start_chain = std::min(ring.start_chain, step.chain->id);

    if (walk.steps.size() == 1) {
        if (!check_single_chain(*walk.steps.front().chain, ring, rules)) return 0;
    } else if (!spike_mode && rules.primary != GX_TE_INTERSECT && !check_for_dangles(walk, ring)) {
        return 0;
    }
    // Status and Spike are settled above because gx_te_get_poly relies on them.
    if (!gx_te_get_poly(ring, walk)) return 0;
    if (rules.secondary == GX_TE_SECONDARY_EXCURSION && !is_closed(ring)) {
        ring.discard = rules.topology != GX_TE_TOPOLOGY_LINEAR;
    }

    if (!walk.polygons.append(ring)) return 0;
    abandon.dismiss();
    return ring.discard || !is_negative(ring) || walk.negatives.append(ring.id);
}

int gx_te_output_eafs(const st_coord& first, const st_coord& second, gx_te_rules& rules) {
    if (rules.topology == GX_TE_TOPOLOGY_LINEAR ||
        is_one_of(rules.secondary, GX_TE_SECONDARY_DISCARD, GX_TE_SECONDARY_EXCURSION)) {
        return 1;
    }
    const bool distinct = !same_fuzzy_point(first, second, engine_tolerance);
    // Ends that coincide raise the count by 1 instead of 2, yet a callback that accepts the first
    // call still gets a second.
    return output_loose_end(&first, rules) && output_loose_end(distinct ? &second : nullptr, rules);
}
