#pragma once
// The objects of one engine: ownership, the ordered roots, construction (deferred Awake) and
// deferred destruction. Hierarchy order is depth first, parents before children, siblings in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ComponentSteps.h"
#include "engine/core/Weak.h"

namespace engine {

class GameObject;
class Component;
class Transform;

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new object owned by this scene (see GameObject::Create).
    GameObject* CreateObject(std::string name, Transform* parent);

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::vector<Transform*>& MutableRoots() { return _roots; }
    void AddRoot(Transform* t) { _roots.push_back(t); }
    void RemoveRoot(Transform* t);

    /// While a construction is open, Awake and OnEnable wait; closing the last one runs them.
    void BeginConstruction() { ++_construction; }
    void EndConstruction();
    bool Constructing() const { return _construction > 0; }
    void QueueAwake(Component* c);

    /// Every active object in hierarchy order.
    void ForEachActive(const std::function<void(GameObject&)>& fn) const;
    /// Active and enabled components in hierarchy order, into `out` (cleared first).
    void CollectActiveComponents(std::vector<Component*>& out) const;

    /// The frame's lists, kept between frames and gathered again only after a change (see Version).
    enum class Step { Any, FixedUpdate, Update, LateUpdate };
    /// A stretch of a step's list whose components share one concrete type, called in one batch.
    struct StepRun {
        std::uint32_t first;
        std::uint32_t last;
        ComponentSteps::Batch batch;
    };
    struct StepList {
        std::vector<Component*> components;
        std::vector<StepRun> runs; // empty for Step::Any
    };
    /// Live components that override `step` (Any: all of them), in hierarchy order. Gathered again
    /// here only, so a list in use stays whole while steps change the scene: check Version, or
    /// IsActiveAndEnabled, for entries that may have left since.
    const StepList& Steps(Step step);
    const std::vector<Component*>& LiveComponents(Step step = Step::Any) { return Steps(step).components; }

    /// A component found by a Gather, with the kind its sorter gave it.
    struct Gathered {
        Component* component;
        int kind;
    };
    /// Sorts a component into a kind (>= 0), or leaves it out (-1).
    using KindOf = int (*)(Component&);
    /// Enabled components on objects active in the hierarchy (awake or not) that `kindOf` sorts
    /// into a kind, in hierarchy order. Kept per sorter and gathered again only after a change, so
    /// services that look for a few types (cameras, lights, renderers, canvases) cast nothing in a
    /// steady frame.
    const std::vector<Gathered>& Gather(KindOf kindOf);
    /// Gather of the components of type T (kind 0).
    template <class T> const std::vector<Gathered>& GatherOf() {
        return Gather([](Component& c) { return dynamic_cast<T*>(&c) ? 0 : -1; });
    }

    /// Marks an object and its descendants for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys after `delay` seconds of game time.
    void Destroy(GameObject* object, float delay, double now);
    /// Carries out due destructions (step 7 of the frame).
    void ProcessDestroys(double now);
    /// Destroys every object not kept across loads, now.
    void DestroyAllButKept();
    /// Keeps a root object (and its children) across scene loads.
    void Keep(GameObject* object);

    std::size_t ObjectCount() const { return _objects.size(); }
    /// Bumped by every change to which components are live (activity, enabling, hierarchy, destroys).
    std::uint64_t Version() const { return _version; }
    void Touch() { ++_version; }
    /// The version at which every live component had been started (the frame skips the Start pass).
    std::uint64_t startedVersion = 0;

private:
    void CollectActive(const Transform* t, std::vector<Component*>& out) const;
    void CollectEnabled(const Transform* t);
    /// The enabled components on active objects, gathered again when the version moved.
    const std::vector<Component*>& Enabled();
    void DestroyNow(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    int _construction = 0;
    std::uint64_t _version = 1;
    std::vector<Component*> _enabled;
    std::uint64_t _enabledVersion = 0;
    StepList _steps[4];
    std::uint64_t _stepsVersion = 0;
    struct GatherList {
        KindOf kindOf;
        std::uint64_t version;
        std::vector<Gathered> items;
    };
    std::vector<std::unique_ptr<GatherList>> _gathered; // boxed: a list in use stays put as others are added
    std::vector<Weak<Component>> _pendingAwake;
    std::vector<Weak<GameObject>> _destroyQueue;
    std::vector<Weak<Component>> _componentDestroyQueue;
    struct Timed {
        Weak<GameObject> object;
        double at;
    };
    std::vector<Timed> _timedDestroys;
};

/// Destroys an object (and its descendants) at the end of the frame.
void Destroy(GameObject* object);
/// Destroys an object after `delay` seconds of game time.
void Destroy(GameObject* object, float delay);
/// Removes a component at the end of the frame.
void Destroy(Component* component);
/// Keeps a root object across scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace engine
