// The world's colliders: a solid part of the nearest body's shape, or a Bullet object of its own
// (static colliders and triggers); rebuilt in place when their shape changes.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void PhysicsWorld::AddCollider(Collider& collider, std::uint64_t serial) {
    if (collider._entry) return;
    ColliderShape shape = collider.Shape();
    collider.Validate(shape);
    RigidBody* nearest = NearestBody(collider.transform(), nullptr);
    BodyEntry* owner = nearest ? nearest->_entry : nullptr;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = serial ? serial : _nextSerial++;
    entry->shape = _meshShapes.Build(shape, collider.transform().LossyScale());
    if (owner && !collider.IsTrigger() && !owner->body->IsKinematic() && !entry->shape.shape->isConvex())
        throw DataError(collider.gameObject().Name() + ": MeshCollider", "convex",
                        "a collider of a dynamic body must be convex");
    ColliderEntry& e = *entry;
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), e.serial,
                               [](auto& c, std::uint64_t s) { return c->serial < s; });
    _colliders.insert(at, std::move(entry));
    // Room for the triggers a sweep may meet, made as colliders come in rather than in a step.
    _nearTriggers.reserve(_colliders.size());
    collider._entry = &e;
    collider._world = this;
    e.owner = owner;
    if (owner && !collider.IsTrigger()) {
        owner->parts.push_back(&e);
        RebuildBody(*owner);
    } else {
        MakeStandalone(e);
    }
}

void PhysicsWorld::MakeStandalone(ColliderEntry& e) {
    Collider& c = *e.collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.shape.get());
    object->setUserPointer(&e);
    object->setUserIndex(kColliderTag);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.Material().friction);
    object->setRestitution(c.Material().bounciness);
    Transform& node = c.transform();
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
    e.placementRead = Transform::MoveClock();
    object->setWorldTransform(Placement(e.lastPosition, e.lastRotation) * e.shape.offset);
    // Triggers are watched every step, so a resting body still meets one moved onto it; static
    // solid colliders wake with what touches them.
    object->forceActivationState(e.owner || c.IsTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    _dynamics->addCollisionObject(object.get(), 1, -1);
    e.object = std::move(object);
}

// Compares boxes, not shapes, so a body that is merely close may wake as well. Every listed body
// must already have its `rigid`, which is why AddBody drops standalone objects before it lists the
// new entry.
void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    for (auto& b : _bodies) {
        btVector3 blo, bhi;
        b->rigid->getAabb(blo, bhi);
        if (b->rigid.get() != &object && TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rigid->activate(true);
    }
}

void PhysicsWorld::DropStandalone(ColliderEntry& e, bool wake) {
    // Solid parts of a body have no object of their own, so callers need not tell the cases apart.
    if (!e.object) return;
    // What rested on it must notice that it is gone.
    if (wake) WakeAround(*e.object);
    _dynamics->removeCollisionObject(e.object.get());
    e.object.reset();
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool teardown) {
    ColliderEntry* e = collider._entry;
    if (!e) return;
    DropStandalone(*e, !teardown);
    BodyEntry* owner = e->owner;
    collider._entry = nullptr;
    collider._world = nullptr;
    if (owner) {
        auto it = std::find(owner->parts.begin(), owner->parts.end(), e);
        // A trigger's owner does not list it as a part, so removing a trigger leaves the body as
        // it is.
        if (it != owner->parts.end()) {
            owner->parts.erase(it);
            if (!teardown) {
                // The part is already off the list, so the rebuilt body no longer uses its shape
                // when the entry is erased below.
                RebuildBody(*owner);
            } else {
                // The body still points at this shape: take it out until it goes too.
                DetachJointsOf(*owner);
                _dynamics->removeRigidBody(owner->rigid.get());
            }
        }
    }
    auto it = std::find_if(_colliders.begin(), _colliders.end(), [&](auto& c) { return c.get() == e; });
    _colliders.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider._entry) return;
    ColliderShape shape = collider.Shape();
    collider.Validate(shape);
    // Read before the removal destroys the entry. Report knows pairs by serial, so keeping it
    // stops a lasting contact from being reported as a new entry.
    std::uint64_t serial = collider._entry->serial;
    RemoveCollider(collider, false);
    AddCollider(collider, serial);
}

} // namespace engine
