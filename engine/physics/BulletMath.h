#pragma once
// Private to engine/physics: the engine's vectors, rotations and node placements as Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Placement(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
/// The node's world position and rotation (its scale lives in the shapes).
inline btTransform NodePlacement(const Transform& t) { return Placement(t.Position(), t.Rotation()); }

} // namespace engine
