#pragma once
// Keys that end the attempt at once, so that the end screens and what follows them can be seen
// without playing a level through: "s" succeeds (and so advances the stored progress), "f" fails,
// during play only, as the run would. A development aid: the keys do nothing unless `enabled` is
// set (the game's --debug-keys).
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/flow/GameManager.h"

class DebugEndKeys : public engine::Component {
public:
    /// Whether the keys work; off in the shipped game.
    static inline bool enabled = false;

    /// Ends the attempt now, as a key does (also the hook for tests and the screenshot tool).
    static void End(bool success) {
        if (GameManager::gameStatus != GameManager::GameStatus::Play) return;
        if (success) GameManager::Success(0.0f);
        else GameManager::Fail(0.0f);
    }
    void Update() override {
        if (!enabled) return;
        if (engine::Input::GetKeyDown("s")) End(true);
        if (engine::Input::GetKeyDown("f")) End(false);
    }
};
