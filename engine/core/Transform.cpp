/*
 * Places nodes in a tree: each holds a position, rotation and scale relative to its parent, and
 * world values are worked out from those on request. The world matrix and world rotation are
 * cached behind separate dirty flags, and a read rebuilds a stale one by asking the parent first.
 * World setters convert into the parent's space and store local values. Changes of parent or
 * sibling order edit a child list, or the scene's roots for a node without a parent, and touch the
 * scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The scale along the axes of `rotation` of a placement whose rotation and scale part is `m`
// (exact without shear; with shear, the part along those axes).
Vector3 ScaleAlong(Quaternion rotation, const glm::mat3& m) {
    // For rotation R and scale S, `m` is R * S, so the inverse rotation leaves S with the scale on
    // its diagonal, signs included: (2, -1, 3) reads back as 2, -1, 3.
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(rotation)) * m;
    return Vector3(unrotated[0][0], unrotated[1][1], unrotated[2][2]);
}
} // namespace

Vector3 Transform::LocalEulerAngles() const { return QuaternionToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

void Transform::MarkSubtreeMoved() {
    _worldDirty = _rotationDirty = true;
    for (Transform* c : _children) c->MarkMoved();
}

Matrix4 Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        // Applied right to left: scale, rotation, translation. With scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
        Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                        glm::scale(Matrix4(1.0f), _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}

// The node's own rotation and scale do not move its origin, so the parent's matrix is enough.
Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 p) {
    // Under a parent scaled to zero no local position gives `p`: keep the last finite one, so the
    // node is where it was once the parent grows again.
    Vector3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    if (Finite(local)) SetLocalPosition(local);
}

Quaternion Transform::Rotation() const {
    if (_rotationDirty) {
        _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
        _rotationDirty = false;
    }
    return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = `q` for local; normalizing takes out the rounding error of the
    // product.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q);
}

Vector3 Transform::EulerAngles() const { return QuaternionToEuler(Rotation()); }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuaternion(degrees)); }

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    return ScaleAlong(Rotation(), glm::mat3(LocalToWorldMatrix()));
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - Position();
    // Target and node nearly coincide: there is no direction to face, so the rotation stays.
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
    MarkMoved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    CHIMERA_ASSERT(!parent || &parent->_gameObject.GetScene() == &_gameObject.GetScene(),
                   "a parent from another scene");
    // The old state is read before detaching, while the world values still come from the old
    // parent.
    bool wasActive = _gameObject.ActiveInHierarchy();
    Matrix4 world = LocalToWorldMatrix();
    Quaternion worldRot = Rotation();
    DetachFromParent();
    _gameObject.GetScene().Touch();
    _parent = parent;
    MarkMoved();
    if (parent) {
        parent->_children.push_back(this);
    } else {
        _gameObject.GetScene().AddRoot(this);
    }
    if (worldPositionStays) KeepWorld(world, worldRot);
    _gameObject.HierarchyActivityChanged(wasActive);
}

// The rotation is set first because the scale is measured along the new `_localRotation`. Example:
// a node at world x 14 with scale 1, put under an unrotated parent at x 10 with scale 2, gets
// local x (14 - 10) / 2 = 2 and scale 0.5.
void Transform::KeepWorld(const Matrix4& world, Quaternion worldRotation) {
    // The local placement that gives the old world matrix under the new parent, read as position,
    // rotation and scale: exact unless the parent's non-uniform scale would shear the node.
    SetRotation(worldRotation);
    Matrix4 parentWorld = _parent ? _parent->LocalToWorldMatrix() : Matrix4(1.0f);
    float det = glm::determinant(glm::mat3(parentWorld));
    if (det == 0.0f || !std::isfinite(det)) return; // a parent scaled to zero: keep the local values
    Matrix4 local = glm::inverse(parentWorld) * world;
    Vector3 position(local[3]);
    Vector3 scale = ScaleAlong(_localRotation, glm::mat3(local));
    // Both are checked before either is stored, so position and scale change together or not at
    // all.
    if (!Finite(position) || !Finite(scale)) return;
    _localPosition = position;
    _localScale = scale;
    MarkMoved();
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
    // Clamped after the erase, so `index` is the final place: in A, B, C, moving A to 2 leaves B,
    // C and gives B, C, A. A negative index goes first, one too large goes last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->_gameObject.Name() == name) return c;
    return nullptr;
}

// Searches a child's whole subtree before the next sibling, so a deep match under the first child
// wins over a direct second child. The node itself is not tested.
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

// Counts the node itself, which is how SetParent also refuses a node as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

} // namespace engine
