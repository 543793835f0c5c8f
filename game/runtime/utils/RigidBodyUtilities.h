#pragma once
// Helpers on sets of rigid bodies.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

namespace VornTemplate::Utils {

class RigidBodyUtilities {
public:
    /// The mass-weighted mean of the bodies' world centres of mass. The set must not be empty and
    /// its total mass must be above 0 (std::invalid_argument otherwise).
    static engine::Vector3 GetRBSCenterOfMass(const std::vector<engine::RigidBody*>& bodies);
};

} // namespace VornTemplate::Utils
