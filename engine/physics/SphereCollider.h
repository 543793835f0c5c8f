#pragma once
// A sphere collider.
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `Radius` centred at `Center`, in the node's local space (scaled by the largest axis).
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = Vector3(0.0f)) : _radius(radius), _center(center) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    Vector3 _center{0.0f};
};

} // namespace engine
