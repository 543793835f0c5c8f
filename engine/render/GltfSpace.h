#pragma once
// Private to engine/render: glTF is right-handed, the engine left-handed; the importer mirrors X.
#include "engine/core/Math.h"

namespace engine::GltfSpace {

inline Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }
inline Quaternion Mirror(Quaternion q) { return Quaternion(q.w, q.x, -q.y, -q.z); }
inline Matrix4 Mirror(const Matrix4& m) {
    Matrix4 s(1.0f);
    s[0][0] = -1.0f;
    return s * m * s;
}

} // namespace engine::GltfSpace
