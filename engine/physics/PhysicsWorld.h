#pragma once
// Private to engine/physics (never included by a public header): the Bullet world of one scene
// load. Its work lies in one file a part: the world and its filters (PhysicsWorld.cpp), bodies,
// colliders, joints, the step, and the contact reports (PhysicsWorld<Part>.cpp).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {

class Collider;
class Component;
class RigidBody;
class CharacterJoint;
class FilteringDispatcher;
class PairFilter;
class Transform;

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
        /// The record's place in Bullet's order, which breaks ties so that a plain sort keeps it.
        std::uint32_t order;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    // One convex part's move in the last step, and the box it can reach on the way.
    struct TriggerSweepMove {
        ColliderEntry* part;
        btTransform from, to;
        btVector3 lo, hi;
    };

    /// The nearest body in the simulation on `node` or its ancestors, `skip` left out; `extra` counts
    /// as in the simulation (a body on its way in).
    static RigidBody* NearestBody(const Transform& node, const RigidBody* skip, const RigidBody* extra = nullptr);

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
    /// Reports the pairs that began to touch or overlap; `sweptTriggers` is sorted on the way.
    void Report(std::vector<PairKey>& sweptTriggers);

    const PhysicsSettings& _settings;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<FilteringDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<PairFilter> _pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

    MeshShapeCache _meshShapes;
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
    std::vector<PairKey> _swept;
    std::vector<TriggerSweepMove> _sweeps;
    std::vector<btCollisionObject*> _nearTriggers;
    std::vector<const btCollisionObject*> _sweepHits;
    // The report's work lists, kept so that a steady step allocates nothing.
    struct Entry {
        Weak<Collider> a, b;
        bool trigger;
        std::size_t first, last; // record range (collisions)
    };
    struct Pending {
        Weak<Collider> a, b;
        bool trigger;
        Collision forA, forB;
    };
    std::vector<PairKey> _nextTriggerPairs;
    std::vector<PairKey> _nextCollisionPairs;
    std::vector<Entry> _entries;
    /// The first `_pendingCount` are this step's; the rest keep their contact lists' room for later steps.
    std::vector<Pending> _pending;
    std::size_t _pendingCount = 0;
    std::vector<Weak<Component>> _listeners;
};

} // namespace engine
