#pragma once
// A test engine with the tween module and one object to move; frames of an exact binary step.
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace tween_test {

/// 1/32 s: exact in binary, so durations of whole 1/32 s end on known frames.
constexpr float kDt = 1.0f / 32.0f;

class TweenFixture : public testing_support::EngineFixture {
protected:
    TweenFixture() {
        engine->AddModule<engine::TweenModule>();
        LoadScene([this] { body = engine::GameObject::Create("body"); });
    }
    /// Frames of kDt until `seconds` have passed (seconds a multiple of kDt).
    void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    engine::GameObject* body = nullptr;
};

} // namespace tween_test
