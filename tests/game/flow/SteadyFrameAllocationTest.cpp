// A steady frame allocates nothing: the busiest level's menu and play (the mutant riding its bed
// between tosses), frame after frame, with every module the game runs and the null renderer.
// This program replaces the global allocator with one that counts, so it is a program of its own.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/ui/UIManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GameFixture.h"

namespace {

using namespace engine;

constexpr int kBusiestLevel = 20;
constexpr int kCountedFrames = 120;

struct Phase {
    const char* name;
    bool play;
};
void PrintTo(const Phase& phase, std::ostream* out) { *out << phase.name; }

class SteadyFrameAllocationTest : public testing_support::GameFixture, public testing::WithParamInterface<Phase> {
protected:
    SteadyFrameAllocationTest() {
        engine->AddModule<TweenModule>();
        engine->AddModule<ParticlesModule>();
        PhysicsModule::Of(*engine);
        engine->AddModule<CameraRigModule>();
        engine->screenWidth = 450;
        engine->screenHeight = 800;
        Screen::SetSize(engine->screenWidth, engine->screenHeight);
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
    }
};

TEST_P(SteadyFrameAllocationTest, CountsNoAllocation) {
    Store::SetInt("next_levelSc", kBusiestLevel);
    Store::SetInt("next_level", kBusiestLevel);
    engine->LoadSceneNow(content::RegisterGameScene());
    Step(120); // past the fade-in
    if (GetParam().play) {
        // As PLAY does: the game's panel with the run's display shows too.
        ASSERT_NE(UIManager::Instance, nullptr);
        UIManager::Instance->StartGameButton();
    }
    Step(60); // first uses grow the buffers that later frames reuse
    testing_support::StartCountingAllocations();
    Step(kCountedFrames);
    const testing_support::AllocationCount counted = testing_support::StopCountingAllocations();
    EXPECT_EQ(counted.allocations, 0) << counted.bytes << " bytes over " << kCountedFrames << " frames of level "
                                      << kBusiestLevel << "'s " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(BusiestLevel, SteadyFrameAllocationTest,
                         testing::Values(Phase{"menu", false}, Phase{"play", true}),
                         [](const testing::TestParamInfo<Phase>& info) { return std::string(info.param.name); });

} // namespace
