#pragma once
// A scene object: a name, an active flag, a layer, its scene node and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Component;
class Scene;
template <class T> struct StepBatch;

/// An entity of the scene. Created with Create (owned by the active scene), destroyed with Destroy.
class GameObject : public Object {
public:
    /// A new active object in the current engine's scene, a root or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// The object's own flag, and whether it and every ancestor are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activating runs Awake (first time) and OnEnable; deactivating runs OnDisable and stops routines.
    void SetActive(bool active);

    /// The layer index 0..31 (names in Layers).
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        CHIMERA_ASSERT(layer >= 0 && layer < 32, "a layer index outside 0..31");
        _layer = layer;
    }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& GetScene() const { return _scene; }

    /// Adds a component built from `args`; on an active object outside construction, Awake runs now.
    template <class T, class... Args> T* AddComponent(Args&&... args);

    /// The first component of type T on this object, or nullptr.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Lookups on this object and its descendants in hierarchy order (depth first, parents first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Lookups on this object and its ancestors, nearest first; objects inactive in the hierarchy
    /// are skipped unless `includeInactive`.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component);
    /// Runs the lifecycle steps owed after the object's activity in the hierarchy may have changed.
    void HierarchyActivityChanged(bool wasActive);
    void ApplyActivity(bool active);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene& _scene;
    std::string _name;
    bool _activeSelf = true;
    int _layer = 0;
    bool _destroyPending = false;
    bool _dead = false;
    bool _kept = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->_steps = &StepBatch<T>::steps;
    AttachComponent(std::move(component));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeSelf) return;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : _transform.Children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        for (T* c : go.GetComponents<T>()) out.push_back(c);
    }
    return out;
}

} // namespace engine

#include "engine/core/StepBatch.h"
