#pragma once
// The browser backend (Emscripten only): a WebGL2 context on the page's canvas and the GL renderer.
// The browser owns the loop: one frame function a display frame (requestAnimationFrame). The
// drawing buffer follows the canvas's size on the page at the device's pixel ratio, so the page's
// portrait framing holds through a resize; touch and mouse become the pointer (origin bottom-left);
// nothing runs while the page is hidden, and the first frame back does not count the time away.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class Engine;
class RenderModule;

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
    double _last = -1.0; // ms; negative: the next frame starts the clock again
    bool _hidden = false;
    long _activeTouch = -1; // the finger that is the pointer; -1: none
    long _frames = 0;
    double _elapsed = 0.0;
    double _cssWidth = 1.0, _cssHeight = 1.0;
};

} // namespace engine
