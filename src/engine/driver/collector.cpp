// Pieces are only noted as they arrive. One stable sort by their sources then brings those that belong together side by
// side, still in their order of arrival.
#include "engine/driver/collector.hpp"

#include "engine/core/output.hpp"
#include "engine/core/parents.hpp"
#include "runtime/sort.hpp"

namespace {

// Stands in for the host's output during a cutting run: results are taken over as they come, and
// the flush later groups, merges and hands them on. Two results belong together when neither
// precedes the other here, which relies on both parent lists being compressed. The collector owns
// what it has taken and its destructor releases every output left in it, so one already handed on
// must bear a second release.
bool sources_before(const gx_te_collected_output& a, const gx_te_collected_output& b) {
    return std::ranges::lexicographical_compare(parents_in(a.parents), parents_in(b.parents), source_before);
}

void release(gx_te_collected_output& output) {
    vxgeo_free_geometry(&output.geometry);
    discard_list(output.parents);
}

// Both have the same sources. The piece is left empty.
bool merge_piece(gx_te_collected_output& output, gx_te_collected_output& piece) {
    if (!move_primitives(output.geometry, piece.geometry)) return false;
    // Equal sources mean equal length and order, so parents pair up by index.
    for (uint32_t i = 0; i < count_of(piece.parents); ++i) {
        gx_te_parent_merge(parents_in(output.parents)[i], parents_in(piece.parents)[i]);
    }
    output.arrival = piece.arrival;
    release(piece);
    return true;
}

bool merge_by_sources(owned_list<gx_te_collected_output>& outputs) {
    sort_stably(outputs, sources_before);
    size_t last = 0;
    for (size_t next = 1; next < outputs.size(); ++next) {
        if (sources_before(outputs[last], outputs[next])) {
            // Slots between last and next hold only emptied pieces, so the swap closes the gap and
            // loses nothing.
            std::swap(outputs[++last], outputs[next]);
        } else if (!merge_piece(outputs[last], outputs[next])) {
            return false;
        }
    }
    outputs.keep_first(last + 1);
    // Arrivals A0, B1, A2 leave A with 2 and B with 1, so B goes out first.
    sort_stably(outputs, [](const auto& a, const auto& b) { return a.arrival < b.arrival; });
    return true;
}

}  // namespace

output_collector::~output_collector() { std::ranges::for_each(outputs, release); }

int gx_te_assemble_collect_method(spatialobject* geometry, nlst* parents, void* collector) {
    if (!geometry || !collector) return 0;
    auto& outputs = static_cast<output_collector*>(collector)->outputs;
    gx_te_parents_compress(parents);
    parent_list copy;
    if (!gx_te_merge_parents_lists(copy.slot(), parents)) return 0;
    if (!outputs.append({*geometry, nullptr, outputs.size()})) return 0;
    outputs.back().parents = copy.release();
    // Done only after the append succeeded: from here the collector alone frees the primitives,
    // while on failure the caller still owns them.
    geometry->primitives = nullptr;
    return 1;
}

int gx_te_assemble_flush_collected(output_collector& collector, gx_te_rules& rules) {
    if (!merge_by_sources(collector.outputs)) return 0;
    uint32_t& handed_on = rules.stats.outputs[GX_TE_COUNT_GEOMETRIES];
    handed_on = 0;
    for (gx_te_collected_output& output : collector.outputs) {
        if (!gx_te_assembly_method(output.geometry, output.parents, rules, rules.output)) return 0;
        ++handed_on;
        release(output);
    }
    return 1;
}
