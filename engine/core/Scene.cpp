/*
 * Owns the scene's objects in _objects, while the hierarchy hangs from _roots by plain pointers.
 * Components queued during a construction wait in _pendingAwake until the outermost construction
 * closes. The lists made by Enabled, Steps and Gather are caches, each rebuilt when its stored
 * version differs from _version, so changes to the scene have to go through Touch. Destruction is
 * deferred: Destroy marks and queues, and ProcessDestroys runs OnDisable and OnDestroy before it
 * deletes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    // Tear down without lifecycle calls: the engine is going away.
    _roots.clear();
    _objects.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    CHIMERA_ASSERT(!parent || &parent->gameObject().GetScene() == this, "a parent from another scene");
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    _objects.push_back(std::move(object));
    Touch();
    if (parent) {
        raw->transform()._parent = parent;
        parent->_children.push_back(&raw->transform());
    } else {
        _roots.push_back(&raw->transform());
    }
    return raw;
}

void Scene::RemoveRoot(Transform* t) {
    Touch();
    _roots.erase(std::remove(_roots.begin(), _roots.end(), t), _roots.end());
}

void Scene::QueueAwake(Component* c) { _pendingAwake.emplace_back(c); }

void Scene::EndConstruction() {
    CHIMERA_ASSERT(_construction > 0, "EndConstruction without a matching BeginConstruction");
    // Only the outermost close wakes components, so a template instantiated inside another's
    // builder waits until the whole tree is ready.
    if (--_construction > 0) return;
    Touch();
    // This construction's components only: an Awake below that instantiates opens a construction of
    // its own, which wakes what it made before returning and leaves the rest of this list to us.
    std::vector<Weak<Component>> pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    // Awake and OnEnable, in the order the components were added, for those now active.
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i].Get();
        // An earlier Awake in this loop may have destroyed or already woken this component, so its
        // state is read just before its turn.
        if (!c || c->_awoken || c->_destroyPending) continue;
        GameObject& go = c->gameObject();
        if (!go.ActiveInHierarchy()) continue; // wakes on first activation
        // Set before the call, so code reached from Awake already finds this component marked as
        // woken.
        c->_awoken = true;
        Engine::Current().Guard(go, [&] { c->Awake(); });
        // Awake may have disabled the component, switched off its object or caused OnEnable
        // already, so all three are tested afterwards.
        if (c->_enabled && go.ActiveInHierarchy() && !c->_onEnableCalled) {
            c->_onEnableCalled = true;
            Engine::Current().Guard(go, [&] { c->OnEnable(); });
        }
    }
}

namespace {
void VisitActive(const Transform* t, const std::function<void(GameObject&)>& fn) {
    GameObject& go = t->gameObject();
    if (!go.ActiveSelf()) return;
    fn(go);
    for (const Transform* c : t->Children()) VisitActive(c, fn);
}
} // namespace

void Scene::ForEachActive(const std::function<void(GameObject&)>& fn) const {
    // A copy, so fn may add or remove roots without upsetting this loop; roots added meanwhile are
    // not visited.
    std::vector<Transform*> roots = _roots;
    for (const Transform* r : roots) VisitActive(r, fn);
}

void Scene::CollectActive(const Transform* t, std::vector<Component*>& out) const {
    const GameObject& go = t->gameObject();
    // The object's own flag is enough: the walk starts at the roots and stops at an inactive
    // object, so the ancestors are known to be active.
    if (!go._activeSelf) return;
    for (const auto& c : go._components)
        if (c->_enabled && c->_awoken && !c->_destroyPending) out.push_back(c.get());
    for (const Transform* child : t->_children) CollectActive(child, out);
}

void Scene::CollectActiveComponents(std::vector<Component*>& out) const {
    out.clear();
    for (const Transform* r : _roots) CollectActive(r, out);
}

void Scene::CollectEnabled(const Transform* t) {
    const GameObject& go = t->gameObject();
    if (!go._activeSelf) return;
    for (const auto& c : go._components)
        if (c->_enabled) _enabled.push_back(c.get());
    for (const Transform* child : t->_children) CollectEnabled(child);
}

// Also lists components that have not woken or await destruction; Steps filters those out, Gather
// does not. The returned list is refilled in place by the first call after a change, so do not
// hold it across one.
const std::vector<Component*>& Scene::Enabled() {
    if (_enabledVersion != _version) {
        _enabled.clear();
        for (const Transform* r : _roots) CollectEnabled(r);
        _enabledVersion = _version;
    }
    return _enabled;
}

const Scene::StepList& Scene::Steps(Step step) {
    if (_stepsVersion != _version) {
        for (StepList& l : _steps) {
            l.components.clear();
            l.runs.clear();
        }
        for (Component* c : Enabled()) {
            if (!c->_awoken || c->_destroyPending) continue;
            // Slot 0 takes every component that passed the test above; slots 1 to 3 take those
            // with a fixedUpdate, update or lateUpdate batch.
            _steps[0].components.push_back(c);
            if (!c->_steps) continue;
            const ComponentSteps::Batch batches[3] = {c->_steps->fixedUpdate, c->_steps->update, c->_steps->lateUpdate};
            for (int i = 0; i < 3; ++i) {
                if (!batches[i]) continue;
                StepList& l = _steps[i + 1];
                // Runs are half-open ranges into components: two neighbours of one type and then
                // one of another give 0..2 and 2..3, and the first type coming up again opens a
                // third run.
                auto at = static_cast<std::uint32_t>(l.components.size());
                l.components.push_back(c);
                // Neighbours of one type share a batch; hierarchy order is kept across the runs.
                if (!l.runs.empty() && l.runs.back().batch == batches[i] && l.runs.back().last == at)
                    ++l.runs.back().last;
                else l.runs.push_back({at, at + 1, batches[i]});
            }
        }
        _stepsVersion = _version;
    }
    return _steps[static_cast<int>(step)];
}

const std::vector<Scene::Gathered>& Scene::Gather(KindOf kindOf) {
    auto it = std::find_if(_gathered.begin(), _gathered.end(), [&](const auto& l) { return l->kindOf == kindOf; });
    // Each sorter keeps its own list behind a unique_ptr, so a reference returned earlier survives
    // when another sorter makes _gathered grow.
    if (it == _gathered.end()) it = _gathered.insert(it, std::make_unique<GatherList>(GatherList{kindOf, 0, {}}));
    GatherList& list = **it;
    if (list.version != _version) {
        // The sorter may not change the scene, so the list below stays whole while it runs.
        const std::vector<Component*>& enabled = Enabled();
        list.items.clear();
        for (Component* c : enabled)
            if (int kind = kindOf(*c); kind >= 0) list.items.push_back({c, kind});
        list.version = _version;
    }
    return list.items;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object);
    Touch();
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    _componentDestroyQueue.emplace_back(component);
    Touch();
}

void Scene::Destroy(GameObject* object, float delay, double now) {
    if (!object) return;
    if (delay <= 0.0f) return Destroy(object);
    // Stored as a deadline: 2.5 seconds asked at 10 gives 12.5. The object is not marked yet, so a
    // plain Destroy before then still takes it.
    _timedDestroys.push_back({Weak<GameObject>(object), now + delay});
}

// Timed destroys that are due join the queue first. Each round then handles single components
// before whole objects, and rounds repeat while either queue has entries.
void Scene::ProcessDestroys(double now) {
    for (auto& t : _timedDestroys)
        if (t.at <= now && t.object) Destroy(t.object.Get());
    std::erase_if(_timedDestroys, [&](const Timed& t) { return t.at <= now || !t.object; });

    // Destroying may queue more (OnDestroy of one object destroying another): loop until quiet.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        Touch();
        // The queue is moved out before the walk because OnDisable and OnDestroy may append to it;
        // additions wait for the next round.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& w : components) {
            Component* c = w.Get();
            if (!c) continue;
            GameObject& go = c->gameObject();
            if (c->_onEnableCalled) {
                c->_onEnableCalled = false;
                Engine::Current().Guard(go, [&] { c->OnDisable(); });
            }
            if (c->_awoken) Engine::Current().Guard(go, [&] { c->OnDestroy(); });
            Engine::Current().StopRoutinesOf(c);
            auto& list = go._components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Taken out of the list first, so the component's destructor runs after the erase,
                // when the list is whole again.
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
            }
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& w : objects)
            if (GameObject* go = w.Get(); go && !go->_dead) DestroyNow(go);
        // Delete the dead, keeping the order of the living.
        std::vector<std::unique_ptr<GameObject>> dead;
        auto mid = std::stable_partition(_objects.begin(), _objects.end(), [](auto& o) { return !o->_dead; });
        std::move(mid, _objects.end(), std::back_inserter(dead));
        _objects.erase(mid, _objects.end());
        dead.clear();
    }
}

void Scene::DestroyNow(GameObject* object) {
    // Children first go through the same steps; the whole subtree dies together.
    Engine& engine = Engine::Current();
    // Gathered before any callback, so one that changes the hierarchy cannot disturb the loops
    // below; an object comes before its children.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> gather = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform().Children()) gather(&c->gameObject());
    };
    gather(object);
    // A separate pass, so the whole subtree has had its OnDisable calls before the first OnDestroy
    // runs.
    for (GameObject* g : subtree) {
        for (auto& c : g->_components) {
            if (c->_onEnableCalled) {
                c->_onEnableCalled = false;
                engine.Guard(*g, [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->_components) {
            if (c->_awoken) engine.Guard(*g, [&] { c->OnDestroy(); });
            engine.StopRoutinesOf(c.get());
        }
        // ProcessDestroys deletes by this flag, and also uses it to skip a child that was queued
        // as well as its parent.
        g->_dead = true;
        g->_destroyPending = true;
    }
    object->transform().DetachFromParent();
}

void Scene::DestroyAllButKept() {
    std::vector<Transform*> roots = _roots;
    for (Transform* r : roots)
        if (!r->gameObject()._kept) Destroy(&r->gameObject());
    // The time given lies below any real deadline, so the queued objects die now while no timed
    // destroy falls due.
    ProcessDestroys(-1e300); // timed destroys of kept objects stay pending
}

void Scene::Keep(GameObject* object) {
    if (!object) return;
    // Moved to the root because DestroyAllButKept looks at roots only; a kept child would
    // otherwise die with its parent.
    object->transform().SetParent(nullptr, true);
    object->_kept = true;
}

void Destroy(GameObject* object) {
    if (object) object->GetScene().Destroy(object);
}
void Destroy(GameObject* object, float delay) {
    if (object) object->GetScene().Destroy(object, delay, Engine::Current().time.time);
}
void Destroy(Component* component) {
    if (component) component->gameObject().GetScene().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->GetScene().Keep(object);
}

} // namespace engine
