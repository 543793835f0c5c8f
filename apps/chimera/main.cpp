// chimera: the game. Opens a window on the level the store says comes next (falling back to
// offscreen rendering with no display), or renders offscreen on request:
//   chimera [--level N] [--frames K] [--seconds S] [--offscreen] [--screenshot out.png] [--size WxH]
//           [--end success|fail] [--gallery]
// --level N plays level N without touching the stored progress. With --screenshot, frame K
// (default 1) is written as a PNG and the program ends. --end presses play once the menu shows and
// ends the attempt at once, so the end screens can be looked at. --gallery shows every model instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Gallery.h"
#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/platform/Frame.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/publisher/Publisher.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"

namespace {

struct Arguments {
    int level = -1; // -1: the stored progress
    long frames = -1;
    double seconds = -1.0;
    bool offscreen = false;
    std::string screenshot;
    int width = 450;
    int height = 800;
    std::string end; // "", "success" or "fail"
    bool gallery = false;
};

bool Parse(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--offscreen") a.offscreen = true;
        else if (arg == "--gallery") a.gallery = true;
        else if (arg == "--level" && hasValue) a.level = std::atoi(argv[++i]);
        else if (arg == "--frames" && hasValue) a.frames = std::atol(argv[++i]);
        else if (arg == "--seconds" && hasValue) a.seconds = std::atof(argv[++i]);
        else if (arg == "--screenshot" && hasValue) a.screenshot = argv[++i];
        else if (arg == "--end" && hasValue &&
                 (std::string(argv[i + 1]) == "success" || std::string(argv[i + 1]) == "fail"))
            a.end = argv[++i];
        else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) == 2) continue;
        else {
            std::fprintf(stderr, "chimera: unknown or incomplete argument \"%s\"\n", arg.c_str());
            return false;
        }
    }
    if (a.level == 0 || a.level < -1 || a.width < 16 || a.height < 16 || (!a.screenshot.empty() && a.frames == 0)) {
        std::fprintf(stderr, "chimera: the level must be 1 or more, the size at least 16x16, the frame 1 or more\n");
        return false;
    }
    return true;
}

// Past the menu's fade-in at 60 frames a second.
constexpr std::uint64_t kEndAtFrame = 50;

} // namespace

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    Arguments args;
    if (!Parse(argc, argv, args)) return 2;

    engine::EngineOptions engineOptions;
    if (args.level > 0) {
        // A chosen level is a look, not progress: the store and the reports stay untouched.
        engineOptions.store = std::make_unique<engine::MemoryStoreBackend>();
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
    }
    engine::Engine engine(std::move(engineOptions));
    engine.AddModule<engine::TweenModule>();
    engine.AddModule<engine::ParticlesModule>();
    engine.AddModule<engine::RenderModule>();
    if (args.level > 0) engine::Store::SetInt("next_levelSc", args.level);
    content::RegisterGameScene();
    int galleryScene = args.gallery ? content::Gallery::Register() : -1;

    engine::PlatformOptions options;
    options.width = args.width;
    options.height = args.height;
    options.kind = args.offscreen ? engine::PlatformOptions::Kind::Offscreen : engine::PlatformOptions::Kind::Window;
    options.maxSeconds = args.seconds;
    std::string note;
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = engine::CreatePlatform(options, note);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return 1;
    }
    if (!note.empty()) std::fprintf(stderr, "chimera: %s\n", note.c_str());
    if (!args.screenshot.empty() && platform->Name() == "headless") {
        std::fprintf(stderr, "chimera: no frame can be drawn here, so no screenshot\n");
        return 1;
    }
    // A window runs until closed; without one, a few seconds of frames, or up to the screenshot.
    if (args.frames < 0 && !args.screenshot.empty()) args.frames = 1;
    if (args.frames < 0 && args.seconds < 0.0 && platform->Name() != "desktop") args.frames = 300;

    engine.screenWidth = args.width;
    engine.screenHeight = args.height;
    engine.LoadSceneNow(args.gallery ? galleryScene : 0);
    bool saved = args.screenshot.empty();
    double firstFrameMs = -1.0;
    long frames = platform->Run(engine, [&](float dt) {
        engine::Frame::Run(engine, dt);
        if (!args.end.empty() && engine.time.frameCount == kEndAtFrame) {
            if (UIManager* ui = UIManager::Instance.Get()) ui->StartGameButton();
            DebugEndKeys::End(args.end == "success");
        }
        if (firstFrameMs < 0.0)
            firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        bool last = args.frames >= 0 && static_cast<long>(engine.time.frameCount) >= args.frames;
        if (last && !args.screenshot.empty()) {
            auto picture = platform->CaptureFrame();
            saved = picture && picture->SavePng(args.screenshot);
        }
        return !last;
    });
    std::printf("chimera: scene \"%s\", %ld frame(s) %s (%dx%d), first frame after %.0f ms\n",
                engine::SceneManager::ActiveSceneName().c_str(), frames, platform->Name().c_str(), engine.screenWidth,
                engine.screenHeight, firstFrameMs);
    if (!saved) {
        std::fprintf(stderr, "chimera: could not write the screenshot %s\n", args.screenshot.c_str());
        return 1;
    }
    if (!args.screenshot.empty()) std::printf("chimera: wrote frame %ld to %s\n", args.frames, args.screenshot.c_str());
    return 0;
}
