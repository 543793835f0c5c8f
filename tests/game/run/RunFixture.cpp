/*
 * Brings the game scene to a running, settled state and turns its trace into answers for the
 * tests. The constructor installs a sink that appends each line to `trace`, loads the scene,
 * starts play and then empties the vector; TimeOf and Events later split the stored lines at their
 * first space into a time and an event. The destructor uninstalls the sink, which holds `this`.
 */
#include "tests/game/run/RunFixture.h"

#include <cstdlib>
#include <string_view>

#include "content/GameScene.h"
#include "engine/particles/Particles.h"
#include "engine/path/PathFollower.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/publisher/AnalyticsClient.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"

using namespace engine;

namespace run_test {

RunFixture::RunFixture() {
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine->AddModule<TweenModule>();
    engine->AddModule<ParticlesModule>();
    GameTrace::Install([this](std::string_view line) { trace.emplace_back(line); });
    LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
    Step(3);
    GameManager::instance->StartGame();
    Run().GetComponent<PathFollower>()->SetEnabled(false);
    // Past the start thrower's first sink, so that a tap meets a mutant at rest.
    Step(30);
    // Start-up lines go, or TimeOf could report one of them; the clock behind Now is not reset.
    trace.clear();
}

RunFixture::~RunFixture() { GameTrace::Uninstall(); }

double RunFixture::Now() const { return GameTrace::Now(); }

double RunFixture::TapNow() {
    const Vector2 centre(360.0f, 640.0f);
    const double at = Now();
    engine->input.PointerDown(centre);
    Step();
    engine->input.PointerUp(centre);
    return at;
}

double RunFixture::TimeOf(const std::string& event, double from) const {
    for (const std::string& line : trace) {
        auto space = line.find(' ');
        double t = std::strtod(line.c_str(), nullptr);
        std::string_view written = std::string_view(line).substr(space + 1);
        // A bare prefix is not enough: "land" matches "land Right", but "lan" does not.
        bool same = written == event || (written.size() > event.size() && written.substr(0, event.size()) == event &&
                                         written[event.size()] == ' ');
        if (t + 1e-9 >= from && same) return t;
    }
    return -1.0;
}

std::vector<std::string> RunFixture::Events() const {
    std::vector<std::string> out;
    for (const std::string& line : trace) out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

} // namespace run_test
