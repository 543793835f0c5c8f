// The world itself: Bullet's objects made and remade for a scene load (entries going back in their
// creation order), the pair filters' rule, and the contact materials.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SweepingDynamicsWorld.h"

namespace engine {

namespace {

const PhysicsMaterial* MaterialAt(const btCollisionObject* o, int index) {
    // For a body, `index` selects the part that was touched, so two parts of one body can grip
    // differently.
    ColliderEntry* c = PhysicsWorld::ColliderAt(o, index);
    return c ? &c->collider->Material() : nullptr;
}

// Contacts use the mean of the two materials, and a compound body's parts keep their own.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicsMaterial* m0 = MaterialAt(w0->getCollisionObject(), index0);
    const PhysicsMaterial* m1 = MaterialAt(w1->getCollisionObject(), index1);
    // Stands in for a side with no collider found. Friction 0.6 against 0.2 gives 0.4.
    PhysicsMaterial fallback;
    if (!m0) m0 = &fallback;
    if (!m1) m1 = &fallback;
    cp.m_combinedFriction = 0.5f * (m0->friction + m1->friction);
    cp.m_combinedRestitution = 0.5f * (m0->bounciness + m1->bounciness);
    return true;
}

} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    // This is a global Bullet hook, shared by all worlds in the process, as is the deactivation
    // time below.
    gContactAddedCallback = CombineMaterials;
    // A body rests once it has stayed below its sleep threshold this long (Bullet's default is 2 s).
    gDeactivationTime = 0.4f;
    CreateBullet();
}

PhysicsWorld::~PhysicsWorld() {
    // Components still holding entries (only at engine teardown) lose them quietly.
    for (auto& j : _joints) j->joint->_entry = nullptr, j->joint->_world = nullptr;
    // Cleared pointers stop later component destructors from calling into a world that is gone:
    // ~Collider, for one, tests `_world` first.
    for (auto& b : _bodies) b->body->_entry = nullptr, b->body->_world = nullptr;
    for (auto& c : _colliders) c->collider->_entry = nullptr, c->collider->_world = nullptr;
    // Constraints refer to their bodies, so joints go before the bodies are removed, and
    // DestroyBullet runs only when the world is empty.
    for (auto& j : _joints) DropJoint(*j);
    for (auto& b : _bodies) _dynamics->removeRigidBody(b->rigid.get());
    for (auto& c : _colliders)
        if (c->object) _dynamics->removeCollisionObject(c->object.get());
    DestroyBullet();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _dynamics->setGravity(ToBt(gravity));
    // Bullet passes a new world gravity only to bodies that are awake, so the settings of each
    // body are applied again, sleeping ones included.
    for (auto& b : _bodies) ApplyBodySettings(*b);
}

void PhysicsWorld::CreateBullet() {
    // Bullet's pools hold 4,096 touching pairs by default, and a new world writes to every page of
    // them; a scene here keeps under a hundred. Past its pools Bullet takes memory from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<FilteringDispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _pairFilter = std::make_unique<PairFilter>(*this);
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_pairFilter.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<SweepingDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                        _configuration.get());
    _dynamics->setGravity(ToBt(_settings.gravity));
    // Static colliders are refreshed by hand when their node moves.
    _dynamics->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::DestroyBullet() {
    // The dynamics world goes first because it still uses the solver, broadphase and dispatcher
    // while it is destroyed; the filter outlives the broadphase that points to it.
    _dynamics.reset();
    _solver.reset();
    _broadphase.reset();
    _pairFilter.reset();
    _dispatcher.reset();
    _configuration.reset();
}

void PhysicsWorld::Reset() {
    // A world that no object has entered and no step has run in is as good as a new one (the first
    // scene load finds one so), and making Bullet's pools again costs a few milliseconds.
    if (_broadphase->m_gid == 0 && _broadphase->m_pid == 0) {
        _dynamics->setGravity(ToBt(_settings.gravity));
    } else {
        for (auto& j : _joints) DropJoint(*j);
        for (auto& b : _bodies) _dynamics->removeRigidBody(b->rigid.get());
        for (auto& c : _colliders)
            if (c->object) _dynamics->removeCollisionObject(c->object.get());
        DestroyBullet();
        CreateBullet();
    }
    _triggerPairs.clear();
    _collisionPairs.clear();
    // Back in creation order, bodies and colliders interleaved as they first came.
    std::vector<std::pair<std::uint64_t, btCollisionObject*>> objects;
    for (auto& b : _bodies) objects.emplace_back(b->serial, b->rigid.get());
    for (auto& c : _colliders)
        if (c->object) objects.emplace_back(c->serial, c->object.get());
    std::sort(objects.begin(), objects.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [serial, object] : objects) {
        if (object->getUserIndex() == kBodyTag) {
            _dynamics->addRigidBody(static_cast<btRigidBody*>(object), 1, -1);
            ApplyBodySettings(*BodyOf(object));
        } else {
            _dynamics->addCollisionObject(object, 1, -1);
        }
    }
    TryMakeJoints();
}

// The shared rule of PairFilter and FilteringDispatcher. It needs each object to carry a body or
// collider tag, since a side without a body entry is read through its collider entry.
bool PhysicsWorld::PairWanted(const btCollisionObject* a, const btCollisionObject* b) const {
    BodyEntry* ba = BodyOf(a);
    BodyEntry* bb = BodyOf(b);
    ColliderEntry* ca = ColliderOf(a);
    ColliderEntry* cb = ColliderOf(b);
    // The body each side moves with: itself, or the owner of a riding trigger. Null marks a static
    // side.
    BodyEntry* ra = ba ? ba : ca ? ca->owner : nullptr;
    BodyEntry* rb = bb ? bb : cb ? cb->owner : nullptr;
    if (!ra && !rb) return false;
    if (ra == rb) return false; // a body and the triggers riding on it
    bool ta = ca && ca->collider->IsTrigger();
    bool tb = cb && cb->collider->IsTrigger();
    bool da = ba && !ba->body->IsKinematic();
    bool db = bb && !bb->body->IsKinematic();
    // Without a trigger, at least one side must be dynamic. A kinematic body against a static
    // floor is dropped, but against a static trigger it goes on to the layer test.
    if (!da && !db && !ta && !tb) return false;
    // A body answers with its own object's layer, even when the touching part sits on a child
    // object.
    const GameObject& ga = ba ? ba->body->gameObject() : ca->collider->gameObject();
    const GameObject& gb = bb ? bb->body->gameObject() : cb->collider->gameObject();
    return _settings.LayersCollide(ga.Layer(), gb.Layer());
}

// Searches the node itself, then its ancestors. `skip` is passed over even if it is simulated, and
// `extra` counts even if it is not yet; null means no body was found.
RigidBody* PhysicsWorld::NearestBody(const Transform& node, const RigidBody* skip, const RigidBody* extra) {
    for (const Transform* n = &node; n; n = n->Parent())
        for (RigidBody* b : n->gameObject().GetComponents<RigidBody>())
            if (b != skip && (b == extra || b->InSimulation())) return b;
    return nullptr;
}

ColliderEntry* PhysicsWorld::ColliderAt(const btCollisionObject* object, int index) {
    if (ColliderEntry* c = ColliderOf(object)) return c;
    BodyEntry* b = BodyOf(object);
    if (!b || b->parts.empty()) return nullptr;
    // A lone part is the answer whatever the index says; with several parts the index must be in
    // range, as it picks the compound child.
    if (b->parts.size() == 1) return b->parts[0];
    if (index < 0 || index >= static_cast<int>(b->parts.size())) return nullptr;
    return b->parts[static_cast<std::size_t>(index)];
}

} // namespace engine
