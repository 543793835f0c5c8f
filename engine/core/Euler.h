#pragma once
// The game's Euler convention: degrees, applied z, then x, then y (q = Ry * Rx * Rz).
#include "engine/core/Math.h"

namespace engine {

/// The rotation of Euler angles in degrees (x, y, z), applied z first, then x, then y.
Quaternion EulerToQuaternion(Vector3 degrees);

/// The Euler angles in degrees of a rotation; each angle lies in [0, 360).
Vector3 QuaternionToEuler(Quaternion q);

/// An angle in degrees folded into [0, 360).
float WrapAngle360(float degrees);

/// The rotation that looks along `forward` with `up` as the up hint (Z forward, Y up).
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.0f, 1.0f, 0.0f));

} // namespace engine
