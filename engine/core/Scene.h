#pragma once
// The objects of one engine: ownership, the ordered roots, construction (deferred Awake) and
// deferred destruction. Hierarchy order is depth first, parents before children, siblings in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
    /// The same list, kept between frames and gathered again only after a change (see Version).
    /// Iterate over a copy or check Version when steps may change the scene.
    enum class Step { Any, FixedUpdate, Update, LateUpdate };
    /// Live components that override `step` (Any: all of them).
    const std::vector<Component*>& LiveComponents(Step step = Step::Any);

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
    void DestroyNow(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    int _construction = 0;
    std::uint64_t _version = 1;
    std::vector<Component*> _live[4];
    std::uint64_t _liveVersion = 0;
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
