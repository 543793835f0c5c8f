#pragma once
// The engine core: one instance owns the scene, the clocks, the generator, input, the store, the
// resources folder, frame routines and the plugged-in modules. Game code reaches it through the
// static views (Time, Random, Input, Store, Resources, SceneManager) of the current engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Image.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;

struct EngineOptions {
    /// Where the store keeps its values; nullptr: the user's data folder.
    std::unique_ptr<StoreBackend> store;
    /// The resources folder; empty: DefaultResourcesRoot().
    std::filesystem::path resourcesRoot;
    std::uint32_t seed = 0x5eed1234u;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine created last and still alive; game code's static views read it.
    static Engine& Current();
    static bool HasCurrent();

    /// Adds a module; the frame calls modules in the order added.
    template <class M, class... Args> M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        _modules.push_back(std::move(m));
        return ref;
    }
    template <class M> M* GetModule() const {
        for (const auto& m : _modules)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return _modules; }

    /// Loads a scene now (outside a frame): the program's first scene, and tests.
    void LoadSceneNow(int index);
    /// Carries out a pending scene load (step 7 of the frame).
    void ProcessPendingLoad();

    /// Runs one step of a component, logging what it throws, so the frame goes on.
    template <class Step> void Guard(const GameObject& object, Step&& step) {
        RunningScope running(*this, ObjectOf(object));
        try {
            step();
        } catch (const std::exception& e) {
            LogFailure(object, e.what());
        }
    }

    /// The object whose step, frame routine or tween callback runs now (a scene object, or what a
    /// tween belongs to), or nullptr: services that act later for their caller (waits) tie that
    /// work to it.
    const Object* RunningObject() const { return _runningObject; }
    /// Marks `object` as the running one for the life of the scope (scopes nest).
    class RunningScope {
    public:
        RunningScope(Engine& engine, const Object* object)
            : _engine(engine), _outer(std::exchange(engine._runningObject, object)) {}
        ~RunningScope() { _engine._runningObject = _outer; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        Engine& _engine;
        const Object* _outer;
    };
    void LogFailure(const GameObject& object, const char* what);
    /// The object as the engine's base type (GameObject is only declared here).
    static const Object* ObjectOf(const GameObject& object);
    void StopRoutinesOf(const Component* c) { routines.StopAllOf(c); }

    TimeState time;
    RandomGenerator random;
    InputState input;
    StoreState store;
    LayerTable layers;
    std::filesystem::path resourcesRoot;
    std::unique_ptr<Scene> scene;
    SceneRegistry scenes;
    RoutineScheduler routines;
    int screenWidth = 720;
    int screenHeight = 1280;
    /// Set by the game or a backend to end the loop.
    bool quitRequested = false;
    /// A number no other engine of this process has had: state kept for one run (one engine) can
    /// tell a new run from its own.
    const std::uint64_t serial;

private:
    std::vector<std::unique_ptr<EngineModule>> _modules;
    Engine* _previous = nullptr;
    const Object* _runningObject = nullptr;
};

} // namespace engine
