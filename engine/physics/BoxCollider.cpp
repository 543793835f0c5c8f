/*
 * Keeps a box's size and centre, calls ShapeChanged after each setter, and describes the box as a
 * ColliderShape on request.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

} // namespace engine
