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
    _swept.clear();
    SweepTriggers(_swept);
    Project();
    SyncOut();
    Report(_swept);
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
    // Most colliders stand still: one whose node and ancestors have not moved since its placement was
    // last read is where it was, and is not read again.
    const std::uint64_t now = Transform::MoveClock();
    for (auto& c : _colliders) {
        ColliderEntry& e = *c;
        if (!e.object) continue;
        Transform& node = e.collider->transform();
        if (!node.MovedSince(e.placementRead)) continue;
        e.placementRead = now;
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
    // Triggers are few and mostly far from the moving bodies, so each sweep is tried only against the
    // triggers whose boxes meet the box its shape can reach on the way (its origin's path widened by
    // the farthest point of the shape, whatever the turn), rather than through the broadphase's walk.
    std::vector<TriggerSweepMove>& sweeps = _sweeps;
    sweeps.clear();
    btVector3 allLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), allHi = -allLo;
    for (auto& b : _bodies) {
        BodyEntry& e = *b;
        if (e.body->DetectionMode() != CollisionDetectionMode::ContinuousSpeculative) continue;
        const btTransform& end = e.rigid->getWorldTransform();
        if ((end.getOrigin() - e.stepStart.getOrigin()).length2() < 1e-12f) continue;
        btTransform toPart = e.principal.inverse();
        for (ColliderEntry* p : e.parts) {
            if (!p->shape.shape->isConvex()) continue;
            btTransform local = toPart * p->partInNode;
            TriggerSweepMove s{p, e.stepStart * local, end * local, {}, {}};
            const btScalar r = p->shape.shape->getAngularMotionDisc();
            const btVector3 reach(r, r, r);
            s.lo = s.from.getOrigin();
            s.lo.setMin(s.to.getOrigin());
            s.hi = s.from.getOrigin();
            s.hi.setMax(s.to.getOrigin());
            s.lo -= reach;
            s.hi += reach;
            allLo.setMin(s.lo);
            allHi.setMax(s.hi);
            sweeps.push_back(s);
        }
    }
    if (sweeps.empty()) return;
    std::vector<btCollisionObject*>& near = _nearTriggers;
    near.clear();
    for (auto& c : _colliders) {
        btCollisionObject* o = c->object.get();
        if (!o || o->hasContactResponse() || !o->getBroadphaseHandle()) continue;
        const btBroadphaseProxy& proxy = *o->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(allLo, allHi, proxy.m_aabbMin, proxy.m_aabbMax)) near.push_back(o);
    }
    if (near.empty()) return;
    std::vector<const btCollisionObject*>& found = _sweepHits;
    for (const TriggerSweepMove& s : sweeps) {
        found.clear();
        TriggerSweep sweep(*this, s.part->owner->rigid.get(), found);
        for (btCollisionObject* o : near) {
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!TestAabbAgainstAabb2(s.lo, s.hi, proxy->m_aabbMin, proxy->m_aabbMax) || !sweep.needsCollision(proxy))
                continue;
            btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(s.part->shape.shape.get()), s.from,
                                                s.to, o, o->getCollisionShape(), o->getWorldTransform(), sweep, 0.0f);
        }
        for (const btCollisionObject* o : found) {
            ColliderEntry* t = ColliderOf(o);
            if (!t) continue;
            hits.emplace_back(std::min(s.part->serial, t->serial), std::max(s.part->serial, t->serial));
        }
    }
}

void PhysicsWorld::SyncOut() {
    // Parents first, so a child body's node is placed after the node it hangs from.
    // Depths are few: one pass a depth keeps the bodies' order within each, with no sorting buffer.
    _order.clear();
    int deepest = -1;
    for (auto& b : _bodies) {
        if (b->body->IsKinematic() || !b->rigid->isActive()) {
            b->depth = -1;
            continue;
        }
        b->depth = DepthOf(b->body->transform());
        deepest = std::max(deepest, b->depth);
    }
    for (int depth = 0; depth <= deepest; ++depth)
        for (auto& b : _bodies)
            if (b->depth == depth) _order.push_back(b.get());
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
