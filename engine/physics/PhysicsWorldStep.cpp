// One step of the world: nodes into the simulation (kinematic moves, teleports, moved static
// colliders), Bullet's step, the sweep of fast bodies through triggers, joint projection, and the
// simulated bodies back onto their nodes.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

bool SamePlacement(Vector3 p, Quaternion q, Vector3 lp, Quaternion lq) { return p == lp && q == lq; }

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

} // namespace

void PhysicsWorld::Step(float dt) {
    TryMakeJoints();
    SyncIn();
    _dynamics->stepSimulation(dt, 0);
    std::vector<PairKey> swept;
    SweepTriggers(swept);
    Project();
    SyncOut();
    Report(swept);
}

void PhysicsWorld::SyncIn() {
    for (auto& b : _bodies) {
        BodyEntry& e = *b;
        Transform& node = e.body->transform();
        Vector3 p = node.Position();
        Quaternion q = node.Rotation();
        // A kinematic body sweeps from where it was; a teleported one starts where it lands.
        e.stepStart = e.rigid->getWorldTransform();
        e.velocityBefore = FromBt(e.rigid->getLinearVelocity());
        if (e.body->IsKinematic()) {
            // Bullet derives the kinematic velocity from this move, so what rests on it is carried.
            e.rigid->setWorldTransform(Placement(p, q) * e.principal);
            e.lastPosition = p;
            e.lastRotation = q;
        } else if (!SamePlacement(p, q, e.lastPosition, e.lastRotation)) {
            TeleportToNode(e);
            e.stepStart = e.rigid->getWorldTransform();
        }
    }
    for (auto& c : _colliders) {
        ColliderEntry& e = *c;
        if (!e.object) continue;
        Transform& node = e.collider->transform();
        Vector3 p = node.Position();
        Quaternion q = node.Rotation();
        if (SamePlacement(p, q, e.lastPosition, e.lastRotation)) continue;
        e.lastPosition = p;
        e.lastRotation = q;
        // Bodies resting on a moved collider, or in its way, must wake to notice.
        bool solid = !e.collider->IsTrigger();
        if (solid) WakeAround(*e.object);
        e.object->setWorldTransform(Placement(p, q) * e.shape.offset);
        _dynamics->updateSingleAabb(e.object.get());
        if (solid) WakeAround(*e.object);
    }
}

namespace {
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const PhysicsWorld& w, const btCollisionObject* self, std::vector<const btCollisionObject*>& hits)
        : world(w), self(self), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && !other->hasContactResponse() && world.PairWanted(self, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(r.m_hitCollisionObject);
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    const btCollisionObject* self;
    std::vector<const btCollisionObject*>& hits;
};
} // namespace

void PhysicsWorld::SweepTriggers(std::vector<PairKey>& hits) {
    // A fast continuous body may cross a thin trigger inside one step: sweep it along its motion.
    std::vector<const btCollisionObject*> found;
    for (auto& b : _bodies) {
        BodyEntry& e = *b;
        if (e.body->DetectionMode() != CollisionDetectionMode::ContinuousSpeculative) continue;
        const btTransform& end = e.rigid->getWorldTransform();
        if ((end.getOrigin() - e.stepStart.getOrigin()).length2() < 1e-12f) continue;
        btTransform toPart = e.principal.inverse();
        for (ColliderEntry* p : e.parts) {
            if (!p->shape.shape->isConvex()) continue;
            btTransform local = toPart * p->partInNode;
            found.clear();
            TriggerSweep sweep(*this, e.rigid.get(), found);
            _dynamics->convexSweepTest(static_cast<const btConvexShape*>(p->shape.shape.get()), e.stepStart * local,
                                       end * local, sweep);
            for (const btCollisionObject* o : found) {
                ColliderEntry* t = ColliderOf(o);
                if (!t) continue;
                hits.emplace_back(std::min(p->serial, t->serial), std::max(p->serial, t->serial));
            }
        }
    }
}

void PhysicsWorld::SyncOut() {
    // Parents first, so a child body's node is placed after the node it hangs from.
    _order.clear();
    for (auto& b : _bodies) {
        if (b->body->IsKinematic() || !b->rigid->isActive()) continue;
        b->depth = DepthOf(b->body->transform());
        _order.push_back(b.get());
    }
    std::stable_sort(_order.begin(), _order.end(), [](BodyEntry* x, BodyEntry* y) { return x->depth < y->depth; });
    for (BodyEntry* e : _order) {
        Transform& node = e->body->transform();
        btTransform t = e->rigid->getWorldTransform() * e->principal.inverse();
        node.SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
    }
    for (BodyEntry* e : _order) {
        e->lastPosition = e->body->transform().Position();
        e->lastRotation = e->body->transform().Rotation();
    }
}

} // namespace engine
