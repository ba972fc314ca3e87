/*
 * Runs library calls with one allocation made to fail, a later one in each run, and holds every
 * run to the same rule: fail, or give the answer that a call with enough memory gives. The request
 * tests also repeat a failed call on the same inputs, to show that the failure did not spoil them,
 * and compare the live blocks before and after a sweep. The buffer, hull and node tests instead
 * call the functions directly and check that a failed call leaves no primitives in its output.
 */
#include <functional>

#include "support/allocation.hpp"
#include "support/blobs.hpp"
#include "support/requests.hpp"

namespace {

// As a host has it: fresh from a blob, with no cache filled.
owned_geometry as_stored(const char* text) { return read_blob(stored(geometry_from(text))); }

// Whether the call got as far as the failing allocation.
bool expect_failure_or_right_answer(const request& ask, const char* first, const char* second, int failing) {
    // These copies serve the disturbed call and, if it fails, the repeated one, so harm done to
    // them by the failure shows in the second answer.
    owned_geometry a = as_stored(first), b = as_stored(second);
    const request_inputs inputs{.a = a.get(), .b = b.get(), .width = 0.5};
    std::optional<std::string> right, answer, next_answer;
    bool disturbed = false;
    captured_output([&] {
        // The reference answer uses copies of its own, so it cannot fill a cache in a or b. The
        // temporaries live until ask has returned.
        right = ask({.a = as_stored(first).get(), .b = as_stored(second).get(), .width = inputs.width});
        fail_allocation(failing);
        answer = ask(inputs);
        // Read before fail_allocation is called again, so that it speaks of this call alone.
        disturbed = allocation_has_failed();
        fail_allocation(0);
        next_answer = answer ? answer : ask(inputs);
    });
    // Two empty optionals compare equal, so a request that is refused even with enough memory
    // passes if it is refused again.
    EXPECT_TRUE(next_answer == right) << (answer ? "wrong answer" : "inputs spoilt") << " at allocation " << failing;
    return disturbed;
}

void expect_of_all(std::span<const request> requests) {
    const struct {
        const char *a, *b;
    } cases[] = {
        {"Polygon(Box(0 0, 6 6), Box(1 1, 3 3))", "LIST{Triangle(2 2, 8 2, 6 6), Line(-1 4, 7 4), Point(5 1)}"},
        {"Path(LIST{Line(0 0 1, 2 0 2), CircularArc(2 0 2, 3 0.1 2, 4 0 2)})", "Line(4 0 2, 1 -1 0, 1 1 0)"},
        {"Point(1 2 3)", "Polygon(CircularArc(0 0, 2 0.1, 4 0, 2 -0.1, 0 0))"},
        {"CircularArc(0 0, 1 0.1, 2 0)", "Point(1 0)"},
    };
    int failures = 0;
    for (const request& each : requests) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(each.name) + " of " + c.a);
            // Taken outside the sweep, when no inputs or answers of a run are alive, so a block
            // lost in any of the runs shows as a difference.
            const int live_before = live_blocks();
            // For a call that makes three allocations, runs 1 to 3 return true and add 3 to
            // failures; run 4 never meets its failure, returns false and ends the loop.
            for (int failing = 1; expect_failure_or_right_answer(each, c.a, c.b, failing); ++failing) ++failures;
            EXPECT_EQ(live_blocks(), live_before) << "blocks leaked";
        }
    }
    // Goes into the test report only; no assertion depends on it.
    testing::Test::RecordProperty("failed_allocations", failures);
}

// Each of these makes a shape of the polygon, so an empty output would be a failed run passed off as an answer.
TEST(ShortOfMemory, ABufferOrHullThatRunsOutOfMemoryOwnsUpToIt) {
    using shaping = std::function<int(spatialobject*, spatialobject*, int*)>;
    const struct {
        const char* name;
        shaping call;
    } calls[] = {
        {"buffer", [](auto g, auto out, auto result) { return func_buffer(g, 0.5, 0, out, result); }},
        {"negative buffer", [](auto g, auto out, auto result) { return func_buffer(g, -0.5, 0, out, result); }},
        {"buffer of width 0", [](auto g, auto out, auto result) { return func_buffer(g, 0, 0, out, result); }},
        {"hull", func_convexhull},
        {"lat/long buffer", [](auto g, auto out, auto result) { return func_LL_buffer(g, 5e4, 0, 0, out, result); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // One input serves the reference call and the whole sweep, so it must come through each
        // failed call still able to give the right shape.
        owned_geometry g = as_stored("Polygon(Box(0 0, 6 6), Triangle(1 1, 3 1, 1 3))");
        owned_geometry right;
        // Starts at a value that the assertion below rejects, so the call has to write its result.
        int right_result = VXGEO_UNDETERMINED;
        ASSERT_EQ(c.call(g.get(), right.get(), &right_result), 1);
        ASSERT_EQ(right_result, VXGEO_TRUE);
        const int failing = for_each_failing_allocation([&] {
            owned_geometry out;
            int result = VXGEO_TRUE;
            // A call can fail in two ways, by returning 0 or by returning an undetermined result,
            // and in both the output must hold no primitives.
            if (!c.call(g.get(), out.get(), &result) || result == VXGEO_UNDETERMINED) {
                EXPECT_FALSE(has_primitives(out.get())) << "output kept";
            } else {
                EXPECT_EQ(result, right_result);
                EXPECT_EQ(fingerprint(*out), fingerprint(*right)) << "wrong answer";
            }
        });
        EXPECT_GT(failing, 0);
    }
}

// Running out of memory while joining a path that a damaged blob flags joinable must fail the call, not leave the path
// out of the answer.
TEST(ShortOfMemory, NodesOfAPathFlaggedJoinableAreAllFoundOrNone) {
    const std::string blob = stored_as_joinable(
        "LIST{Path(LIST{Line(0 0, 4 0), Line(4 0, 4 0), Line(4 0, 4 4, 0 4)}), Line(2 -1, 2 5), Line(-1 2, 5 2)}");
    // Read afresh each time, as a host would, so that the join is made in the call.
    const auto find_nodes = [&](spatialobject& out, int& result) {
        owned_geometry g;
        // The node function runs only if the blob was read, so running out of memory while reading
        // counts as a failure too.
        return vxgeo_cast_from_blob(exact_copy(blob).data(), g.get()) &&
               func_aggregate_node_intersect(g.get(), GX_TE_SECONDARY_ALL_CROSSING, &out, &result);
    };
    owned_geometry right;
    int right_result = VXGEO_UNDETERMINED;
    ASSERT_EQ(find_nodes(*right, right_result), 1);
    ASSERT_EQ(right_result, VXGEO_TRUE);
    // The upright line meets the path at (2, 0) and (2, 4), the level line meets it at (4, 2), and
    // the two lines cross at (2, 2). Without the path only that last node would be left, so four
    // nodes prove that the path took part.
    ASSERT_GE(count_of(right->primitives), 4u);
    const int failing = for_each_failing_allocation([&] {
        owned_geometry out;
        int result = VXGEO_TRUE;
        if (!find_nodes(*out, result) || result == VXGEO_UNDETERMINED) {
            EXPECT_FALSE(has_primitives(out.get())) << "output kept";
        } else {
            EXPECT_EQ(result, right_result);
            EXPECT_EQ(fingerprint(*out), fingerprint(*right)) << "wrong answer";
        }
    });
    EXPECT_GT(failing, 0);
}

TEST(ShortOfMemory, EveryFunctionFailsOrAnswersRight) { expect_of_all(function_requests()); }
TEST(ShortOfMemory, EveryFormatAndConversionFailsOrAnswersRight) { expect_of_all(model_requests()); }

}  // namespace
