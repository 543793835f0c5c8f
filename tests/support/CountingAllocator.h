#pragma once
// Counts the heap allocations a program makes while counting is on. Linking CountingAllocator.cpp
// into a program replaces its global operator new and delete, so only a program of its own (a test
// or the benchmarks) takes it.

namespace testing_support {

struct AllocationCount {
    long allocations = 0;
    long bytes = 0;
};

/// Starts counting from zero.
void StartCountingAllocations();
/// Stops counting and returns what was allocated since the start.
AllocationCount StopCountingAllocations();
/// Counts again, adding to what was counted before (the benchmark counts its frames only).
void ResumeCountingAllocations();

} // namespace testing_support
