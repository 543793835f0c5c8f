#pragma once
// A box collider.
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `Size` edge lengths centred at `Center`, in the node's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = Vector3(0.0f)) : _size(size), _center(center) {}

    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    Vector3 _size{1.0f};
    Vector3 _center{0.0f};
};

} // namespace engine
