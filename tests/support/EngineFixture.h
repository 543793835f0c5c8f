#pragma once
// A test engine: memory store, seeded generator, captured log, exact frame steps, scripted taps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Core.h"
#include "engine/core/Frame.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    /// Registers a scene built by `build` and loads it now.
    void LoadScene(std::function<void()> build, const std::string& name = "Test");
    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until at least `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    /// A tap (press in one frame, release in the next) at a screen position.
    void Tap(engine::Vector2 at = {360.0f, 640.0f});

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace testing_support
