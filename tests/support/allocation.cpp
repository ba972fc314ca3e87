/*
 * Makes the allocations of an attempt fail one after another, until a run ends before the chosen
 * one is reached.
 */
#include "support/allocation.hpp"

#include "support/output.hpp"

int for_each_failing_allocation(const std::function<void()>& attempt) {
    int failing = 0;
    const std::string output = captured_output([&] {
        for (bool disturbed = true; disturbed && !testing::Test::HasFailure();) {
            SCOPED_TRACE("failing allocation " + std::to_string(++failing));
            const int live_before = live_blocks();
            fail_allocation(failing);
            attempt();
            // Read before fail_allocation(0), which would clear the answer.
            disturbed = allocation_has_failed();
            fail_allocation(0);
            EXPECT_EQ(live_blocks(), live_before) << "blocks leaked";
        }
    });
    // GoogleTest's own messages were captured with the reports.
    constexpr size_t shown = 2000;
    if (testing::Test::HasFailure()) std::puts(output.c_str() + (output.size() > shown ? output.size() - shown : 0));
    // The last run was undisturbed: three allocations take four runs and give 3.
    return failing - 1;
}
