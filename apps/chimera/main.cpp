// chimera: the game. Until the game scene exists, it runs the engine's loop headless on an empty
// scene for a few seconds of real time and reports what it did.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Frame.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/tween/TweenModule.h"

int main(int argc, char** argv) {
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    engine::Engine engine;
    engine.AddModule<engine::TweenModule>();
    engine::SceneManager::Register("Game", [] { engine::GameObject::Create("Empty"); });
    engine::Application::SetTargetFrameRate(60);
    engine.LoadSceneNow(0);

    engine::HeadlessPlatform::Options options;
    options.clock = engine::HeadlessPlatform::Clock::RealTime;
    options.maxSeconds = seconds;
    engine::HeadlessPlatform platform(options);
    long frames = platform.Run(engine, [&](float dt) {
        engine::Frame::Run(engine, dt);
        return true;
    });
    std::printf("chimera: ran scene \"%s\" headless for %.2f s of real time: %ld frames at a target of %d fps, "
                "game time %.2f s, %zu object(s)\n",
                engine::SceneManager::ActiveSceneName().c_str(), engine.time.unscaledTime, frames,
                engine::Application::TargetFrameRate(), engine.time.time, engine.scene->ObjectCount());
    return 0;
}
