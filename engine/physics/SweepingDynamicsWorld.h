#pragma once
// Private to engine/physics: Bullet's dynamics world, which tells the dispatcher while it sweeps its
// fast bodies (for predictive contacts, and to clamp their moves), so that the dispatcher can turn away
// the objects a sweep cannot reach before Bullet searches each for a time of impact.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/FilteringDispatcher.h"

namespace engine {

class SweepingDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    SweepingDynamicsWorld(FilteringDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                          btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _filter(*dispatcher) {}

protected:
    // Bullet's sweeps here go from each body's placement along its velocity for the whole step.
    void createPredictiveContacts(btScalar step) override {
        _filter.SetSweepStep(step);
        btDiscreteDynamicsWorld::createPredictiveContacts(step);
        _filter.SetSweepStep(0.0f);
    }
    void integrateTransforms(btScalar step) override {
        _filter.SetSweepStep(step);
        btDiscreteDynamicsWorld::integrateTransforms(step);
        _filter.SetSweepStep(0.0f);
    }

private:
    FilteringDispatcher& _filter;
};

} // namespace engine
