// Advancing animators allocates nothing: sampling, fades, masked layers and events crossed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/EngineFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define CHIMERA_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHIMERA_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef CHIMERA_COUNTS_ALLOCATIONS
#define CHIMERA_COUNTS_ALLOCATIONS 1
#endif

namespace {
bool g_counting = false;
int g_allocations = 0;
} // namespace

#if CHIMERA_COUNTS_ALLOCATIONS
// The sanitizers bring their own allocator; elsewhere this program counts every allocation.
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Out of line: inlined, GCC would see new's pointer reach free() and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace engine;
using namespace anim_test;

namespace {

struct Counter : Component, AnimationEventReceiver {
    Counter() {
        OnAnimationEvent("Hit", &Counter::Count);
        OnAnimationEvent("Miss", &Counter::Count);
    }
    void Count() { ++calls; }
    int calls = 0;
};

class AnimatorAllocationTest : public testing_support::EngineFixture {};

TEST_F(AnimatorAllocationTest, AdvancingAllocatesNothing) {
    if (!CHIMERA_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    Animator* fading = nullptr;
    Animator* ticking = nullptr;
    Counter* counter = nullptr;
    LoadScene([&] {
        fading = BuildRig()->AddComponent<Animator>(RigController());
        GameObject* rig = BuildRig();
        counter = rig->AddComponent<Counter>();
        ticking = rig->AddComponent<Animator>(RigController());
    });
    fading->CrossFade("B", 1000.0f, 0);
    fading->Play("B", 1);
    ticking->Play("Tick", 0, 0.0f);
    ticking->speed = 4.0f;
    AnimModule& module = AnimModule::Of(*engine);
    module.Animate(0.1f, 0.1f);
    g_counting = true;
    for (int i = 0; i < 30; ++i) module.Animate(0.1f, 0.1f);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // The count sees what it should: one string too long for its own room.
    g_counting = true;
    auto kept = std::make_unique<std::string>(100, 'x');
    g_counting = false;
    EXPECT_GE(g_allocations, 1) << *kept;
    EXPECT_GT(counter->calls, 20);
    EXPECT_TRUE(fading->IsInTransition(0));
}

} // namespace
