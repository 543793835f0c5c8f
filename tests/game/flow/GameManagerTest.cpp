// The game flow controller: the level order over successes, failures keeping the keys, the delayed
// end in unscaled time, what the listeners see, and the analytics calls in their order.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "tests/game/flow/FlowFixture.h"

using namespace engine;

namespace {

class GameManagerTest : public testing_support::FlowFixture {
protected:
    static constexpr int M = 3;
    void SetUp() override {
        WriteGameInfo(M);
        // Level asset N is 100 + N long, so the length tells which asset was played.
        for (int n = 1; n <= M; ++n) WriteLevel(n, EmptyLevel(100.0f + static_cast<float>(n)));
    }
    static int PlayedAsset() { return static_cast<int>(GameManager::currentLevelInfo.lengthOfThePath) - 100; }
    GameManager& Manager() { return *GameManager::instance.Get(); }
};

TEST_F(GameManagerTest, LevelOrderOverTwoCyclesFromAnEmptyStore) {
    // 2 x (M + 1) successes: 1, 2, 3, 3, 1, 2, 3, 3, then 1 again; the count only grows.
    const int expected[] = {1, 2, 3, 3, 1, 2, 3, 3, 1};
    LoadGame();
    for (int load = 0; load < 2 * (M + 1) + 1; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        Step();
        EXPECT_EQ(PlayedAsset(), expected[load]);
        EXPECT_EQ(GameManager::CurrentLevelCount(), load + 1);
        if (load == 2 * (M + 1)) break;
        Manager().StartGame();
        GameManager::Success(0.0f);
        Step();
        ASSERT_EQ(GameManager::gameStatus, GameManager::GameStatus::Success);
        if (expected[load] == M && expected[load + 1] == M) {
            EXPECT_EQ(Store::GetInt("next_levelSc", 0), M + 1);
        }
        Manager().NextLevel();
        StepThroughReload();
    }
    EXPECT_GT(GameManager::CurrentLevelCount(), M);
}

TEST_F(GameManagerTest, FailureLeavesBothKeysAndRestartReplaysTheLevel) {
    Store::SetInt("next_levelSc", 2);
    Store::SetInt("next_level", 7);
    LoadGame();
    Step();
    Manager().StartGame();
    GameManager::Fail(0.0f);
    Step();
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Fail);
    EXPECT_EQ(Store::GetInt("next_levelSc", 0), 2);
    EXPECT_EQ(Store::GetInt("next_level", 0), 7);
    Manager().RestartLevel();
    StepThroughReload();
    EXPECT_EQ(PlayedAsset(), 2);
    EXPECT_EQ(GameManager::CurrentLevelCount(), 7);
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Fail); // until the start step
    Step();
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Menu);
}

TEST_F(GameManagerTest, FailFiresAfterHalfASecondOfRealTimeWithTimeStopped) {
    LoadGame();
    Step();
    Manager().StartGame();
    Time::SetTimeScale(0.0f);
    float firedAt = -1.0f;
    Manager().onGameFailed.AddListener([&] { firedAt = Time::UnscaledTime(); });
    const float start = Time::UnscaledTime();
    const float gameStart = Time::GameTime();
    GameManager::Fail(0.5f);
    StepSeconds(0.45f);
    EXPECT_LT(firedAt, 0.0f);
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
    StepSeconds(0.05f + 1.0f / 60.0f);
    ASSERT_GE(firedAt, 0.0f);
    EXPECT_GE(firedAt - start, 0.5f - 1e-4f);
    EXPECT_LE(firedAt - start, 0.5f + 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Fail);
    EXPECT_EQ(Time::GameTime(), gameStart); // game time stood still meanwhile
}

TEST_F(GameManagerTest, ListenersSeePlayAndTheAdvancedKeysSuccessBeforeEnded) {
    LoadGame();
    Step();
    Manager().StartGame();
    std::vector<std::string> seen;
    auto record = [&](const char* who) {
        return [&seen, who] {
            seen.push_back(std::string(who) + " status " + std::to_string(static_cast<int>(GameManager::gameStatus)) +
                           " next " + std::to_string(Store::GetInt("next_levelSc", 0)));
        };
    };
    Manager().onGameEnded.AddListener(record("ended"));
    Manager().onGameSuccess.AddListener(record("success"));
    GameManager::Success(0.0f);
    // Never inside the call that scheduled it.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"success status 1 next 2", "ended status 1 next 2"}));
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Success);
}

// Both level keys go in one save: a crash between two saves would leave them out of step.
TEST_F(GameManagerTest, ASuccessSavesBothLevelKeysAtOnce) {
    Store::SetInt("next_levelSc", 2);
    Store::SetInt("next_level", 7);
    LoadGame();
    Step();
    auto& saved = static_cast<MemoryStoreBackend&>(engine->store.Backend());
    const int before = saved.saves;
    Manager().StartGame();
    GameManager::Success(0.0f);
    Step();
    ASSERT_EQ(GameManager::gameStatus, GameManager::GameStatus::Success);
    EXPECT_EQ(saved.saves, before + 1);
    EXPECT_EQ(saved.saved.at("next_levelSc"), 3);
    EXPECT_EQ(saved.saved.at("next_level"), 8);
}

TEST_F(GameManagerTest, ReportsTheAnalyticsCallsInOrder) {
    Store::SetInt("next_level", 4);
    LoadGame();
    EXPECT_EQ(*calls, (std::vector<std::string>{"initialise"}));
    Step();
    Manager().StartGame();
    GameManager::Success(1.0f);
    // The report goes at once, the end only after the delay.
    EXPECT_EQ(*calls, (std::vector<std::string>{"initialise", "main_menu_loaded", "gameplay_started", "level_started 4",
                                                "level_completed"}));
    Manager().NextLevel();
    StepThroughReload();
    // The reload killed the pending end: nothing advanced.
    StepSeconds(1.5f);
    EXPECT_EQ(Store::GetInt("next_level", 0), 4);
    GameManager::Fail(0.0f);
    EXPECT_EQ(calls->back(), "level_failed");
}

TEST_F(GameManagerTest, TheReloadKillsEveryTweenAndDelayedCallWithoutCompleting) {
    LoadGame();
    Step();
    float value = 0.0f;
    bool completed = false;
    // A tween kept on an object that survives the reload, so only the controller's kill can end it.
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Tween move = Tweens::Move(kept->transform(), Vector3(0, 0, 10), 2.0f).OnComplete([&] { completed = true; });
    Tween fade = Tweens::To([&](float v) { value = v; }, 0.0f, 1.0f, 2.0f).OnComplete([&] { completed = true; });
    bool called = false;
    Tweens::DelayedCall(0.5f, [&] { called = true; });
    Step(6);
    float reached = kept->transform().Position().z;
    EXPECT_GT(reached, 0.0f);
    GameManager::instance->NextLevel();
    StepThroughReload();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    StepSeconds(2.5f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(completed);
    EXPECT_LT(kept->transform().Position().z, 10.0f);
}

TEST_F(GameManagerTest, AppliesTheTargetFrameRateAndSetsMenuAtStart) {
    GameManager::gameStatus = GameManager::GameStatus::Success; // left over from an earlier attempt
    LoadGame();
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Success); // until the start step
    Step();
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Menu);
    EXPECT_EQ(GameManager::maxLevel, M);
}

} // namespace
