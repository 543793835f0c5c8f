#include "engine/platform/HeadlessPlatform.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace engine {

long HeadlessPlatform::Run(Engine& engine, const FrameFunction& frame) {
    using clock = std::chrono::steady_clock;
    long frames = 0;
    double elapsed = 0.0;
    auto last = clock::now();
    while (!engine.quitRequested) {
        if (_options.maxFrames >= 0 && frames >= _options.maxFrames) break;
        if (_options.maxSeconds >= 0.0 && elapsed >= _options.maxSeconds) break;
        float dt = _options.step;
        if (_options.clock == Clock::RealTime) {
            int fps = engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : 60;
            auto target = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(target);
            auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        elapsed += dt;
        ++frames;
        if (!frame(dt)) break;
    }
    return frames;
}

} // namespace engine
