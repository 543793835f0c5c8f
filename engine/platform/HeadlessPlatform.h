#pragma once
// The headless backend: no window, no rendering. Its clock is real time (paced to the target frame
// rate) or an exact step (every frame the same delta, no waiting: tests, the autoplayer, replays).
#include <optional>

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    enum class Clock { RealTime, ExactStep };

    struct Options {
        Clock clock = Clock::ExactStep;
        /// The delta of every frame with the exact-step clock, seconds.
        float step = 1.0f / 60.0f;
        /// Stop after this many frames (-1: no limit).
        long maxFrames = -1;
        /// Stop after this much real (or, with exact steps, simulated) time (negative: no limit).
        double maxSeconds = -1.0;
    };

    explicit HeadlessPlatform(Options options) : _options(options) {}
    long Run(Engine& engine, const FrameFunction& frame) override;
    std::string Name() const override { return "headless"; }

private:
    Options _options;
};

} // namespace engine
