#pragma once
// A capsule collider.
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis (0 x, 1 y, 2 z): `Height` end to end, caps of `Radius`.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, Vector3 center = Vector3(0.0f))
        : _radius(radius), _height(height), _direction(direction), _center(center) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Length end to end, caps included; never shorter than two radii.
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int direction);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
    Vector3 _center{0.0f};
};

} // namespace engine
