#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/FramePacing.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderModule.h"

namespace engine {

SdlPlatform::SdlPlatform(Mode mode, const PlatformOptions& options) : _mode(mode), _options(options) {
    // Hints outlive the platform: a window after an offscreen run must not inherit its driver.
    if (mode == Mode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touch arrives as touch; the copies SDL would make as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw PlatformError(std::string("cannot start SDL video: ") + SDL_GetError(), mode == Mode::Desktop);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (mode == Mode::Desktop && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError(std::string("SDL has only its ") + driver + " video driver", true);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == Mode::Desktop) flags |= SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    // Multisampled edges where the driver offers them; without, the same frames with stair-stepped edges.
    // Offscreen frames are multisampled by the renderer in a framebuffer of its own, which every
    // GLES 3.0 driver has, rather than by the surface, which not every one has.
    const int wanted = options.multisamples > 1 ? options.multisamples : 0;
    for (int samples : {mode == Mode::Desktop ? wanted : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!_window) {
            if (samples > 0) continue;
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw PlatformError("cannot open a window: " + why, mode == Mode::Desktop);
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context) {
            _samples = samples;
            break;
        }
        std::string why = SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        if (samples > 0) continue;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError("cannot make an OpenGL ES 3.0 context: " + why, false);
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(mode == Mode::Desktop && options.vsync ? 1 : 0);
    // Once a context has been made, SDL's video stays up until the process ends: unloading the
    // GL driver (Mesa) loses what it holds, and a later platform starts faster.
    static const bool keptUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)keptUp;
    _driver = GlRenderer::DriverDescription();
    // What the driver granted, which may be more samples than asked for.
    if (_samples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &_samples) != 0) _samples = 0;
    if (_samples > 0) _driver += ", " + std::to_string(_samples) + "x multisampling";
}

SdlPlatform::~SdlPlatform() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::UpdateScreenSize(Engine& engine) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    engine.screenWidth = w > 0 ? w : _options.width;
    engine.screenHeight = h > 0 ? h : _options.height;
}

void SdlPlatform::PollEvents(Engine& engine, RenderModule& render) {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // Mouse positions come in window points; the screen is in drawable pixels, origin bottom-left.
    auto toScreen = [&](float x, float y) {
        float sx = static_cast<float>(engine.screenWidth) / static_cast<float>(std::max(windowW, 1));
        float sy = static_cast<float>(engine.screenHeight) / static_cast<float>(std::max(windowH, 1));
        return Vector2(x * sx, static_cast<float>(engine.screenHeight) - y * sy);
    };
    auto fromTouch = [&](float x, float y) {
        return Vector2(x * static_cast<float>(engine.screenWidth),
                       (1.0f - y) * static_cast<float>(engine.screenHeight));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize(engine);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                _hidden = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_EXPOSED:
                _hidden = false;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                engine.input.PointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                engine.input.PointerUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                engine.input.PointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            engine.input.PointerDown(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            engine.input.PointerUp(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            engine.input.PointerMove(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                std::string name = SDL_GetKeyName(e.key.keysym.sym);
                for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                engine.input.KeyDown(std::move(name));
            }
            break;
        default:
            break;
        }
    }
    render.SetPaused(_hidden);
}

long SdlPlatform::Run(Engine& engine, const FrameFunction& frame) {
    using clock = std::chrono::steady_clock;
    _render = engine.GetModule<RenderModule>();
    if (!_render) _render = &engine.AddModule<RenderModule>();
    SDL_GL_MakeCurrent(_window, _context);
    _render->SetBackend(std::make_unique<GlRenderer>(_mode == Mode::Offscreen ? _options.multisamples : 0));
    // The GL renderer leaves with the loop, even on an exception, while its context still exists.
    struct Uninstall {
        RenderModule*& render;
        ~Uninstall() {
            render->SetPaused(false);
            render->SetBackend(nullptr);
            render = nullptr;
        }
    } uninstall{_render};
    UpdateScreenSize(engine);

    long frames = 0;
    double elapsed = 0.0;
    auto last = clock::now();
    while (!engine.quitRequested && !LoopLimitReached(_options.maxFrames, _options.maxSeconds, frames, elapsed)) {
        PollEvents(engine, *_render);
        float dt = _options.step;
        if (_mode == Mode::Desktop) {
            // Pace to the target frame rate; vsync alone paces when there is none, and a hidden
            // window (nothing presented) still waits, so it does not spin. Exact steps keep to the
            // pace too, each counting as `step` however long it took.
            int fps = engine.time.targetFrameRate;
            if (fps <= 0 && (_hidden || !_options.vsync)) fps = 60;
            const float real = WaitForNextFrame(last, fps);
            if (!_options.exactStep) dt = real;
        }
        elapsed += dt;
        ++frames;
        bool more = frame(dt);
        if (!_hidden) SDL_GL_SwapWindow(_window);
        if (!more) break;
    }
    return frames;
}

std::shared_ptr<Image> SdlPlatform::CaptureFrame() { return _render ? _render->Backend().ReadPixels() : nullptr; }

} // namespace engine
