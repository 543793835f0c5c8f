// The centre of mass of a set of bodies.
#include <gtest/gtest.h>

#include "content/Ragdoll.h"
#include "engine/physics/Physics.h"
#include "game/runtime/utils/RigidBodyUtilities.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Utils::RigidBodyUtilities;

namespace {

// Checks the mass-weighted centre of a set of bodies, first on two spheres whose answer can be
// worked out by hand, then on the built ragdoll. Both tests fill the list while the scene loads
// and hand it over as plain pointers, so the scene has to stay loaded until the result is read.
class RigidBodyUtilitiesTest : public testing_support::EngineFixture {};

TEST_F(RigidBodyUtilitiesTest, CentreOfMassWeighsTheBodiesWorldCentres) {
    std::vector<RigidBody*> bodies;
    LoadScene([&] {
        auto add = [&](Vector3 at, float mass, Vector3 centre) {
            GameObject* o = GameObject::Create("Body");
            o->transform().SetPosition(at);
            o->AddComponent<SphereCollider>(0.5f, centre);
            bodies.push_back(o->AddComponent<RigidBody>(mass));
            bodies.back()->SetUseGravity(false);
        };
        add({0, 0, 0}, 1.0f, {0, 0, 0});
        // Its collider sits one unit above its node: its centre of mass is at (4, 1, 0).
        add({4, 0, 0}, 3.0f, {0, 1, 0});
    });
    Vector3 c = RigidBodyUtilities::GetRBSCenterOfMass(bodies);
    // Total mass is 4, so x = (1*0 + 3*4) / 4 = 3 and y = (1*0 + 3*1) / 4 = 0.75. Weighing node
    // positions instead would give y = 0.
    EXPECT_NEAR(c.x, 3.0f, 1e-5f);
    EXPECT_NEAR(c.y, 0.75f, 1e-5f);
    EXPECT_NEAR(c.z, 0.0f, 1e-5f);
    EXPECT_THROW(RigidBodyUtilities::GetRBSCenterOfMass({}), std::invalid_argument);
}

TEST_F(RigidBodyUtilitiesTest, TheRagdollsCentreLiesInItsBelly) {
    std::vector<RigidBody*> bodies;
    LoadScene([&] { bodies = content::Ragdoll::Build()->GetComponentsInChildren<RigidBody>(); });
    Vector3 c = RigidBodyUtilities::GetRBSCenterOfMass(bodies);
    EXPECT_NEAR(c.x, 0.0f, 1e-4f) << "the ragdoll is symmetric";
    // Height is only bracketed, since it shifts with the ragdoll's masses and shapes.
    EXPECT_GT(c.y, 0.45f);
    EXPECT_LT(c.y, 0.7f);
}

} // namespace
