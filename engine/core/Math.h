#pragma once
// The engine's value types: three-float vectors, quaternions, colours (r, g, b, a in 0..1), 4x4 matrices.
// Space is left-handed with Y up and Z forward; angles in the public API are in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;

/// The identity rotation.
inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

/// `v` scaled to unit length; a vector too short to normalise (length below 1e-5) becomes zero.
inline Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}

/// Linear interpolation from a to b by t (t not clamped).
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace engine
