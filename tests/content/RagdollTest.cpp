// The test ragdoll: its build, its fall onto a floor, and the same run twice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/Ragdoll.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Drops the test ragdoll onto a floor, steps the physics at 0.02 s and checks how the bodies and
// their joints end up. Most tests go through one helper, which loads a new scene and returns the
// bodies in hierarchy order, hips first. The checks index that list, follow each joint to its
// connected body and measure the gap between the two. Nothing moves until a test steps, so start
// positions have to be read before that.
class RagdollTest : public testing_support::EngineFixture {
protected:
    // A floor and the ragdoll dropped from `height`, tilted a little so it does not land flat.
    std::vector<RigidBody*> Drop(float height) {
        std::vector<RigidBody*> bodies;
        LoadScene([&] {
            // The floor's top lies at y = 0, as the box is 1 thick and centred half a unit below;
            // the height limits in the tests count from there.
            GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
            GameObject* ragdoll = content::Ragdoll::Build();
            ragdoll->transform().SetPosition({0.0f, height, 0.0f});
            ragdoll->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::normalize(Vector3(1, 0, 0.4f))));
            // The pointers belong to the scene just loaded. Another call loads a new scene, so
            // read what you need from the old bodies first.
            bodies = ragdoll->GetComponentsInChildren<RigidBody>();
        });
        return bodies;
    }

    // Holds copies of the values and no pointers, so a pose taken in one scene can be compared
    // after the next one has replaced it.
    struct Pose {
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
    };
    static Pose PoseOf(const std::vector<RigidBody*>& bodies) {
        Pose p;
        for (RigidBody* b : bodies) {
            p.positions.push_back(b->transform().Position());
            p.rotations.push_back(b->transform().Rotation());
        }
        return p;
    }
};

TEST_F(RagdollTest, HasElevenJointedBodiesWithRigNames) {
    std::vector<RigidBody*> bodies = Drop(0.5f);
    // Fatal on a wrong count, because the loop uses one index for both the bodies and BoneNames.
    ASSERT_EQ(bodies.size(), content::Ragdoll::BoneNames.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The order counts as well as the names: body i must be bone i, with the hips at 0, the
        // one body without a joint.
        EXPECT_EQ(bodies[i]->gameObject().Name(), content::Ragdoll::BoneNames[i]);
        EXPECT_NE(bodies[i]->gameObject().Name().find("mixamorig"), std::string::npos);
        EXPECT_TRUE(bodies[i]->InSimulation());
        EXPECT_NE(bodies[i]->GetComponent<Collider>(), nullptr);
        auto* joint = bodies[i]->GetComponent<CharacterJoint>();
        if (i == 0) {
            EXPECT_EQ(joint, nullptr) << "the hips hang from nothing";
        } else {
            ASSERT_NE(joint, nullptr) << bodies[i]->gameObject().Name();
            EXPECT_TRUE(joint->InSimulation());
            EXPECT_TRUE(joint->enableProjection);
        }
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(RagdollTest, TemplateCopiesEnterTheSimulationAndThrowawayCopiesDoNot) {
    ObjectTemplate pf = content::Ragdoll::Template();
    LoadScene(
        [&] { GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0)); });
    PhysicsModule& physics = PhysicsModule::Of(*engine);
    EXPECT_EQ(pf.Scale(), Vector3(1.0f)); // reads a throwaway copy
    // The step gives a throwaway copy's bodies their chance to enter the simulation before they
    // are counted.
    Step(1, 0.02f);
    EXPECT_EQ(physics.BodyCount(), 0u);
    Instantiate(pf, Vector3(0, 0.5f, 0), IdentityRotation());
    GameObject* second = Instantiate(pf, Vector3(2, 0.5f, 0), IdentityRotation());
    // Two copies of 11 bodies make 22. No step comes between, so bodies must be in the simulation
    // as soon as Instantiate returns.
    EXPECT_EQ(physics.BodyCount(), 22u);
    Destroy(second);
    // The count is read a step after Destroy, so the test does not ask for the bodies to be gone
    // at once.
    Step(1, 0.02f);
    EXPECT_EQ(physics.BodyCount(), 11u);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(RagdollTest, HeldKinematicAndCarriedThenReleasedItStaysInOnePiece) {
    std::vector<RigidBody*> bodies = Drop(0.5f);
    StepSeconds(1.0f, 0.02f);
    // Every body kinematic, the whole ragdoll carried two units sideways, then let go.
    for (RigidBody* b : bodies) b->SetKinematic(true);
    // The hips' parent is the ragdoll's top object, so moving it carries all the bodies by the
    // same amount.
    Transform* top = bodies[0]->transform().Parent();
    // 50 steps of 0.04 make 2 units, and at 0.02 s a step that is 2 units a second.
    for (int i = 0; i < 50; ++i) {
        top->Translate({0.04f, 0.0f, 0.0f});
        Step(1, 0.02f);
    }
    for (RigidBody* b : bodies) b->SetKinematic(false);
    StepSeconds(3.0f, 0.02f);
    for (RigidBody* b : bodies) {
        EXPECT_LT(glm::length(b->Velocity()), 0.05f) << b->gameObject().Name();
        auto* joint = b->GetComponent<CharacterJoint>();
        if (!joint) continue;
        EXPECT_TRUE(joint->InSimulation());
        float gap = glm::distance(b->transform().Position(), joint->connectedBody->transform().Position());
        EXPECT_LT(gap, 0.35f) << b->gameObject().Name();
    }
    // The hips started near x = 0 and were carried 2 units, so this leaves about half a unit for
    // sliding or tipping over once released.
    EXPECT_GT(bodies[0]->transform().Position().x, 1.5f);
}

TEST_F(RagdollTest, SettlesOnTheFloorWithoutExplodingOrDrifting) {
    std::vector<RigidBody*> bodies = Drop(0.4f);
    Vector3 start = bodies[0]->transform().Position();
    StepSeconds(3.0f, 0.02f);
    for (RigidBody* b : bodies) {
        EXPECT_LT(glm::length(b->Velocity()), 0.05f) << b->gameObject().Name();
        Vector3 p = b->transform().Position();
        EXPECT_GT(p.y, -0.01f) << b->gameObject().Name() << " sank through the floor";
        EXPECT_LT(p.y, 0.5f) << b->gameObject().Name() << " did not come down";
        // Height is set to 0 in the difference, so the fall itself does not count as drift.
        EXPECT_LT(glm::length(Vector3(p.x - start.x, 0, p.z - start.z)), 1.0f) << b->gameObject().Name();
    }
    // Held together: every joint's two bodies stay close.
    for (RigidBody* b : bodies) {
        auto* joint = b->GetComponent<CharacterJoint>();
        if (!joint) continue;
        float gap = glm::distance(b->transform().Position(), joint->connectedBody->transform().Position());
        EXPECT_LT(gap, 0.35f) << b->gameObject().Name();
    }
}

TEST_F(RagdollTest, DroppedTwiceFromTheSamePoseEndsBitIdentical) {
    auto run = [&] {
        std::vector<RigidBody*> bodies = Drop(0.6f);
        StepSeconds(2.0f, 0.02f);
        return PoseOf(bodies);
    };
    // Each run loads its own scene but shares the fixture's engine, so state left over from the
    // first run would show up as a difference in the second.
    Pose first = run();
    Pose second = run();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        // Bytes are compared instead of values: == would let 0.0 and -0.0 pass as equal, though
        // their bits differ.
        EXPECT_EQ(std::memcmp(&first.positions[i], &second.positions[i], sizeof(Vector3)), 0) << i;
        EXPECT_EQ(std::memcmp(&first.rotations[i], &second.rotations[i], sizeof(Quaternion)), 0) << i;
    }
}

} // namespace
