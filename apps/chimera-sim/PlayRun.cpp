#include "apps/chimera-sim/PlayRun.h"

#include <fstream>
#include <memory>
#include <vector>

#include "apps/chimera-sim/PlayerBody.h"
#include "content/GameScene.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Frame.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/TapsFile.h"
#include "game/runtime/utils/FileUtils.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A menu that has not shown after this many frames never will.
constexpr int kMenuFrames = 600;
// A tap lands in the first frame whose game time reaches it, to the taps file's half millisecond:
// a recorded frame time written rounded up (0.0167 as "0.017") still finds its own frame.
constexpr double kTimeSlack = 0.0005;
// Real seconds a run may take per game second asked for, so a game stuck at time scale 0 still ends.
constexpr double kRealPerGameSecond = 10.0;

// The menu panel is up and the game waits in its menu (the panels stand built before the first frame).
bool MenuShows() {
    UIManager* ui = UIManager::Instance.Get();
    return ui && ui->menuPanel && ui->menuPanel->ActiveSelf() && engine::Time::FrameCount() > 0 &&
           GameManager::gameStatus == GameManager::GameStatus::Menu;
}

// Uninstalls the trace however the run ends.
struct TraceScope {
    ~TraceScope() { GameTrace::Uninstall(); }
};

std::string Pieces(const std::vector<std::string>& cut) {
    if (cut.empty()) return "-";
    std::string all;
    for (const std::string& piece : cut) all += (all.empty() ? "" : ",") + piece;
    return all;
}

} // namespace

bool PlayRun::Play(const Options& options, std::ostream& out, std::ostream& errors) {
    std::vector<double> taps;
    try {
        if (!options.taps.empty()) taps = TapsFile::Read(options.taps);
    } catch (const engine::DataError& e) {
        errors << e.what() << "\n";
        return false;
    }

    engine::EngineOptions engineOptions;
    engineOptions.store = std::make_unique<engine::MemoryStoreBackend>();
    engineOptions.resourcesRoot = options.resources;
    engineOptions.seed = options.seed;
    engine::Engine engine(std::move(engineOptions));
    engine.AddModule<engine::TweenModule>();
    engine.AddModule<engine::ParticlesModule>();
    // Physics before the rig, so that the rig's physics-step work sees the bodies already moved.
    engine::PhysicsModule::Of(engine);
    engine.AddModule<engine::CameraRigModule>();
    engine.screenWidth = 450;
    engine.screenHeight = 800;
    engine::Screen::SetSize(engine.screenWidth, engine.screenHeight);
    Publisher::SetClient(std::make_unique<AnalyticsClient>());

    // The asset itself first: the game would quietly fall back to another level.
    try {
        VornTemplate::Utils::FileUtils::GetLevelInfo(options.level);
    } catch (const engine::DataError& e) {
        errors << e.what() << "\n";
        return false;
    }
    engine::Store::SetInt("next_levelSc", options.level);
    engine::Store::SetInt("next_level", options.level);

    std::ofstream traceFile;
    TraceScope traceScope;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            errors << options.trace.string() << ": cannot be written\n";
            return false;
        }
        GameTrace::Install([&traceFile](std::string_view line) { traceFile << line << '\n'; });
    }

    content::RegisterGameScene();
    engine.LoadSceneNow(0);
    if (VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel) != options.level) {
        errors << "level " << options.level << " lies beyond maxLevel " << GameManager::maxLevel << " of Game Info\n";
        return false;
    }

    // PLAY, as its button does, once the menu shows.
    for (int waited = 0; waited < kMenuFrames && !MenuShows(); ++waited) engine::Frame::Run(engine, kFrame);
    if (!MenuShows()) {
        errors << "the menu did not show within " << kMenuFrames << " frames\n";
        return false;
    }
    UIManager::Instance->StartGameButton();

    engine::Vector2 centre(engine.screenWidth * 0.5f, engine.screenHeight * 0.5f);
    size_t next = 0;
    bool held = false;
    const char* result = "timeout";
    while (true) {
        if (held) engine.input.PointerUp(centre);
        held = false;
        double frameTime = GameTrace::Now() + static_cast<double>(kFrame) * engine::Time::TimeScale();
        for (; next < taps.size() && taps[next] <= frameTime + kTimeSlack; ++next) {
            GameTrace::WriteAt(frameTime, "tap");
            engine.input.PointerDown(centre);
            held = true;
        }
        engine::Frame::Run(engine, kFrame);
        if (GameManager::gameStatus == GameManager::GameStatus::Success) result = "success";
        else if (GameManager::gameStatus == GameManager::GameStatus::Fail) result = "fail";
        else if (GameTrace::Now() + 1e-6 < options.maxSeconds &&
                 engine.time.unscaledTime < (options.maxSeconds + 60.0) * kRealPerGameSecond)
            continue;
        break;
    }

    // The end, with the level keys the next load reads.
    GameTrace::Write("end", std::string(result) + " next_level " + std::to_string(engine::Store::GetInt("next_level")) +
                                " next_levelSc " + std::to_string(engine::Store::GetInt("next_levelSc")));
    PlayerBody body = PlayerBody::Read();
    out << "result " << result << " level " << options.level << " time " << GameTrace::Seconds(GameTrace::Now())
        << " taps " << next << " arms " << body.arms << " head " << body.head << " legs " << body.legs << " cut "
        << Pieces(body.cut) << "\n";
    return true;
}
