// chimera: the game. Opens a window on the level the store says comes next (falling back to
// offscreen rendering with no display), or renders offscreen on request; `chimera --help` lists
// the options (kUsage below).
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "apps/chimera/TapRecorder.h"
#include "content/Gallery.h"
#include "content/GameScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/TapsFile.h"
#include "game/runtime/utils/FileUtils.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"

namespace {

const char* const kUsage =
    "usage: chimera [options]\n"
    "  Plays the level your progress has reached, in a window (offscreen when there is no display).\n"
    "  --level N           look at level N: its label shows N, and the progress and the analytics stay untouched\n"
    "  --offscreen         render without a window (exact 1/60 s frames)\n"
    "  --frames K          stop after frame K (offscreen and without a display: 300 by default)\n"
    "  --seconds S         stop after S seconds\n"
    "  --screenshot FILE   write the last frame as a PNG and stop (frame 60 by default, the menu after its fade)\n"
    "  --size WxH          the picture's size in pixels (450x800 by default)\n"
    "  --end success|fail  press PLAY once the menu shows and end the attempt at once (a success without\n"
    "                      --level advances the stored progress)\n"
    "  --debug-keys        development: the S key wins the attempt (saving the progress), F fails it\n"
    "  --taps FILE         press PLAY once the menu shows (or in the frame the file's menu-frames names) and tap\n"
    "                      at the file's game times (as chimera-sim play reads them) in exact 1/60 s frames, so\n"
    "                      that a run can be watched or pictured at a moment\n"
    "  --record FILE       write the taps of the attempt played (game seconds since PLAY, one a line), to be\n"
    "                      replayed by chimera-sim play --taps FILE; in a window the frames are exact 1/60 s steps\n"
    "  --trace FILE        write the game's events and the taps of --taps, as chimera-sim play --trace does\n"
    "  --seed S            the random seed the game plays with (1592594996 by default), for a replay to use\n"
    "  --gallery           show every model on a labelled grid instead of a level (with --screenshot: a review sheet)\n"
    "  --help              this text\n";

struct Arguments {
    int level = -1; // -1: the stored progress
    long frames = -1;
    double seconds = -1.0;
    bool offscreen = false;
    std::string screenshot;
    int width = 450;
    int height = 800;
    std::string end; // "", "success" or "fail"
    bool debugKeys = false;
    bool help = false;
    bool gallery = false;
    std::string record; // "": no recording
    std::string taps;   // "": no scripted taps
    std::string trace;  // "": no trace
    std::uint32_t seed = engine::EngineOptions{}.seed;
};

bool Parse(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") a.help = true;
        else if (arg == "--offscreen") a.offscreen = true;
        else if (arg == "--debug-keys") a.debugKeys = true;
        else if (arg == "--gallery") a.gallery = true;
        else if (arg == "--level" && hasValue) a.level = std::atoi(argv[++i]);
        else if (arg == "--frames" && hasValue) a.frames = std::atol(argv[++i]);
        else if (arg == "--seconds" && hasValue) a.seconds = std::atof(argv[++i]);
        else if (arg == "--screenshot" && hasValue) a.screenshot = argv[++i];
        else if (arg == "--record" && hasValue) a.record = argv[++i];
        else if (arg == "--taps" && hasValue) a.taps = argv[++i];
        else if (arg == "--trace" && hasValue) a.trace = argv[++i];
        else if (arg == "--seed" && hasValue && std::isdigit(static_cast<unsigned char>(argv[i + 1][0])) &&
                 std::strtoull(argv[i + 1], nullptr, 10) <= 0xffffffffull)
            a.seed = static_cast<std::uint32_t>(std::strtoull(argv[++i], nullptr, 10));
        else if (arg == "--end" && hasValue &&
                 (std::string(argv[i + 1]) == "success" || std::string(argv[i + 1]) == "fail"))
            a.end = argv[++i];
        else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) == 2) continue;
        else {
            std::fprintf(stderr, "chimera: unknown or incomplete argument \"%s\"\n%s", arg.c_str(), kUsage);
            return false;
        }
    }
    if (a.level == 0 || a.level < -1 || a.width < 16 || a.height < 16 || (!a.screenshot.empty() && a.frames == 0)) {
        std::fprintf(stderr, "chimera: the level must be 1 or more, the size at least 16x16, the frame 1 or more\n");
        return false;
    }
    return true;
}

// Past the menu's fade-in (0.6 s) at 60 frames a second.
constexpr std::uint64_t kEndAtFrame = 50;
// The frame a screenshot shows unless --frames says: the menu, fully faded in.
constexpr long kScreenshotFrame = 60;

} // namespace

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    Arguments args;
    if (!Parse(argc, argv, args)) return 2;
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    DebugEndKeys::enabled = args.debugKeys;

    engine::EngineOptions engineOptions;
    engineOptions.seed = args.seed;
    if (args.level > 0) {
        // A chosen level is a look, not progress: the store and the reports stay untouched.
        engineOptions.store = std::make_unique<engine::MemoryStoreBackend>();
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
    }
    engine::Engine engine(std::move(engineOptions));
    engine.AddModule<engine::TweenModule>();
    engine.AddModule<engine::AnimModule>();
    engine.AddModule<engine::ParticlesModule>();
    engine.AddModule<engine::RenderModule>();
    // Physics before the rig, so that the rig's physics-step work sees the bodies already moved.
    engine::PhysicsModule::Of(engine);
    engine.AddModule<engine::CameraRigModule>();
    if (args.level > 0) {
        engine::Store::SetInt("next_levelSc", args.level);
        engine::Store::SetInt("next_level", args.level); // the label shows the level looked at
    }
    content::RegisterGameScene();
    int galleryScene = args.gallery ? content::Gallery::Register() : -1;

    engine::PlatformOptions options;
    options.width = args.width;
    options.height = args.height;
    options.kind = args.offscreen ? engine::PlatformOptions::Kind::Offscreen : engine::PlatformOptions::Kind::Window;
    options.maxSeconds = args.seconds;
    // Offscreen frames are exact steps, also where no GL context can be had and the run falls back to
    // headless: a scripted attempt is then the same attempt on every machine. An attempt recorded or
    // replayed in a window steps so too (still paced to the frame rate), so that chimera-sim play
    // replays the very attempt played.
    options.exactStep = args.offscreen || !args.taps.empty() || !args.record.empty();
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
    if (args.frames < 0 && !args.screenshot.empty()) args.frames = kScreenshotFrame;
    if (args.frames < 0 && args.seconds < 0.0 && platform->Name() != "desktop") args.frames = 300;

    engine.screenWidth = args.width;
    engine.screenHeight = args.height;
    std::ofstream traceFile;
    // Uninstalled before the file closes, however main ends.
    struct TraceScope {
        ~TraceScope() { GameTrace::Uninstall(); }
    } traceScope;
    if (!args.trace.empty()) {
        traceFile.open(args.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "chimera: %s: cannot be written\n", args.trace.c_str());
            return 1;
        }
        GameTrace::Install([&traceFile](std::string_view line) { traceFile << line << '\n'; });
    }
    engine.LoadSceneNow(args.gallery ? galleryScene : 0);
    bool saved = args.screenshot.empty();
    double firstFrameMs = -1.0;
    TapRecorder recorder(args.record, args.seed);
    // Offscreen nothing is shown: of a run of known length only the last frame (the screenshot's) is
    // drawn; the others are simulated in full.
    engine::RenderModule* render = engine.GetModule<engine::RenderModule>();
    const bool drawLastOnly = args.frames > 0 && platform->Name() == "offscreen";
    TapsFile::Attempt script;
    const std::vector<double>& taps = script.taps;
    try {
        if (!args.taps.empty()) script = TapsFile::Read(args.taps);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return 2;
    }
    size_t nextTap = 0;
    bool playPressed = false;
    bool tapHeld = false;
    const engine::Vector2 centre(args.width * 0.5f, args.height * 0.5f);
    long frames = platform->Run(engine, [&](float dt) {
        if (drawLastOnly) render->SetPaused(static_cast<long>(engine.time.frameCount) + 1 < args.frames);
        recorder.BeforeFrame();
        if (!args.taps.empty() && GameManager::gameStatus == GameManager::GameStatus::Play) {
            if (tapHeld) engine.input.PointerUp(centre);
            tapHeld = false;
            double frameTime = GameTrace::Now() + static_cast<double>(dt) * engine::Time::TimeScale();
            for (; nextTap < taps.size() && taps[nextTap] <= frameTime + 0.0005; ++nextTap) {
                GameTrace::WriteAt(frameTime, "tap");
                engine.input.PointerDown(centre);
                tapHeld = true;
            }
        }
        if (script.menuFrames)
            UIManager::ReplayPlayPress(engine.input, static_cast<long>(engine.time.frameCount), *script.menuFrames);
        engine::Frame::Run(engine, dt);
        recorder.AfterFrame(engine.input.pressed);
        // As chimera-sim play presses it, so that the attempt is the one it replays.
        if (!args.taps.empty() && !playPressed && !script.menuFrames && UIManager::MenuShows()) {
            UIManager::Instance->StartGameButton();
            playPressed = true;
        }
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
    if (!recorder.Write()) return 1;
    if (!saved) {
        std::fprintf(stderr, "chimera: could not write the screenshot %s\n", args.screenshot.c_str());
        return 1;
    }
    if (!args.screenshot.empty()) std::printf("chimera: wrote frame %ld to %s\n", args.frames, args.screenshot.c_str());
    else if (options.kind == engine::PlatformOptions::Kind::Window && platform->Name() != "desktop")
        std::printf("chimera: no window could open, so level %d ran %ld frame(s) %s and nothing was shown (the "
                    "progress is as it was); play where a display is, or keep a frame with --screenshot FILE\n",
                    VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel), frames,
                    platform->Name().c_str());
    return 0;
}
