#include "engine/render/ViewVolume.h"

namespace engine {

std::array<Plane, 6> ViewVolume::PlanesOf(const Matrix4& m) {
    // Rows of the matrix combine into the planes (Gribb and Hartmann).
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i]);
        float len = glm::length(n);
        if (len <= 0.0f) len = 1.0f;
        planes[static_cast<size_t>(i)] = Plane{n / len, raw[i].w / len};
    }
    return planes;
}

} // namespace engine
