#pragma once
// Private to engine/physics: Bullet's collision dispatcher, asking the world whether each pair that
// the broadphase found is wanted (sleeping pairs, layers, triggers) before its contacts are worked out,
// and, while the world sweeps its fast bodies, whether the swept sphere can reach the other object.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SweepReach.h"

namespace engine {

// Decides per pair and per step, so layer changes and sleeping bodies are honoured at once.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* c, const PhysicsWorld& world)
        : btCollisionDispatcher(c), _world(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        if (!_world.PairWanted(a, b)) return false;
        return _sweepStep == 0.0f || MaySweepInto(*a, *b);
    }
    /// While `step` is not 0, each pair asked about is a body `a` (swept as a sphere from where it
    /// stands along its velocity for `step` seconds) and an object in the way (Bullet's sweeps ask so).
    void SetSweepStep(btScalar step) { _sweepStep = step; }

private:
    bool MaySweepInto(const btCollisionObject& a, const btCollisionObject& b) const {
        const btRigidBody* body = btRigidBody::upcast(&a);
        if (!body) return true;
        const btVector3& from = body->getWorldTransform().getOrigin();
        return SweepMayReach(from, from + body->getLinearVelocity() * _sweepStep, body->getCcdSweptSphereRadius(), b);
    }

    const PhysicsWorld& _world;
    btScalar _sweepStep = 0.0f;
};

} // namespace engine
