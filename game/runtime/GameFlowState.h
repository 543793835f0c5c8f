#pragma once
// The level attempt's game status and its end event, kept below the run and the body so that they can
// read the flow controller's state while the controller stands above them (it places the run's
// gates). GameManager names these same things: GameManager::GameStatus, GameManager::gameStatus and
// its onGameEnded.
#include <cstdint>

namespace engine {
class SceneEvent;
}

class GameFlowState {
public:
    enum class GameStatus : std::int32_t { Menu = 0, Play = 1, Fail = 2, Success = 3 };

    /// The status of the current attempt.
    static GameStatus gameStatus;
    /// The frame (engine::Time::FrameCount) in which play last started. A press of PLAY can start
    /// play within a frame whose press is that same press: it is no tap of the game.
    static std::uint64_t playStartFrame;
    /// The loaded controller's onGameEnded; null while no controller is loaded.
    static engine::SceneEvent* onGameEnded;
};
