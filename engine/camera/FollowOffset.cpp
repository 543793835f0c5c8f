/*
 * Moves a camera towards a point at an offset from its target with exponential damping. Step turns
 * the remaining gap into the binding's frame, closes each axis by its DampingShare and turns the
 * result back to world axes.
 */
#include "engine/camera/FollowOffset.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float DampingShare(float damping, float deltaTime) {
    // Tested before the time, so an undamped axis arrives even in a step of zero length.
    if (damping <= 0.0f) return 1.0f;
    if (deltaTime <= 0.0f) return 0.0f;
    // ln(100): after `damping` seconds a gap is down to 1% of itself, whatever the frame rate.
    constexpr float kLogResidual = 4.60517019f;
    // With damping 1, a step of 0.1 s closes about 37% of the gap, and two of 0.05 s close the
    // same.
    return 1.0f - std::exp(-kLogResidual * deltaTime / damping);
}

Quaternion FollowOffset::BindingRotation(const Transform& target) const {
    switch (bindingMode) {
    case BindingMode::World:
        return IdentityRotation();
    case BindingMode::LockToTarget:
        return target.Rotation();
    case BindingMode::LockToTargetWithWorldUp: {
        Vector3 forward = target.Forward();
        forward.y = 0.0f;
        if (glm::length(forward) < 1e-5f) return IdentityRotation(); // looking straight up or down
        float heading = std::atan2(forward.x, forward.z);
        return glm::angleAxis(heading, Vector3(0.0f, 1.0f, 0.0f));
    }
    }
    return IdentityRotation();
}

Vector3 FollowOffset::DesiredPosition(const Transform& target) const {
    return target.Position() + BindingRotation(target) * followOffset;
}

Vector3 FollowOffset::Step(Vector3 current, const Transform& target, float deltaTime, bool snap) const {
    Vector3 desired = DesiredPosition(target);
    if (snap) return desired;
    Quaternion frame = BindingRotation(target);
    Vector3 gap = glm::inverse(frame) * (desired - current);
    for (int axis = 0; axis < 3; ++axis) gap[axis] *= DampingShare(damping[axis], deltaTime);
    return current + frame * gap;
}

} // namespace engine
