#pragma once
// Private to engine/physics (never included by a public header): the Bullet world of one scene
// load and the entries that tie bodies, colliders and joints to their Bullet objects.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterJoint;
class FilteringDispatcher;
class PairFilter;
struct BodyEntry;

/// A Bullet shape with the storage it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    /// Volume in cubic units (0 for a concave mesh), for the mass split of a compound body.
    float volume = 0.0f;
    /// The radius of the largest sphere inside, for the continuous sweep.
    float innerRadius = 0.0f;
    /// Centre offset in the node frame, scale applied.
    btTransform offset = btTransform::getIdentity();
};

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

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Entering and leaving the simulation; `teardown` skips every look at other objects.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body, bool teardown);
    /// Rebuilds a body's shape, mass and flags from its component and colliders.
    void RebuildBody(BodyEntry& entry);
    void ApplyBodySettings(BodyEntry& entry);
    void AddCollider(Collider& collider, std::uint64_t serial = 0);
    void RemoveCollider(Collider& collider, bool teardown);
    /// Re-enters a collider after a change of its shape or trigger flag, keeping its place in the order.
    void ColliderChanged(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    /// Puts a body at its node's placement now (after SetPosition and the like).
    void TeleportToNode(BodyEntry& entry);
    void SetGravity(Vector3 gravity);

    /// One step: nodes into the simulation, the Bullet step, projection, nodes out, reports.
    void Step(float dt);
    /// A fresh Bullet world for a new scene load; the entries still alive go back in their order.
    void Reset();

    /// Whether a pair of objects is looked at (bodies involved, layers, triggers).
    bool PairWanted(const btCollisionObject* a, const btCollisionObject* b) const;
    /// The collider a contact touches: the part `index` of a body, or a collider's own object.
    static ColliderEntry* ColliderAt(const btCollisionObject* object, int index);

    const PhysicsSettings& Settings() const { return _settings; }
    btDiscreteDynamicsWorld& Dynamics() { return *_dynamics; }
    std::size_t BodyCount() const { return _bodies.size(); }

private:
    struct PairRecord {
        std::uint64_t a, b;
        ColliderEntry* ca;
        ColliderEntry* cb;
        const btPersistentManifold* manifold;
        int point;
        bool swapped;
        bool touching;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void CreateBullet();
    void DestroyBullet();
    void MakeStandalone(ColliderEntry& entry);
    void DropStandalone(ColliderEntry& entry, bool wake = true);
    void WakeAround(const btCollisionObject& object);
    void DetachJointsOf(const BodyEntry& entry);
    void TryMakeJoints();
    void MakeJoint(JointEntry& entry);
    void DropJoint(JointEntry& entry);
    void SyncIn();
    void Project();
    void SyncOut();
    void SweepTriggers(std::vector<PairKey>& hits);
    void Report(const std::vector<PairKey>& sweptTriggers);

    const PhysicsSettings& _settings;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<FilteringDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<PairFilter> _pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

    std::uint64_t _nextSerial = 1;
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<std::unique_ptr<JointEntry>> _joints;

    // Pairs inside or touching after the last step, sorted.
    std::vector<PairKey> _triggerPairs;
    std::vector<PairKey> _collisionPairs;
    // Reused between steps.
    std::vector<PairRecord> _records;
    std::vector<BodyEntry*> _order;
};

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

} // namespace engine
