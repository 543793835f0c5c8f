/*
 * Builds an engine for each test and moves it on only when the test asks, one whole frame at a
 * time. Every helper works on that engine, and taps and timed runs go through the same frame call
 * as single steps.
 */
#include "tests/support/EngineFixture.h"

#include "engine/render/RenderModule.h"

namespace testing_support {

EngineFixture::EngineFixture() {
    engine::EngineOptions options;
    options.store = std::make_unique<engine::MemoryStoreBackend>();
    options.seed = 12345;
    engine = std::make_unique<engine::Engine>(std::move(options));
    engine->AddModule<engine::RenderModule>(); // the null renderer
}

EngineFixture::~EngineFixture() { engine.reset(); }

void EngineFixture::LoadScene(std::function<void()> build, const std::string& name) {
    int index = engine::SceneManager::Register(name, std::move(build));
    engine->LoadSceneNow(index);
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Frame::Run(*engine, dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) {
    // The microsecond taken off keeps rounding in the summed frame times from costing one frame
    // more.
    double end = engine->time.unscaledTime + seconds - 1e-6;
    while (engine->time.unscaledTime < end) engine::Frame::Run(*engine, dt);
}

void EngineFixture::Tap(engine::Vector2 at) {
    engine->input.PointerDown(at);
    Step();
    engine->input.PointerUp(at);
    Step();
}

} // namespace testing_support
