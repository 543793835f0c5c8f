#pragma once
// The platform contract: the app hands one frame function, the platform owns the loop (as the
// browser requires). Backends: headless (here), desktop and offscreen (SDL2), web (Emscripten).
// Only this folder knows which backend runs.
#include <functional>

namespace engine {

class Engine;

/// Called once per frame with the real time since the last frame; returns false to end the loop.
using FrameFunction = std::function<bool(float realDeltaSeconds)>;

class Platform {
public:
    virtual ~Platform() = default;
    /// Runs frames until the frame function returns false or the engine asks to quit.
    /// Returns the number of frames run.
    virtual long Run(Engine& engine, const FrameFunction& frame) = 0;
};

} // namespace engine
