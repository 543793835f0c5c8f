/*
 * Turns changes of activity into component callbacks. SetActive and AttachComponent decide whether
 * the object counts as active, and ApplyActivity carries a change down the subtree. The _awoken
 * and _onEnableCalled flags are set before their callbacks run, so a callback that toggles the
 * object again does not repeat a step already begun.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().scene->CreateObject(std::move(name), parent);
}

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still read the object.
    while (!_components.empty()) _components.pop_back();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    // Read before the flag flips, since the old state cannot be worked out afterwards.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    HierarchyActivityChanged(wasActive);
}

// Under an inactive parent, switching a child on leaves both states false, so no callback runs.
void GameObject::HierarchyActivityChanged(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now != wasActive) ApplyActivity(now);
}

void GameObject::ApplyActivity(bool active) {
    _scene.Touch();
    Engine& engine = Engine::Current();
    // Walks by index and rereads the size, because a callback may add components and reallocate
    // the vector.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyPending) continue;
        if (active) {
            if (!c->_awoken) {
                if (_scene.Constructing()) { // woken when the construction closes
                    _scene.QueueAwake(c);
                    continue;
                }
                c->_awoken = true;
                engine.Guard(*this, [&] { c->Awake(); });
            }
            // Activity is checked again because Awake may have switched the object off.
            if (c->_enabled && !c->_onEnableCalled && ActiveInHierarchy()) {
                c->_onEnableCalled = true;
                engine.Guard(*this, [&] { c->OnEnable(); });
            }
        } else {
            // OnDisable goes only to components whose OnEnable was called, which keeps the two
            // paired.
            if (c->_onEnableCalled) {
                c->_onEnableCalled = false;
                engine.Guard(*this, [&] { c->OnDisable(); });
            }
            engine.StopRoutinesOf(c);
        }
    }
    // Children whose own flag is off stay inactive either way.
    std::vector<Transform*> children = _transform.Children();
    // Walks a copy, so callbacks that change the child list do not disturb the loop.
    for (Transform* child : children)
        if (child->gameObject()._activeSelf) child->gameObject().ApplyActivity(active);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _scene.Touch();
    if (_scene.Constructing()) {
        _scene.QueueAwake(c);
        return;
    }
    // On an inactive object Awake waits for the first ApplyActivity(true).
    if (!ActiveInHierarchy()) return;
    Engine& engine = Engine::Current();
    c->_awoken = true;
    engine.Guard(*this, [&] { c->Awake(); });
    if (c->_enabled && ActiveInHierarchy() && !c->_onEnableCalled) {
        c->_onEnableCalled = true;
        engine.Guard(*this, [&] { c->OnEnable(); });
    }
}

} // namespace engine
