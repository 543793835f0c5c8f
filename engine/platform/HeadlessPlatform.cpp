/*
 * Runs the frame function in a plain loop until the engine quits, a limit is reached or the
 * function returns false.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/platform/FramePacing.h"

namespace engine {

long HeadlessPlatform::Run(Engine& engine, const FrameFunction& frame) {
    long frames = 0;
    double elapsed = 0.0;
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested && !LoopLimitReached(_options.maxFrames, _options.maxSeconds, frames, elapsed)) {
        float dt = _options.step;
        if (_options.clock == Clock::RealTime)
            dt = WaitForNextFrame(last, engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : 60);
        // Sums the deltas handed out, so with exact steps of 0.25 and maxSeconds 1 the loop ends
        // after 4 frames.
        elapsed += dt;
        // Counted before the call, so the frame that ends the loop is included.
        ++frames;
        if (!frame(dt)) break;
    }
    return frames;
}

} // namespace engine
