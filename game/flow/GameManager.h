#pragma once
// The game flow controller: each level attempt (one load of the game scene) begins in its creation
// step and ends with Success or Fail. It holds the game status, keeps the level counters in the store
// ("next_level", the level count shown; "next_levelSc", the level asset number to play) and reloads
// the scene for the next or the same level.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Weak.h"
#include "engine/path/BezierPath.h"
#include "game/levels/LevelInfo.h"
#include "game/runtime/GameFlowState.h"

class RoadCreator;
class LevelObjectsSpawner;

class GameManager : public engine::Component {
public:
    using GameStatus = GameFlowState::GameStatus;
    /// "Menu", "Play", "Fail" or "Success".
    static const char* StatusName(GameStatus status);

    /// The engine's target frame rate, applied in the creation step (-1: the platform's pacing).
    std::int32_t targetFps = -1;
    engine::SceneEvent onGameStarted;
    engine::SceneEvent onGameSuccess;
    engine::SceneEvent onGameFailed;
    /// Invoked after onGameSuccess or onGameFailed, at every end.
    engine::SceneEvent onGameEnded;
    RoadCreator* roadCreator = nullptr;
    LevelObjectsSpawner* levelObjectsSpawner = nullptr;

    /// The controller of the loaded scene (empty once it is destroyed).
    static engine::Weak<GameManager> instance;
    /// The same variable as GameFlowState::gameStatus, which the run reads from below.
    static inline GameStatus& gameStatus = GameFlowState::gameStatus;
    /// The road's path, as RoadCreator::CreatePath returned it.
    static engine::Weak<engine::BezierPath> actualPath;
    /// The level data of this level attempt.
    static LevelInfo currentLevelInfo;
    /// Number of level data assets, from "Game Info".
    static std::int32_t maxLevel;

    /// The level count shown and reported: "next_level", 1 when absent. Counts successes, never wraps.
    static std::int32_t CurrentLevelCount();
    /// The level asset number after the stored "next_levelSc" (absent = 1): 1 when it is above
    /// maxLevel, else one more (so maxLevel gives maxLevel + 1, which loading clamps to maxLevel).
    static std::int32_t GetLevelScNumber();

    /// Starts play: time scale 1, status Play, onGameStarted, then the reports.
    void StartGame();
    /// Reports the failure now; after `delay` seconds of unscaled time: onGameFailed, onGameEnded, status Fail.
    static void Fail(float delay);
    /// Reports the success now; after `delay` seconds of unscaled time: the level keys advance,
    /// onGameSuccess, onGameEnded, status Success.
    static void Success(float delay);
    /// Reload the active scene; the store decides which level it plays.
    void NextLevel();
    void RestartLevel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void CalculateAndSetNextLevel();
    /// Every change of gameStatus goes through here, so the trace sees each one.
    static void SetStatus(GameStatus status);
    /// Calls `then` after `delay` seconds of unscaled time, never inside this call.
    static void AfterUnscaled(float delay, std::function<void()> then);
};
