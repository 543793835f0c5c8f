#pragma once
// The follow-offset stage of a virtual camera: keeps the camera at an offset from its follow target,
// reaching it with damping.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

class FollowOffset : public Component {
public:
    /// The frame the offset is read in.
    enum class BindingMode {
        World,                   ///< world axes: the target's turning never swings the camera
        LockToTargetWithWorldUp, ///< turned by the target's heading (its turn about world up) only
        LockToTarget,            ///< turned with the target's whole rotation
    };

    /// Where the camera stands from its follow target, in world units, in the binding's frame.
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    /// Per axis of the binding's frame, the seconds the camera takes to close all but 1% of a gap
    /// (0: it is there at once).
    Vector3 damping{1.0f, 1.0f, 1.0f};
    BindingMode bindingMode = BindingMode::World;

    /// The rotation of the binding's frame for `target`.
    Quaternion BindingRotation(const Transform& target) const;
    /// Where the camera should stand for `target`.
    Vector3 DesiredPosition(const Transform& target) const;
    /// The camera's position after `deltaTime` seconds of damped travel from `current` (with `snap`,
    /// or with no damping, the desired position itself).
    Vector3 Step(Vector3 current, const Transform& target, float deltaTime, bool snap) const;
};

/// The share (0..1) of a gap a damped value closes in `deltaTime` seconds when `damping` seconds close
/// 99% of it; 1 for no damping.
float DampingShare(float damping, float deltaTime);

} // namespace engine
