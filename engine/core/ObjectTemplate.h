#pragma once
// Object templates: a stored object that Instantiate copies into the scene. A template is a builder
// that makes a fresh copy each time, with the root's authored scale and rotation kept on the template.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ObjectTemplate {
public:
    /// Builds the object tree under `parent` (nullptr: a root) and returns its root.
    using Builder = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    bool IsSet() const { return static_cast<bool>(_build); }
    /// The root's authored local scale and rotation (read once from a built copy, then cached).
    Vector3 Scale() const;
    Quaternion Rotation() const;

    /// Builds a copy inside an open construction (Awake waits); used by Instantiate.
    GameObject* Build(Transform* parent) const;

private:
    void ReadAuthored() const;
    std::string _name;
    Builder _build;
    mutable bool _authoredRead = false;
    mutable Vector3 _scale{1.0f};
    mutable Quaternion _rotation = IdentityRotation();
};

/// A copy of the template at a world position and rotation, under `parent`; Awake has run on return.
GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// A copy with its authored local placement under `parent` (a root when nullptr).
GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
/// The same, answering the copy's component T (nullptr when it has none).
template <class T>
T* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return Instantiate(t, position, rotation, parent)->GetComponent<T>();
}
template <class T> T* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr) {
    return Instantiate(t, parent)->GetComponent<T>();
}

} // namespace engine
