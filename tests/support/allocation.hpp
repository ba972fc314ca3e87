// Failing each of the library's allocations in turn.
#pragma once

#include <functional>

#include "support/allocator.hpp"

// Runs the attempt once for each allocation it makes, with just that allocation failing, and then once undisturbed,
// and fails the test when a run leaks. The attempt frees all it makes and checks its own outcome: either a failure
// or the right result. Reports are swallowed. Returns the number of disturbed runs.
int for_each_failing_allocation(const std::function<void()>& attempt);
