#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Vector3 Transform::LocalEulerAngles() const { return QuaternionToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { _localRotation = EulerToQuaternion(degrees); }

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 p) { _localPosition = _parent ? _parent->InverseTransformPoint(p) : p; }

Quaternion Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion q) {
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q;
}

Vector3 Transform::EulerAngles() const { return QuaternionToEuler(Rotation()); }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuaternion(degrees)); }

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else {
        _gameObject.GetScene().RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    bool wasActive = _gameObject.ActiveInHierarchy();
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    _gameObject.GetScene().Touch();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        _gameObject.GetScene().AddRoot(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
    }
    _gameObject.HierarchyActivityChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _gameObject.GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _gameObject.GetScene().MutableRoots();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    _gameObject.GetScene().Touch();
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->_gameObject.Name() == name) return c;
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : _children) {
        if (c->_gameObject.Name() == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

} // namespace engine
