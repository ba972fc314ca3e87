// The frame of one engine run on behalf of a spatial function: rules, inputs, and the geometry that gets the results.
//
//     engine_call run(GX_TE_ERASE_IN, *out, a->csid);
//     run.add(a);
//     run.add(b, second_operand);
//     return run.answer(result);
#pragma once

#include "engine/core/rules.hpp"
#include "functions/convention.hpp"
#include "runtime/list.hpp"

class engine_call {
public:
    // Overwrites the output with an empty geometry.
    engine_call(uint32_t primary, spatialobject& out, int32_t csid);
    engine_call(const engine_call&) = delete;
    engine_call& operator=(const engine_call&) = delete;

    // The inputs are borrowed, and numbered from 1 as they are added. Want of memory shows when the call is run.
    void add(spatialobject* input, int32_t side_id = first_operand);
    void add(const gx_te_pack& pack);
    // Each element of a list of geometries.
    void add_elements(nlst* geometries);
    // Each primitive as an input of its own. Once per call.
    void add_primitives(const spatialobject& geometry);

    // A default pack for the input that is added next, for a caller that changes it first.
    gx_te_pack next_pack(spatialobject* input, int32_t side_id = first_operand) const;

    // Runs the engine and writes the answer: whether there is output or, after freeing it, `failure_answer`. Returns
    // what the function returns: 0 when the inputs could not be put together, else 1.
    int answer(int* result, int failure_answer = VXGEO_UNDETERMINED);

    gx_te_rules rules;

private:
    // The engine run, or for plain inputs the measure that stands in for it. False when it failed.
    bool run();

    // A geometry whose list is a window on one primitive of another, so that nothing is copied.
    struct lone_primitive {
        nlst list;
        spatialobject geometry;
    };

    spatialobject& out_;
    gx_te_func_output output_;
    owned_list<gx_te_pack> packs_;
    owned<lone_primitive[]> lone_primitives_;
    bool has_all_inputs_ = true;
};

// Whether an operator left anything in its output, as an answer.
int answer_for(const spatialobject& out);
