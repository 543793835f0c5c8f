#pragma once
// Private to engine/physics: the entries that tie bodies, colliders and joints to their Bullet
// objects, and the tags that tell, from a Bullet object, which entry it belongs to.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BuiltShape.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterJoint;
struct BodyEntry;

/// The user index of a Bullet object that is a body's, or a collider's own.
inline constexpr int kBodyTag = 1;
inline constexpr int kColliderTag = 2;

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    BuiltShape shape;
    /// The body this collider moves with (a solid part of its shape, or a trigger riding on it).
    BodyEntry* owner = nullptr;
    /// A solid part: its placement in the owner's node frame.
    btTransform partInNode = btTransform::getIdentity();
    /// Its own Bullet object: static colliders and triggers.
    std::unique_ptr<btCollisionObject> object;
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Transform::MoveClock() when the node's placement was last read into lastPosition and lastRotation.
    std::uint64_t placementRead = 0;
    bool placed = false;
};

struct BodyEntry {
    RigidBody* body = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    /// The solid colliders making the shape; compound child i is parts[i].
    std::vector<ColliderEntry*> parts;
    /// The centre-of-mass frame in the node frame.
    btTransform principal = btTransform::getIdentity();
    /// The node placement after the last sync, to notice moves made by game code.
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    btTransform stepStart = btTransform::getIdentity();
    Vector3 velocityBefore{0.0f};
    float innerRadius = 0.0f;
    int depth = 0;
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyEntry* own = nullptr;
    BodyEntry* connected = nullptr;
    /// The joint frames in the two nodes' frames, fixed when the joint is first made.
    bool framesKnown = false;
    btTransform frameInOwnNode = btTransform::getIdentity();
    btTransform frameInConnectedNode = btTransform::getIdentity();
};

/// The body entry of a Bullet object, or nullptr when it is not a body's.
inline BodyEntry* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}
/// The collider entry of a collider's own Bullet object (static colliders and triggers), else nullptr.
inline ColliderEntry* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}

} // namespace engine
