#include "engine/core/Euler.h"

#include <cmath>

namespace engine {

Quaternion EulerToQuaternion(Vector3 degrees) {
    Vector3 r = glm::radians(degrees);
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Rounding can land a hair below 360; that angle is 0.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vector3 QuaternionToEuler(Quaternion q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {WrapAngle360(glm::degrees(x)), WrapAngle360(glm::degrees(y)), WrapAngle360(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) return IdentityRotation();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine
