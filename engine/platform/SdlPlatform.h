#pragma once
// The SDL2 backends with an OpenGL ES 3.0 context and the GL renderer: the desktop window
// (resizable, high-DPI, mouse and touch into pointer input with the origin bottom-left, vsync and
// the target frame rate, no drawing while hidden or minimised) and offscreen (SDL's "offscreen"
// video driver through Mesa/EGL: the same renderer, real frames, no display, exact frame steps).
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

class Engine;
class RenderModule;

class SdlPlatform : public Platform {
public:
    enum class Mode { Desktop, Offscreen };

    /// Opens the window or offscreen surface and its context; PlatformError with SDL's reason.
    SdlPlatform(Mode mode, const PlatformOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Runs frames with the GL renderer installed in the engine's render module (added if missing).
    long Run(Engine& engine, const FrameFunction& frame) override;
    std::shared_ptr<Image> CaptureFrame() override;
    std::string Name() const override { return _mode == Mode::Desktop ? "desktop" : "offscreen"; }
    /// The GL version and renderer, and the multisampling when there is some, for messages.
    const std::string& Driver() const { return _driver; }

private:
    void PollEvents(Engine& engine, RenderModule& render);
    void UpdateScreenSize(Engine& engine);

    Mode _mode;
    PlatformOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::string _driver;
    /// Samples a pixel of the window's frames (0: no multisampling).
    int _samples = 0;
    bool _hidden = false;
    RenderModule* _render = nullptr;
};

} // namespace engine
