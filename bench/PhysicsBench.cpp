// One fixed step of a scene with the test ragdoll, two mesh colliders and 50 static colliders and
// triggers: through engine/physics (sync, step, projection, reports), against a bare Bullet world
// holding the same bodies, shapes and joints, built directly with Bullet calls. Each run drops the
// ragdoll afresh every 100 steps (fall, landing, settling), outside the timing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/Ragdoll.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
// 100 steps of 0.02 s make each drop two seconds of simulated time.
constexpr int kDropSteps = 100;
// Bullet multiplies the two frictions where engine/physics takes their mean: the same 0.6 either way.
const float kFriction = std::sqrt(0.6f);

// Makes a square sheet centred on the origin, with heights within 0.05 of zero. 16 cells give 17 x
// 17 = 289 vertices and 16 x 16 x 2 = 512 triangles.
std::shared_ptr<ColliderMesh> BumpyGrid(int cells, float size) {
    auto m = std::make_shared<ColliderMesh>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            // Maps 0..cells to -size/2..size/2: for size 2, column 0 lands at -1 and column 16 at
            // 1.
            float fx = size * (static_cast<float>(x) / static_cast<float>(cells) - 0.5f);
            float fz = size * (static_cast<float>(z) / static_cast<float>(cells) - 0.5f);
            m->vertices.push_back({fx, 0.05f * std::sin(fx * 5.0f) * std::cos(fz * 5.0f), fz});
        }
    // Must match the order of the loops above, which store whole rows of x for each z: with 16
    // cells, at(3, 2) is 2 * 17 + 3 = 37.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Both triangles of a cell wind the same way, with their normals towards +y, and share
            // the diagonal from (x, z + 1) to (x + 1, z).
            m->triangles.insert(m->triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            m->triangles.insert(m->triangles.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return m;
}

// Registered as the scene's builder, so each load lays out the same start pose again. BareWorld
// reads its bodies from the result.
void BuildScene() {
    GameObject* floor = GameObject::Create("Floor");
    // Half the box's height below zero, which puts the floor's top at y = 0.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>(Vector3(40.0f, 1.0f, 40.0f));
    // Two soft beds; the ragdoll lands across the first.
    for (int i = 0; i < 2; ++i) {
        GameObject* bed = GameObject::Create("Bed");
        // The beds are 2 wide, so they span x from -1 to 1 and from 2 to 4 without touching; their
        // bumps lie between y = 0.05 and 0.15.
        bed->transform().SetPosition({i == 0 ? 0.0f : 3.0f, 0.1f, 0.0f});
        bed->AddComponent<MeshCollider>(BumpyGrid(16, 2.0f));
    }
    // 25 posts and 25 gates around the drop; the ragdoll falls through the first two gates.
    for (int i = 0; i < 25; ++i) {
        // About a 25th of a full turn in radians, so 25 steps close the circle.
        float a = static_cast<float>(i) * 0.2513f;
        GameObject* post = GameObject::Create("Post");
        post->transform().SetPosition({4.0f * std::cos(a), 0.5f, 4.0f * std::sin(a)});
        post->AddComponent<BoxCollider>(Vector3(0.3f, 1.0f, 0.3f));
        GameObject* gate = GameObject::Create("Gate");
        // Radius 0 puts gates 0 and 1 on the centre line, at heights 0.9 and 1.3; the other 23
        // stand at height 0.5 on a ring inside the posts.
        float r = i < 2 ? 0.0f : 2.5f;
        gate->transform().SetPosition(
            {r * std::cos(a), i < 2 ? 0.9f + 0.4f * static_cast<float>(i) : 0.5f, r * std::sin(a)});
        gate->AddComponent<BoxCollider>(Vector3(1.5f, 0.05f, 1.5f))->SetTrigger(true);
    }
    GameObject* ragdoll = content::Ragdoll::Build();
    ragdoll->transform().SetPosition({0.0f, 1.2f, 0.0f});
    ragdoll->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::normalize(Vector3(1.0f, 0.0f, 0.4f))));
}

std::unique_ptr<Engine> MakeEngine() {
    EngineOptions o;
    o.store = std::make_unique<MemoryStoreBackend>();
    auto e = std::make_unique<Engine>(std::move(o));
    e->AddModule<PhysicsModule>();
    SceneManager::Register("Physics bench", BuildScene);
    e->LoadSceneNow(0);
    return e;
}

btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
// Takes position and rotation only, no scale. Bullet's quaternion constructor wants w last.
btTransform NodeOf(const Transform& t) {
    Quaternion q = t.Rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.Position()));
}

// The same scene in plain Bullet, read off the engine's scene description.
class BareWorld {
public:
    // Works in two passes: a joint needs the Bullet bodies at both its ends, so all bodies are
    // made, and paired with their engine counterparts, before the first joint.
    explicit BareWorld(Engine& engine) {
        _dispatcher = std::make_unique<btCollisionDispatcher>(&_configuration);
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), &_broadphase, &_solver, &_configuration);
        _world->setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounds of active objects only, so the static ones, put to
        // sleep in AddStatic, cost no update per step.
        _world->setForceUpdateAllAabbs(false);
        std::vector<std::pair<RigidBody*, btRigidBody*>> bodies;
        engine.scene->ForEachActive([&](GameObject& o) {
            Collider* collider = o.GetComponent<Collider>();
            RigidBody* body = o.GetComponent<RigidBody>();
            // A body must have a collider on the same object, because its shape is read without a
            // check. An object with a body is not added as a static one as well.
            if (body) bodies.emplace_back(body, AddBody(*body, *collider));
            else if (collider) AddStatic(*collider);
        });
        for (auto& [body, rigid] : bodies)
            if (auto* joint = body->GetComponent<CharacterJoint>()) {
                btRigidBody* parent = nullptr;
                // The connected body must be among those gathered above, since AddJoint takes it
                // by reference.
                for (auto& [b, r] : bodies)
                    if (b == joint->connectedBody.Get()) parent = r;
                AddJoint(*joint, *rigid, *parent);
            }
    }
    // The world holds plain pointers, and the objects are destroyed before it, so everything is
    // taken out while it is still whole. Constraints go first because they refer to the bodies.
    ~BareWorld() {
        for (auto& c : _constraints) _world->removeConstraint(c.get());
        for (auto& o : _objects) _world->removeCollisionObject(o.get());
    }
    // With 0 substeps Bullet takes exactly one step of the length given, with no time carried over
    // or interpolated.
    void Step() { _world->stepSimulation(kStep, 0); }

private:
    // The shape is borrowed from _shapes; the offset leads from the object's node to the
    // collider's centre.
    struct Built {
        btCollisionShape* shape;
        btTransform offset;
    };
    Built Shape(const Collider& c) {
        ColliderShape s = c.Shape();
        btTransform offset(btQuaternion::getIdentity(), Bt(s.center));
        std::unique_ptr<btCollisionShape> shape;
        if (s.kind == ColliderShape::Kind::Box) {
            // Bullet's box takes half extents.
            auto box = std::make_unique<btBoxShape>(Bt(s.size * 0.5f));
            float smallest = std::min({s.size.x, s.size.y, s.size.z}) * 0.5f;
            // A fifth of the smallest half extent, at most 0.02: a gate 0.05 thick gets 0.025 *
            // 0.2 = 0.005, while a post 0.3 wide would get 0.03 and is held to 0.02.
            box->setMargin(std::min(0.02f, smallest * 0.2f));
            shape = std::move(box);
        } else if (s.kind == ColliderShape::Kind::Sphere) {
            shape = std::make_unique<btSphereShape>(s.radius);
        } else if (s.kind == ColliderShape::Kind::Capsule) {
            // Bullet measures a capsule between the centres of its end spheres, so both radii come
            // off: height 1 with radius 0.2 leaves 0.6.
            float cylinder = s.height - 2.0f * s.radius;
            if (s.direction == 0) shape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            else if (s.direction == 1) shape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
            else shape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
        } else {
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto& v = s.mesh->vertices;
            const auto& t = s.mesh->triangles;
            // Reads whole triples only; one or two indices left at the end are ignored.
            for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                mesh->addTriangle(Bt(v[t[i]]), Bt(v[t[i + 1]]), Bt(v[t[i + 2]]));
            shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            shape->setMargin(0.01f);
            // The shape keeps pointing at the mesh, so the mesh must live as long. Moving the
            // unique_ptr leaves its address unchanged.
            _meshes.push_back(std::move(mesh));
        }
        _shapes.push_back(std::move(shape));
        return {_shapes.back().get(), offset};
    }
    void AddStatic(const Collider& c) {
        Built b = Shape(c);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(b.shape);
        // The offset is applied in the node's space, so an off-centre collider turns with its
        // node.
        o->setWorldTransform(NodeOf(c.transform()) * b.offset);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // A trigger still takes part in overlap detection but pushes nothing.
        if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->forceActivationState(ISLAND_SLEEPING);
        o->setFriction(kFriction);
        // Static objects are masked from one another, so the posts, gates, beds and floor form no
        // pairs among themselves.
        _world->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        _objects.push_back(std::move(o));
    }
    // The body's origin sits at the collider's centre, which Bullet takes as the centre of mass.
    // The returned pointer is borrowed; _objects owns the body.
    btRigidBody* AddBody(const RigidBody& body, const Collider& c) {
        Built b = Shape(c);
        btVector3 inertia;
        b.shape->calculateLocalInertia(body.Mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, b.shape, inertia);
        auto r = std::make_unique<btRigidBody>(info);
        r->setWorldTransform(NodeOf(body.transform()) * b.offset);
        r->setFriction(kFriction);
        // Turns a drag rate into the share of speed Bullet removes per second: drag 1 gives 1 -
        // 1/e, about 0.63. Over a step of dt the speed is then scaled by exp(-drag * dt).
        r->setDamping(1.0f - std::exp(-body.Drag()), 1.0f - std::exp(-body.AngularDrag()));
        float meanInertia = (inertia.x() + inertia.y() + inertia.z()) / 3.0f;
        // The threshold is treated as kinetic energy per unit of mass, so v = sqrt(2E): 0.005
        // gives 0.1. The angular limit solves the same energy for spin, using the mean of the
        // three inertias.
        float linear = std::sqrt(2.0f * body.SleepThreshold());
        r->setSleepingThresholds(linear, std::sqrt(2.0f * body.SleepThreshold() * body.Mass() / meanInertia));
        _world->addRigidBody(r.get());
        btRigidBody* raw = r.get();
        _objects.push_back(std::move(r));
        return raw;
    }
    void AddJoint(const CharacterJoint& j, btRigidBody& own, btRigidBody& parent) {
        Vector3 x = Normalized(j.axis);
        // Keeps only the part of the swing axis at right angles to the twist axis, so the two must
        // not be parallel. The cross product then completes a right-handed frame.
        Vector3 y = Normalized(j.swingAxis - x * glm::dot(j.swingAxis, x));
        Vector3 z = glm::cross(x, y);
        // Bullet takes the matrix row by row; this order makes x, y and z its columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform jointWorld = NodeOf(j.transform()) * btTransform(basis, Bt(j.anchor));
        // The cone-twist joint limits twist evenly about zero, so the parent's frame is turned to
        // the middle of the range: limits of -20 and 70 become a centre of 25 with 45 either way.
        btTransform centre(btQuaternion(btVector3(1, 0, 0), glm::radians(0.5f * (j.lowTwistLimit + j.highTwistLimit))));
        // Expresses the one joint pose in each body's own space. Both bodies must still stand at
        // the pose the scene describes, so joints are made before any step.
        btTransform frameA = parent.getWorldTransform().inverse() * jointWorld * centre;
        btTransform frameB = own.getWorldTransform().inverse() * jointWorld;
        auto c = std::make_unique<btConeTwistConstraint>(parent, own, frameA, frameB);
        // Bullet's first swing span turns about the frame's z and its second about y, the swing
        // axis, hence swing2 before swing1.
        c->setLimit(glm::radians(j.swing2Limit), glm::radians(j.swing1Limit),
                    glm::radians(0.5f * (j.highTwistLimit - j.lowTwistLimit)), 0.8f);
        // The flag turns off collisions between the two jointed bodies.
        _world->addConstraint(c.get(), true);
        _constraints.push_back(std::move(c));
    }

    // Members are destroyed in reverse order, so this order matters: the world comes after the
    // parts it points to, the shapes after their meshes, and the objects after their shapes.
    btDefaultCollisionConfiguration _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btTriangleMesh>> _meshes;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<btTypedConstraint>> _constraints;
};

void BM_PhysicsStepEngine(benchmark::State& state) {
    auto engine = MakeEngine();
    PhysicsModule& physics = *engine->GetModule<PhysicsModule>();
    int steps = 0;
    for (auto _ : state) {
        // Steps 1 to 100 run on one drop; the 101st iteration reloads first and then counts as
        // step 1 of the next.
        if (++steps > kDropSteps) {
            state.PauseTiming();
            engine->LoadSceneNow(0);
            steps = 1;
            state.ResumeTiming();
        }
        physics.PhysicsStep(kStep);
    }
}
BENCHMARK(BM_PhysicsStepEngine);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
    auto engine = MakeEngine();
    auto bare = std::make_unique<BareWorld>(*engine);
    int steps = 0;
    for (auto _ : state) {
        if (++steps > kDropSteps) {
            state.PauseTiming();
            // The engine is not stepped in this benchmark, so its scene still holds the start pose
            // and can be read again without a reload.
            bare = std::make_unique<BareWorld>(*engine);
            steps = 1;
            state.ResumeTiming();
        }
        bare->Step();
    }
}
BENCHMARK(BM_PhysicsStepBareBullet);

// Both steps interleaved in one loop, so machine noise hits them alike: reports their ratio.
void BM_PhysicsStepRatio(benchmark::State& state) {
    auto engine = MakeEngine();
    PhysicsModule& physics = *engine->GetModule<PhysicsModule>();
    auto bare = std::make_unique<BareWorld>(*engine);
    using Clock = std::chrono::steady_clock;
    // Separate totals are needed because the library's own time for this loop covers both steps
    // together.
    Clock::duration ours{}, theirs{};
    int steps = 0;
    for (auto _ : state) {
        if (++steps > kDropSteps) {
            state.PauseTiming();
            // The engine's steps have moved this scene, so it must be reloaded before the bare
            // world is read from it; the other order would start the two from different poses.
            engine->LoadSceneNow(0);
            bare = std::make_unique<BareWorld>(*engine);
            steps = 1;
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        physics.PhysicsStep(kStep);
        // One reading ends the first span and starts the second, leaving no gap between them.
        auto t1 = Clock::now();
        bare->Step();
        auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    // Divides the totals, so long steps weigh by their length; above 1 means the engine's step
    // costs more than bare Bullet's.
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
}
BENCHMARK(BM_PhysicsStepRatio);

} // namespace
