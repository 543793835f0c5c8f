#include "engine/core/ComponentPool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {
// Under AddressSanitizer every block comes from the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 1024;        // larger components come from the heap
constexpr std::size_t kSlabBytes = 64 * 1024; // one slab feeds one size
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr; // the unused rest of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::mutex lock; // engines on other threads (tests) share the pools
    SizeClass classes[kClasses];
    std::vector<std::unique_ptr<char[]>> slabs;
};

Pools& ThePools() {
    static Pools* pools = new Pools(); // never destroyed: components of static engines may outlive it
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
} // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (kPooled && size > 0 && size <= kLargest) {
        Pools& pools = ThePools();
        std::lock_guard<std::mutex> guard(pools.lock);
        SizeClass& c = pools.classes[ClassOf(size)];
        if (FreeBlock* block = c.free) {
            c.free = block->next;
            return block;
        }
        std::size_t blockSize = (ClassOf(size) + 1) * kGrain;
        if (c.next == nullptr || c.next + blockSize > c.end) {
            pools.slabs.push_back(std::make_unique<char[]>(kSlabBytes));
            c.next = pools.slabs.back().get();
            c.end = c.next + kSlabBytes;
        }
        void* block = c.next;
        c.next += blockSize;
        return block;
    }
    return ::operator new(size);
}

void ComponentPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (kPooled && size > 0 && size <= kLargest) {
        Pools& pools = ThePools();
        std::lock_guard<std::mutex> guard(pools.lock);
        SizeClass& c = pools.classes[ClassOf(size)];
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = c.free;
        c.free = freed;
        return;
    }
    ::operator delete(block);
}

} // namespace engine
