/*
 * Each setter stores its value before calling ShapeChanged, so a Shape() call made from there
 * already describes the new sphere.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

} // namespace engine
