#pragma once
// A scene node: local placement (position, rotation, scale), a parent and ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The placement of one scene object in the hierarchy. World values are derived from the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this node places.
    GameObject& gameObject() const { return _gameObject; }

    /// Local placement, relative to the parent (or the world for a root).
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        MarkMoved();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q;
        MarkMoved();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        MarkMoved();
    }
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    /// World placement. Under a parent scaled to zero, SetPosition keeps the local position.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    /// The world scale along the node's own axes (exact without shear).
    Vector3 LossyScale() const;
    /// Sets position and rotation in world space in one call.
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    /// The node's axes in world space.
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    /// Local to world matrix (kept until this node or an ancestor moves), and its inverse.
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(Rotation()) * world; }

    /// Turns the node so its forward axis points at `target`.
    void LookAt(Vector3 target, Vector3 up = Vector3(0, 1, 0));
    /// Moves by `delta` in world space.
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

    /// Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents (nullptr makes a root); `worldPositionStays` keeps the world placement (the world
    /// matrix, where the new parent's scale allows it; under a zero scale the local position and
    /// scale stay), else keeps local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The first direct child with this name, or nullptr.
    Transform* Find(std::string_view name) const;
    /// The first descendant (depth first) with this name, or nullptr.
    Transform* FindDeep(std::string_view name) const;
    /// The topmost ancestor (itself for a root).
    Transform* Root();
    /// Whether `other` is this node or one of its ancestors.
    bool IsChildOf(const Transform* other) const;

    /// A count that grows with every change of a node's local placement or parent.
    static std::uint64_t MoveClock() { return s_moveClock; }
    /// False when neither this node nor any of its ancestors changed its local placement or parent
    /// since MoveClock() read `stamp`: its world placement is then as it was (true: it may differ).
    bool MovedSince(std::uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->_parent)
            if (t->_movedAt > stamp) return true;
        return false;
    }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void KeepWorld(const Matrix4& world, Quaternion worldRotation);
    /// Drops the kept world values of this node and its descendants.
    void MarkMoved() {
        _movedAt = ++s_moveClock;
        if (!(_worldDirty && _rotationDirty)) MarkSubtreeMoved();
    }
    void MarkSubtreeMoved();

    GameObject& _gameObject;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // World values derived from the parents, kept between changes. A clean node's ancestors are
    // clean, so marking stops at a node already marked.
    mutable Matrix4 _world{1.0f};
    mutable Quaternion _worldRotation = IdentityRotation();
    mutable bool _worldDirty = true;
    mutable bool _rotationDirty = true;
    // When this node's own placement or parent last changed, on the move clock.
    std::uint64_t _movedAt = 0;
    // One clock for the process: an engine runs on one thread, and a batch's attempts are processes.
    static inline std::uint64_t s_moveClock = 0;
};

} // namespace engine
