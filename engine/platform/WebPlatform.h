#pragma once
// The browser backend (Emscripten only): a WebGL2 context on the page's canvas and the GL renderer.
// The browser owns the loop: one frame function a display frame (requestAnimationFrame). The
// drawing buffer follows the canvas's size on the page at the device's pixel ratio, capped to what a
// phone can fill (DrawingBuffer), so the page's portrait framing holds through a resize; the scene
// is multisampled only when the cap left the buffer alone, and drawn at a lower scale while frames
// run late (AdaptiveRenderScale). Touch and mouse become the pointer (origin bottom-left); nothing
// runs while the page is hidden, and the first frame back does not count the time away.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AdaptiveRenderScale.h"
#include "engine/platform/Platform.h"

namespace engine {

class Engine;
class GlRenderer;
class RenderModule;
class TimedRenderBackend;

class WebPlatform : public Platform {
public:
    /// Makes a WebGL2 context on the canvas `selector` ("#canvas"); PlatformError when the browser
    /// has no WebGL2.
    explicit WebPlatform(const PlatformOptions& options, std::string selector = "#canvas");
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// Hands the frames to the browser (keeping a copy of `frame`) and returns 0 at once; `engine`
    /// and this platform must live as long as the page.
    long Run(Engine& engine, const FrameFunction& frame) override;
    std::shared_ptr<Image> CaptureFrame() override;
    std::string Name() const override { return "web"; }
    /// Pointer and page events, from the browser's callbacks; positions in CSS pixels from the
    /// canvas's top-left, kind 0 down, 1 move, 2 up.
    void OnPointer(int kind, double cssX, double cssY);
    void OnTouch(int kind, long id, double cssX, double cssY);
    void OnVisibility(bool hidden);
    /// The scene's share of the drawing buffer now, and its samples a pixel (0 before Run).
    float SceneScale() const;
    int Samples() const;
    /// Milliseconds the last frame's draw submission took.
    double LastSubmitMs() const;
    /// A frame's budget for the render scale, in seconds (a slow machine's test sets its own).
    void SetFrameBudget(double seconds) { _scale.SetBudget(seconds); }

private:
    static void Tick(void* self);
    void RunFrame();
    void UpdateScreenSize();

    PlatformOptions _options;
    std::string _selector;
    std::intptr_t _context = 0;
    Engine* _engine = nullptr;
    FrameFunction _frame;
    RenderModule* _render = nullptr;
    GlRenderer* _renderer = nullptr; // both owned by the render module
    TimedRenderBackend* _timed = nullptr;
    AdaptiveRenderScale _scale;
    bool _capped = false;
    double _last = -1.0; // ms; negative: the next frame starts the clock again
    bool _hidden = false;
    long _activeTouch = -1; // the finger that is the pointer; -1: none
    long _frames = 0;
    double _elapsed = 0.0;
    double _cssWidth = 1.0, _cssHeight = 1.0;
};

} // namespace engine
