#include "support/allocation.hpp"

#include "support/output.hpp"

namespace {

int live_blocks = 0;
int allocations_until_failure = 0;  // 0: none will fail
bool has_failed = false;

bool must_fail() {
    if (allocations_until_failure == 0 || --allocations_until_failure > 0) return false;
    return has_failed = true;
}

}  // namespace

extern "C" {

void* __real_malloc(size_t size);
void* __real_realloc(void* memory, size_t size);
void __real_free(void* memory);

void* __wrap_malloc(size_t size) {
    void* memory = must_fail() ? nullptr : __real_malloc(size);
    live_blocks += memory != nullptr;
    return memory;
}

void* __wrap_realloc(void* memory, size_t size) {
    if (!memory) return __wrap_malloc(size);
    return must_fail() ? nullptr : __real_realloc(memory, size);
}

void __wrap_free(void* memory) {
    live_blocks -= memory != nullptr;
    __real_free(memory);
}

}  // extern "C"

bool allocation_has_failed() { return has_failed; }

int for_each_failing_allocation(const std::function<void()>& attempt) {
    int failing = 0;
    const std::string output = captured_output([&] {
        do {
            SCOPED_TRACE("failing allocation " + std::to_string(++failing));
            const int live_before = live_blocks;
            has_failed = false;
            allocations_until_failure = failing;
            attempt();
            allocations_until_failure = 0;
            EXPECT_EQ(live_blocks, live_before) << "blocks leaked";
        } while (has_failed && !testing::Test::HasFailure());
    });
    has_failed = false;
    // GoogleTest's own messages were captured with the reports.
    constexpr size_t shown = 2000;
    if (testing::Test::HasFailure()) std::puts(output.c_str() + (output.size() > shown ? output.size() - shown : 0));
    return failing - 1;
}
