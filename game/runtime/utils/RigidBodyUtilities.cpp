#include "game/runtime/utils/RigidBodyUtilities.h"

#include <stdexcept>

#include "engine/physics/RigidBody.h"

namespace VornTemplate::Utils {

engine::Vector3 RigidBodyUtilities::GetRBSCenterOfMass(const std::vector<engine::RigidBody*>& bodies) {
    engine::Vector3 weighted(0.0f);
    float total = 0.0f;
    for (const engine::RigidBody* body : bodies) {
        if (!body) continue;
        weighted += body->WorldCenterOfMass() * body->Mass();
        total += body->Mass();
    }
    // An empty or massless set has no centre; answering one would place the ragdoll at nowhere.
    if (!(total > 0.0f)) throw std::invalid_argument("GetRBSCenterOfMass: the bodies have no mass");
    return weighted / total;
}

} // namespace VornTemplate::Utils
