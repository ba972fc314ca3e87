// Counting and failing the library's allocations, in a program linked with malloc, realloc and free wrapped.
#pragma once

// Makes the n-th allocation from now on fail, and no other; 0 makes none fail.
void fail_allocation(int n);
// Whether that allocation has been reached.
bool allocation_has_failed();
// How many allocations were asked for since the last fail_allocation.
int allocations_attempted();
// How many blocks have been allocated and not freed, once the calling thread has given back the blocks it keeps.
int live_blocks();
