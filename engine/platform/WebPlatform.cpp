/*
 * Runs the game on a page's canvas: the constructor makes the WebGL2 context and registers the
 * event callbacks, Run installs the renderer and hands the loop to the browser, and RunFrame then
 * does one frame per browser tick. Input callbacks convert canvas positions with the sizes
 * UpdateScreenSize last stored, and are ignored until Run has set the engine. The render module
 * owns the renderer and its timing wrapper; the platform keeps plain pointers to them for its
 * queries. The destructor undoes all this in an order that keeps the context alive until the
 * renderer is gone.
 */
#include "engine/platform/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/DrawingBuffer.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/TimedRenderBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {

enum PointerKind { kDown, kMove, kUp };

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* platform = static_cast<WebPlatform*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are merely resting on the screen; without this test
        // they would repeat events that are not theirs.
        if (!t.isChanged) continue;
        // A cancelled touch falls through to kUp, so the pointer is released when the browser
        // takes the touch away.
        int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? kDown : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove : kUp;
        platform->OnTouch(kind, t.identifier, t.targetX, t.targetY);
    }
    // Handled: no scrolling, no zoom, and no mouse events copied from the touch (they would press twice).
    return EM_TRUE;
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* platform = static_cast<WebPlatform*>(user);
    // Moves pass whatever button is held, but only button 0, the main one, presses and releases.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) platform->OnPointer(kMove, e->targetX, e->targetY);
    else if (e->button == 0)
        platform->OnPointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown : kUp, e->targetX, e->targetY);
    return EM_FALSE;
}

EM_BOOL KeyCallback(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat || !Engine::HasCurrent()) return EM_FALSE;
    std::string name = e->key;
    // Lower case matches the key names of the desktop backend's input, so "ArrowLeft" arrives as
    // "arrowleft".
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Engine::Current().input.KeyDown(std::move(name));
    return EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebPlatform*>(user)->OnVisibility(e->hidden);
    return EM_FALSE;
}

// Sends the canvas's touches and mouse, the window's keys and the page's visibility to `platform`;
// with nullptr, to nothing.
void Listen(const char* canvas, WebPlatform* platform) {
    const bool on = platform != nullptr;
    // Setting a null callback removes the handler, so the same calls serve to register and to
    // unregister.
    emscripten_set_touchstart_callback(canvas, platform, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchmove_callback(canvas, platform, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchend_callback(canvas, platform, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchcancel_callback(canvas, platform, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_mousedown_callback(canvas, platform, EM_TRUE, on ? MouseCallback : nullptr);
    emscripten_set_mousemove_callback(canvas, platform, EM_TRUE, on ? MouseCallback : nullptr);
    emscripten_set_mouseup_callback(canvas, platform, EM_TRUE, on ? MouseCallback : nullptr);
    // Keys are taken from the window because a canvas receives them only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, platform, EM_TRUE, on ? KeyCallback : nullptr);
    emscripten_set_visibilitychange_callback(platform, EM_TRUE, on ? VisibilityCallback : nullptr);
}

} // namespace

WebPlatform::WebPlatform(const PlatformOptions& options, std::string selector)
    : _options(options), _selector(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0, which the renderer is used with on
    // the desktop.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer multisamples the scene itself, and only where the buffer is not capped.
    attributes.antialias = EM_FALSE;
    _context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative code, so only a positive value is a
    // context.
    if (_context <= 0)
        throw PlatformError("this browser gives no WebGL2 context on " + _selector + " (error " +
                                std::to_string(_context) + ")",
                            false);
    emscripten_webgl_make_context_current(_context);

    Listen(_selector.c_str(), this);
    EmscriptenVisibilityChangeEvent visibility;
    // The callback tells only of changes, so a page opened in a background tab has to be asked
    // once here.
    _hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
}

WebPlatform::~WebPlatform() {
    // The order matters: first no more ticks, then no more events into this object, then the
    // renderer goes while its context still exists, and the context last.
    emscripten_cancel_main_loop();
    Listen(_selector.c_str(), nullptr);
    if (_render) _render->SetBackend(nullptr);
    emscripten_webgl_destroy_context(_context);
}

void WebPlatform::UpdateScreenSize() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(_selector.c_str(), &cssW, &cssH);
    // A canvas without a layout size takes the configured one, which also keeps OnPointer from
    // dividing by zero with the default options.
    if (cssW < 1.0 || cssH < 1.0) {
        cssW = _options.width;
        cssH = _options.height;
    }
    _cssWidth = cssW;
    _cssHeight = cssH;
    DrawingBuffer buffer = DrawingBuffer::For(cssW, cssH, emscripten_get_device_pixel_ratio());
    _capped = buffer.capped;
    int w = buffer.width, h = buffer.height;
    int currentW = 0, currentH = 0;
    emscripten_get_canvas_element_size(_selector.c_str(), &currentW, &currentH);
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // change.
    if (w != currentW || h != currentH) emscripten_set_canvas_element_size(_selector.c_str(), w, h);
    _engine->screenWidth = w;
    _engine->screenHeight = h;
}

void WebPlatform::OnPointer(int kind, double cssX, double cssY) {
    if (!_engine) return;
    // Page positions are CSS pixels from the canvas's top-left; the screen is drawing-buffer pixels
    // from the bottom-left.
    float x = static_cast<float>(cssX * _engine->screenWidth / _cssWidth);
    // With a canvas 800 CSS pixels high and a buffer of 1600, cssY 200 becomes 1600 - 400 = 1200.
    float y = static_cast<float>(_engine->screenHeight - cssY * _engine->screenHeight / _cssHeight);
    Vector2 p(x, y);
    if (kind == kDown) _engine->input.PointerDown(p);
    else if (kind == kUp) _engine->input.PointerUp(p);
    else _engine->input.PointerMove(p);
}

void WebPlatform::OnTouch(int kind, long id, double cssX, double cssY) {
    // Only the first finger down is the pointer, until it lifts; the others are ignored.
    if (kind == kDown && _activeTouch < 0) {
        // A negative value means no finger is held. If finger 3 is down and finger 5 joins, 5
        // stays ignored even after 3 lifts, until it is pressed anew.
        _activeTouch = id;
        OnPointer(kDown, cssX, cssY);
    } else if (id == _activeTouch && kind != kDown) {
        OnPointer(kind, cssX, cssY);
        if (kind == kUp) _activeTouch = -1;
    }
}

void WebPlatform::OnVisibility(bool hidden) {
    _hidden = hidden;
    // Time away is no game time: the first frame back starts the clock again.
    if (!hidden) _last = -1.0;
}

long WebPlatform::Run(Engine& engine, const FrameFunction& frame) {
    _engine = &engine;
    _frame = frame;
    _render = engine.GetModule<RenderModule>();
    if (!_render) _render = &engine.AddModule<RenderModule>();
    emscripten_webgl_make_context_current(_context);
    // Must come before the renderer is made, since it sets _capped, which decides between 4
    // samples and none.
    UpdateScreenSize();
    auto renderer = std::make_unique<GlRenderer>(_capped ? 0 : 4);
    _renderer = renderer.get();
    auto timed = std::make_unique<TimedRenderBackend>(std::move(renderer));
    _timed = timed.get();
    _render->SetBackend(std::move(timed));
    // A rate of 0 ticks with the browser's animation frames, and the false makes the call return
    // at once instead of unwinding the caller's stack.
    emscripten_set_main_loop_arg(&WebPlatform::Tick, this, 0, EM_FALSE);
    return 0;
}

void WebPlatform::Tick(void* self) { static_cast<WebPlatform*>(self)->RunFrame(); }

void WebPlatform::RunFrame() {
    if (_hidden) return;
    double now = emscripten_get_now();
    // The clock is in milliseconds: 1000 to 1016 gives 0.016 seconds. With no earlier frame to
    // measure from, the configured step stands in.
    float dt = _last < 0.0 ? _options.step : static_cast<float>((now - _last) / 1000.0);
    _last = now;
    if (_scale.Frame(dt)) _renderer->SetSceneScale(_scale.Scale());
    // Checked every frame, so a new layout size or pixel ratio takes effect before the frame
    // function runs.
    UpdateScreenSize();
    _elapsed += dt;
    ++_frames;
    bool more = _frame(dt);
    // The limits count the frame just run, so with maxFrames 3 the third is the last. Only the
    // ticking stops; the renderer stays installed until the destructor.
    if (!more || _engine->quitRequested || LoopLimitReached(_options.maxFrames, _options.maxSeconds, _frames, _elapsed))
        emscripten_cancel_main_loop();
}

// Before Run there is no renderer, so this and the queries below answer with neutral values.
float WebPlatform::SceneScale() const { return _renderer ? _renderer->SceneScale() : 1.0f; }

int WebPlatform::Samples() const { return _renderer ? _renderer->Samples() : 0; }

double WebPlatform::LastSubmitMs() const { return _timed ? _timed->LastSubmitMs() : 0.0; }

std::shared_ptr<Image> WebPlatform::CaptureFrame() { return _render ? _render->Backend().ReadPixels() : nullptr; }

} // namespace engine
