// The mutant's model in the scene: one animal shown the way the body model shows pieces, the ragdoll
// rigged onto its skeleton falling and settling like a body, and the loose pieces of a cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/MutantLooks.h"
#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using content::MutantLooks;

namespace {

// Builds the mutant, its ragdoll and its loose pieces in small scenes and checks what a player
// would see or bump into. Objects are made inside the LoadScene callback, kept through captured
// pointers and examined after it returns. The ragdoll and draw list checks must step the engine
// first, because poses and frames change only as it runs. The refusal check swaps the resource
// root for a temp folder holding a wrong model and reads the error text. Googletest makes a new
// fixture for each test, so no scene or log carries over.
class MutantLooksTest : public testing_support::GameFixture {};

TEST_F(MutantLooksTest, ShowingAnAnimalHidesEveryOtherAnimalsPiecesAndTheStumpCaps) {
    GameObject* mutant = nullptr;
    LoadScene([&] {
        mutant = MutantLooks::Build(nullptr);
        MutantLooks::ShowAnimal(mutant, 3); // the crab
    });
    for (int a = 0; a < MutantLooks::AnimalCount; ++a) {
        Transform* group = mutant->transform().Find(MutantLooks::AnimalNames[static_cast<size_t>(a)]);
        ASSERT_NE(group, nullptr);
        auto renderers = group->gameObject().GetComponentsInChildren<SkinnedMeshRenderer>();
        // One head mesh plus an up and a down mesh for each of the two arms and two legs gives 1 +
        // 4 * 2 = 9.
        EXPECT_EQ(renderers.size(), 9u) << "every piece but the head is two meshes";
        for (SkinnedMeshRenderer* r : renderers) {
            SCOPED_TRACE(r->gameObject().Name());
            bool shown = a == 3;
            EXPECT_FLOAT_EQ(r->Materials().front()->GetColor().a, shown ? 1.0f : 0.0f);
            // Alpha and depth writing must switch together: an invisible piece that still wrote
            // depth would blot out whatever is drawn behind it later.
            EXPECT_FLOAT_EQ(r->Materials().front()->GetFloat("_ZWrite"), shown ? 1.0f : 0.0f);
            // A piece with alpha 0 could still throw a shadow, so the shadow switch is checked on
            // its own.
            EXPECT_EQ(r->ShadowCasting(), shown);
        }
    }
    for (const char* piece : MutantLooks::PieceNames) {
        // The cap is searched for at any depth, so the check does not depend on which bone it
        // hangs from.
        Transform* cap = mutant->transform().FindDeep(std::string(piece) + " Stump");
        ASSERT_NE(cap, nullptr) << piece;
        EXPECT_FALSE(cap->gameObject().ActiveSelf()) << piece;
    }
}

TEST_F(MutantLooksTest, TheRiggedRagdollFallsAndSettlesWithinItsJointsLimits) {
    std::vector<RigidBody*> bodies;
    LoadScene([&] {
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0; the height check
        // below relies on that.
        GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
        GameObject* mutant = MutantLooks::BuildRagdoll(nullptr);
        MutantLooks::ShowAnimal(mutant, 0);
        mutant->transform().SetPosition({0.0f, 0.6f, 0.0f});
        mutant->transform().SetRotation(glm::angleAxis(glm::radians(70.0f), glm::normalize(Vector3(1, 0, 0.3f))));
        bodies = mutant->GetComponentsInChildren<RigidBody>();
    });
    ASSERT_EQ(bodies.size(), 11u);
    // The bind pose's turn between each body and the one it hangs from.
    std::vector<Quaternion> rest;
    // Must be recorded before the first step, while the bodies still stand in the bind pose. An
    // entry is pushed for the jointless body too, so that rest[i] keeps matching bodies[i].
    for (RigidBody* b : bodies) {
        auto* joint = b->GetComponent<CharacterJoint>();
        rest.push_back(joint ? glm::inverse(joint->connectedBody->transform().Rotation()) * b->transform().Rotation()
                             : IdentityRotation());
    }
    // 4 s at 0.02 s a step makes 200 steps, time enough to fall and come to rest.
    StepSeconds(4.0f, 0.02f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        RigidBody* b = bodies[i];
        SCOPED_TRACE(b->gameObject().Name());
        EXPECT_NE(b->gameObject().Name().find("mixamorig"), std::string::npos);
        EXPECT_LT(glm::length(b->Velocity()), 0.05f);
        EXPECT_GT(b->transform().Position().y, -0.01f) << "sank through the floor";
        auto* joint = b->GetComponent<CharacterJoint>();
        if (!joint) continue;
        // The turn is taken relative to the connected body, so the tumbling of the whole ragdoll
        // does not count as bending.
        Quaternion now = glm::inverse(joint->connectedBody->transform().Rotation()) * b->transform().Rotation();
        float turned = glm::degrees(glm::angle(glm::normalize(glm::inverse(rest[i]) * now)));
        // A loose upper bound: the wider swing plus the wider twist. With swings of 40 and 30 and
        // twists of -20 and 15 it is 40 + 20 = 60 degrees, and the 10 degrees of slack below allow
        // a turn of 70.
        float most = std::max(joint->swing1Limit, joint->swing2Limit) +
                     std::max(std::abs(joint->lowTwistLimit), std::abs(joint->highTwistLimit));
        EXPECT_LE(turned, most + 10.0f) << "bent beyond what its joint allows";
        EXPECT_LT(glm::distance(b->transform().Position(), joint->connectedBody->transform().Position()), 0.35f);
    }
    // No body has passed into another: their centres stay apart.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        for (std::size_t j = i + 1; j < bodies.size(); ++j)
            EXPECT_GT(glm::distance(bodies[i]->transform().Position(), bodies[j]->transform().Position()), 0.04f)
                << bodies[i]->gameObject().Name() << " and " << bodies[j]->gameObject().Name();
}

TEST_F(MutantLooksTest, EveryAnimalsPieceHasALooseTemplateWithABody) {
    std::vector<GameObject*> pieces;
    LoadScene([&] {
        for (int a = 0; a < MutantLooks::AnimalCount; ++a)
            for (int p = 0; p < 5; ++p) {
                // Both numbers are plain indices, animal first and piece second. The same pair
                // sets x and z below, which keeps the 25 copies a unit apart.
                ObjectTemplate pf = MutantLooks::PieceTemplate(a, p);
                pieces.push_back(
                    Instantiate(pf, Vector3(static_cast<float>(a), 1.0f, static_cast<float>(p)), IdentityRotation()));
            }
    });
    ASSERT_EQ(pieces.size(), 25u);
    for (GameObject* piece : pieces) {
        SCOPED_TRACE(piece->Name());
        ASSERT_NE(piece->GetComponent<RigidBody>(), nullptr);
        ASSERT_NE(piece->GetComponent<BoxCollider>(), nullptr);
        auto* r = piece->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // Triangles() holds three indices a triangle, so this asks for more than 10 triangles, not
        // more than 30.
        EXPECT_GT(r->SharedMesh()->Triangles().size(), 30u);
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

} // namespace

namespace {

TEST_F(MutantLooksTest, AReplacementMutantWithoutItsSkeletonIsRefusedNamingFileAndBone) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("chimera-mutant-" + std::to_string(::getpid()));
    fs::create_directories(root / "Models");
    // The loose pieces' file has meshes of the right look but no skeleton at all.
    fs::copy_file(fs::path(CHIMERA_ASSETS_DIR) / "Resources" / "Models" / "Mutant Pieces.glb",
                  root / "Models" / "Mutant.glb");
    // Stays empty if Build throws nothing, and then both searches below fail, so a model that is
    // wrongly accepted also fails the test.
    std::string error;
    LoadScene([&] {
        Resources::SetRoot(root);
        // Caught inside the callback, so the exception does not unwind through LoadScene.
        try {
            MutantLooks::Build(nullptr);
        } catch (const DataError& e) {
            error = e.what();
        }
    });
    EXPECT_NE(error.find("Mutant.glb"), std::string::npos) << error;
    EXPECT_NE(error.find("mixamorig:Hips"), std::string::npos) << error;
    fs::remove_all(root);
}

} // namespace

namespace {

TEST_F(MutantLooksTest, OnlyTheShownAnimalsPiecesAndTheTorsoAreDrawn) {
    LoadScene([&] {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform().SetPosition({0.0f, 0.6f, 3.0f});
        camera->transform().LookAt({0.0f, 0.6f, 0.0f});
        camera->AddComponent<Camera>();
        MutantLooks::ShowAnimal(MutantLooks::Build(nullptr), 3); // the crab: its head, two arms and two legs
    });
    // LastFrame() has the new scene in it only after a frame has run.
    Step();
    // Both lists are read, because a hidden piece with alpha 0 could otherwise slip by among the
    // transparent items.
    const RenderFrame& frame = engine->GetModule<RenderModule>()->LastFrame();
    std::vector<std::string> drawn;
    for (const auto* list : {&frame.opaque, &frame.transparent})
        for (const DrawItem& d : *list) drawn.push_back(d.mesh->Name());
    EXPECT_EQ(drawn.size(), 1u + 9u) << "the torso and the crab's nine meshes; hidden pieces cost nothing";
    for (const std::string& name : drawn)
        EXPECT_TRUE(name.rfind("Torso", 0) == 0 || name.rfind("Crab", 0) == 0) << name;
}

} // namespace
