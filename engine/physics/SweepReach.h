#pragma once
// Private to engine/physics: whether a sphere swept along a segment can come near enough to a
// collision object for Bullet's time-of-impact search to report a hit. Bullet tries every object
// whose box the sweep's box crosses; most are farther than that, and this tells them at a fraction of
// the cost, so the search is left only the objects it could hit. Its answers never differ from the
// search's: it turns away an object only when every point of the sweep is clearly apart from it.
#include <btBulletDynamicsCommon.h>

namespace engine {

/// False when the sphere of `radius` moving from `from` to `to` keeps clear of `other` as it stands
/// (sphere, capsule and box shapes; true for any other shape), by more than the search's contact reach.
bool SweepMayReach(const btVector3& from, const btVector3& to, btScalar radius, const btCollisionObject& other);

} // namespace engine
