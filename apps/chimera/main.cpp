// chimera: the game. Opens a window on the level the store says comes next (falling back to
// offscreen rendering with no display), or renders offscreen on request; `chimera --help` lists
// the options (kUsage below).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/chimera/TapRecorder.h"
#include "apps/chimera/ViewReport.h"
#include "apps/common/OptionParser.h"
#include "apps/common/ShippedLevels.h"
#include "apps/common/TapsFile.h"
#include "apps/common/TraceEnd.h"
#include "content/Gallery.h"
#include "content/GameScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/WavCapture.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/levels/GameInfo.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/FileUtils.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"

namespace {

const char* const kUsage =
    "usage: chimera [options]\n"
    "  Plays the level your progress has reached, in a window (offscreen when there is no display).\n"
    "  --level N           look at level N (1 to Game Info's maxLevel): its label shows N, and the progress and\n"
    "                      the analytics stay untouched; without it, the level the progress has reached\n"
    "  --offscreen         render without a window (exact 1/60 s frames)\n"
    "  --frames K          stop after frame K (offscreen and without a display: 300 by default); a trace's game\n"
    "                      time T since PLAY is about frame (menu frames + 60 T)\n"
    "  --seconds S         stop after S seconds\n"
    "  --screenshot FILE   write the last frame as a PNG and stop (frame 60 by default, the menu after its fade)\n"
    "  --size WxH          the picture's size in pixels, each side 16 to 4096 (450x800 by default)\n"
    "  --end success|fail  press PLAY once the menu shows and end the attempt at once (a success without\n"
    "                      --level advances the stored progress)\n"
    "  --debug-keys        development: the S key wins the attempt (saving the progress), F fails it\n"
    "  --taps FILE         press PLAY once the menu shows (or in the frame the file's menu-frames names) and tap\n"
    "                      at the file's game times (as chimera-sim play reads them) in exact 1/60 s frames, so\n"
    "                      that a run can be watched or pictured at a moment\n"
    "  --record FILE       write the taps of the attempt played (game seconds since PLAY, one a line), to be\n"
    "                      replayed by chimera-sim play --taps FILE; in a window the frames are exact 1/60 s steps\n"
    "  --trace FILE        write the game's events and the taps of --taps, as chimera-sim play --trace does\n"
    "  --view-report FILE  write what the player sees of the fighters, a line a frame drawn: <frame> <game seconds\n"
    "                      since PLAY> <game status> <mutant status> mutant <visible> <on-screen> <x0> <y0> <x1>\n"
    "                      <y1> enemy <the same six>; visible is the share of the fighter's on-screen pixels that\n"
    "                      show in the whole frame (the interface included), on-screen the share of its pixels\n"
    "                      inside the screen, the box its extent in 0..1 of the screen (y down); - for a fighter\n"
    "                      not in the scene\n"
    "  --view-every K      with --view-report, draw and measure every K-th frame only (1 by default)\n"
    "  --audio-out FILE    write the attempt's sound as a WAV (48 kHz, 16-bit, stereo) from the moment PLAY is\n"
    "                      pressed (the trace's time 0) to the last frame, instead of playing it; in exact frames\n"
    "                      (--offscreen, --taps) the same attempt gives the same bytes\n"
    "  --seed S            the random seed the game plays with (1 by default, as chimera-sim's), for a replay to use\n"
    "  --gallery           show every model on a labelled grid instead of a level (with --screenshot: a review sheet)\n"
    "  --help              this text\n";

// The most frames a run is asked for: a day at 60 a second.
constexpr long long kMostFrames = 60LL * 60 * 60 * 24;
// The largest side of a picture: beyond what a phone's screen or a GL driver's framebuffer holds.
constexpr int kMostSide = 4096;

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
    std::string record;     // "": no recording
    std::string taps;       // "": no scripted taps
    std::string trace;      // "": no trace
    std::string viewReport; // "": none
    long viewEvery = 1;
    std::string audioOut; // "": the sound goes to the device, if any
    // The seed chimera-sim plays with too, so that a default run replays in the other.
    std::uint32_t seed = 1;
};

// Every value read whole and within its bounds; a bad one is refused with the option, the value and
// what it takes.
bool Parse(int argc, char** argv, Arguments& a) {
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--help" || arg == "-h") a.help = true;
            else if (arg == "--offscreen") a.offscreen = true;
            else if (arg == "--debug-keys") a.debugKeys = true;
            else if (arg == "--gallery") a.gallery = true;
            else if (arg == "--level" && hasValue)
                a.level = static_cast<int>(
                    OptionParser::Whole(arg, argv[++i], 1, GameInfo::maxLevelBound, "a level asset number"));
            else if (arg == "--frames" && hasValue)
                a.frames = static_cast<long>(OptionParser::Whole(arg, argv[++i], 1, kMostFrames, "a frame number"));
            else if (arg == "--seconds" && hasValue)
                a.seconds = OptionParser::Number(arg, argv[++i], 0.0, 86400.0, "seconds");
            else if (arg == "--screenshot" && hasValue) a.screenshot = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--record" && hasValue) a.record = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--taps" && hasValue) a.taps = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--trace" && hasValue) a.trace = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--view-report" && hasValue) a.viewReport = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--view-every" && hasValue)
                a.viewEvery = static_cast<long>(OptionParser::Whole(arg, argv[++i], 1, 3600, "a number of frames"));
            else if (arg == "--audio-out" && hasValue) a.audioOut = OptionParser::Path(arg, argv[++i]);
            else if (arg == "--seed" && hasValue) a.seed = OptionParser::Seed(arg, argv[++i]);
            else if (arg == "--end" && hasValue) {
                a.end = argv[++i];
                if (a.end != "success" && a.end != "fail")
                    throw OptionRefused("--end takes success or fail, not \"" + a.end + "\"");
            } else if (arg == "--size" && hasValue) {
                auto size = OptionParser::WidthByHeight(arg, argv[++i], 16, kMostSide);
                a.width = size.width;
                a.height = size.height;
            } else {
                std::fprintf(stderr, "chimera: unknown or incomplete argument \"%s\"\n%s", arg.c_str(), kUsage);
                return false;
            }
        }
    } catch (const OptionRefused& e) {
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return false;
    }
    return true;
}

// A level asked for lies within the shipped levels, or nothing starts.
bool LevelShipped(const Arguments& a) {
    if (a.level < 1) return true;
    try {
        const std::int32_t shipped = ShippedLevels::Count(engine::DefaultResourcesRoot());
        if (a.level <= shipped) return true;
        std::fprintf(stderr, "chimera: --level %d goes beyond the %d levels of Game Info (maxLevel)\n", a.level,
                     shipped);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "chimera: %s\n", e.what());
    }
    return false;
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
    if (!LevelShipped(args)) return 2;
    if (!args.viewReport.empty() && args.gallery) {
        std::fprintf(stderr, "chimera: --view-report measures a level attempt, and the gallery plays none\n");
        return 2;
    }
    ViewReport viewReport;
    if (!args.viewReport.empty()) {
        std::string why;
        if (!viewReport.Open(args.viewReport, why)) {
            std::fprintf(stderr, "chimera: --view-report %s\n", why.c_str());
            return 2;
        }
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
    engine::AudioModule& audio = engine.AddModule<engine::AudioModule>();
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
    if (viewReport.IsOpen() && platform->Name() == "headless") {
        std::fprintf(stderr, "chimera: no frame can be drawn here, so no view report\n");
        return 1;
    }
    // A window runs until closed; without one, a few seconds of frames, or up to the screenshot.
    if (args.frames < 0 && !args.screenshot.empty()) args.frames = kScreenshotFrame;
    if (args.frames < 0 && args.seconds < 0.0 && platform->Name() != "desktop") args.frames = 300;

    engine.screenWidth = args.width;
    engine.screenHeight = args.height;
    // The sound: written to a file, played on the window's device, or (offscreen, headless) none.
    std::unique_ptr<engine::AudioDevice> audioDevice;
    engine::WavCapture capture;
    const std::filesystem::path resources = engine::DefaultResourcesRoot();
    if (!args.audioOut.empty()) {
        // Loaded before the first frame, so that every run of the attempt mixes the same sounds.
        audio.Load(resources, GameSound::Names(), GameSound::Songs(), engine::AudioModule::LoadMode::Now);
        audio.SetListening(true);
    } else if (platform->Name() == "desktop") {
        std::string audioNote;
        audioDevice = engine::OpenAudioDevice(audio, audioNote);
        if (audioDevice)
            audio.Load(resources, GameSound::Names(), GameSound::Songs(), engine::AudioModule::LoadMode::Thread);
        else std::fprintf(stderr, "chimera: %s\n", audioNote.c_str());
    }
    // After each frame its sound, kept from the frame PLAY was pressed in (the trace's time 0), so
    // that a sound of the trace's time T starts at the file's second T.
    bool capturing = false;
    auto mixFrame = [&](float seconds) {
        if (args.audioOut.empty()) return;
        capturing = capturing || GameTrace::Started();
        capture.Pull(audio.GetMixer(), seconds, capturing);
    };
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
    const bool drawLastOnly = args.frames > 0 && platform->Name() == "offscreen" && !viewReport.IsOpen();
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
        // The frame about to run is measured when its number is a multiple of K; the others are not drawn.
        const bool measured =
            viewReport.IsOpen() && (static_cast<long>(engine.time.frameCount) + 1) % args.viewEvery == 0;
        if (viewReport.IsOpen())
            render->SetPaused(!measured && static_cast<long>(engine.time.frameCount) + 1 < args.frames);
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
        if (viewReport.IsOpen()) viewReport.NameSubjects(*render);
        engine::Frame::Run(engine, dt);
        if (measured) viewReport.WriteFrame(static_cast<long>(engine.time.frameCount), *render);
        mixFrame(dt);
        recorder.AfterFrame(engine.input.pressed);
        // As chimera-sim play presses it, so that the attempt is the one it replays.
        if (!args.taps.empty() && !playPressed && !script.menuFrames && UIManager::MenuShows()) {
            UIManager::Instance->StartGameButton();
            playPressed = true;
            // Pressed between frames: the moment of the press (the trace's time 0) has a frame's sound
            // of its own, before the next frame's.
            mixFrame(dt);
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
    // The end, as chimera-sim play ends its trace.
    if (!args.gallery) TraceEnd::Write(TraceEnd::Result());
    std::printf("chimera: scene \"%s\", %ld frame(s) %s (%dx%d), seed %u, first frame after %.0f ms\n",
                engine::SceneManager::ActiveSceneName().c_str(), frames, platform->Name().c_str(), engine.screenWidth,
                engine.screenHeight, args.seed, firstFrameMs);
    if (!recorder.Write()) return 1;
    if (!args.audioOut.empty()) {
        if (!capture.Write(args.audioOut)) {
            std::fprintf(stderr, "chimera: %s: cannot be written\n", args.audioOut.c_str());
            return 1;
        }
        std::printf("chimera: wrote %.3f s of sound to %s\n",
                    static_cast<double>(capture.Samples().size()) /
                        (engine::audio::channels * engine::audio::sampleRate),
                    args.audioOut.c_str());
    }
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
