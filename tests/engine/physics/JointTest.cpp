// Character joints: the swing limit holds, projection keeps a chain from stretching, and a joint
// follows its bodies in and out of the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Hangs bodies from a kinematic hook by character joints, steps 0.02 s at a time and measures
// their poses. Hang loads the small scene and fills the three pointers that Gap and Lean read, so
// it must run before them; calling it again starts over with new bodies. The chain test builds its
// own scene and leaves these pointers null.
class JointTest : public testing_support::EngineFixture {
protected:
    // A bob hanging from a kinematic hook by a joint at its top, 1.5 units up.
    void Hang(bool projection) {
        LoadScene([&] {
            GameObject* h = GameObject::Create("Hook");
            h->transform().SetPosition({0.0f, 2.0f, 0.0f});
            h->AddComponent<BoxCollider>(Vector3(0.2f));
            hook = h->AddComponent<RigidBody>(1.0f, true);
            GameObject* b = GameObject::Create("Bob");
            b->transform().SetPosition({0.0f, 1.0f, 0.0f});
            b->AddComponent<CapsuleCollider>(0.1f, 1.0f, 1);
            bob = b->AddComponent<RigidBody>(1.0f);
            joint = b->AddComponent<CharacterJoint>();
            joint->connectedBody = hook;
            // With the bob's centre at y 1 this anchor sits at y 1.5, which is 0.5 below the
            // hook's centre at y 2. Gap compares these same two points, so it starts at 0.
            joint->anchor = {0.0f, 0.5f, 0.0f};
            joint->axis = {0.0f, 1.0f, 0.0f};
            joint->swingAxis = {1.0f, 0.0f, 0.0f};
            joint->lowTwistLimit = -10.0f;
            joint->highTwistLimit = 10.0f;
            joint->swing1Limit = 30.0f;
            joint->swing2Limit = 30.0f;
            joint->enableProjection = projection;
            joint->projectionDistance = 0.05f;
        });
    }
    float Gap() const {
        return glm::distance(bob->transform().TransformPoint({0.0f, 0.5f, 0.0f}),
                             hook->transform().TransformPoint({0.0f, -0.5f, 0.0f}));
    }
    // Angle between the bob's up axis and the vertical. Rounding can push the cosine just above 1,
    // where acos gives NaN, hence the clamp.
    float Lean() const { return glm::degrees(std::acos(std::clamp(bob->transform().Up().y, -1.0f, 1.0f))); }

    RigidBody* hook = nullptr;
    RigidBody* bob = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(JointTest, TheSwingStaysWithinItsLimit) {
    Hang(false);
    ASSERT_TRUE(joint->InSimulation());
    bob->SetVelocity({4.0f, 0.0f, 0.0f});
    float lean = 0.0f;
    for (int i = 0; i < 100; ++i) {
        // Steps singly and keeps the largest lean, since the bob swings back and its final pose
        // would hide the peak.
        Step(1, 0.02f);
        lean = std::max(lean, Lean());
    }
    EXPECT_GT(lean, 20.0f) << "it swung";
    EXPECT_LT(lean, 36.0f) << "a free pendulum would lean far past 30 degrees";
    EXPECT_LT(Gap(), 0.02f);
}

TEST_F(JointTest, TheTwistStaysWithinItsUnevenRange) {
    // Twist about the bob's axis may go from 0 to 60 degrees, measured as its turn about that axis.
    for (float spin : {5.0f, -5.0f}) {
        Hang(false);
        joint->lowTwistLimit = 0.0f;
        joint->highTwistLimit = 60.0f;
        // Hang has already loaded the joint with a range of -10 to 10; leaving and entering the
        // simulation again lets the new range take effect.
        joint->SetEnabled(false);
        joint->SetEnabled(true);
        bob->SetUseGravity(false);
        bob->SetAngularVelocity({0.0f, spin, 0.0f});
        float lowest = 0.0f, highest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            Step(1, 0.02f);
            Quaternion q = bob->transform().Rotation();
            // y and w hold the sine and cosine of half the turn: at 60 degrees they are 0.5 and
            // 0.866, atan2 gives 30, and doubling restores 60.
            float twist = glm::degrees(2.0f * std::atan2(q.y, q.w));
            lowest = std::min(lowest, twist);
            highest = std::max(highest, twist);
        }
        EXPECT_GT(lowest, -3.0f) << spin;
        EXPECT_LT(highest, 63.0f) << spin;
        // Both spins must get past 45 degrees, even -5, which starts by pushing against the stop
        // at 0.
        EXPECT_GT(highest, 45.0f) << spin;
    }
}

TEST_F(JointTest, ProjectionKeepsAStretchedChainTogether) {
    // Light links under a heavy weight: more than the solver's iterations can hold exactly.
    for (bool projection : {false, true}) {
        std::vector<RigidBody*> links;
        LoadScene([&] {
            GameObject* h = GameObject::Create("Hook");
            h->transform().SetPosition({0.0f, 10.0f, 0.0f});
            h->AddComponent<BoxCollider>(Vector3(0.2f));
            links.push_back(h->AddComponent<RigidBody>(1.0f, true));
            for (int i = 1; i <= 8; ++i) {
                GameObject* l = GameObject::Create("Link " + std::to_string(i));
                l->transform().SetPosition({0.3f * static_cast<float>(i), 10.0f, 0.0f});
                l->AddComponent<SphereCollider>(0.05f);
                links.push_back(l->AddComponent<RigidBody>(i == 8 ? 200.0f : 0.1f));
                auto* j = l->AddComponent<CharacterJoint>();
                j->connectedBody = links[static_cast<std::size_t>(i - 1)];
                // Reaches back to the previous link's centre, so a joint that holds keeps
                // neighbouring centres 0.3 apart, and d - 0.3 below is the stretch.
                j->anchor = {-0.3f, 0.0f, 0.0f};
                j->swing1Limit = j->swing2Limit = 170.0f;
                j->enableProjection = projection;
                j->projectionDistance = 0.05f;
            }
        });
        float gap = 0.0f;
        for (int step = 0; step < 60; ++step) {
            Step(1, 0.02f);
            for (std::size_t i = 1; i < links.size(); ++i) {
                float d = glm::distance(links[i]->transform().Position(), links[i - 1]->transform().Position());
                gap = std::max(gap, d - 0.3f);
            }
        }
        // The bound is projectionDistance plus 0.0001 for rounding.
        if (projection) EXPECT_LE(gap, 0.0501f);
        else EXPECT_GT(gap, 0.0501f) << "the weight must stretch an unprojected chain";
    }
}

TEST_F(JointTest, AJointFollowsItsBodiesOutOfAndBackIntoTheSimulation) {
    Hang(true);
    // The joint itself stays enabled; losing its connected body is enough to take it out.
    hook->SetEnabled(false);
    EXPECT_FALSE(joint->InSimulation());
    hook->SetEnabled(true);
    EXPECT_TRUE(joint->InSimulation());
    bob->SetKinematic(true);
    bob->SetKinematic(false);
    EXPECT_TRUE(joint->InSimulation());
    StepSeconds(1.0f, 0.02f);
    // After a second of stepping, the small gap shows that the restored joint really carries the
    // bob.
    EXPECT_LT(Gap(), 0.02f);
}

} // namespace
