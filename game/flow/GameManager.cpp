/*
 * Carries one level attempt from scene load to reload. Awake settles the level data, then builds
 * the road and places the level objects; Start enters the menu, and StartGame begins play. Fail
 * and Success report at once and finish in a delayed callback, which only on success advances the
 * stored level keys. The next attempt is a reload of the active scene: the static fields outlive
 * it, while OnDestroy drops the tweens still pending.
 */
#include "game/flow/GameManager.h"

#include <cstdint>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/flow/RoadCreator.h"
#include "game/levels/GameInfo.h"
#include "game/levels/LevelCheck.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/FileUtils.h"

engine::Weak<GameManager> GameManager::instance;
engine::Weak<engine::BezierPath> GameManager::actualPath;
LevelInfo GameManager::currentLevelInfo;
std::int32_t GameManager::maxLevel = GameInfo{}.maxLevel;
GameManager::GameStatus GameManager::gameStatus = GameManager::GameStatus::Menu;
// No real frame reaches this number, so nothing matches before play first starts.
std::uint64_t GameManager::playStartFrame = UINT64_MAX;

namespace {

GameInfo LoadGameInfo() {
    try {
        auto info = engine::Resources::Load<GameInfo>("Game Info");
        auto file = engine::Resources::FileOf("Game Info", ".json").string();
        auto problems = LevelCheck::RangeProblems(info, file);
        // Thrown so that a value out of range ends like a failed load: logged, then replaced by
        // the defaults.
        if (!problems.empty()) throw problems.front();
        return info;
    } catch (const engine::DataError& e) {
        GameInfo fallback;
        engine::Log::Write(std::string(e.what()) + "; using maxLevel " + std::to_string(fallback.maxLevel));
        return fallback;
    }
}

} // namespace

std::int32_t GameManager::CurrentLevelCount() { return engine::Store::GetInt("next_level", 1); }

std::int32_t GameManager::GetLevelScNumber() {
    std::int32_t s = engine::Store::GetInt("next_levelSc", 1);
    // With maxLevel 10, a stored 9 gives 10, 10 gives 11 and 11 gives 1.
    return s > maxLevel ? 1 : s + 1;
}

void GameManager::CalculateAndSetNextLevel() {
    std::int32_t count = engine::Store::GetInt("next_level", 1);
    // One save for both keys: a crash between two saves would leave them out of step.
    engine::Store::SetInts(
        {{"next_levelSc", GetLevelScNumber()}, {"next_level", count == INT32_MAX ? count : count + 1}});
}

void GameManager::Awake() {
    instance = this;
    // Must be settled first, because GetCurrentLevelInfo below takes it.
    maxLevel = LoadGameInfo().maxLevel;
    engine::Application::SetTargetFrameRate(targetFps);
    currentLevelInfo = VornTemplate::Utils::FileUtils::GetCurrentLevelInfo(maxLevel);
    // A set-up error of the road or the placement stops that step alone: it is logged and the
    // attempt goes on with what was built, the analytics started.
    engine::Engine& engine = engine::Engine::Current();
    engine.Guard(gameObject(), [&] {
        if (!roadCreator) throw engine::DataError(gameObject().Name(), "GameManager.roadCreator", "is not set");
        actualPath = roadCreator->CreatePath();
    });
    engine.Guard(gameObject(), [&] {
        if (!levelObjectsSpawner)
            throw engine::DataError(gameObject().Name(), "GameManager.levelObjectsSpawner", "is not set");
        levelObjectsSpawner->SpawnLevelObjects();
    });
    Publisher::InitialiseAnalytics();
}

void GameManager::SetStatus(GameStatus status) {
    gameStatus = status;
    GameTrace::Write("status", engine::EnumName(status));
    switch (status) {
    case GameStatus::Menu:
        GameSound::Music("Menu");
        break;
    case GameStatus::Play:
        GameSound::Music(GameSound::SongOf(currentLevelInfo.skyboxMat));
        break;
    case GameStatus::Success:
    case GameStatus::Fail:
        GameSound::Music("");
        GameSound::Play(status == GameStatus::Success ? "success" : "fail");
        break;
    }
}

// Until this runs, gameStatus still holds the last attempt's status, since it is static; code in
// an Awake must not rely on it.
void GameManager::Start() {
    GameTrace::ClearStart();
    SetStatus(GameStatus::Menu);
    Publisher::ReportMainMenuLoaded();
}

void GameManager::StartGame() {
    engine::Time::SetTimeScale(1.0f);
    GameTrace::MarkStart();
    // Set, like the status, before the listeners run, so that onGameStarted handlers already see
    // Play and the new start frame.
    playStartFrame = engine::Time::FrameCount();
    SetStatus(GameStatus::Play);
    onGameStarted.Invoke();
    Publisher::ReportGameplayStarted();
    Publisher::ReportLevelStarted(CurrentLevelCount());
}

void GameManager::Fail(float delay) {
    Publisher::ReportLevelFailed();
    // The listeners run before SetStatus, so inside onGameFailed gameStatus is not yet set to Fail
    // by this call. The controller is looked up when the delay ends, since it may be gone by then.
    AfterUnscaled(delay, [] {
        if (GameManager* gm = instance.Get()) {
            gm->onGameFailed.Invoke();
            gm->onGameEnded.Invoke();
        }
        SetStatus(GameStatus::Fail);
    });
}

void GameManager::Success(float delay) {
    Publisher::ReportLevelCompleted();
    AfterUnscaled(delay, [] {
        // Comes before the events, so a listener that reads CurrentLevelCount gets the next level:
        // 5 after winning level 4. Each call of Success that runs out its delay advances the keys,
        // so an attempt should make only one.
        CalculateAndSetNextLevel();
        if (GameManager* gm = instance.Get()) {
            gm->onGameSuccess.Invoke();
            gm->onGameEnded.Invoke();
        }
        SetStatus(GameStatus::Success);
    });
}

void GameManager::NextLevel() { engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex()); }
void GameManager::RestartLevel() { engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex()); }

void GameManager::AfterUnscaled(float delay, std::function<void()> then) {
    // Unscaled, so a slowed or stopped time scale cannot hold back the end of a level.
    engine::Tweens::DelayedCall(delay, std::move(then), /*ignoreTimeScale=*/true);
}

void GameManager::OnDestroy() {
    // Another controller may already have set itself as the instance; its entry must stay.
    if (instance.Get() == this) instance.Reset();
    // Nothing of this attempt may run into the next one.
    engine::Tweens::KillAll(false);
}
