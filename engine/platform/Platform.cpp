#include "engine/platform/Platform.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"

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
    if (options.kind == PlatformOptions::Kind::Window) {
        try {
            return std::make_unique<SdlPlatform>(SdlPlatform::Mode::Desktop, options);
        } catch (const PlatformError& e) {
            if (!e.noDisplay) throw;
            note = std::string("no display (") + e.what() + "): rendering offscreen instead";
        }
    }
    try {
        return std::make_unique<SdlPlatform>(SdlPlatform::Mode::Offscreen, options);
    } catch (const PlatformError& e) {
        note += (note.empty() ? "" : "; ") + std::string("offscreen rendering is unavailable (") + e.what() +
                "): running headless";
        return Headless(options);
    }
}

} // namespace engine
