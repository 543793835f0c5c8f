/*
 * Connects a collider component to the simulation and answers nearest-point queries. Enabling
 * hands the collider to the current engine's PhysicsWorld, a friend that reaches `_world` and
 * `_entry`; disabling or destroying takes it out through `_world`. Setters store their value
 * before telling the world, so they also work while the collider is in none. ClosestPoint needs
 * neither pointer: it works from Shape() and the node's transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A zero-length segment gives t = 0, so `a` is returned without dividing by zero.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // A value of vc at or below zero puts p beyond edge ab. With a (0,0,0), b (4,0,0), c (0,4,0)
    // and p (1,-2,0): d1 = 4, d3 = -12, vc = -128, so the answer lies 4/16 along ab, at (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge claimed p, so its projection is inside; va, vb and vc divided by their sum
    // are its barycentric weights.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

Collider::~Collider() {
    // The subclass part is already destroyed here, so nothing reached from this call may use the
    // pure virtual Shape().
    if (_world) _world->RemoveCollider(*this, true);
}

void Collider::OnEnable() { PhysicsModule::Of(Engine::Current()).World().AddCollider(*this); }

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    // A solid collider can be part of a body's compound while a trigger has its own Bullet object,
    // so the flag counts as a shape change.
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    _material = material;
    // A solid part of a body has no object of its own; CombineMaterials reads its material from
    // `_material` when a contact is added.
    if (_entry && _entry->object) {
        _entry->object->setFriction(material.friction);
        _entry->object->setRestitution(material.bounciness);
    }
}

void Collider::ShapeChanged() {
    if (_world) _world->ColliderChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
    // Null means either a static collider or one that has no entry in a world.
    if (_entry) return _entry->owner ? _entry->owner->body : nullptr;
    return nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    ColliderShape s = Shape();
    const Transform& t = transform();
    Vector3 scale = glm::abs(t.LossyScale());
    Quaternion rotation = t.Rotation();
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 centre = t.TransformPoint(s.center);
        // Absolute values keep `half` non-negative under mirrored scales, as the clamp needs. Size
        // 2 at scale 3 gives 3, so local x = 5 becomes 3.
        Vector3 half = glm::abs(s.size) * scale * 0.5f;
        Vector3 local = glm::inverse(rotation) * (point - centre);
        Vector3 clamped = glm::clamp(local, -half, half);
        if (clamped == local) return point;
        return centre + rotation * clamped;
    }
    case ColliderShape::Kind::Sphere: {
        Vector3 centre = t.TransformPoint(s.center);
        float r = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
        Vector3 d = point - centre;
        float len = glm::length(d);
        // This also catches a point exactly at the centre, so the division below never sees a zero
        // length.
        if (len <= r) return point;
        return centre + d * (r / len);
    }
    case ColliderShape::Kind::Capsule: {
        int d = std::clamp(s.direction, 0, 2);
        float across = d == 0   ? std::max(scale.y, scale.z)
                       : d == 1 ? std::max(scale.x, scale.z)
                                : std::max(scale.x, scale.y);
        float r = std::abs(s.radius) * across;
        // Half the length between the cap centres. Height 2, radius 0.5 and scale (1,3,1) along y
        // give 3 - 0.5 = 2.5; a capsule shorter than its caps becomes a sphere.
        float half = std::max(0.0f, 0.5f * std::abs(s.height) * scale[d] - r);
        Vector3 axis(0.0f);
        axis[d] = 1.0f;
        axis = rotation * axis;
        Vector3 centre = t.TransformPoint(s.center);
        Vector3 onAxis = ClosestOnSegment(point, centre - axis * half, centre + axis * half);
        Vector3 off = point - onAxis;
        float len = glm::length(off);
        if (len <= r) return point;
        return onAxis + off * (r / len);
    }
    case ColliderShape::Kind::Mesh: {
        if (!s.mesh || s.mesh->TriangleCount() == 0) return t.Position();
        Matrix4 m = t.LocalToWorldMatrix();
        const auto& v = s.mesh->vertices;
        const auto& tri = s.mesh->triangles;
        Vector3 best = point;
        float bestDistance = std::numeric_limits<float>::max();
        // Visits each whole triangle, so the cost grows with the mesh; squared distances are
        // enough for comparing.
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            Vector3 a = Vector3(m * Vector4(v[tri[i]], 1.0f));
            Vector3 b = Vector3(m * Vector4(v[tri[i + 1]], 1.0f));
            Vector3 c = Vector3(m * Vector4(v[tri[i + 2]], 1.0f));
            Vector3 q = ClosestOnTriangle(point, a, b, c);
            float dist = glm::dot(q - point, q - point);
            if (dist < bestDistance) {
                bestDistance = dist;
                best = q;
            }
        }
        return best;
    }
    }
    return point;
}

} // namespace engine
