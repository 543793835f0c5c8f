/*
 * Keeps a capsule's dimensions, calls ShapeChanged after each setter, and describes the capsule
 * with its limits applied.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    _direction = std::clamp(direction, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    // The stored height stays as set; only the description is raised, so radius 1 with height 1.5
    // reports 2.
    s.height = std::max(_height, 2.0f * _radius);
    s.direction = std::clamp(_direction, 0, 2);
    return s;
}

} // namespace engine
