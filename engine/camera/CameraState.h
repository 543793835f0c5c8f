#pragma once
// One view of the scene: where the camera stands, where it looks and how wide it sees.
#include "engine/core/Math.h"

namespace engine {

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation();
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    /// The view `t` (0..1) of the way from `a` to `b`: positions and fields of view in a line, the
    /// rotation along the shorter arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace engine
