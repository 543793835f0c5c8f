#pragma once
// The platform contract: the app hands one frame function, the platform owns the loop (as the
// browser requires). Backends: headless (here), desktop and offscreen (SDL2), web (Emscripten).
// Only this folder knows which backend runs.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Engine;
class Image;

/// Called once per frame with the real time since the last frame; returns false to end the loop.
using FrameFunction = std::function<bool(float realDeltaSeconds)>;

class Platform {
public:
    virtual ~Platform() = default;
    /// Runs frames until the frame function returns false or the engine asks to quit.
    /// Returns the number of frames run. In the browser it returns 0 at once and the page runs the
    /// frames, so the engine and the platform must outlive the call.
    virtual long Run(Engine& engine, const FrameFunction& frame) = 0;
    /// Inside a frame function, after the frame: the picture drawn so far (rows from the top);
    /// nullptr for a backend that draws nothing.
    virtual std::shared_ptr<Image> CaptureFrame() { return nullptr; }
    /// Which backend this is ("headless", "desktop", "offscreen", "web"), for messages.
    virtual std::string Name() const = 0;
};

/// A backend could not give what was asked; `noDisplay` when the reason is that there is no display.
class PlatformError : public std::runtime_error {
public:
    PlatformError(const std::string& what, bool noDisplay) : std::runtime_error(what), noDisplay(noDisplay) {}
    bool noDisplay;
};

/// How the program wants to run; CreatePlatform picks the backend.
struct PlatformOptions {
    enum class Kind { Window, Offscreen, Headless } kind = Kind::Window;
    /// The window's (or the offscreen picture's) size in points; portrait 9:16 by default.
    int width = 450;
    int height = 800;
    std::string title = "Chimera";
    /// Wait for the display's refresh when presenting (window only).
    bool vsync = true;
    /// Samples a pixel for smooth edges where the platform offers multisampling (0 or 1: none; the
    /// browser decides for itself).
    int multisamples = 4;
    /// Every frame the same delta of `step` seconds: headless and offscreen with no waiting (offscreen
    /// always steps so), in a window still paced to the frame rate.
    bool exactStep = false;
    float step = 1.0f / 60.0f;
    /// Stop after this many frames (-1: no limit) or this much time (negative: no limit).
    long maxFrames = -1;
    double maxSeconds = -1.0;
};

/// The backend for `options` (in the browser a window is the page's canvas). A window with no display falls back to
/// offscreen rendering and says so in `note`; offscreen without a GL context falls back to headless, likewise.
std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options, std::string& note);

} // namespace engine
