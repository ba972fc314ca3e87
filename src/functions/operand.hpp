// One side of an overlap or containment test: a geometry whose primitives can be found by their envelopes and whose
// edge indexes are built at most once, in the caller's state if there is one and else for the length of the call.
#pragma once

#include "functions/convention.hpp"
#include "functions/edge_search.hpp"

// The outcome of a test that may need memory or derived data. A failure has been reported.
enum class finding { no, yes, failed };

constexpr finding found_if(bool condition) { return condition ? finding::yes : finding::no; }

// Writes the result integer and gives what the predicate returns.
inline int answer_with(int* result, finding found) {
    *result = found == finding::yes;
    return found != finding::failed;
}

// The checks of a predicate that takes a state for each input.
call_checks check_prepared_call(function_name function, const spatialobject* a, const vxgeo_so_state* state_a,
                                const spatialobject* b, const vxgeo_so_state* state_b, int* result);

// The primitive's envelope, or the whole plane while that is unset.
box2d bounds_of(const st_geometric_primitive& primitive);

class predicate_operand {
public:
    predicate_operand(const spatialobject& geometry, vxgeo_so_state* state)
        : primitives_(primitives_of(geometry)), state_(state) {}
    predicate_operand(const predicate_operand&) = delete;
    predicate_operand& operator=(const predicate_operand&) = delete;
    ~predicate_operand();

    uint32_t size() const { return static_cast<uint32_t>(primitives_.size()); }
    st_geometric_primitive& operator[](uint32_t row) const { return primitives_[row]; }

    // The edges of a line or polygon; null after a report.
    pred_polygon_edge_index* edges_of(uint32_t row);
    // Releases a primitive's edges early, unless the caller's state keeps them.
    void done_with(uint32_t row);

    // Whether a point lies on a primitive, or in it.
    finding covers(uint32_t row, const st_coord& point);

    // Indexes the envelopes if that many calls of find_near make it worth while.
    void expect_searches(uint32_t count);

    // The first finding other than `no` of test(row), over the primitives whose envelope is near the box.
    template <class Test>
    finding find_near(const box2d& box, Test test) const {
        const box2d query = widened(box, model_tolerance);
        finding found = finding::no;
        const auto goes_on = [&](uint32_t row) { return (found = test(row)) == finding::no; };
        if (envelopes_.size() > 0) {
            envelopes_.for_each_meeting(query, goes_on);
            return found;
        }
        for (uint32_t row = 0; row < size(); ++row) {
            if (boxes_meet(bounds_of(primitives_[row]), query) && !goes_on(row)) break;
        }
        return found;
    }

private:
    std::span<st_geometric_primitive> primitives_;
    vxgeo_so_state* state_;
    scratch_list<vxgeo_so_slot> own_slots_;  // empty until one is needed
    box_index envelopes_;
};

// Whether a test over one geometry's primitives asks for all of them or for one.
enum class quantifier { all_of, any_of };

// Whether every primitive of `walked`, or with `any_of` some primitive, has one of `searched` near it for which
// test(walked row, searched row) finds yes. The walk stops as soon as the answer is known or a test failed, and each
// walked primitive's edges are released once it has been judged.
template <class Test>
finding find_for_primitives(quantifier quantity, predicate_operand& walked, predicate_operand& searched, Test test) {
    // The finding of one primitive that leaves the question open: yes for all_of, no for any_of.
    const finding goes_on = quantity == quantifier::all_of ? finding::yes : finding::no;
    searched.expect_searches(walked.size());
    for (uint32_t row = 0; row < walked.size(); ++row) {
        const finding found =
            searched.find_near(bounds_of(walked[row]), [&](uint32_t other) { return test(row, other); });
        if (found != goes_on) return found;
        walked.done_with(row);
    }
    return goes_on;
}
