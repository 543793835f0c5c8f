#pragma once
// The game flow controller: each level attempt (one load of the game scene) begins in its creation
// step and ends with Success or Fail. It holds the game status, keeps the level counters in the store
// ("next_level", the level count shown; "next_levelSc", the level asset number to play) and reloads
// the scene for the next or the same level.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Weak.h"
#include "engine/path/BezierPath.h"
#include "game/levels/LevelInfo.h"

class RoadCreator;
class LevelObjectsSpawner;

class GameManager : public engine::Component {
public:
    enum class GameStatus : std::int32_t { Menu = 0, Play = 1, Fail = 2, Success = 3 };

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
    /// The status of the current attempt.
    static GameStatus gameStatus;
    /// The frame (engine::Time::FrameCount) in which play last started. A press of PLAY can start
    /// play within a frame whose press is that same press: it is no tap of the game.
    static std::uint64_t playStartFrame;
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

template <> struct engine::EnumNames<GameManager::GameStatus> {
    static constexpr std::pair<std::string_view, GameManager::GameStatus> values[] = {
        {"Menu", GameManager::GameStatus::Menu},
        {"Play", GameManager::GameStatus::Play},
        {"Fail", GameManager::GameStatus::Fail},
        {"Success", GameManager::GameStatus::Success}};
};
