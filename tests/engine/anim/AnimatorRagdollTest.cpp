// A disabled animator leaves a falling ragdoll's bones to physics: the fall is the very one of a
// ragdoll with no animator at all. Enabled again, it takes the bones back.
#include <gtest/gtest.h>

#include <vector>

#include "content/Ragdoll.h"
#include "engine/physics/Physics.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace anim_test;

namespace {

// A clip that bends the spine 30 degrees about z and lifts the head.
std::shared_ptr<const AnimatorController> WaveController() {
    // Channels name their target by index, so the nodes follow the order of BoneNames: node 1 must
    // be the spine and node 2 the head, or the clip moves other bones than the test looks up.
    auto model = std::make_shared<Model>();
    model->file = "Ragdoll.glb";
    for (const char* name : content::Ragdoll::BoneNames) model->nodes.push_back({name});
    Quaternion bend = glm::angleAxis(glm::radians(30.0f), Vector3(0, 0, 1));
    Model::Animation wave;
    wave.name = "Wave";
    wave.length = 1.0f;
    // Both keys hold the same pose, so the pose expected later doesn't depend on the clip's time.
    wave.channels.push_back(Channel(Model::Channel::Path::Rotation, 1, {0, 1},
                                    {bend.x, bend.y, bend.z, bend.w, bend.x, bend.y, bend.z, bend.w}));
    wave.channels.push_back(Channel(Model::Channel::Path::Translation, 2, {0, 1}, {0, 0.3f, 0, 0, 0.3f, 0}));
    model->animations.push_back(wave);
    return AnimatorController::Parse(
        nlohmann::json::parse(
            R"({"layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "Wave", "loop": true}]}]})"),
        "Ragdoll Controller.json", model);
}

class AnimatorRagdollTest : public testing_support::EngineFixture {
protected:
    struct Fall {
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
    };
    // Loads a new scene, steps it 40 times by 0.02 s (0.8 s of falling) and copies the bodies'
    // poses out by value, since the next call points ragdoll and animator at new objects. Floor
    // and tilt don't depend on the flag, which leaves the animator as the one difference.
    Fall Drop(bool withAnimator) {
        LoadScene([&] {
            GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
            ragdoll = content::Ragdoll::Build();
            ragdoll->transform().SetPosition({0.0f, 1.0f, 0.0f});
            ragdoll->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::normalize(Vector3(1, 0, 0.4f))));
            animator = nullptr;
            if (withAnimator) {
                animator = ragdoll->AddComponent<Animator>(WaveController());
                // Disabled before the first step, so no step of the fall runs with it enabled.
                animator->SetEnabled(false);
            }
        });
        Step(40, 0.02f);
        Fall f;
        for (RigidBody* b : ragdoll->GetComponentsInChildren<RigidBody>()) {
            f.positions.push_back(b->transform().Position());
            f.rotations.push_back(b->transform().Rotation());
        }
        return f;
    }
    GameObject* ragdoll = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorRagdollTest, ADisabledAnimatorLeavesTheBonesToPhysics) {
    Fall alone = Drop(false);
    Fall beside = Drop(true);
    ASSERT_EQ(beside.positions.size(), content::Ragdoll::BoneNames.size());
    // Spine and head, the two nodes the clip has channels for.
    EXPECT_EQ(animator->BoneCount(), 2);
    EXPECT_LT(beside.positions[0].y, 0.9f) << "the hips fell";
    for (size_t i = 0; i < alone.positions.size(); ++i) {
        // Exact equality, with no tolerance: a single write to a bone during the fall would show
        // up here.
        EXPECT_EQ(beside.positions[i], alone.positions[i]) << content::Ragdoll::BoneNames[i];
        EXPECT_EQ(beside.rotations[i], alone.rotations[i]) << content::Ragdoll::BoneNames[i];
    }

    animator->SetEnabled(true);
    Step(1, 0.02f);
    Transform& spine = *ragdoll->transform().FindDeep("mixamorig:Spine");
    Transform& head = *ragdoll->transform().FindDeep("mixamorig:Head");
    // Between unit quaternions a dot product of 1 means the same rotation, here 30 degrees about
    // z.
    EXPECT_NEAR(glm::dot(spine.LocalRotation(), glm::angleAxis(glm::radians(30.0f), Vector3(0, 0, 1))), 1.0f, 1e-6f);
    EXPECT_EQ(head.LocalPosition(), Vector3(0, 0.3f, 0));
}

} // namespace
