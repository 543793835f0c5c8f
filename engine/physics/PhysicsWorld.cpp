#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// A solid pair begins within this separation (a contact offset); it ends when Bullet drops its last point.
constexpr btScalar kTouchDistance = 0.01f;

btTransform Placement(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

btTransform NodePlacement(const Transform& t) { return Placement(t.Position(), t.Rotation()); }

BodyEntry* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}
ColliderEntry* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}

const PhysicsMaterial* MaterialAt(const btCollisionObject* o, int index) {
    ColliderEntry* c = PhysicsWorld::ColliderAt(o, index);
    return c ? &c->collider->Material() : nullptr;
}

// Contacts use the mean of the two materials, and a compound body's parts keep their own.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicsMaterial* m0 = MaterialAt(w0->getCollisionObject(), index0);
    const PhysicsMaterial* m1 = MaterialAt(w1->getCollisionObject(), index1);
    PhysicsMaterial fallback;
    if (!m0) m0 = &fallback;
    if (!m1) m1 = &fallback;
    cp.m_combinedFriction = 0.5f * (m0->friction + m1->friction);
    cp.m_combinedRestitution = 0.5f * (m0->bounciness + m1->bounciness);
    return true;
}

bool SamePlacement(Vector3 p, Quaternion q, Vector3 lp, Quaternion lq) { return p == lp && q == lq; }

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// The nearest body in the simulation on the node or its ancestors, `skip` left out; `extra` counts
// as in the simulation (a body on its way in).
RigidBody* NearestBody(const Transform& node, const RigidBody* skip, const RigidBody* extra = nullptr) {
    for (const Transform* n = &node; n; n = n->Parent())
        for (RigidBody* b : n->gameObject().GetComponents<RigidBody>())
            if (b != skip && (b == extra || b->InSimulation())) return b;
    return nullptr;
}

BuiltShape BuildShape(const ColliderShape& s, Vector3 scale) {
    BuiltShape b;
    Vector3 a = glm::abs(scale);
    b.offset.setOrigin(ToBt(s.center * scale));
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 half = glm::abs(s.size) * a * 0.5f;
        half = glm::max(half, Vector3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        float smallest = std::min({half.x, half.y, half.z});
        box->setMargin(std::min(0.02f, smallest * 0.2f));
        b.volume = 8.0f * half.x * half.y * half.z;
        b.innerRadius = smallest;
        b.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        float r = std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), 1e-4f);
        b.shape = std::make_unique<btSphereShape>(r);
        b.volume = 4.0f / 3.0f * SIMD_PI * r * r * r;
        b.innerRadius = r;
        break;
    }
    case ColliderShape::Kind::Capsule: {
        int d = std::clamp(s.direction, 0, 2);
        float across = d == 0 ? std::max(a.y, a.z) : d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float r = std::max(std::abs(s.radius) * across, 1e-4f);
        float h = std::max(std::abs(s.height) * a[d], 2.0f * r);
        float cylinder = h - 2.0f * r;
        if (d == 0) b.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (d == 1) b.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else b.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        b.volume = SIMD_PI * r * r * cylinder + 4.0f / 3.0f * SIMD_PI * r * r * r;
        b.innerRadius = r;
        break;
    }
    case ColliderShape::Kind::Mesh: {
        const ColliderMesh& m = *s.mesh;
        b.vertices.reserve(m.vertices.size() * 3);
        Vector3 lo(1e30f), hi(-1e30f);
        for (const Vector3& v : m.vertices) {
            Vector3 w = v * scale;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            b.vertices.push_back(w.x);
            b.vertices.push_back(w.y);
            b.vertices.push_back(w.z);
        }
        if (s.convex) {
            auto hull = std::make_unique<btConvexHullShape>(b.vertices.data(), static_cast<int>(m.vertices.size()),
                                                            static_cast<int>(3 * sizeof(btScalar)));
            hull->optimizeConvexHull();
            // The margin lies outside the hull: keep it thin so bodies rest where their mesh says.
            hull->setMargin(0.004f);
            Vector3 e = hi - lo;
            b.volume = e.x * e.y * e.z;
            b.innerRadius = 0.5f * std::min({e.x, e.y, e.z});
            b.shape = std::move(hull);
        } else {
            b.indices.assign(m.triangles.begin(), m.triangles.begin() + static_cast<long>(m.TriangleCount() * 3));
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(m.TriangleCount());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(m.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(b.vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            b.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            b.meshInterface->addIndexedMesh(part, PHY_INTEGER);
            b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshInterface.get(), true);
            b.shape->setMargin(0.01f);
        }
        break;
    }
    }
    return b;
}

} // namespace

// Decides per pair and per step, so layer changes and sleeping bodies are honoured at once.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* c, const PhysicsWorld& world)
        : btCollisionDispatcher(c), _world(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        return _world.PairWanted(a, b);
    }

private:
    const PhysicsWorld& _world;
};

// Keeps pairs of static colliders out of the pair cache altogether.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return _world.PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    gContactAddedCallback = CombineMaterials;
    // A body rests once it has stayed below its sleep threshold this long (Bullet's default is 2 s).
    gDeactivationTime = 0.4f;
    CreateBullet();
}

PhysicsWorld::~PhysicsWorld() {
    // Components still holding entries (only at engine teardown) lose them quietly.
    for (auto& j : _joints) j->joint->_entry = nullptr, j->joint->_world = nullptr;
    for (auto& b : _bodies) b->body->_entry = nullptr, b->body->_world = nullptr;
    for (auto& c : _colliders) c->collider->_entry = nullptr, c->collider->_world = nullptr;
    for (auto& j : _joints) DropJoint(*j);
    for (auto& b : _bodies) _dynamics->removeRigidBody(b->rigid.get());
    for (auto& c : _colliders)
        if (c->object) _dynamics->removeCollisionObject(c->object.get());
    DestroyBullet();
}

void PhysicsWorld::CreateBullet() {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<FilteringDispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _pairFilter = std::make_unique<PairFilter>(*this);
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_pairFilter.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get());
    _dynamics->setGravity(ToBt(_settings.gravity));
    // Static colliders are refreshed by hand when their node moves.
    _dynamics->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::DestroyBullet() {
    _dynamics.reset();
    _solver.reset();
    _broadphase.reset();
    _pairFilter.reset();
    _dispatcher.reset();
    _configuration.reset();
}

void PhysicsWorld::Reset() {
    for (auto& j : _joints) DropJoint(*j);
    for (auto& b : _bodies) _dynamics->removeRigidBody(b->rigid.get());
    for (auto& c : _colliders)
        if (c->object) _dynamics->removeCollisionObject(c->object.get());
    DestroyBullet();
    CreateBullet();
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

bool PhysicsWorld::PairWanted(const btCollisionObject* a, const btCollisionObject* b) const {
    BodyEntry* ba = BodyOf(a);
    BodyEntry* bb = BodyOf(b);
    ColliderEntry* ca = ColliderOf(a);
    ColliderEntry* cb = ColliderOf(b);
    BodyEntry* ra = ba ? ba : ca ? ca->owner : nullptr;
    BodyEntry* rb = bb ? bb : cb ? cb->owner : nullptr;
    if (!ra && !rb) return false;
    if (ra == rb) return false; // a body and the triggers riding on it
    bool ta = ca && ca->collider->IsTrigger();
    bool tb = cb && cb->collider->IsTrigger();
    bool da = ba && !ba->body->IsKinematic();
    bool db = bb && !bb->body->IsKinematic();
    if (!da && !db && !ta && !tb) return false;
    const GameObject& ga = ba ? ba->body->gameObject() : ca->collider->gameObject();
    const GameObject& gb = bb ? bb->body->gameObject() : cb->collider->gameObject();
    return _settings.LayersCollide(ga.Layer(), gb.Layer());
}

ColliderEntry* PhysicsWorld::ColliderAt(const btCollisionObject* object, int index) {
    if (ColliderEntry* c = ColliderOf(object)) return c;
    BodyEntry* b = BodyOf(object);
    if (!b || b->parts.empty()) return nullptr;
    if (b->parts.size() == 1) return b->parts[0];
    if (index < 0 || index >= static_cast<int>(b->parts.size())) return nullptr;
    return b->parts[static_cast<std::size_t>(index)];
}

// ---- bodies ----

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body._entry) return;
    const std::string where = body.gameObject().Name() + ": RigidBody";
    if (!body._isKinematic && !(body._mass > 0.0f && std::isfinite(body._mass)))
        throw DataError(where, "mass", "a dynamic body needs a mass above 0, not " + std::to_string(body._mass));
    // The solid colliders of this body: on its object and on descendants without a body of their own.
    std::vector<ColliderEntry*> parts;
    std::vector<ColliderEntry*> riders;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->_entry || NearestBody(c->transform(), nullptr, &body) != &body) continue;
        if (c->IsTrigger()) {
            riders.push_back(c->_entry);
            continue;
        }
        if (!body._isKinematic && !c->_entry->shape.shape->isConvex())
            throw DataError(where, "MeshCollider",
                            "a dynamic body needs convex mesh colliders (" + c->gameObject().Name() + ")");
        parts.push_back(c->_entry);
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->serial = _nextSerial++;
    for (ColliderEntry* p : parts) {
        DropStandalone(*p);
        if (BodyEntry* previous = p->owner) {
            // It moved with a farther body until this nearer one came in.
            std::erase(previous->parts, p);
            p->owner = entry.get();
            RebuildBody(*previous);
        }
        p->owner = entry.get();
    }
    for (ColliderEntry* r : riders) r->owner = entry.get();
    entry->parts = std::move(parts);
    BodyEntry& e = *entry;
    _bodies.push_back(std::move(entry));
    body._entry = &e;
    body._world = this;
    RebuildBody(e);
    e.rigid->setLinearVelocity(ToBt(body._velocity));
    e.rigid->setAngularVelocity(ToBt(body._angularVelocity));
    TryMakeJoints();
}

void PhysicsWorld::RebuildBody(BodyEntry& e) {
    RigidBody& body = *e.body;
    Transform& node = body.transform();
    DetachJointsOf(e);
    if (e.rigid) _dynamics->removeRigidBody(e.rigid.get());

    btTransform nodeWorld = NodePlacement(node);
    btTransform nodeInverse = nodeWorld.inverse();
    for (ColliderEntry* p : e.parts)
        p->partInNode = nodeInverse * NodePlacement(p->collider->transform()) * p->shape.offset;

    float mass = body._isKinematic ? 0.0f : body._mass;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    e.compound.reset();
    e.innerRadius = 0.0f;
    if (e.parts.empty()) {
        if (!e.empty) e.empty = std::make_unique<btEmptyShape>();
        shape = e.empty.get();
        e.principal.setIdentity();
        inertia = btVector3(0.1f, 0.1f, 0.1f) * body._mass;
    } else if (e.parts.size() == 1) {
        ColliderEntry& p = *e.parts[0];
        shape = p.shape.shape.get();
        e.principal = p.partInNode;
        shape->calculateLocalInertia(body._mass, inertia);
        e.innerRadius = p.shape.innerRadius;
    } else {
        // Parts share the mass by volume; the body's frame is their principal axes.
        btCompoundShape staging(false, static_cast<int>(e.parts.size()));
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (ColliderEntry* p : e.parts) total += p->shape.volume;
        e.innerRadius = 1e30f;
        for (ColliderEntry* p : e.parts) {
            staging.addChildShape(p->partInNode, p->shape.shape.get());
            masses.push_back(total > 0.0f ? body._mass * p->shape.volume / total
                                          : body._mass / static_cast<float>(e.parts.size()));
            e.innerRadius = std::min(e.innerRadius, p->shape.innerRadius);
        }
        staging.calculatePrincipalAxisTransform(masses.data(), e.principal, inertia);
        btTransform toPrincipal = e.principal.inverse();
        e.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.parts.size()));
        for (ColliderEntry* p : e.parts) e.compound->addChildShape(toPrincipal * p->partInNode, p->shape.shape.get());
        shape = e.compound.get();
    }

    if (!e.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, mass > 0.0f ? inertia : btVector3(0, 0, 0));
        e.rigid = std::make_unique<btRigidBody>(info);
        e.rigid->setUserPointer(&e);
        e.rigid->setUserIndex(kBodyTag);
    } else {
        e.rigid->setCollisionShape(shape);
    }
    btRigidBody& r = *e.rigid;
    r.setMassProps(mass, mass > 0.0f ? inertia : btVector3(0, 0, 0));
    int flags = r.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    btTransform world = nodeWorld * e.principal;
    r.setWorldTransform(world);
    r.setInterpolationWorldTransform(world);
    r.setCenterOfMassTransform(world);
    r.updateInertiaTensor();
    if (body._isKinematic) {
        r.forceActivationState(DISABLE_DEACTIVATION);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    }
    if (!e.parts.empty()) {
        r.setFriction(e.parts[0]->collider->Material().friction);
        r.setRestitution(e.parts[0]->collider->Material().bounciness);
    }
    _dynamics->addRigidBody(&r, 1, -1);
    ApplyBodySettings(e);
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
    TryMakeJoints();
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& e) {
    RigidBody& body = *e.body;
    btRigidBody& r = *e.rigid;
    // Drag is a rate per second; Bullet keeps (1 - damping) of the velocity each second.
    r.setDamping(1.0f - std::exp(-std::max(0.0f, body._drag)), 1.0f - std::exp(-std::max(0.0f, body._angularDrag)));
    if (body._useGravity) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(ToBt(_settings.gravity));
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    // Rest below the energy threshold: 0.5 v^2 < e, and 0.5 w^2 I / m < e with the mean inertia.
    btVector3 inverseInertia = r.getInvInertiaDiagLocal();
    float meanInertia = 0.0f;
    for (int i = 0; i < 3; ++i) meanInertia += inverseInertia[i] > 0.0f ? 1.0f / inverseInertia[i] / 3.0f : 0.0f;
    float linear = std::sqrt(2.0f * body._sleepThreshold);
    float angular = meanInertia > 0.0f ? std::sqrt(2.0f * body._sleepThreshold * body._mass / meanInertia) : linear;
    r.setSleepingThresholds(linear, angular);
    if (body._detectionMode == CollisionDetectionMode::ContinuousSpeculative && e.innerRadius > 0.0f) {
        r.setCcdMotionThreshold(e.innerRadius * 0.5f);
        r.setCcdSweptSphereRadius(e.innerRadius * 0.8f);
    } else {
        r.setCcdMotionThreshold(0.0f);
        r.setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsWorld::RemoveBody(RigidBody& body, bool teardown) {
    BodyEntry* e = body._entry;
    if (!e) return;
    DetachJointsOf(*e);
    if (!teardown) WakeAround(*e->rigid);
    _dynamics->removeRigidBody(e->rigid.get());
    body._velocity = FromBt(e->rigid->getLinearVelocity());
    body._angularVelocity = FromBt(e->rigid->getAngularVelocity());
    body._entry = nullptr;
    body._world = nullptr;
    // Its colliders move with the next body up the hierarchy, or stay in the world as static ones.
    std::vector<BodyEntry*> grown;
    for (auto& c : _colliders) {
        if (c->owner != e) continue;
        RigidBody* next = teardown ? nullptr : NearestBody(c->collider->transform(), &body);
        c->owner = next ? next->_entry : nullptr;
        if (teardown || c->collider->IsTrigger()) continue;
        if (c->owner) {
            c->owner->parts.push_back(c.get());
            if (std::find(grown.begin(), grown.end(), c->owner) == grown.end()) grown.push_back(c->owner);
        } else {
            MakeStandalone(*c);
        }
    }
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [&](auto& b) { return b.get() == e; });
    _bodies.erase(it);
    for (BodyEntry* g : grown) RebuildBody(*g);
}

void PhysicsWorld::TeleportToNode(BodyEntry& e) {
    Transform& node = e.body->transform();
    btTransform world = NodePlacement(node) * e.principal;
    e.rigid->setWorldTransform(world);
    e.rigid->setCenterOfMassTransform(world);
    e.rigid->setInterpolationWorldTransform(world);
    e.rigid->activate(true);
    if (e.rigid->getBroadphaseHandle()) _dynamics->updateSingleAabb(e.rigid.get());
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _dynamics->setGravity(ToBt(gravity));
    for (auto& b : _bodies) ApplyBodySettings(*b);
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& collider, std::uint64_t serial) {
    if (collider._entry) return;
    ColliderShape shape = collider.Shape();
    collider.Validate(shape);
    RigidBody* nearest = NearestBody(collider.transform(), nullptr);
    BodyEntry* owner = nearest ? nearest->_entry : nullptr;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = serial ? serial : _nextSerial++;
    entry->shape = BuildShape(shape, collider.transform().LossyScale());
    if (owner && !collider.IsTrigger() && !owner->body->IsKinematic() && !entry->shape.shape->isConvex())
        throw DataError(collider.gameObject().Name() + ": MeshCollider", "convex",
                        "a collider of a dynamic body must be convex");
    ColliderEntry& e = *entry;
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), e.serial,
                               [](auto& c, std::uint64_t s) { return c->serial < s; });
    _colliders.insert(at, std::move(entry));
    collider._entry = &e;
    collider._world = this;
    e.owner = owner;
    if (owner && !collider.IsTrigger()) {
        owner->parts.push_back(&e);
        RebuildBody(*owner);
    } else {
        MakeStandalone(e);
    }
}

void PhysicsWorld::MakeStandalone(ColliderEntry& e) {
    Collider& c = *e.collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.shape.get());
    object->setUserPointer(&e);
    object->setUserIndex(kColliderTag);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.Material().friction);
    object->setRestitution(c.Material().bounciness);
    Transform& node = c.transform();
    e.lastPosition = node.Position();
    e.lastRotation = node.Rotation();
    object->setWorldTransform(Placement(e.lastPosition, e.lastRotation) * e.shape.offset);
    // Triggers are watched every step, so a resting body still meets one moved onto it; static
    // solid colliders wake with what touches them.
    object->forceActivationState(e.owner || c.IsTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    _dynamics->addCollisionObject(object.get(), 1, -1);
    e.object = std::move(object);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    for (auto& b : _bodies) {
        btVector3 blo, bhi;
        b->rigid->getAabb(blo, bhi);
        if (b->rigid.get() != &object && TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rigid->activate(true);
    }
}

void PhysicsWorld::DropStandalone(ColliderEntry& e, bool wake) {
    if (!e.object) return;
    // What rested on it must notice that it is gone.
    if (wake) WakeAround(*e.object);
    _dynamics->removeCollisionObject(e.object.get());
    e.object.reset();
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool teardown) {
    ColliderEntry* e = collider._entry;
    if (!e) return;
    DropStandalone(*e, !teardown);
    BodyEntry* owner = e->owner;
    collider._entry = nullptr;
    collider._world = nullptr;
    if (owner) {
        auto it = std::find(owner->parts.begin(), owner->parts.end(), e);
        if (it != owner->parts.end()) {
            owner->parts.erase(it);
            if (!teardown) {
                RebuildBody(*owner);
            } else {
                // The body still points at this shape: take it out until it goes too.
                DetachJointsOf(*owner);
                _dynamics->removeRigidBody(owner->rigid.get());
            }
        }
    }
    auto it = std::find_if(_colliders.begin(), _colliders.end(), [&](auto& c) { return c.get() == e; });
    _colliders.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider._entry) return;
    ColliderShape shape = collider.Shape();
    collider.Validate(shape);
    std::uint64_t serial = collider._entry->serial;
    RemoveCollider(collider, false);
    AddCollider(collider, serial);
}

// ---- joints ----

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (joint._entry) return;
    const std::string where = joint.gameObject().Name() + ": CharacterJoint";
    RigidBody* own = joint.GetComponent<RigidBody>();
    if (!own) throw DataError(where, "RigidBody", "the joint's object has no rigid body");
    RigidBody* connected = joint.connectedBody.Get();
    if (!connected) throw DataError(where, "connectedBody", "the joint is not connected to a body");
    if (connected == own) throw DataError(where, "connectedBody", "the joint is connected to its own body");
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    entry->serial = _nextSerial++;
    joint._entry = entry.get();
    joint._world = this;
    _joints.push_back(std::move(entry));
    TryMakeJoints();
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    JointEntry* e = joint._entry;
    if (!e) return;
    DropJoint(*e);
    joint._entry = nullptr;
    joint._world = nullptr;
    auto it = std::find_if(_joints.begin(), _joints.end(), [&](auto& j) { return j.get() == e; });
    _joints.erase(it);
}

void PhysicsWorld::DetachJointsOf(const BodyEntry& body) {
    for (auto& j : _joints)
        if (j->own == &body || j->connected == &body) DropJoint(*j);
}

void PhysicsWorld::TryMakeJoints() {
    for (auto& j : _joints)
        if (!j->constraint) MakeJoint(*j);
}

void PhysicsWorld::MakeJoint(JointEntry& e) {
    CharacterJoint& joint = *e.joint;
    RigidBody* ownBody = joint.GetComponent<RigidBody>();
    RigidBody* connectedBody = joint.connectedBody.Get();
    if (!ownBody || !connectedBody || !ownBody->_entry || !connectedBody->_entry) return;
    BodyEntry& own = *ownBody->_entry;
    BodyEntry& connected = *connectedBody->_entry;
    if (!e.framesKnown) {
        // The joint frame: twist along x, swing about y; the twist range is centred on the frame.
        Transform& node = joint.transform();
        Vector3 x = Normalized(joint.axis);
        if (x == Vector3(0.0f)) x = Vector3(1, 0, 0);
        Vector3 y = joint.swingAxis - x * glm::dot(joint.swingAxis, x);
        y = Normalized(y);
        if (y == Vector3(0.0f))
            y = Normalized(glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
        Vector3 z = glm::cross(x, y);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform jointInNode(basis, ToBt(joint.anchor * node.LossyScale()));
        btTransform ownNode = NodePlacement(node);
        btTransform jointWorld = ownNode * jointInNode;
        float centre = glm::radians(0.5f * (joint.lowTwistLimit + joint.highTwistLimit));
        btTransform twistCentre(btQuaternion(btVector3(1, 0, 0), centre));
        e.frameInOwnNode = jointInNode;
        e.frameInConnectedNode = NodePlacement(connectedBody->transform()).inverse() * jointWorld * twistCentre;
        e.framesKnown = true;
    }
    btTransform frameA = connected.principal.inverse() * e.frameInConnectedNode;
    btTransform frameB = own.principal.inverse() * e.frameInOwnNode;
    e.constraint = std::make_unique<btConeTwistConstraint>(*connected.rigid, *own.rigid, frameA, frameB);
    float twist = glm::radians(0.5f * std::max(0.0f, joint.highTwistLimit - joint.lowTwistLimit));
    // Limits bite over their last fifth, which keeps resting limbs from chattering against them.
    // Bullet's first swing span leans the twist axis towards frame y (about z): our swing 2.
    e.constraint->setLimit(glm::radians(std::clamp(joint.swing2Limit, 0.0f, 180.0f)),
                           glm::radians(std::clamp(joint.swing1Limit, 0.0f, 180.0f)), twist, 0.8f);
    _dynamics->addConstraint(e.constraint.get(), !joint.enableCollision);
    e.own = &own;
    e.connected = &connected;
}

void PhysicsWorld::DropJoint(JointEntry& e) {
    if (!e.constraint) return;
    _dynamics->removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.own = nullptr;
    e.connected = nullptr;
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    TryMakeJoints();
    SyncIn();
    _dynamics->stepSimulation(dt, 0);
    std::vector<PairKey> swept;
    SweepTriggers(swept);
    Project();
    SyncOut();
    Report(swept);
}

void PhysicsWorld::SyncIn() {
    for (auto& b : _bodies) {
        BodyEntry& e = *b;
        Transform& node = e.body->transform();
        Vector3 p = node.Position();
        Quaternion q = node.Rotation();
        // A kinematic body sweeps from where it was; a teleported one starts where it lands.
        e.stepStart = e.rigid->getWorldTransform();
        e.velocityBefore = FromBt(e.rigid->getLinearVelocity());
        if (e.body->IsKinematic()) {
            // Bullet derives the kinematic velocity from this move, so what rests on it is carried.
            e.rigid->setWorldTransform(Placement(p, q) * e.principal);
            e.lastPosition = p;
            e.lastRotation = q;
        } else if (!SamePlacement(p, q, e.lastPosition, e.lastRotation)) {
            TeleportToNode(e);
            e.stepStart = e.rigid->getWorldTransform();
        }
    }
    for (auto& c : _colliders) {
        ColliderEntry& e = *c;
        if (!e.object) continue;
        Transform& node = e.collider->transform();
        Vector3 p = node.Position();
        Quaternion q = node.Rotation();
        if (SamePlacement(p, q, e.lastPosition, e.lastRotation)) continue;
        e.lastPosition = p;
        e.lastRotation = q;
        // Bodies resting on a moved collider, or in its way, must wake to notice.
        bool solid = !e.collider->IsTrigger();
        if (solid) WakeAround(*e.object);
        e.object->setWorldTransform(Placement(p, q) * e.shape.offset);
        _dynamics->updateSingleAabb(e.object.get());
        if (solid) WakeAround(*e.object);
    }
}

namespace {
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const PhysicsWorld& w, const btCollisionObject* self, std::vector<const btCollisionObject*>& hits)
        : world(w), self(self), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && !other->hasContactResponse() && world.PairWanted(self, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(r.m_hitCollisionObject);
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    const btCollisionObject* self;
    std::vector<const btCollisionObject*>& hits;
};
} // namespace

void PhysicsWorld::SweepTriggers(std::vector<PairKey>& hits) {
    // A fast continuous body may cross a thin trigger inside one step: sweep it along its motion.
    std::vector<const btCollisionObject*> found;
    for (auto& b : _bodies) {
        BodyEntry& e = *b;
        if (e.body->DetectionMode() != CollisionDetectionMode::ContinuousSpeculative) continue;
        const btTransform& end = e.rigid->getWorldTransform();
        if ((end.getOrigin() - e.stepStart.getOrigin()).length2() < 1e-12f) continue;
        btTransform toPart = e.principal.inverse();
        for (ColliderEntry* p : e.parts) {
            if (!p->shape.shape->isConvex()) continue;
            btTransform local = toPart * p->partInNode;
            found.clear();
            TriggerSweep sweep(*this, e.rigid.get(), found);
            _dynamics->convexSweepTest(static_cast<const btConvexShape*>(p->shape.shape.get()), e.stepStart * local,
                                       end * local, sweep);
            for (const btCollisionObject* o : found) {
                ColliderEntry* t = ColliderOf(o);
                if (!t) continue;
                hits.emplace_back(std::min(p->serial, t->serial), std::max(p->serial, t->serial));
            }
        }
    }
}

void PhysicsWorld::Project() {
    for (auto& j : _joints) {
        JointEntry& e = *j;
        if (!e.constraint || !e.joint->enableProjection || e.own->body->IsKinematic()) continue;
        btTransform a = e.connected->rigid->getWorldTransform() * e.constraint->getAFrame();
        btTransform b = e.own->rigid->getWorldTransform() * e.constraint->getBFrame();
        btVector3 gap = a.getOrigin() - b.getOrigin();
        if (gap.length() <= std::max(0.0f, e.joint->projectionDistance)) continue;
        btTransform moved = e.own->rigid->getWorldTransform();
        moved.setOrigin(moved.getOrigin() + gap);
        e.own->rigid->setWorldTransform(moved);
        e.own->rigid->setCenterOfMassTransform(moved);
        e.own->rigid->setInterpolationWorldTransform(moved);
    }
}

void PhysicsWorld::SyncOut() {
    // Parents first, so a child body's node is placed after the node it hangs from.
    _order.clear();
    for (auto& b : _bodies) {
        if (b->body->IsKinematic() || !b->rigid->isActive()) continue;
        b->depth = DepthOf(b->body->transform());
        _order.push_back(b.get());
    }
    std::stable_sort(_order.begin(), _order.end(), [](BodyEntry* x, BodyEntry* y) { return x->depth < y->depth; });
    for (BodyEntry* e : _order) {
        Transform& node = e->body->transform();
        btTransform t = e->rigid->getWorldTransform() * e->principal.inverse();
        node.SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
    }
    for (BodyEntry* e : _order) {
        e->lastPosition = e->body->transform().Position();
        e->lastRotation = e->body->transform().Rotation();
    }
}

namespace {
void Deliver(Engine& engine, GameObject& target, const std::function<void(Component&)>& call) {
    std::vector<Weak<Component>> components;
    components.reserve(target.Components().size());
    for (const auto& c : target.Components()) components.emplace_back(c.get());
    for (auto& w : components) {
        Component* c = w.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        engine.Guard(target, [&] { call(*c); });
    }
}

// The velocity as the step began, before the contact changed it.
Vector3 VelocityOf(const ColliderEntry& c) { return c.owner ? c.owner->velocityBefore : Vector3(0.0f); }
} // namespace

void PhysicsWorld::Report(const std::vector<PairKey>& sweptTriggers) {
    _records.clear();
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderEntry* c0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderEntry* c1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->collider->IsTrigger() || c1->collider->IsTrigger();
            bool touching = pt.getDistance() < (trigger ? 0.0f : kTouchDistance);
            bool swapped = c1->serial < c0->serial;
            ColliderEntry* a = swapped ? c1 : c0;
            ColliderEntry* b = swapped ? c0 : c1;
            _records.push_back({a->serial, b->serial, a, b, m, k, swapped, touching});
        }
    }
    std::stable_sort(_records.begin(), _records.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : false;
    });

    std::vector<PairKey> triggers;
    std::vector<PairKey> collisions;
    struct Entry {
        Weak<Collider> a, b;
        bool trigger;
        std::size_t first, last; // record range (collisions)
    };
    std::vector<Entry> entries;
    std::vector<PairKey> swept = sweptTriggers;
    std::sort(swept.begin(), swept.end());
    for (std::size_t i = 0; i < _records.size();) {
        std::size_t j = i;
        bool touching = false;
        while (j < _records.size() && _records[j].a == _records[i].a && _records[j].b == _records[i].b)
            touching |= _records[j++].touching;
        const PairRecord& r = _records[i];
        PairKey key{r.a, r.b};
        bool trigger = r.ca->collider->IsTrigger() || r.cb->collider->IsTrigger();
        auto& previous = trigger ? _triggerPairs : _collisionPairs;
        bool was = std::binary_search(previous.begin(), previous.end(), key);
        if (trigger && std::binary_search(swept.begin(), swept.end(), key)) touching = true;
        if (touching || was) {
            (trigger ? triggers : collisions).push_back(key);
            if (!was) entries.push_back({r.ca->collider, r.cb->collider, trigger, i, j});
        }
        i = j;
    }
    // Swept crossings that left no contact behind still count as an entry.
    for (const PairKey& key : swept) {
        if (std::binary_search(triggers.begin(), triggers.end(), key)) continue;
        if (std::binary_search(_triggerPairs.begin(), _triggerPairs.end(), key)) {
            triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), key), key);
            continue;
        }
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        for (auto& c : _colliders) {
            if (c->serial == key.first) a = c.get();
            if (c->serial == key.second) b = c.get();
        }
        if (!a || !b) continue;
        triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), key), key);
        entries.push_back({a->collider, b->collider, true, 0, 0});
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    _triggerPairs = std::move(triggers);
    _collisionPairs = std::move(collisions);
    if (entries.empty()) return;

    // Contacts are gathered before any report runs: a report may change the world.
    struct Pending {
        Weak<Collider> a, b;
        bool trigger;
        Collision forA, forB;
    };
    std::vector<Pending> pending;
    for (const Entry& en : entries) {
        Pending p{en.a, en.b, en.trigger, {}, {}};
        if (!en.trigger) {
            Collider* ca = en.a.Get();
            Collider* cb = en.b.Get();
            ColliderEntry* ea = ca->_entry;
            ColliderEntry* eb = cb->_entry;
            Vector3 relative = VelocityOf(*ea) - VelocityOf(*eb);
            p.forA = {cb, eb->owner ? eb->owner->body : nullptr, &cb->gameObject(), relative, Vector3(0.0f), {}};
            p.forB = {ca, ea->owner ? ea->owner->body : nullptr, &ca->gameObject(), -relative, Vector3(0.0f), {}};
            for (std::size_t k = en.first; k < en.last; ++k) {
                const PairRecord& r = _records[k];
                const btManifoldPoint& pt = r.manifold->getContactPoint(r.point);
                // Bullet's normal points from body 1 to body 0; turn it towards a.
                Vector3 n = FromBt(pt.m_normalWorldOnB) * (r.swapped ? -1.0f : 1.0f);
                Vector3 at = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
                float d = pt.getDistance();
                p.forA.contacts.push_back({at, n, d, ca, cb});
                p.forB.contacts.push_back({at, -n, d, cb, ca});
                p.forA.impulse += n * pt.getAppliedImpulse();
                p.forB.impulse -= n * pt.getAppliedImpulse();
            }
        }
        pending.push_back(std::move(p));
    }
    Engine& engine = Engine::Current();
    for (auto& p : pending) {
        if (!p.trigger) continue;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        // The trigger's object hears of the other collider, and the other's object of the trigger.
        Deliver(engine, a->gameObject(), [&](Component& c) { c.OnTriggerEnter(*b); });
        if (!p.b.Get() || !p.a.Get()) continue;
        Deliver(engine, b->gameObject(), [&](Component& c) { c.OnTriggerEnter(*a); });
    }
    for (auto& p : pending) {
        if (p.trigger) continue;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        Deliver(engine, a->gameObject(), [&](Component& c) { c.OnCollisionEnter(p.forA); });
        if (!p.b.Get() || !p.a.Get()) continue;
        Deliver(engine, b->gameObject(), [&](Component& c) { c.OnCollisionEnter(p.forB); });
    }
}

} // namespace engine
