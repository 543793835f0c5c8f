// The reach test that spares Bullet's sweeps the objects they cannot hit: it never turns away an
// object Bullet's own time-of-impact search hits, and it does turn away what the sweep passes clear of.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/physics/SweepReach.h"

using namespace engine;

namespace {

constexpr btScalar kSweptRadius = 0.06f;

struct Target {
    const char* what;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

std::unique_ptr<Target> MakeTarget(const char* what, btCollisionShape* shape, const btTransform& placement) {
    auto t = std::make_unique<Target>();
    t->what = what;
    t->shape.reset(shape);
    t->object.setCollisionShape(shape);
    t->object.setWorldTransform(placement);
    return t;
}

// A capsule along y, a box and a sphere, turned and placed off the origin as a ragdoll's bones are.
std::vector<std::unique_ptr<Target>> Targets() {
    const btTransform turned(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(0.3f, 1.0f, 40.0f));
    std::vector<std::unique_ptr<Target>> all;
    all.push_back(MakeTarget("capsule", new btCapsuleShape(0.08f, 0.4f), turned));
    all.push_back(MakeTarget("box", new btBoxShape(btVector3(0.1f, 0.05f, 0.2f)), turned));
    all.push_back(MakeTarget("sphere", new btSphereShape(0.1f), turned));
    return all;
}

// What Bullet's continuous detection finds: a sphere cast as its sweeps cast it.
bool BulletHits(const btVector3& from, const btVector3& to, Target& target) {
    btSphereShape swept(kSweptRadius);
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::objectQuerySingle(&swept, a, b, &target.object, target.shape.get(),
                                        target.object.getWorldTransform(), result, 0.0f);
    return result.hasHit();
}

TEST(SweepReach, NeverTurnsAwayWhatBulletHits) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> near(-0.45f, 0.45f), move(-0.15f, 0.15f);
    for (auto& target : Targets()) {
        const btVector3 centre = target->object.getWorldTransform().getOrigin();
        int hits = 0, turnedAway = 0;
        for (int i = 0; i < 4000; ++i) {
            btVector3 from = centre + btVector3(near(random), near(random), near(random));
            btVector3 to = from + btVector3(move(random), move(random), move(random));
            bool reach = SweepMayReach(from, to, kSweptRadius, target->object);
            bool hit = BulletHits(from, to, *target);
            ASSERT_FALSE(hit && !reach) << target->what << " sweep " << i;
            hits += hit;
            turnedAway += !reach;
        }
        // Both kinds were met: the property was tried on hits and on objects turned away.
        EXPECT_GT(hits, 100) << target->what;
        EXPECT_GT(turnedAway, 1000) << target->what;
    }
}

TEST(SweepReach, TurnsAwayOnlyWhatTheSweepPassesClearOf) {
    // Untouched placements: a capsule of radius 0.1 whose axis runs from y -0.3 to 0.3, a box of half
    // extents 0.2 and a sphere of radius 0.25, all at the origin.
    btCapsuleShape capsule(0.1f, 0.6f);
    btBoxShape box(btVector3(0.2f, 0.2f, 0.2f));
    btSphereShape sphere(0.25f);
    struct Case {
        const char* what;
        btCollisionShape* shape;
        btVector3 from, to;
        bool reach;
    };
    // The swept sphere's radius is 0.06: touching means coming within 0.16 of the capsule's axis.
    const Case cases[] = {
        {"capsule: passes 2 cm beside", &capsule, {0.18f, -1, 0}, {0.18f, 1, 0}, false},
        {"capsule: grazes it", &capsule, {0.1595f, -1, 0}, {0.1595f, 1, 0}, true},
        {"capsule: stops 1 cm short of its end", &capsule, {0, -1, 0}, {0, -0.47f, 0}, false},
        {"capsule: runs into its end", &capsule, {0, -1, 0}, {0, -0.4f, 0}, true},
        {"capsule: already inside", &capsule, {0.05f, 0, 0}, {0.06f, 0, 0}, true},
        {"box: passes 1 cm above", &box, {-1, 0.27f, 0}, {1, 0.27f, 0}, false},
        {"box: crosses a face", &box, {-1, 0.25f, 0}, {1, 0.25f, 0}, true},
        {"box: stops 2 cm short", &box, {1, 0, 0}, {0.28f, 0, 0}, false},
        {"sphere: passes 1 cm clear", &sphere, {-1, 0.32f, 0}, {1, 0.32f, 0}, false},
        {"sphere: crosses it", &sphere, {-1, 0.3f, 0}, {1, 0.3f, 0}, true},
    };
    for (const Case& c : cases) {
        btCollisionObject object;
        object.setCollisionShape(c.shape);
        EXPECT_EQ(SweepMayReach(c.from, c.to, kSweptRadius, object), c.reach) << c.what;
    }
    // A shape it does not know is always left to Bullet.
    btCylinderShape cylinder(btVector3(0.1f, 0.1f, 0.1f));
    btCollisionObject object;
    object.setCollisionShape(&cylinder);
    EXPECT_TRUE(SweepMayReach({5, 5, 5}, {6, 6, 6}, kSweptRadius, object));
}

} // namespace
