/*
 * Sets up and tears down an engine, and backs the static calls game code makes for scenes, time
 * and frame rate. Those calls reach their state through one process-wide pointer to the current
 * engine, and throw `std::logic_error` when there is none. `SceneManager::LoadScene` only records
 * an index; the swap happens when `ProcessPendingLoad` runs at the end of a frame, so objects are
 * not torn down under the code that asked.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::uint64_t g_engines = 0;

std::unique_ptr<StoreBackend> StoreOrDefault(std::unique_ptr<StoreBackend> s) {
    return s ? std::move(s) : std::make_unique<FileStoreBackend>(FileStoreBackend::DefaultPath());
}
} // namespace

// `_previous` takes the old current engine before the body replaces it, so engines nest. `serial`
// counts from 1.
Engine::Engine(EngineOptions options)
    : random(options.seed), store(StoreOrDefault(std::move(options.store))),
      resourcesRoot(options.resourcesRoot.empty() ? DefaultResourcesRoot() : options.resourcesRoot),
      scene(std::make_unique<Scene>()), serial(++g_engines), _previous(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Objects may call back into the engine while they go; keep it current until then.
    Engine* saved = g_current;
    g_current = this;
    // The scene goes before the modules, so objects can still find modules while they are
    // destroyed.
    scene.reset();
    _modules.clear();
    // If another engine was current, it stays so; otherwise the one current before this engine
    // returns.
    g_current = saved == this ? _previous : saved;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

const Object* Engine::ObjectOf(const GameObject& object) { return &object; }

void Engine::LogFailure(const GameObject& object, const char* what) { Log::Write(object.Name() + ": " + what); }

// The index is checked first, so a bad one throws with the old scene untouched. A build that
// throws a `std::exception` is logged, and what it had made so far stays as the active scene.
void Engine::LoadSceneNow(int index) {
    if (index < 0 || index >= static_cast<int>(scenes.scenes.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    for (auto& m : _modules) m->SceneUnloading();
    scene->DestroyAllButKept();
    for (auto& m : _modules) m->SceneStarting();
    ++scenes.loads;
    scenes.activeIndex = index;
    // Cleared before the build, so a `LoadScene` call made inside it survives for the next
    // `ProcessPendingLoad`.
    scenes.pendingIndex = -1;
    scene->BeginConstruction();
    try {
        scenes.scenes[static_cast<size_t>(index)].build();
    } catch (const std::exception& e) {
        Log::Write("scene \"" + scenes.scenes[static_cast<size_t>(index)].name + "\": " + e.what());
    }
    scene->EndConstruction();
}

void Engine::ProcessPendingLoad() {
    if (scenes.pendingIndex < 0) return;
    LoadSceneNow(scenes.pendingIndex);
}

int SceneManager::Register(std::string name, std::function<void()> build) {
    auto& s = Engine::Current().scenes.scenes;
    s.push_back({std::move(name), std::move(build)});
    return static_cast<int>(s.size()) - 1;
}

// A later request in the same frame replaces an earlier one.
void SceneManager::LoadScene(int index) {
    auto& reg = Engine::Current().scenes;
    if (index < 0 || index >= static_cast<int>(reg.scenes.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    reg.pendingIndex = index;
}

// With duplicate names, the one registered first is loaded.
void SceneManager::LoadScene(const std::string& name) {
    auto& reg = Engine::Current().scenes;
    for (size_t i = 0; i < reg.scenes.size(); ++i)
        if (reg.scenes[i].name == name) {
            reg.pendingIndex = static_cast<int>(i);
            return;
        }
    throw std::out_of_range("no scene named \"" + name + "\"");
}

int SceneManager::ActiveSceneIndex() { return Engine::Current().scenes.activeIndex; }

std::string SceneManager::ActiveSceneName() {
    auto& reg = Engine::Current().scenes;
    return reg.activeIndex < 0 ? "" : reg.scenes[static_cast<size_t>(reg.activeIndex)].name;
}

int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().scenes.scenes.size()); }

float Time::DeltaTime() {
    const auto& t = Engine::Current().time;
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
float Time::GameTime() { return static_cast<float>(Engine::Current().time.time); }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().time.unscaledTime); }
float Time::TimeScale() { return Engine::Current().time.timeScale; }
// A negative scale becomes 0, which stops game time while unscaled time runs on.
void Time::SetTimeScale(float scale) { Engine::Current().time.timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::FixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero would keep the fixed-step loop in `Frame::Run` from ever catching up, so such values
    // leave the old step in place.
    if (seconds > 0.0f) Engine::Current().time.fixedDeltaTime = seconds;
}
float Time::MaximumDeltaTime() { return Engine::Current().time.maximumDeltaTime; }
std::uint64_t Time::FrameCount() { return Engine::Current().time.frameCount; }

int Application::TargetFrameRate() { return Engine::Current().time.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().time.targetFrameRate = fps; }

} // namespace engine
