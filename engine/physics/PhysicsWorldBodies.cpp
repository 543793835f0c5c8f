// The world's bodies: entering and leaving, the shape, mass and principal frame built from their
// colliders, the settings Bullet reads, and a move to the node's placement.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Turns each rigid body component into one Bullet body and keeps the two matched. Entry gathers
// the solid colliders the body is nearest to, takes them from their former owner or their own
// Bullet object, and hands them to RebuildBody, which derives shape, mass and frame and then has
// ApplyBodySettings set damping, gravity, sleep and sweep values. Leaving reverses this: the
// colliders pass to the next body up or become static. A part belongs to one owner at a time, and
// the Bullet body's origin is the principal frame, not the node.
void PhysicsWorld::AddBody(RigidBody& body) {
    if (body._entry) return;
    const std::string where = body.gameObject().Name() + ": RigidBody";
    // The negated comparison also refuses NaN. This check and the convexity check below come
    // before any owner or entry changes, so a refused body leaves the world as it was.
    if (!body._isKinematic && !(body._mass > 0.0f && std::isfinite(body._mass)))
        throw DataError(where, "mass", "a dynamic body needs a mass above 0, not " + std::to_string(body._mass));
    // The solid colliders of this body: on its object and on descendants without a body of their own.
    std::vector<ColliderEntry*> parts;
    std::vector<ColliderEntry*> riders;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        // The body has no entry yet, so it is passed as `extra` to count in the search. Colliders
        // under a nearer body fail the comparison and stay with that body.
        if (!c->_entry || NearestBody(c->transform(), nullptr, &body) != &body) continue;
        if (c->IsTrigger()) {
            // Triggers keep their own Bullet object and only gain an owner, by which PairWanted
            // rules out pairs between a body and its own triggers.
            riders.push_back(c->_entry);
            continue;
        }
        if (!body._isKinematic && !c->_entry->shape.shape->isConvex())
            throw DataError(where, "MeshCollider",
                            "a dynamic body needs convex mesh colliders (" + c->gameObject().Name() + ")");
        parts.push_back(c->_entry);
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->serial = _nextSerial++;
    for (ColliderEntry* p : parts) {
        DropStandalone(*p);
        if (BodyEntry* previous = p->owner) {
            // It moved with a farther body until this nearer one came in.
            std::erase(previous->parts, p);
            p->owner = entry.get();
            RebuildBody(*previous);
        }
        p->owner = entry.get();
    }
    for (ColliderEntry* r : riders) r->owner = entry.get();
    entry->parts = std::move(parts);
    // The entry lives on the heap, so this reference and the owner pointers set above stay valid
    // when `_bodies` grows.
    BodyEntry& e = *entry;
    _bodies.push_back(std::move(entry));
    body._entry = &e;
    body._world = this;
    RebuildBody(e);
    // Velocities go in after the rebuild, which creates the Bullet body and zeroes the velocities
    // of a kinematic one.
    e.rigid->setLinearVelocity(ToBt(body._velocity));
    e.rigid->setAngularVelocity(ToBt(body._angularVelocity));
    TryMakeJoints();
}

// Takes the body out of the world, derives everything anew from component and parts, and adds it
// back, so that Bullet computes its bounds and pairs from the new shape and flags. The Bullet body
// itself is reused, so a dynamic body keeps its velocity.
void PhysicsWorld::RebuildBody(BodyEntry& e) {
    RigidBody& body = *e.body;
    Transform& node = body.transform();
    DetachJointsOf(e);
    if (e.rigid) _dynamics->removeRigidBody(e.rigid.get());

    btTransform nodeWorld = NodePlacement(node);
    btTransform nodeInverse = nodeWorld.inverse();
    // Each part's pose relative to the node: with the node at x = 1, an unrotated collider at x =
    // 3 and no offset, the part sits at x = 2.
    for (ColliderEntry* p : e.parts)
        p->partInNode = nodeInverse * NodePlacement(p->collider->transform()) * p->shape.offset;

    float mass = body._isKinematic ? 0.0f : body._mass;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    // The Bullet body still points at the old compound, which is harmless only while it is out of
    // the world; setCollisionShape replaces the pointer before it returns.
    e.compound.reset();
    e.innerRadius = 0.0f;
    if (e.parts.empty()) {
        if (!e.empty) e.empty = std::make_unique<btEmptyShape>();
        shape = e.empty.get();
        e.principal.setIdentity();
        // Without colliders there is no shape to take inertia from, so a nominal one lets the body
        // turn: a mass of 10 gives 1 on each axis.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * body._mass;
    } else if (e.parts.size() == 1) {
        ColliderEntry& p = *e.parts[0];
        shape = p.shape.shape.get();
        e.principal = p.partInNode;
        shape->calculateLocalInertia(body._mass, inertia);
        e.innerRadius = p.shape.innerRadius;
    } else {
        // Parts share the mass by volume; the body's frame is their principal axes.
        btCompoundShape staging(false, static_cast<int>(e.parts.size()));
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (ColliderEntry* p : e.parts) total += p->shape.volume;
        e.innerRadius = 1e30f;
        for (ColliderEntry* p : e.parts) {
            staging.addChildShape(p->partInNode, p->shape.shape.get());
            // Volumes 1 and 3 with a mass of 8 give 2 and 6; if no part has volume, the shares are
            // equal.
            masses.push_back(total > 0.0f ? body._mass * p->shape.volume / total
                                          : body._mass / static_cast<float>(e.parts.size()));
            e.innerRadius = std::min(e.innerRadius, p->shape.innerRadius);
        }
        staging.calculatePrincipalAxisTransform(masses.data(), e.principal, inertia);
        btTransform toPrincipal = e.principal.inverse();
        e.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.parts.size()));
        // Children are added in the order of `parts`, because ColliderAt uses a contact's child
        // index to look up the part.
        for (ColliderEntry* p : e.parts) e.compound->addChildShape(toPrincipal * p->partInNode, p->shape.shape.get());
        shape = e.compound.get();
    }

    if (!e.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, mass > 0.0f ? inertia : btVector3(0, 0, 0));
        e.rigid = std::make_unique<btRigidBody>(info);
        e.rigid->setUserPointer(&e);
        e.rigid->setUserIndex(kBodyTag);
    } else {
        e.rigid->setCollisionShape(shape);
    }
    btRigidBody& r = *e.rigid;
    r.setMassProps(mass, mass > 0.0f ? inertia : btVector3(0, 0, 0));
    // setMassProps marks a massless body as static, so the flags are read after it and the static
    // bit is cleared before the kinematic one is set.
    int flags = r.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    btTransform world = nodeWorld * e.principal;
    // The world transform is set first because setCenterOfMassTransform copies a kinematic body's
    // old world transform into its interpolation one; otherwise the jump would look like motion.
    r.setWorldTransform(world);
    r.setInterpolationWorldTransform(world);
    r.setCenterOfMassTransform(world);
    r.updateInertiaTensor();
    if (body._isKinematic) {
        r.forceActivationState(DISABLE_DEACTIVATION);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    }
    if (!e.parts.empty()) {
        r.setFriction(e.parts[0]->collider->Material().friction);
        r.setRestitution(e.parts[0]->collider->Material().bounciness);
    }
    _dynamics->addRigidBody(&r, 1, -1);
    ApplyBodySettings(e);
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
    // Gives the joints detached at the start a chance to be made again, now that the body is back
    // in the world.
    TryMakeJoints();
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& e) {
    RigidBody& body = *e.body;
    btRigidBody& r = *e.rigid;
    // Drag is a rate per second; Bullet keeps (1 - damping) of the velocity each second.
    r.setDamping(1.0f - std::exp(-std::max(0.0f, body._drag)), 1.0f - std::exp(-std::max(0.0f, body._angularDrag)));
    if (body._useGravity) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(ToBt(_settings.gravity));
    } else {
        // The flag stops Bullet from restoring the world's gravity when the body is added again or
        // the world's gravity changes.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    // Rest below the energy threshold: 0.5 v^2 < e, and 0.5 w^2 I / m < e with the mean inertia.
    btVector3 inverseInertia = r.getInvInertiaDiagLocal();
    float meanInertia = 0.0f;
    for (int i = 0; i < 3; ++i) meanInertia += inverseInertia[i] > 0.0f ? 1.0f / inverseInertia[i] / 3.0f : 0.0f;
    // A threshold of 0.005 gives a linear limit of 0.1; with mass 2 and mean inertia 0.5 the
    // angular limit is 0.2. A kinematic body has no inverse inertia and uses the linear value for
    // both.
    float linear = std::sqrt(2.0f * body._sleepThreshold);
    float angular = meanInertia > 0.0f ? std::sqrt(2.0f * body._sleepThreshold * body._mass / meanInertia) : linear;
    r.setSleepingThresholds(linear, angular);
    // Swept only when a step moves it farther than its own inner radius: below that a contact is
    // still found before it passes through a surface.
    if (body._detectionMode == CollisionDetectionMode::ContinuousSpeculative && e.innerRadius > 0.0f) {
        // An inner radius of 0.5 sweeps a sphere of radius 0.4 once a step moves the body more
        // than 0.5. A threshold of 0, as below, turns sweeping off.
        r.setCcdMotionThreshold(e.innerRadius);
        r.setCcdSweptSphereRadius(e.innerRadius * 0.8f);
    } else {
        r.setCcdMotionThreshold(0.0f);
        r.setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsWorld::RemoveBody(RigidBody& body, bool teardown) {
    BodyEntry* e = body._entry;
    if (!e) return;
    DetachJointsOf(*e);
    if (!teardown) WakeAround(*e->rigid);
    _dynamics->removeRigidBody(e->rigid.get());
    // The last velocities are saved in the component, so AddBody can restore them if the body
    // enters again.
    body._velocity = FromBt(e->rigid->getLinearVelocity());
    body._angularVelocity = FromBt(e->rigid->getAngularVelocity());
    body._entry = nullptr;
    body._world = nullptr;
    // Its colliders move with the next body up the hierarchy, or stay in the world as static ones.
    std::vector<BodyEntry*> grown;
    for (auto& c : _colliders) {
        if (c->owner != e) continue;
        RigidBody* next = teardown ? nullptr : NearestBody(c->collider->transform(), &body);
        c->owner = next ? next->_entry : nullptr;
        // A trigger already has its own Bullet object, so a new owner is all it needs.
        if (teardown || c->collider->IsTrigger()) continue;
        if (c->owner) {
            c->owner->parts.push_back(c.get());
            if (std::find(grown.begin(), grown.end(), c->owner) == grown.end()) grown.push_back(c->owner);
        } else {
            MakeStandalone(*c);
        }
    }
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [&](auto& b) { return b.get() == e; });
    _bodies.erase(it);
    // Rebuilding waits until all parts are handed on, so a body that gains several is rebuilt
    // once.
    for (BodyEntry* g : grown) RebuildBody(*g);
}

void PhysicsWorld::TeleportToNode(BodyEntry& e) {
    Transform& node = e.body->transform();
    btTransform world = NodePlacement(node) * e.principal;
    e.rigid->setWorldTransform(world);
    e.rigid->setCenterOfMassTransform(world);
    e.rigid->setInterpolationWorldTransform(world);
    e.rigid->activate(true);
    // A body taken out of the world has no broadphase handle; for one still in it, the bounds are
    // refreshed now rather than at the next step.
    if (e.rigid->getBroadphaseHandle()) _dynamics->updateSingleAabb(e.rigid.get());
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
}

} // namespace engine
