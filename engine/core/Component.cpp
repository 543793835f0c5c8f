/*
 * Links a component to its object and the running engine: enabling fires the lifecycle callbacks
 * through the engine's guard, and routines are started under this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

// Before Awake only the flag changes. Later, _onEnableCalled pairs the callbacks: OnDisable runs
// only after an OnEnable, and enabling on an inactive object calls nothing here.
void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->GetScene().Touch();
    if (!_gameObject || !_awoken) return;
    Engine& engine = Engine::Current();
    if (enabled && _gameObject->ActiveInHierarchy() && !_onEnableCalled) {
        _onEnableCalled = true;
        engine.Guard(*_gameObject, [&] { OnEnable(); });
    } else if (!enabled && _onEnableCalled) {
        _onEnableCalled = false;
        engine.Guard(*_gameObject, [&] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return Engine::Current().routines.Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { Engine::Current().routines.Stop(id); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

} // namespace engine
