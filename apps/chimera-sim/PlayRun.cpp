#include "apps/chimera-sim/PlayRun.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "apps/chimera-sim/PlayerBody.h"
#include "apps/chimera-sim/RandomPolicy.h"
#include "apps/chimera-sim/SkilledPolicy.h"
#include "apps/chimera-sim/TapsFilePolicy.h"
#include "apps/common/TapsFile.h"
#include "apps/common/TraceEnd.h"
#include "content/GameScene.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/FileUtils.h"
#include "game/ui/UIManager.h"

namespace {

// The game time one frame advances at time scale 1; the menu, the replayed press and the play loop
// all use this step.
constexpr float kFrame = 1.0f / 60.0f;
// A menu that has not shown after this many frames never will.
constexpr int kMenuFrames = 600;
// Real seconds a run may take per game second asked for, so a game stuck at time scale 0 still ends.
constexpr double kRealPerGameSecond = 10.0;

// Uninstalls the trace however the run ends.
struct TraceScope {
    ~TraceScope() { GameTrace::Uninstall(); }
};

// Joins the names with commas; "-" stands for none, so the result line keeps a word in that place.
std::string Pieces(const std::vector<std::string>& cut) {
    if (cut.empty()) return "-";
    std::string all;
    for (const std::string& piece : cut) all += (all.empty() ? "" : ",") + piece;
    return all;
}

const char* ResultName(PlayRun::Outcome::Result result) {
    switch (result) {
    case PlayRun::Outcome::Result::Success:
        return "success";
    case PlayRun::Outcome::Result::Fail:
        return "fail";
    case PlayRun::Outcome::Result::Timeout:
        break;
    }
    return "timeout";
}

// "<time> fight", the event after the line's time.
bool IsFight(std::string_view line) {
    // Everything after the first space has to be the event: "12.345 fight" matches, while a longer
    // event or a line without a space does not.
    size_t space = line.find(' ');
    return space != std::string_view::npos && line.substr(space + 1) == "fight";
}

} // namespace

std::optional<PlayRun::Policy> PlayRun::PolicyNamed(std::string_view name) {
    if (name == "none") return Policy::None;
    if (name == "random") return Policy::Random;
    if (name == "skilled") return Policy::Skilled;
    return std::nullopt;
}

std::optional<PlayRun::Outcome> PlayRun::Play(const Options& options, std::ostream& out, std::ostream& errors) {
    std::unique_ptr<TapPolicy> policy;
    std::optional<long> menuFrames;
    try {
        if (!options.taps.empty()) {
            TapsFile::Attempt attempt = TapsFile::Read(options.taps);
            menuFrames = attempt.menuFrames;
            policy = std::make_unique<TapsFilePolicy>(std::move(attempt.taps));
        }
    } catch (const engine::DataError& e) {
        errors << e.what() << "\n";
        return std::nullopt;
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
        return std::nullopt;
    }
    engine::Store::SetInt("next_levelSc", options.level);
    engine::Store::SetInt("next_level", options.level);

    std::ofstream traceFile;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            errors << options.trace.string() << ": cannot be written\n";
            return std::nullopt;
        }
    }
    // The trace is always watched, for the moment the fight starts; it is written only when asked for.
    double fightAt = -1.0;
    TraceScope traceScope;
    GameTrace::Install([&traceFile, &fightAt](std::string_view line) {
        if (fightAt < 0.0 && IsFight(line)) fightAt = GameTrace::Now();
        if (traceFile.is_open()) traceFile << line << '\n';
    });

    content::RegisterGameScene();
    // A model the level needs that does not read, or lacks what the game looks up in it, would leave
    // the attempt without its mutant or a hazard: the run stops with the line naming it.
    {
        engine::LogCapture loading;
        engine.LoadSceneNow(0);
        const std::vector<std::string>& lines = loading.Lines();
        auto model = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.find("Models/") != std::string::npos; });
        if (model != lines.end()) {
            errors << *model << "\n";
            return std::nullopt;
        }
        for (const std::string& line : lines) errors << line << "\n";
    }
    if (VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel) != options.level) {
        errors << "level " << options.level << " lies beyond maxLevel " << GameManager::maxLevel << " of Game Info\n";
        return std::nullopt;
    }

    // PLAY: pressed on its button in the frame a recorded attempt let it go in, else as its button
    // does once the menu shows.
    if (menuFrames) {
        for (long frame = 0; frame <= *menuFrames; ++frame) {
            UIManager::ReplayPlayPress(engine.input, frame, *menuFrames);
            engine::Frame::Run(engine, kFrame);
        }
        if (GameManager::gameStatus != GameManager::GameStatus::Play) {
            errors << options.taps.string() << ": menu-frames: the menu's PLAY button was not there to press in frame "
                   << *menuFrames << "\n";
            return std::nullopt;
        }
    } else {
        for (int waited = 0; waited < kMenuFrames && !UIManager::MenuShows(); ++waited)
            engine::Frame::Run(engine, kFrame);
        if (!UIManager::MenuShows()) {
            errors << "the menu did not show within " << kMenuFrames << " frames\n";
            return std::nullopt;
        }
        UIManager::Instance->StartGameButton();
    }
    // A policy reads the scene as it stands in play.
    if (options.taps.empty() && options.policy == Policy::Random) policy = std::make_unique<RandomPolicy>(options.seed);
    else if (options.taps.empty() && options.policy == Policy::Skilled) policy = std::make_unique<SkilledPolicy>();

    engine::Vector2 centre(engine.screenWidth * 0.5f, engine.screenHeight * 0.5f);
    bool held = false;
    Outcome outcome;
    std::vector<double> tapped;
    while (true) {
        if (held) engine.input.PointerUp(centre);
        held = false;
        double frameTime = GameTrace::Now() + static_cast<double>(kFrame) * engine::Time::TimeScale();
        int taps = policy ? policy->Taps(frameTime) : 0;
        for (int i = 0; i < taps; ++i) {
            GameTrace::WriteAt(frameTime, "tap");
            tapped.push_back(frameTime);
            engine.input.PointerDown(centre);
            held = true;
        }
        outcome.taps += taps;
        engine::Frame::Run(engine, kFrame);
        if (GameManager::gameStatus == GameManager::GameStatus::Success) outcome.result = Outcome::Result::Success;
        else if (GameManager::gameStatus == GameManager::GameStatus::Fail) outcome.result = Outcome::Result::Fail;
        else if (GameTrace::Now() + 1e-6 < options.maxSeconds &&
                 engine.time.unscaledTime < (options.maxSeconds + 60.0) * kRealPerGameSecond)
            continue;
        break;
    }

    // The end, with the level keys the next load reads.
    const char* result = ResultName(outcome.result);
    TraceEnd::Write(result);
    PlayerBody body = PlayerBody::Read();
    outcome.time = GameTrace::Now();
    outcome.cuts = static_cast<int>(body.cut.size());
    outcome.fightTime = fightAt < 0.0 ? 0.0 : outcome.time - fightAt;
    // Written as chimera --record writes an attempt: without menu frames PLAY is pressed as the menu
    // shows, as here.
    if (!options.tapsOut.empty()) {
        try {
            TapsFile::Write(options.tapsOut, {menuFrames, tapped},
                            "chimera-sim play: level " + std::to_string(options.level) + ", seed " +
                                std::to_string(options.seed) + ", " + std::to_string(tapped.size()) +
                                " tap(s), game seconds since PLAY");
        } catch (const engine::DataError& e) {
            errors << e.what() << "\n";
            return std::nullopt;
        }
    }
    out << "result " << result << " level " << options.level << " time " << GameTrace::Seconds(outcome.time) << " taps "
        << outcome.taps << " arms " << body.arms << " head " << body.head << " legs " << body.legs << " cut "
        << Pieces(body.cut) << " seed " << options.seed << "\n";
    return outcome;
}
