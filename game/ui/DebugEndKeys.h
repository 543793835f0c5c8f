#pragma once
// Until the run and the fight exist, keys end the attempt so the end screens can be seen:
// "s" succeeds, "f" fails (during play only, as the run would).
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/flow/GameManager.h"

class DebugEndKeys : public engine::Component {
public:
    /// Ends the attempt now, as a key does (also the hook for tests and the screenshot tool).
    static void End(bool success) {
        if (GameManager::gameStatus != GameManager::GameStatus::Play) return;
        if (success) GameManager::Success(0.0f);
        else GameManager::Fail(0.0f);
    }
    void Update() override {
        if (engine::Input::GetKeyDown("s")) End(true);
        if (engine::Input::GetKeyDown("f")) End(false);
    }
};
