#pragma once
// Private to engine/physics: the broadphase's filter, keeping the pairs the world never wants (two
// static colliders, a body and its own triggers) out of Bullet's pair cache.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Keeps pairs of static colliders out of the pair cache altogether.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return _world.PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& _world;
};

} // namespace engine
