#pragma once
// The frame's call of one per-frame step over a run of components of one concrete type. The step is
// called by its qualified name, so the compiler calls (and may inline) the type's own code instead
// of going through the virtual table for every component.
#include <cstdint>
#include <exception>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

/// One pass of the frame over a step's list: what each call checks and how it is guarded.
class StepPass {
public:
    /// `gathered`: the scene's version when the list was gathered.
    StepPass(Engine& engine, std::uint64_t gathered)
        : _engine(engine), _gathered(gathered), _allStarted(engine.scene->startedVersion == gathered) {}

    /// Calls `step` on `c` as a step of its object (logging what it throws), if `c` is still live
    /// and started.
    template <class Step> void Run(Component* c, Step&& step) {
        // While nothing changed since the gathering, every entry is still live.
        if (_engine.scene->Version() != _gathered && !c->IsActiveAndEnabled()) return;
        // Gathered right after the Start pass with nothing changed since: every entry has started.
        if (!_allStarted && !c->_started) return;
        GameObject& object = *c->_gameObject;
        Engine::RunningScope running(_engine, &object);
        try {
            step();
        } catch (const std::exception& e) {
            _engine.LogFailure(object, e.what());
        }
    }

private:
    Engine& _engine;
    std::uint64_t _gathered;
    bool _allStarted;
};

/// The per-type steps of T, listed in its ComponentSteps.
template <class T> struct StepBatch {
    static void FixedUpdate(Component* const* first, Component* const* last, StepPass& pass) {
        for (; first != last; ++first) pass.Run(*first, [c = *first] { static_cast<T*>(c)->T::FixedUpdate(); });
    }
    static void Update(Component* const* first, Component* const* last, StepPass& pass) {
        for (; first != last; ++first) pass.Run(*first, [c = *first] { static_cast<T*>(c)->T::Update(); });
    }
    static void LateUpdate(Component* const* first, Component* const* last, StepPass& pass) {
        for (; first != last; ++first) pass.Run(*first, [c = *first] { static_cast<T*>(c)->T::LateUpdate(); });
    }
    /// The steps T overrides (a step still typed as the base's member is not overridden between T
    /// and Component); the frame lists a component only for those.
    static constexpr ComponentSteps steps{
        std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? nullptr : &FixedUpdate,
        std::is_same_v<decltype(&T::Update), void (Component::*)()> ? nullptr : &Update,
        std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? nullptr : &LateUpdate,
    };
};

} // namespace engine
