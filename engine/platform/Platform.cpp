/*
 * Picks a backend by stepping down whenever a constructor throws PlatformError: desktop window,
 * then offscreen, then headless. An offscreen request starts at the second step. In an Emscripten
 * build nothing steps down, and any request but headless gets the web backend.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/HeadlessPlatform.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPlatform.h"
#else
#include "engine/platform/SdlPlatform.h"
#endif

namespace engine {

namespace {
std::unique_ptr<Platform> Headless(const PlatformOptions& o) {
    HeadlessPlatform::Options h;
    h.clock = o.exactStep ? HeadlessPlatform::Clock::ExactStep : HeadlessPlatform::Clock::RealTime;
    h.step = o.step;
    h.maxFrames = o.maxFrames;
    h.maxSeconds = o.maxSeconds;
    return std::make_unique<HeadlessPlatform>(h);
}
} // namespace

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options, std::string& note) {
    note.clear();
    if (options.kind == PlatformOptions::Kind::Headless) return Headless(options);
#ifdef __EMSCRIPTEN__
    // The page's canvas is the only screen; without WebGL2 the caller says so on the page.
    return std::make_unique<WebPlatform>(options);
#else
    if (options.kind == PlatformOptions::Kind::Window) {
        try {
            return std::make_unique<SdlPlatform>(SdlPlatform::Mode::Desktop, options);
        } catch (const PlatformError& e) {
            // Only a missing display leads to offscreen; any other failure reaches the caller.
            if (!e.noDisplay) throw;
            note = std::string("no display (") + e.what() + "): rendering offscreen instead";
        }
    }
    try {
        return std::make_unique<SdlPlatform>(SdlPlatform::Mode::Offscreen, options);
    } catch (const PlatformError& e) {
        // Appends, so when both attempts fail the note gives both reasons, joined by "; ". Here
        // `noDisplay` is not consulted: every PlatformError ends in headless.
        note += (note.empty() ? "" : "; ") + std::string("offscreen rendering is unavailable (") + e.what() +
                "): running headless";
        return Headless(options);
    }
#endif
}

} // namespace engine
