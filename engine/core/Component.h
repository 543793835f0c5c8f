#pragma once
// The base of every behaviour attached to a scene object, with the lifecycle steps the frame calls.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/ComponentSteps.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// A behaviour on a scene object. Steps, in the order they first run: Awake (creation), OnEnable,
/// Start (before the first Update, after every Awake of the same load), then Update, FixedUpdate,
/// LateUpdate each frame; OnDisable when disabled or deactivated; OnDestroy when destroyed.
///
/// A setting that points at another object is a raw pointer when the scene or template that sets it
/// also builds its target and sets it before Awake (they live and die together); it is a Weak when
/// its target can be destroyed first (a pooled effect, a placed level object, another scene's).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// Components live in the component pool (see ComponentPool).
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ComponentPool::Free(block, size); }
    // Over-aligned types keep the heap's aligned blocks.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    /// The object this component is attached to, and its scene node.
    GameObject& gameObject() const {
        CHIMERA_ASSERT(_gameObject != nullptr, "a component used before it is attached to an object");
        return *_gameObject;
    }
    Transform& transform() const;

    /// The enabled flag; a disabled component gets no Start, Update, FixedUpdate or LateUpdate.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Awake has run and no destruction is pending.
    bool IsAwake() const { return _awoken && !_destroyPending; }

    /// Component lookups on this component's object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a frame routine owned by this component; it runs at once up to its first wait.
    /// The routine dies when this component's object is destroyed or deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lifecycle steps, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A collider entered a trigger volume on this object, or this object's collider entered one.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// A collision involving this object's collider began.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Frame;
    friend class StepPass;

    GameObject* _gameObject = nullptr;
    // The concrete type's per-frame steps; the frame lists the component only for those it has.
    const ComponentSteps* _steps = nullptr;
    // One byte of flags, last: a small component's own fields fill the padding after it, so that
    // more components share a cache line as the frame walks them.
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _started : 1 = false;
    bool _onEnableCalled : 1 = false;
    bool _destroyPending : 1 = false;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
} // namespace engine
