// Setting up, running and answering for one engine run.
#include "functions/engine_call.hpp"

#include "engine/driver/plain_distance.hpp"
#include "geometry/check.hpp"
#include "geometry/records.hpp"
#include "runtime/trace.hpp"

namespace {

// All inputs of a call share the first key and differ in the second.
constexpr int32_t input_key = 1;
// The stages of a run are followed when tracing admits this level.
constexpr int event_trace_level = 3;
constexpr int geometry_output = 0;
constexpr const char* engine_source = "gx_te_func_abstract";

}  // namespace

engine_call::engine_call(uint32_t primary, spatialobject& out, int32_t csid) : out_(out) {
    reset_output(out, csid);
    gx_te_func_abstract_set_output_geom(&output_, &out, nullptr);
    gx_te_rules_init(&rules);
    gx_te_func_abstract_set_rules(&rules, primary, &output_, geometry_output, gx_trace_level_ok(event_trace_level));
    rules.csid = csid;
}

gx_te_pack engine_call::next_pack(spatialobject* input, int32_t side_id) const {
    return make_pack(input, input_key, static_cast<int32_t>(packs_.size()) + 1, side_id);
}

void engine_call::add(spatialobject* input, int32_t side_id) { add(next_pack(input, side_id)); }

void engine_call::add(const gx_te_pack& pack) { has_all_inputs_ = has_all_inputs_ && packs_.append(pack); }

void engine_call::add_elements(nlst* geometries) {
    for (spatialobject& geometry : elements<spatialobject>(geometries)) add(&geometry);
}

void engine_call::add_primitives(const spatialobject& geometry) {
    const std::span<st_geometric_primitive> primitives = primitives_of(geometry);
    lone_primitives_ = allocate_array<lone_primitive>(primitives.size());
    has_all_inputs_ = has_all_inputs_ && lone_primitives_;
    for (size_t row = 0; has_all_inputs_ && row < primitives.size(); ++row) {
        lone_primitive& lone = lone_primitives_[row];
        lone.list = *geometry.primitives;
        lone.list.array = &primitives[row];
        lone.list.tally = lone.list.capacity = 1;
        gx_te_spatialobject_init(lone.geometry, geometry.csid);
        lone.geometry.primitives = &lone.list;
        has_all_inputs_ = try_prepare_geometry(lone.geometry);
        add(&lone.geometry);
    }
}

bool engine_call::run() {
    // Of a distance run the caller asks only for the distance, which plain inputs give without a full run.
    if (rules.primary == GX_TE_DISTANCE) {
        bool measured = false;
        const int done = gx_te_func_distance_of_plain_inputs(packs_.get(), rules, measured);
        if (measured) return done;
    }
    return gx_te_func_abstract(packs_.get(), &rules);
}

int engine_call::answer(int* result, int failure_answer) {
    // A run that carries finite inputs beyond the range of a double has failed as surely as one that stops.
    if (has_all_inputs_ && run() && is_in_range(engine_source, out_)) {
        out_.csid = rules.csid;
        return answer_with(result, answer_for(out_));
    }
    vxgeo_free_geometry(&out_);
    *result = failure_answer;
    return has_all_inputs_;
}

int answer_for(const spatialobject& out) { return has_primitives(&out) ? VXGEO_TRUE : VXGEO_FALSE; }
