// chimera in the browser: the game on the page's canvas, the store in local storage, analytics in
// the console. The page downloads the packed assets (mounted at /assets) before this runs, and
// drives the game's test hooks below (exported to the page by name):
//   chimera_frames()          frames run so far (0 until the first frame)
//   chimera_status()          the game's status: 0 menu, 1 play, 2 fail, 3 success; -1 not started
//   chimera_end_attempt(s)    ends the attempt in play at the next frame, succeeding when s is 1,
//                             as the desktop's debug keys do
//   chimera_failure()         why the game could not start (empty when it did)
#include <cstdio>
#include <memory>
#include <string>

#include "apps/chimera/ConsoleAnalyticsClient.h"
#include "content/GameScene.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebStoreBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/publisher/Publisher.h"
#include "game/ui/DebugEndKeys.h"

namespace {

// What the page keeps running after main returns: the browser owns the loop.
struct WebApp {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Platform> platform;
    long frames = 0;
    int pendingEnd = -1; // -1 none, 0 fail, 1 success
};

WebApp g_app;
std::string g_failure;

} // namespace

extern "C" {
long chimera_frames() { return g_app.frames; }
int chimera_status() { return g_app.frames > 0 ? static_cast<int>(GameManager::gameStatus) : -1; }
void chimera_end_attempt(int success) { g_app.pendingEnd = success ? 1 : 0; }
const char* chimera_failure() { return g_failure.c_str(); }
}

int main() {
    engine::EngineOptions engineOptions;
    engineOptions.store = std::make_unique<engine::WebStoreBackend>();
    engineOptions.resourcesRoot = "/assets/Resources";
    Publisher::SetClient(std::make_unique<ConsoleAnalyticsClient>());
    g_app.engine = std::make_unique<engine::Engine>(std::move(engineOptions));
    engine::Engine& engine = *g_app.engine;
    engine.AddModule<engine::TweenModule>();
    engine.AddModule<engine::ParticlesModule>();
    engine.AddModule<engine::RenderModule>();
    // Physics before the rig, so that the rig's physics-step work sees the bodies already moved.
    engine::PhysicsModule::Of(engine);
    engine.AddModule<engine::CameraRigModule>();
    content::RegisterGameScene();

    engine::PlatformOptions options;
    options.kind = engine::PlatformOptions::Kind::Window;
    std::string note;
    try {
        g_app.platform = engine::CreatePlatform(options, note);
    } catch (const std::exception& e) {
        g_failure = e.what();
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return 1;
    }
    engine.LoadSceneNow(0);
    g_app.platform->Run(engine, [](float dt) {
        engine::Frame::Run(*g_app.engine, dt);
        ++g_app.frames;
        if (g_app.pendingEnd >= 0) {
            DebugEndKeys::End(g_app.pendingEnd == 1);
            g_app.pendingEnd = -1;
        }
        return true;
    });
    std::printf("chimera: scene \"%s\" in the browser (%dx%d)\n", engine::SceneManager::ActiveSceneName().c_str(),
                engine.screenWidth, engine.screenHeight);
    return 0;
}
