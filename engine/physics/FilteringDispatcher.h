#pragma once
// Private to engine/physics: Bullet's collision dispatcher, asking the world whether each pair that
// the broadphase found is wanted (sleeping pairs, layers, triggers) before its contacts are worked out.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Decides per pair and per step, so layer changes and sleeping bodies are honoured at once.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* c, const PhysicsWorld& world)
        : btCollisionDispatcher(c), _world(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        return _world.PairWanted(a, b);
    }

private:
    const PhysicsWorld& _world;
};

} // namespace engine
