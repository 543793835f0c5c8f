/*
 * Makes copies of a template by running its builder between BeginConstruction and EndConstruction,
 * so waking waits until the tree is built and placed. Scale and Rotation share a cache that the
 * first call fills from a probe object, which needs a current engine with a scene.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* ObjectTemplate::Build(Transform* parent) const {
    if (!_build) throw DataError(_name.empty() ? "object template" : _name, "", "the template is not set");
    GameObject* root = _build(parent);
    if (!root) throw DataError(_name, "", "the template built nothing");
    return root;
}

void ObjectTemplate::ReadAuthored() const {
    if (_authoredRead) return;
    // Build a throwaway copy inside a construction so no lifecycle step runs, then drop it.
    Scene& scene = *Engine::Current().scene;
    scene.BeginConstruction();
    GameObject* probe = nullptr;
    try {
        probe = Build(nullptr);
    } catch (...) {
        scene.EndConstruction(); // a template that fails to build leaves no construction open behind it
        throw;
    }
    _scale = probe->transform().LocalScale();
    _rotation = probe->transform().LocalRotation();
    // Switched off before the construction closes: EndConstruction passes over components of
    // inactive objects, so the probe gets no Awake or OnEnable there.
    probe->SetActive(false);
    scene.EndConstruction();
    Destroy(probe);
    // Set last, so a builder that throws leaves the cache unread and the next call tries again.
    _authoredRead = true;
}

Vector3 ObjectTemplate::Scale() const {
    ReadAuthored();
    return _scale;
}

Quaternion ObjectTemplate::Rotation() const {
    ReadAuthored();
    return _rotation;
}

GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
    Scene& scene = *Engine::Current().scene;
    scene.BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = t.Build(parent);
        // Placed while the construction is still open, so Awake already sees the final world
        // position and rotation.
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    } catch (...) {
        scene.EndConstruction();
        throw;
    }
    scene.EndConstruction();
    return root;
}

GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) {
    Scene& scene = *Engine::Current().scene;
    scene.BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = t.Build(parent);
    } catch (...) {
        scene.EndConstruction();
        throw;
    }
    scene.EndConstruction();
    return root;
}

} // namespace engine
