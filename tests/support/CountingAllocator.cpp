/*
 * Replaces the global new and delete with malloc and free, and tallies calls and bytes in shared
 * atomics while a flag is on. Starting zeroes the tallies, stopping reads them, and resuming only
 * raises the flag again.
 */
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> bytes{0};
std::atomic<bool> counting{false};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would pass for exhausted memory, so a zero size asks for
    // one byte, though it is tallied as 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

// Every allocation of the program passes here; only those made while counting are counted.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace testing_support {

void StartCountingAllocations() {
    // Zeroed before the flag goes up, so another thread's allocation is not counted and then
    // wiped.
    allocations = 0;
    bytes = 0;
    counting = true;
}

AllocationCount StopCountingAllocations() {
    counting = false;
    return {allocations.load(), bytes.load()};
}

void ResumeCountingAllocations() { counting = true; }

} // namespace testing_support
